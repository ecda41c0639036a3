// The PostScript import colour list: merging entries by name, and its XML file.
#include "Activities/PSImportColorList.h"

#include "VelGenLib/Messages.h"
#include "VelSys/FileSpec.h"
#include "VelSys/FileTesting.h"
#include "VelSys/Tests/TemporaryFolder.h"
#include "VelSys/Uni16String.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using PagoraProcessor::PSImportColor;
using PagoraProcessor::PSImportColorList;
using VelSysTesting::ReadBytes;
using VelSysTesting::TemporaryFolder;
using VelSysTesting::WriteBytes;

VelSys::FileSpec Spec(const std::string& path)
{
  return VelSys::FileSpec::FromPath(path);
}

// Collects the messages shown to the user.
struct Messages {
  Messages() : sink([this](const VelGen::UserMessage& m) { shown.push_back(m); }) {}
  std::vector<VelGen::UserMessage> shown;
  VelGen::ScopedMessageSink sink;
};

// One line per entry: name, rename, CMYK, origin bits, convert and exclude.
std::string Describe(const PSImportColorList& list)
{
  std::string text;
  for (std::size_t i = 0; i < list.GetNumberOfItems(); ++i) {
    const PSImportColor& c = *list.GetItem(i);
    text += c.name + ">" + c.rename + " " + std::to_string(c.cmyk[0]) + "," + std::to_string(c.cmyk[1]) + "," +
            std::to_string(c.cmyk[2]) + "," + std::to_string(c.cmyk[3]) + " o" + std::to_string(c.originFlags) +
            (c.convert ? " convert" : "") + (c.exclude ? " exclude" : "") + "\n";
  }
  return text;
}

TEST(PSImportColorList, AddColorMappingMergesByExactName)
{
  PSImportColorList list;
  list.AddColorMapping("Gold", "Pantone 871", 10, 20, 30, 40, 1, false, false);
  list.AddColorMapping("gold", "", 0, 0, 0, 255, 1, false, false);
  // The later record wins, but an empty rename and K 255 keep the earlier values.
  list.AddColorMapping("Gold", "", 1, 2, 3, 255, 1, true, true);
  for (const char* ignored : {"All", "None", "My registration", "Registration", "xRegistrationx"})
    list.AddColorMapping(ignored, "", 0, 0, 0, 0, 1, false, false);
  list.AddColorMapping("REGISTRATION", "", 0, 0, 0, 0, 1, false, false);
  EXPECT_EQ(Describe(list), "Gold>Pantone 871 10,20,30,40 o1 convert exclude\n"
                            "gold> 0,0,0,255 o1\n"
                            "REGISTRATION> 0,0,0,0 o1\n");
  EXPECT_EQ(list.FindColor("GOLD"), nullptr);
  EXPECT_EQ(list.FindColor("gold"), list.GetItem(1));
}

TEST(PSImportColorList, SetDataRecordsTheFirstValuesAndAddsOriginBits)
{
  PSImportColor color;
  color.SetData("Spot", "", 0, 0, 0, 255, 2, true, false);
  EXPECT_EQ(color.cmyk[3], 255);
  EXPECT_TRUE(color.initialised);
  EXPECT_EQ(color.initialOriginFlags, 2);
  EXPECT_TRUE(color.initialConvert);
  color.SetData("", "New", 0, 100, 0, 0, 1, false, true);
  EXPECT_EQ(color.name, "Spot");
  EXPECT_EQ(color.rename, "New");
  EXPECT_EQ(color.originFlags, 3);
  EXPECT_EQ(color.initialOriginFlags, 2);
  EXPECT_TRUE(color.initialConvert);
  EXPECT_FALSE(color.initialExclude);
  // Full magenta shows as (255, 0, 255).
  EXPECT_EQ(color.rgb[0], 255);
  EXPECT_EQ(color.rgb[1], 0);
  EXPECT_EQ(color.rgb[2], 255);
}

TEST(PSImportColorListFile, WritesEveryEntryAndReadsItBack)
{
  PSImportColorList list;
  list.AddColorMapping("Gold \xC3\xA9 <&>", "Pantone 871", 10, 20, 30, 40, 1, true, false);
  list.AddColorMapping("Silver", "", 0, 0, 0, 255, 1, false, true);
  list.GetItem(1)->originFlags = PSImportColor::kFoundInFile;
  TemporaryFolder folder;
  ASSERT_TRUE(list.SaveColorList(Spec(folder / "ColorList.xml")));
  EXPECT_EQ(ReadBytes(folder / "ColorList.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Colorlist>\n"
            "  <ColorMap>\n"
            "    <Name>Gold \xC3\xA9 &lt;&amp;&gt;</Name>\n"
            "    <Rename>Pantone 871</Rename>\n"
            "    <Color>\n"
            "      <C>10</C>\n"
            "      <M>20</M>\n"
            "      <Y>30</Y>\n"
            "      <K>40</K>\n"
            "    </Color>\n"
            "    <Convert>yes</Convert>\n"
            "    <ExcludeConversion>no</ExcludeConversion>\n"
            "  </ColorMap>\n"
            "  <ColorMap>\n"
            "    <Name>Silver</Name>\n"
            "    <Color>\n"
            "      <C>0</C>\n"
            "      <M>0</M>\n"
            "      <Y>0</Y>\n"
            "      <K>255</K>\n"
            "    </Color>\n"
            "    <Convert>no</Convert>\n"
            "    <ExcludeConversion>yes</ExcludeConversion>\n"
            "  </ColorMap>\n"
            "</Colorlist>\n");

  PSImportColorList read;
  ASSERT_TRUE(read.ReadColorList(Spec(folder / "ColorList.xml")));
  // Read entries are user-defined, also the one that was only found in a file.
  EXPECT_EQ(Describe(read), "Gold \xC3\xA9 <&>>Pantone 871 10,20,30,40 o1 convert\nSilver> 0,0,0,255 o1 exclude\n");
  const std::string once = Describe(read);
  ASSERT_TRUE(read.ReadColorList(Spec(folder / "ColorList.xml")));
  EXPECT_EQ(Describe(read), once);
}

TEST(PSImportColorListFile, ReaderTakesWhatAHandEditedFileHolds)
{
  TemporaryFolder folder;
  WriteBytes(folder / "list.xml", "<Anything><X><Name>Gold</Name><Color><C>300</C><M>5</M><Y>6</Y><K>7</K></Color>"
                                  "<Convert>Yes</Convert><ExcludeConversion>true</ExcludeConversion></X>"
                                  "<ColorMap><Name>Copper</Name></ColorMap>"
                                  "<ColorMap><Name>Gold</Name><Rename>Gilt</Rename><Color><K>255</K></Color>"
                                  "<Convert>yes</Convert></ColorMap></Anything>");
  PSImportColorList list;
  list.AddColorMapping("Copper", "Brass", 1, 1, 1, 1, 1, false, false);
  ASSERT_TRUE(list.ReadColorList(Spec(folder / "list.xml")));
  EXPECT_EQ(Describe(list), "Copper>Brass 1,1,1,1 o1\nGold>Gilt 44,5,6,7 o1 convert\n");
}

TEST(PSImportColorListFile, UnreadableFileChangesNothingAndIsReported)
{
  struct Case {
    const char* name;
    const char* text; // null: no file
  };
  const Case cases[] = {
    {"missing", nullptr},
    {"empty", ""},
    {"not XML", "Colorlist"},
    {"truncated", "<Colorlist><ColorMap><Name>Gold</Name>"},
    {"external entity",
     "<!DOCTYPE Colorlist [<!ENTITY x SYSTEM \"/etc/hostname\">]><Colorlist><ColorMap><Name>&x;</Name>"
     "</ColorMap></Colorlist>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    if (c.text)
      WriteBytes(folder / "list.xml", c.text);
    PSImportColorList list;
    list.AddColorMapping("Gold", "", 1, 2, 3, 4, 1, false, false);
    const std::string before = Describe(list);
    Messages messages;
    EXPECT_FALSE(list.ReadColorList(Spec(folder / "list.xml")));
    EXPECT_EQ(Describe(list), before);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(VelSys::UTF8FromUni16String(messages.shown[0].text).find("could not be read"), std::string::npos);
  }
}

TEST(PSImportColorListFile, OverlongNamesAreAddedAndReportedOnce)
{
  TemporaryFolder folder;
  const std::string longName(1024, 'x');
  WriteBytes(folder / "list.xml", "<Colorlist><ColorMap><Name>" + longName + "</Name></ColorMap><ColorMap><Name>" +
                                    longName + "y</Name></ColorMap><ColorMap><Name>" + std::string(1023, 'z') +
                                    "</Name></ColorMap></Colorlist>");
  Messages messages;
  PSImportColorList list;
  ASSERT_TRUE(list.ReadColorList(Spec(folder / "list.xml")));
  EXPECT_EQ(list.GetNumberOfItems(), 3u);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].severity, 3);
  EXPECT_EQ(messages.shown[0].volatility, 0);
}

TEST(PSImportColorListFile, EmptyListAndFailedWrite)
{
  TemporaryFolder folder;
  const std::string path = folder / "list.xml";
  ASSERT_TRUE(PSImportColorList().SaveColorList(Spec(path)));
  EXPECT_EQ(ReadBytes(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Colorlist/>\n");
  PSImportColorList list;
  list.AddColorMapping("Gold", "", 1, 2, 3, 4, 1, false, false);
  ASSERT_TRUE(list.ReadColorList(Spec(path)));
  EXPECT_EQ(list.GetNumberOfItems(), 1u);

  Messages messages;
  {
    VelSys::Testing::ScopedFileWriteFault fault(VelSys::Testing::FileWriteFault::RenameFails);
    EXPECT_FALSE(list.SaveColorList(Spec(path)));
  }
  EXPECT_EQ(ReadBytes(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Colorlist/>\n");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"list.xml"});
  EXPECT_FALSE(list.SaveColorList(Spec(folder / "missing folder/list.xml")));
  ASSERT_EQ(messages.shown.size(), 2u);
  // Each failure says why.
  EXPECT_NE(VelSys::UTF8FromUni16String(messages.shown[0].text).find("Permission denied"), std::string::npos);
  EXPECT_NE(VelSys::UTF8FromUni16String(messages.shown[1].text).find("No such folder"), std::string::npos);
}

TEST(PSImportColorListFile, MergesIntoTheFirstEntryOfEachNameAsFindColorDoes)
{
  TemporaryFolder folder;
  WriteBytes(folder / "list.xml", "<Colorlist><ColorMap><Name>Gold</Name><Rename>Gilt</Rename></ColorMap>"
                                  "<ColorMap><Name>New</Name><Color><K>9</K></Color></ColorMap>"
                                  "<ColorMap><Name>gold</Name></ColorMap>"
                                  "<ColorMap><Name>New</Name><Rename>Newer</Rename></ColorMap></Colorlist>");
  PSImportColorList list;
  // The "new colour" command can leave two entries of one name.
  for (int i = 0; i < 2; ++i) {
    auto color = std::make_unique<PSImportColor>();
    color->SetData("Gold", "", 1, 1, 1, static_cast<unsigned char>(i), 1, false, false);
    list.InsertItem(list.GetNumberOfItems(), std::move(color));
  }
  ASSERT_TRUE(list.ReadColorList(Spec(folder / "list.xml")));
  EXPECT_EQ(Describe(list), "Gold>Gilt 1,1,1,0 o1\nGold> 1,1,1,1 o1\nNew>Newer 0,0,0,9 o1\ngold> 0,0,0,255 o1\n");
}

TEST(PSImportColorListFile, RefusesSpecialFilesAndFilesNoColourListComesNear)
{
  TemporaryFolder folder;
  ASSERT_EQ(mkfifo((folder / "fifo.xml").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", (folder / "zero.xml").c_str()), 0);
  // Well-formed, but 17 MiB: refused before it is parsed.
  WriteBytes(folder / "big.xml", "<Colorlist><!--" + std::string(17 << 20, 'x') + " --></Colorlist>");
  for (const char* name : {"fifo.xml", "zero.xml", "big.xml"}) {
    SCOPED_TRACE(name);
    Messages messages;
    PSImportColorList list;
    EXPECT_FALSE(list.ReadColorList(Spec(folder / name)));
    EXPECT_EQ(list.GetNumberOfItems(), 0u);
    EXPECT_EQ(messages.shown.size(), 1u);
  }
}

} // namespace
