// The trapping-pair file: what it writes, that it reads back what it wrote, and that a file it
// cannot use changes nothing.
#include "TrappingTestSupport.h"

#include "Activities/TrappingPairs.h"
#include "VelSys/FileSpec.h"
#include "VelSys/FileTesting.h"
#include "VelSys/Tests/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

using namespace TrappingPairs;
using TrappingTest::Reports;
using VelSysTesting::ReadBytes;
using VelSysTesting::TemporaryFolder;
using VelSysTesting::WriteBytes;

// Turns a plain path into the FileSpec that save, load and merge take, so the tests can keep
// joining paths as strings.
VelSys::FileSpec Spec(const std::string& path)
{
  return VelSys::FileSpec::FromPath(path);
}

// Cyan (100, 0, 0, 0; from 0 to 50 %, to don't care, mix 50 %) and Black, then an empty pair.
TrappingPairList TwoPairs()
{
  // Tints count 256 steps to one percent, so the mix 12800 is 50 % and the range 0.0 to 50.0
  // becomes the tints 0 to 12800. The expected text below shows them as "50" and "0:50".
  TrappingPair first;
  first.addSeparation(PGCMYKColor(100.0, 0.0, 0.0, 0.0), "Cyan", PGColorRange(0.0, 50.0), cDontCareRange, 12800);
  // Both ranges and the mix are don't care here, which the file writes as "-" in all three
  // elements.
  first.addSeparation(PGCMYKColor(0.0, 0.0, 0.0, 100.0), "Black", cDontCareRange, cDontCareRange, kMixDontCare);
  TrappingPairList list;
  list.addEntry(first);
  // The pair without separations has to survive as an entry of its own: it is written as an
  // element with no content and must come back as a second, empty pair.
  list.addEntry(TrappingPair());
  return list;
}

// Compared byte for byte, so indentation, attribute order, the numbering from 1 and the final
// newline are all part of the format. A change to the writer that is meant to alter the format has
// to change this text as well.
const char* const kTwoPairsText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<TrapDefinitions>\n"
                                  "  <Definition1>\n"
                                  "    <Separation1>\n"
                                  "      <Color Cyan=\"100\" Magenta=\"0\" Yellow=\"0\" Black=\"0\"/>\n"
                                  "      <Name>Cyan</Name>\n"
                                  "      <From>0:50</From>\n"
                                  "      <To>-</To>\n"
                                  "      <Mix>50</Mix>\n"
                                  "    </Separation1>\n"
                                  "    <Separation2>\n"
                                  "      <Color Cyan=\"0\" Magenta=\"0\" Yellow=\"0\" Black=\"100\"/>\n"
                                  "      <Name>Black</Name>\n"
                                  "      <From>-</From>\n"
                                  "      <To>-</To>\n"
                                  "      <Mix>-</Mix>\n"
                                  "    </Separation2>\n"
                                  "  </Definition1>\n"
                                  "  <Definition2/>\n"
                                  "</TrapDefinitions>\n";

TEST(TrappingPairFile, WritesTheDefinitions)
{
  TemporaryFolder folder;
  // Saving returns 0 on success and 1 on failure. It is asserted because what follows would only
  // report a missing file.
  ASSERT_EQ(TwoPairs().saveAsXML(Spec(folder / "pairs.xml")), 0);
  EXPECT_EQ(ReadBytes(folder / "pairs.xml"), kTwoPairsText);

  // Starts empty, so equality with TwoPairs() can only come from what was read.
  TrappingPairList loaded;
  EXPECT_EQ(loaded.loadFromXML(Spec(folder / "pairs.xml")), 0);
  EXPECT_EQ(loaded, TwoPairs());
}

TEST(TrappingPairFile, ReadsBackNamesColoursRangesAndMixes)
{
  TrappingPair pair;
  // One argument cast to unsigned short is enough to pick the tint constructor: the int literals
  // convert equally well to either type, so the exact match decides. Without the cast 1293 could
  // be taken as a percentage. The name carries a two-byte UTF-8 letter and the characters that XML
  // must escape, and the mix 1 is the smallest tint above zero, 1/256 %.
  pair.addSeparation(PGCMYKColor(static_cast<unsigned short>(1293), 25600, 3, 0), "Pantone 485 \xC3\xA9 <&>",
                     PGColorRange(static_cast<unsigned short>(640), static_cast<unsigned short>(13440)),
                     PGColorRange(static_cast<unsigned short>(7680), static_cast<unsigned short>(7680)), 1);
  pair.addSeparation(PGCMYKColor(), "Varnish", cDontCareRange, PGColorRange(0.0, 100.0), kMixExclude);
  TrappingPairList list;
  // Eleven empty definitions come before the filled one, so the numbering passes 9. A reader that
  // ordered elements by name as text would put Definition12 ahead of Definition2, and the pair
  // would not be at index 11.
  for (int i = 0; i < 12; ++i)
    list.addEntry(i == 11 ? pair : TrappingPair());
  TemporaryFolder folder;
  ASSERT_EQ(list.saveAsXML(Spec(folder / "pairs.xml")), 0);
  const std::string text = ReadBytes(folder / "pairs.xml");
  EXPECT_NE(text.find("<Definition9/>\n  <Definition10/>\n  <Definition11/>\n  <Definition12>"), std::string::npos);

  TrappingPairList loaded;
  ASSERT_EQ(loaded.loadFromXML(Spec(folder / "pairs.xml")), 0);
  ASSERT_EQ(loaded.size(), 12u);
  const auto& separations = loaded.at(11).getPair().getSeparations();
  // Asserted, since the lines below index both separations.
  ASSERT_EQ(separations.size(), 2u);
  EXPECT_EQ(separations[0].getName(), "Pantone 485 \xC3\xA9 <&>");
  EXPECT_EQ(separations[0].getColor(), PGCMYKColor(static_cast<unsigned short>(1293), 25600, 3, 0));
  // 640 to 13440 is 2.5 % to 52.5 %, so both ends need a decimal in the file.
  EXPECT_EQ(separations[0].getFrom(), PGColorRange(static_cast<unsigned short>(640), static_cast<unsigned short>(13440)));
  // Equal ends are a single tint, 7680 or 30 %, and must come back as a range with both ends set.
  EXPECT_EQ(separations[0].getTo(), PGColorRange(static_cast<unsigned short>(7680), static_cast<unsigned short>(7680)));
  EXPECT_EQ(separations[0].getMix(), 1);
  EXPECT_EQ(separations[1].getFrom(), cDontCareRange);
  // The exclude code is written as 100.01 and reads back as the exclude code, not as 100 %.
  EXPECT_NE(text.find("<Mix>100.01</Mix>"), std::string::npos);
  EXPECT_EQ(separations[1].getMix(), kMixExclude);
  // One excluded separation decides the mix colour of the whole pair, although the first
  // separation has a mix of its own.
  EXPECT_EQ(loaded.at(11).getPair().getMixColor(), cExcludeColor);
}

// Stores awkward tints as colour, range and mix, loads them, and saves the loaded list again.
// Equal lists show that no tint moved; equal files show that a file does not drift when it is
// opened and saved repeatedly.
TEST(TrappingPairFile, EveryTintReadsBackAsItselfAndASecondSaveWritesTheSameBytes)
{
  // Tints that two decimals do not tell apart: .525 % is tint 134 (0.5234375 %), which "0.52"
  // would read back as 133; 13400 is 52.34375 %.
  const unsigned short tints[] = {1, 3, 134, 1293, 13400, 25599};
  TrappingPairList list;
  for (unsigned short tint : tints) {
    TrappingPair pair;
    // The to range spans two neighbouring tints, such as 133 to 134, which text with too few
    // decimals would merge or shift. tint - 1 is an int after promotion, so it is cast back to
    // reach the tint constructor.
    pair.addSeparation(PGCMYKColor(tint, tint, tint, tint), "Cyan", PGColorRange(tint, tint),
                       PGColorRange(static_cast<unsigned short>(tint - 1), tint), tint);
    list.addEntry(pair);
  }
  TrappingPair fromText;
  // Given as a percentage: 0.525 x 256 is 134.4, which is stored as tint 134.
  fromText.addSeparation(PGCMYKColor(), "Cyan", PGColorRange(0.525, 0.525), cDontCareRange, kMixDontCare);
  list.addEntry(fromText);
  TemporaryFolder folder;
  ASSERT_EQ(list.saveAsXML(Spec(folder / "first.xml")), 0);
  TrappingPairList loaded;
  ASSERT_EQ(loaded.loadFromXML(Spec(folder / "first.xml")), 0);
  EXPECT_EQ(loaded, list);
  // std::size(tints) is 6, the index of the entry added after the loop.
  EXPECT_EQ(loaded.at(std::size(tints)).getPair().getSeparations()[0].getFrom(),
            PGColorRange(static_cast<unsigned short>(134), static_cast<unsigned short>(134)));
  // Saves what was loaded, not the list built above, so a loss in either direction would show in
  // the second file.
  ASSERT_EQ(loaded.saveAsXML(Spec(folder / "second.xml")), 0);
  EXPECT_EQ(ReadBytes(folder / "second.xml"), ReadBytes(folder / "first.xml"));
  // 134 / 256 is exactly 0.5234375. The writer gives as many decimals as the tint needs, and a
  // range with equal ends is written as one number.
  EXPECT_NE(ReadBytes(folder / "first.xml").find("<From>0.5234375</From>"), std::string::npos);
}

TEST(TrappingPairFile, EmptyListAndEmptyDefinitions)
{
  TemporaryFolder folder;
  ASSERT_EQ(TrappingPairList().saveAsXML(Spec(folder / "empty.xml")), 0);
  EXPECT_EQ(ReadBytes(folder / "empty.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TrapDefinitions/>\n");
  // Filled beforehand, so the empty result shows that a load replaces the list. A file without
  // definitions is a valid file and returns 0, unlike an empty file.
  TrappingPairList list = TwoPairs();
  EXPECT_EQ(list.loadFromXML(Spec(folder / "empty.xml")), 0);
  EXPECT_TRUE(list.empty());
}

TEST(TrappingPairFile, MergeAppendsEveryDefinition)
{
  TemporaryFolder folder;
  ASSERT_EQ(TwoPairs().saveAsXML(Spec(folder / "pairs.xml")), 0);
  TrappingPairList list = TwoPairs();
  // Three entries before the merge and two in the file make five; the file's pairs have to land at
  // 3 and 4, in file order.
  list.addEntry(TrappingPair());
  EXPECT_EQ(list.mergeFromXML(Spec(folder / "pairs.xml")), 0);
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list.at(3).getPair(), TwoPairs().at(0).getPair());
  EXPECT_EQ(list.at(4).getPair(), TwoPairs().at(1).getPair());
}

TEST(TrappingPairFile, ReaderTakesWhatAHandEditedFileHolds)
{
  // Missing ranges and colours give don't care and colour 0; a missing mix is 0 %; a mix above
  // 100 % other than the exclude text is 100 %.
  TemporaryFolder folder;
  // The reader goes by the place of the pair and separation elements, not their names: Anything
  // and S serve as well as Definition1 and Separation1, and S may repeat. The blank before the 0
  // of the first mix is accepted.
  WriteBytes(folder / "edited.xml", "<TrapDefinitions><Anything><S><Color Cyan='nan' Magenta='150' Yellow='-3'/>"
                                    "<Name>Cyan</Name><Mix> 0</Mix></S>"
                                    "<S><Name>Black</Name><Mix>150</Mix></S><S><Name>Spot</Name></S></Anything>"
                                    "</TrapDefinitions>");
  // Made before the load so that it collects the messages; these values are corrected silently, so
  // both lists must stay empty.
  Reports reports;
  TrappingPairList list;
  ASSERT_EQ(list.loadFromXML(Spec(folder / "edited.xml")), 0);
  ASSERT_EQ(list.size(), 1u);
  const auto& separations = list.at(0).getPair().getSeparations();
  ASSERT_EQ(separations.size(), 3u);
  EXPECT_EQ(separations[2].getMix(), 0);
  // nan and -3 become 0, 150 becomes the full tint 25600, and the absent Black becomes 0.
  EXPECT_EQ(separations[0].getColor(), PGCMYKColor(static_cast<unsigned short>(0), 25600, 0, 0));
  EXPECT_EQ(separations[0].getFrom(), cDontCareRange);
  EXPECT_EQ(separations[0].getTo(), cDontCareRange);
  EXPECT_EQ(separations[0].getMix(), 0);
  EXPECT_EQ(separations[1].getMix(), kFullTint);
  EXPECT_TRUE(reports.debug.empty());
  EXPECT_TRUE(reports.user.empty());
}

// Runs each unusable file through load and merge on a filled list. Both must return 1, leave the
// list equal to what it was, and give the user exactly one message.
TEST(TrappingPairFile, FileItCannotUseChangesNothing)
{
  struct Case {
    const char* name;
    const char* text;  // null: no file
    // A fragment to be found in the message, not the whole of it.
    const char* message;
  };
  // Where a case has several definitions the bad one comes last, so a reader that filled the list
  // as it went would be caught. In the duplicate case Cyan may stand in both definitions; only
  // Cyan and CYAN within the second clash. The range 20:10 does consist of two numbers and is
  // refused because it runs backwards.
  const Case cases[] = {
    {"missing", nullptr, "could not be read"},
    {"empty", "", "could not be read"},
    {"not XML", "TrapDefinitions", "could not be read"},
    {"truncated", "<TrapDefinitions><Definition1><Separation1><Name>Cyan</Name>", "could not be read"},
    {"external entity",
     "<!DOCTYPE TrapDefinitions [<!ENTITY x SYSTEM \"/etc/passwd\">]><TrapDefinitions><D><S><Name>&x;</Name>"
     "</S></D></TrapDefinitions>",
     "could not be read"},
    {"other root", "<TrapRules/>", "Not a valid trapping pair xml file"},
    {"duplicate name",
     "<TrapDefinitions><D><S><Name>Cyan</Name><Mix>-</Mix></S></D><D><S><Name>Cyan</Name><Mix>-</Mix></S>"
     "<S><Name>CYAN</Name><Mix>-</Mix></S></D></TrapDefinitions>",
     "invalid separation in trap definitions"},
    {"no name", "<TrapDefinitions><D><S><From>-</From><Mix>-</Mix></S></D></TrapDefinitions>",
     "invalid separation in trap definitions"},
    // A mix that is no number refuses the file, as a blank and a minus sign is no don't care.
    {"mix no number", "<TrapDefinitions><D><S><Name>Cyan</Name><Mix>half</Mix></S></D></TrapDefinitions>",
     "could not be read: the mix \"half\" of the separation \"Cyan\" is not a number."},
    {"mix blank and minus", "<TrapDefinitions><D><S><Name>Cyan</Name><Mix> -</Mix></S></D></TrapDefinitions>",
     "the mix \" -\""},
    {"empty mix", "<TrapDefinitions><D><S><Name>Cyan</Name><Mix>-</Mix></S></D><D><S><Name>Black</Name><Mix/></S></D>"
     "</TrapDefinitions>",
     "the mix \"\" of the separation \"Black\""},
    // A range that is no range would read as don't care and trap what the file never asked for.
    {"from no range", "<TrapDefinitions><D><S><Name>Cyan</Name><From>20:10</From></S></D></TrapDefinitions>",
     "could not be read: the from range \"20:10\" of the separation \"Cyan\" is not a range."},
    {"to no range", "<TrapDefinitions><D><S><Name>Cyan</Name><From>10:20</From><To>x</To></S></D></TrapDefinitions>",
     "the to range \"x\" of the separation \"Cyan\""},
    {"empty from", "<TrapDefinitions><D><S><Name>Black</Name><From/></S></D></TrapDefinitions>",
     "the from range \"\" of the separation \"Black\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder of its own for the case, so that no file of an earlier case makes the missing one
    // exist.
    TemporaryFolder folder;
    const std::string path = folder / "pairs.xml";
    // Null writes nothing, while "" writes a file of zero bytes; these are two different cases.
    if (c.text)
      WriteBytes(path, c.text);
    for (bool merge : {false, true}) {
      Reports reports;
      // Built anew for load and for merge, so the second pass does not depend on what the first
      // one left.
      TrappingPairList list = TwoPairs();
      EXPECT_EQ(merge ? list.mergeFromXML(Spec(path)) : list.loadFromXML(Spec(path)), 1);
      EXPECT_EQ(list, TwoPairs());
      ASSERT_EQ(reports.user.size(), 1u);
      EXPECT_NE(reports.user[0].find(c.message), std::string::npos) << reports.user[0];
      // The three range cases are recognised by the word in their expected message. For them the
      // message must also give the path in quotes.
      if (std::string(c.message).find("range") != std::string::npos) {
        EXPECT_NE(reports.user[0].find("\"" + path + "\""), std::string::npos) << "names the file";
      }
    }
  }
}

TEST(TrappingPairFile, FailedWriteKeepsTheOldFile)
{
  TemporaryFolder folder;
  const std::string path = folder / "pairs.xml";
  // Known content that a failed save must leave in place.
  WriteBytes(path, "old");
  {
    // Lives only in this block, as does the write fault, so the second failure below is counted on
    // its own and meets a working disk.
    Reports reports;
    VelSys::Testing::ScopedFileWriteFault fault(VelSys::Testing::FileWriteFault::NoSpace);
    EXPECT_EQ(TwoPairs().saveAsXML(Spec(path)), 1);
    ASSERT_EQ(reports.user.size(), 1u);
    EXPECT_NE(reports.user[0].find("could not be written: "), std::string::npos);
    // The expected reason comes from strerror, because its wording depends on the system.
    EXPECT_NE(reports.user[0].find(std::strerror(ENOSPC)), std::string::npos) << reports.user[0];
  }
  EXPECT_EQ(ReadBytes(path), "old");
  // The file is the folder's only entry, so the failed save left no temporary file beside it.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"pairs.xml"});

  Reports reports;
  // A missing parent folder is reported, not created.
  EXPECT_EQ(TwoPairs().saveAsXML(Spec(folder / "no such folder/pairs.xml")), 1);
  ASSERT_EQ(reports.user.size(), 1u);
  EXPECT_NE(reports.user[0].find("No such folder"), std::string::npos) << reports.user[0];
}

TEST(TrappingPairFile, RefusesSpecialFilesAndFilesNoPairListComesNear)
{
  TemporaryFolder folder;
  // Opening a FIFO for reading waits until some process opens it for writing. Nothing here does,
  // so a reader that opened it like a regular file would hang the test.
  ASSERT_EQ(mkfifo((folder / "fifo.xml").c_str(), 0600), 0);
  // Reached through a link and without an end: reading it to the end would never finish, so its
  // kind has to be checked on the target.
  ASSERT_EQ(symlink("/dev/zero", (folder / "zero.xml").c_str()), 0);
  // Well-formed, but 17 MiB: refused before it is parsed.
  WriteBytes(folder / "big.xml", "<TrapDefinitions><!-- " + std::string(17 << 20, 'x') + " --></TrapDefinitions>");
  for (const char* name : {"fifo.xml", "zero.xml", "big.xml"}) {
    SCOPED_TRACE(name);
    Reports reports;
    TrappingPairList list = TwoPairs();
    EXPECT_EQ(list.loadFromXML(Spec(folder / name)), 1);
    // The refusal comes with the list intact and one message, as for the unusable files above.
    EXPECT_EQ(list, TwoPairs());
    EXPECT_EQ(reports.user.size(), 1u);
  }
}

TEST(TrappingPairFile, SeparationNamesDifferOnlyInASCIILetterCase)
{
  // é and É are different names; Cyan and cYAN are one.
  const struct {
    // The name of the third separation, which is added after Cyan and a name in small accented
    // letters.
    const char* second;
    // The expected return of the load: 0 when the three names differ, 1 when the third repeats
    // one.
    int result;
  } cases[] = {{"\xC3\x89t\xC3\xA9", 0}, {"cYAN", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    TemporaryFolder folder;
    WriteBytes(folder / "pairs.xml", std::string("<TrapDefinitions><D><S><Name>Cyan</Name><Mix>-</Mix></S>"
                                                 "<S><Name>\xC3\xA9t\xC3\xA9</Name><Mix>-</Mix></S><S><Name>")
                                         + c.second + "</Name><Mix>-</Mix></S></D></TrapDefinitions>");
    // Collects the message of the refused case.
    Reports reports;
    TrappingPairList list;
    EXPECT_EQ(list.loadFromXML(Spec(folder / "pairs.xml")), c.result);
  }
}

} // namespace
