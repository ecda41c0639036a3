// The PostScript import colour list: merging entries by name, and its XML file.
#include "Activities/PSImportColorList.h"

#include "VelGenLib/Messages.h"
#include "VelSys/FileSpec.h"
#include "VelSys/FileTesting.h"
#include "VelSys/Tests/TemporaryFolder.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Uni16String.h"
#include "VelUI/Models/VelUIListModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <cerrno>
#include <cstring>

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
  for (int i = 0; i < list.GetNumberOfItems(); ++i) {
    const PSImportColor& c = *list.GetColor(i);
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
  EXPECT_EQ(list.FindColor("gold"), list.GetColor(1));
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
  list.GetColor(1)->originFlags = PSImportColor::kFoundInFile;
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

TEST(PSImportColorListFile, AColorLackingAnyOfCMYKSetsNoColor)
{
  // A missing value is no 0: each of these sets no colour.
  for (const char* color : {"<M>0</M><Y>30</Y><K>10</K>", "<C>80</C><Y>30</Y><K>10</K>", "<C>80</C><M>0</M><K>10</K>",
                            "<C>80</C><M>0</M><Y>30</Y>", ""}) {
    SCOPED_TRACE(color);
    TemporaryFolder folder;
    WriteBytes(folder / "list.xml", std::string("<Colorlist><ColorMap><Name>Teal</Name><Color>") + color +
                                      "</Color></ColorMap><ColorMap><Name>Rust</Name><Color>" + color +
                                      "</Color></ColorMap></Colorlist>");
    PSImportColorList list;
    list.AddColorMapping("Rust", "", 5, 60, 90, 20, 1, false, false);
    ASSERT_TRUE(list.ReadColorList(Spec(folder / "list.xml")));
    // A new entry gets no colour; an existing one keeps its own.
    EXPECT_EQ(Describe(list), "Rust> 5,60,90,20 o1\nTeal> 0,0,0,255 o1\n");
  }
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
  EXPECT_EQ(list.GetNumberOfItems(), 3);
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
  EXPECT_EQ(list.GetNumberOfItems(), 1);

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
  EXPECT_NE(VelSys::UTF8FromUni16String(messages.shown[0].text).find(std::strerror(EACCES)), std::string::npos);
  EXPECT_NE(VelSys::UTF8FromUni16String(messages.shown[1].text).find("No such folder"), std::string::npos);
}

TEST(PSImportColorListFile, MergesIntoTheFirstEntryOfEachNameAsFindColorDoes)
{
  TemporaryFolder folder;
  WriteBytes(folder / "list.xml", "<Colorlist><ColorMap><Name>Gold</Name><Rename>Gilt</Rename></ColorMap>"
                                  "<ColorMap><Name>New</Name><Color><C>0</C><M>0</M><Y>0</Y><K>9</K></Color></ColorMap>"
                                  "<ColorMap><Name>gold</Name></ColorMap>"
                                  "<ColorMap><Name>New</Name><Rename>Newer</Rename></ColorMap></Colorlist>");
  PSImportColorList list;
  // The "new colour" command can leave two entries of one name.
  for (int i = 0; i < 2; ++i) {
    auto color = std::make_unique<PSImportColor>();
    color->SetData("Gold", "", 1, 1, 1, static_cast<unsigned char>(i), 1, false, false);
    list.InsertColor(list.GetNumberOfItems(), std::move(color));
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

TEST(PSImportColorSuffix, RewritesARecognisedSuffixToTheTarget)
{
  struct Case {
    const char* name;
    int target;
    int answer;
    const char* result;
  };
  const Case cases[] = {
    {"Red 032 C", 1, 2, "Red 032 CV"},
    {"Orange 021 U", 1, 2, "Orange 021 CV"},
    {"Blue 072 cvc  ", 1, 2, "Blue 072 CV"},
    {"Green 355 CVP", 1, 2, "Green 355 CV"},
    {"Violet 2.C", 1, 2, "Violet 2.CV"},
    {"C", 1, 2, "CV"},
    {"C", 0, 2, "CVC"}, // grows by two characters
    {"Wine 201 CV", 0, 2, "Wine 201 CVC"},
    {"Wine 201 CVC", 0, 2, "Wine 201 CVC"},
    {"Gold 871 cvu", 3, 2, "Gold 871 HC"},
    {"Gold 871 U", 2, 2, "Gold 871 C"},
    {"ABC", 1, 1, "ABC"},
    {"Process Black", 1, 1, "Process Black"},
    {"Yellow 012 P", 1, 1, "Yellow 012 P"},
    {"MAGIC", 1, 1, "MAGIC"},
    {"Cyan CV2", 1, 1, "Cyan CV2"},
    {"   ", 1, 1, "   "},
    {"", 1, 1, ""},
    {"Red 032 C", 4, 1, "Red 032 C"}, // no such target
    {"Red 032 C", -1, 1, "Red 032 C"},
  };
  for (const Case& c : cases) {
    std::string name = c.name;
    EXPECT_EQ(PagoraProcessor::pssepcvcchk(name, true, c.target), c.answer) << c.name << " " << c.target;
    EXPECT_EQ(name, c.result) << c.name << " " << c.target;
  }
  std::string name = "Red 032 C";
  EXPECT_EQ(PagoraProcessor::pssepcvcchk(name, false, 1), 1);
  EXPECT_EQ(name, "Red 032 C");
}

TEST(PSImportColorList, FindColorMatchesSuffixesOnlyWhenNoNameIsExact)
{
  PSImportColorList list;
  list.AddColorMapping("Red 032 C", "", 0, 90, 80, 0, 1, false, false);
  list.AddColorMapping("Red 032 CV", "", 0, 95, 85, 0, 1, false, false);
  list.AddColorMapping("Blue 072 U", "", 100, 80, 0, 0, 1, false, false);
  EXPECT_EQ(list.FindColor("Red 032 CV", true, 1), list.GetColor(1)); // the exact name first
  EXPECT_EQ(list.FindColor("Blue 072 CV", true, 1), list.GetColor(2));
  EXPECT_EQ(list.FindColor("Blue 072 CV", false, 1), nullptr);
  EXPECT_EQ(list.FindColor("Blue 072 CVC", true, 1), nullptr);
  EXPECT_EQ(list.FindColor("Blue 072 CVC", true, 0), list.GetColor(2));
  EXPECT_EQ(list.FindColor("Blue 072 U", true, 7), list.GetColor(2));
  EXPECT_EQ(list.FindColor("Blue 072 CV", true, 7), nullptr);
  // The row names themselves stay as they were.
  EXPECT_EQ(list.GetColor(2)->name, "Blue 072 U");
}

// Views see the list as rows: an entry added is an inserted row, a changed colour an updated
// row, a stored list read back one batch.
TEST(PSImportColorList, IsAListModelOfItsEntries)
{
  struct Recorder : VelSys::Listener {
    std::vector<std::string> heard;
    bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter* p) override
    {
      std::string text;
      for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char>((message >> shift) & 0xFF);
      if (auto* update = dynamic_cast<VelUI::ListModelUpdateParameter*>(p))
        text += " " + std::to_string(update->GetValue()->GetAction()) + ":" +
                std::to_string(update->GetValue()->GetBeginIndex());
      heard.push_back(text);
      return true;
    }
  } recorder;
  PSImportColorList list;
  list.AddColorMapping("Gold", "", 0, 20, 80, 0, 1, false, false);
  list.AddListener(&recorder);
  list.AddColorMapping("Silver", "", 0, 0, 0, 30, 1, false, false);
  list.GetColor(0)->SetColor(0, 25, 85, 5);
  list.BeginAction();
  list.EndAction();
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"limc 0:1", "limc 2:0", "bega", "enda"}));
  list.RemoveListener(&recorder);
  EXPECT_EQ(list.GetColor(2), nullptr);
  EXPECT_EQ(list.GetColor(-1), nullptr);
}

} // namespace
