/*
 * Checks that lists of workflow steps survive the way to a .pal file and back, and that a failed
 * save or load leaves the old state standing. Most tests build steps from registered prototypes or
 * write XML text into a temporary folder, pass them through ActionListFile, and look at the result
 * as steps, as a parsed document or as raw bytes. Derived fixtures add a saved list to compare
 * against after injected write faults, and a fake window that logs the calls made on it. A step's
 * activity is reached between StartEditing and StopEditing, and SaveXml has to come before
 * StopEditing for changes to be written. The last test stands apart and checks which reading
 * messages are kept for an alert.
 */
#include "ProcessorSetupTestSupport.h"

#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "ProcessorSetupUI/Private/Source/ActionListHost.h"
#include "ProcessorSetupUI/Private/Source/ActivityXML.h"

#include "VelSys/FileSpecFunctions.h"
#include "VelSys/FileTesting.h"
#include "VelSys/Localization.h"
#include "VelSys/Packages.h"
#include "VelXml/Dtd.h"
#include "VelXml/FileSpecInStream.h"
#include "VelXml/OutStream.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace ProcessorSetupTest;

// Base of the file tests. The test framework builds a fresh fixture for each test, so each one
// starts with its own folder, and file names such as out.pal can be used again without clashes.
class ActionListFileTest : public ::testing::Test {
protected:
  // Registration comes first because NewStep looks its prototype up by id, and loading matches the
  // Key of a step to a registered kind.
  void SetUp() override { RegisterTestActivities(); }

  static std::unique_ptr<WorkflowStep> NewStep(unsigned id)
  {
    return std::make_unique<WorkflowStep>(Prototype(id), nullptr, true);
  }

  // Parses a file with the plain XML reader instead of ActionListFile::Load, so that a test sees
  // attributes and elements as they stand in the file, including what a load would drop or fill
  // in. Returns null when the text does not parse.
  static std::unique_ptr<Xml::Document> ReadDocument(const VelSys::FileSpec& file)
  {
    Xml::DocumentReader reader;
    if (!reader.parse(Xml::FileSpecInStream(file)))
      return nullptr;
    return reader.releaseDocument();
  }

  // The list of a file's text, loaded.
  WorkflowStepList LoadText(const std::string& text)
  {
    // The same name is used for each call, so a second LoadText in a test overwrites the text of
    // the first. The steps already loaded are unaffected.
    const auto file = mFolder.File("in.pal");
    WriteBytes(file, text);
    auto steps = ActionListFile::Load(file);
    EXPECT_TRUE(steps.has_value());
    // A failed load is recorded above but does not stop the test. The empty list lets the caller
    // go on to its own size check instead of reading an empty optional.
    return steps ? std::move(*steps) : WorkflowStepList();
  }

  // Declared in the base class, so it exists before the members of derived fixtures, whose
  // initializers may ask it for file names.
  TempFolder mFolder;
};

// The declaration a save writes for a list that fits XML 1.0. Tests both put it before their input
// and compare it with the start of saved files, so it must match the saved text to the byte, line
// end included.
const char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Each step is named as its kind is in the names table of the user's languages when the list is
// opened: the names kept from one opening to the next are looked up again when the languages,
// the resource folder or the tables change.
TEST_F(ActionListFileTest, StepsAreNamedInTheUsersLanguageOfEachOpening)
{
  // The old value is optional so that a variable that was not set can be told from one set to an
  // empty text, and each can be put back as it was.
  struct Environment {
    const char* name;
    std::optional<std::string> old;
  };
  // These are the four variables that speak changes. Values are copied into strings, since the
  // pointer from getenv may not outlast a later setenv or unsetenv.
  Environment saved[] = {{"LANGUAGE", {}}, {"LC_ALL", {}}, {"LC_MESSAGES", {}}, {"LANG", {}}};
  for (Environment& variable : saved)
    if (const char* value = std::getenv(variable.name))
      variable.old = value;
  // Leaves LC_ALL as the one variable that names a language. LANGUAGE has to go as well, because
  // gettext-style lookups put it before LC_ALL.
  const auto speak = [](const char* locale) {
    ::unsetenv("LANGUAGE");
    ::unsetenv("LC_MESSAGES");
    ::unsetenv("LANG");
    ::setenv("LC_ALL", locale, 1);
  };
  TempFolder resources;
  std::filesystem::create_directories(resources / "Strings/de");
  // Writes a table with one entry, for the kind tPln. The other kind has no entry in either
  // language, which gives the test a step whose name must fall back.
  const auto table = [&](const std::string& path, const std::string& name) {
    WriteBytes(resources.File(path), "ACTION/tPln = " + name + "\n");
  };
  table("Strings/ProcessorActionNames.strings", "Plain step");
  table("Strings/de/ProcessorActionNames.strings", "Schlichter Schritt");
  // The resource folder belongs to a process-wide object, so the old one is kept to be put back
  // before the test ends.
  const VelSys::FileSpec folderBefore = VelSys::Packages::GetInstance().GetResourceFolder();
  VelSys::Packages::GetInstance().SetResourceFolder(VelSys::FileSpec::FromPath(resources.Path()));
  VelSys::Localization::ReloadTables();

  WorkflowStepList steps;
  steps.push_back(NewStep(PlainActivity::kID));
  steps.push_back(NewStep(EveryTypeActivity::kID));
  steps.push_back(NewStep(PlainActivity::kID));
  ASSERT_TRUE(ActionListFile::Save(steps, mFolder.File("named.pal")));
  // Loads the saved file anew on each call, since names are given when a list is opened. Steps
  // loaded earlier would not show a change of language.
  const auto names = [&] {
    std::vector<Uni16String> read;
    const std::optional<WorkflowStepList> loaded = ActionListFile::Load(mFolder.File("named.pal"));
    EXPECT_TRUE(loaded.has_value());
    if (loaded)
      for (const auto& step : *loaded)
        read.push_back(step->GetString());
    return read;
  };
  // No table names this kind, so its prototype's own description is expected under each language.
  const Uni16String every = Prototype(EveryTypeActivity::kID)->GetDescription();
  // German has its own folder, Strings/de. For en_GB there is none, so the table directly under
  // Strings is used. Nothing reloads the tables between the two, so the change of language alone
  // has to renew the names.
  speak("de_DE.UTF-8");
  EXPECT_EQ(names(), (std::vector<Uni16String>{u"Schlichter Schritt", every, u"Schlichter Schritt"}));
  speak("en_GB.UTF-8");
  EXPECT_EQ(names(), (std::vector<Uni16String>{u"Plain step", every, u"Plain step"}));
  // Here language and folder stay the same and just the contents of the table change, which is
  // what ReloadTables announces.
  table("Strings/ProcessorActionNames.strings", "Plain step, renamed");
  VelSys::Localization::ReloadTables();
  EXPECT_EQ(names(), (std::vector<Uni16String>{u"Plain step, renamed", every, u"Plain step, renamed"}));
  // The folder changes without a ReloadTables before the names are read. If names were kept by
  // language alone, the renamed step would still show up here.
  VelSys::Packages::GetInstance().SetResourceFolder(folderBefore);
  EXPECT_EQ(names()[0], Prototype(PlainActivity::kID)->GetDescription());

  VelSys::Localization::ReloadTables();
  // Other tests may run in the same process, so the environment goes back to what it was. A
  // variable that had been unset is unset again, not set to an empty text.
  for (const Environment& variable : saved) {
    if (variable.old)
      ::setenv(variable.name, variable.old->c_str(), 1);
    else
      ::unsetenv(variable.name);
  }
}

TEST_F(ActionListFileTest, SavesToThePalFileOfTheGivenName)
{
  WorkflowStepList steps;
  steps.push_back(NewStep(PlainActivity::kID));
  // The ending is replaced, not added to: x.xml becomes x.pal. The result carries the path really
  // written, which callers must use from then on instead of the one they passed.
  const auto result = ActionListFile::Save(steps, mFolder.File("x.xml"));
  ASSERT_TRUE(result) << result.error;
  EXPECT_TRUE(result.error.empty());
  EXPECT_EQ(result.file, mFolder.File("x.pal"));
  EXPECT_TRUE(mFolder.File("x.pal").IsFile());
  EXPECT_FALSE(mFolder.File("x.xml").DoesExist());
  // The type goes on after the file was replaced; file systems without user attributes keep
  // none, which the probe tells.
  const auto probe = mFolder.File("probe");
  // The probe is a separate file, so the check does not put a type on the saved file itself and
  // hide that the save left it out.
  WriteBytes(probe, "");
  if (VelSys::FileSpecFunctions::SetFileType(probe, FourCC("TEST"))) {
    EXPECT_EQ(VelSys::FileSpecFunctions::GetFileType(result.file), FourCC("PACL"));
  }
}

TEST_F(ActionListFileTest, WritesTheRootVersionAndEachStepsVersionNameAndKey)
{
  WorkflowStepList steps;
  steps.push_back(NewStep(EveryTypeActivity::kID));
  steps.push_back(NewStep(PlainActivity::kID));
  steps[1]->SetLabel(u"Second");
  ASSERT_TRUE(ActionListFile::Save(steps, mFolder.File("list.pal")));

  auto document = ReadDocument(mFolder.File("list.pal"));
  ASSERT_NE(document, nullptr);
  // The table from getDTD belongs to the caller, so it is held here and freed at the end of the
  // test.
  std::unique_ptr<Xml::Dtd> expected(ActivityXML_NS::getDTD());
  ASSERT_NE(document->getDtd(), nullptr);
  EXPECT_TRUE(document->getDtd()->equals(*expected));

  // The root and its children belong to the document, which has to stay alive as long as these
  // pointers are used.
  const Xml::Element* root = document->getRoot();
  EXPECT_EQ(root->getName(), "pws.activities");
  ASSERT_EQ(root->getAttributeCount(), 1u);
  EXPECT_EQ(Attribute(root, "Version"), "1.0");
  ASSERT_EQ(root->getChildElementCount(), 2u);

  struct Case {
    const char* name;
    const char* key;
  } const cases[] = {{"EveryType", "ETyp"}, {"Plain", "tPln"}};
  for (std::size_t i = 0; i < 2; ++i) {
    const Xml::Element* element = root->getChildElement(i);
    EXPECT_EQ(element->getName(), "pws.activity");
    // The file says 2.0 while the step's own element still says 1.0, as the end of this test
    // checks. The version is set for the writing and not left behind in the step.
    EXPECT_EQ(Attribute(element, "Version"), "2.0");
    EXPECT_EQ(Attribute(element, "Name"), cases[i].name);
    EXPECT_EQ(Attribute(element, "Key"), cases[i].key);
    // The id in the file is the one the step holds in memory, so a step can be recognised again
    // after loading.
    EXPECT_EQ(Attribute(element, "UniqueID"), steps[i]->GetUniqueID());
  }
  EXPECT_EQ(Attribute(root->getChildElement(1), "Label"), "Second");
  // Saving does not touch the steps' own elements.
  EXPECT_EQ(Attribute(steps[0]->GetXml(), "Version"), "1.0");
  EXPECT_FALSE(steps[0]->GetXml()->hasAttribute("Key"));
}

// Comparing raw bytes rules out anything that differs from one save to the next, such as a time
// stamp or ids made anew each time. The second half does the same across a load.
TEST_F(ActionListFileTest, TwoSavesOfAnUnchangedListAreTheSame)
{
  WorkflowStepList steps;
  for (int i = 0; i < 3; ++i)
    steps.push_back(NewStep(i == 1 ? PlainActivity::kID : EveryTypeActivity::kID));
  ASSERT_TRUE(ActionListFile::Save(steps, mFolder.File("a.pal")));
  ASSERT_TRUE(ActionListFile::Save(steps, mFolder.File("b.pal")));
  EXPECT_EQ(ReadBytes(mFolder.File("a.pal")), ReadBytes(mFolder.File("b.pal")));

  // Loading a saved file and saving it again gives the same bytes.
  auto loaded = ActionListFile::Load(mFolder.File("a.pal"));
  ASSERT_TRUE(loaded);
  ASSERT_TRUE(ActionListFile::Save(*loaded, mFolder.File("c.pal")));
  EXPECT_EQ(ReadBytes(mFolder.File("a.pal")), ReadBytes(mFolder.File("c.pal")));
}

// The save writes the steps' own elements with three attributes set; the bytes must be those of
// the document MakeDocument builds from copies, whatever the elements hold.
TEST_F(ActionListFileTest, SavedBytesAreThoseOfTheListsDocument)
{
  // What the first case below should look like after the document type. Name goes from Old to
  // Plain in its place, Key is already right, and Version was missing and so comes last. The order
  // of the other attributes stays, and elements are indented anew while the text inside Preference
  // keeps its blanks.
  const std::string body = R"(<pws.activities Version="1.0">
  <pws.activity Name="Plain" Key="tPln" Odd="a&amp;b" UniqueID="u1" Version="2.0">
    <Preference Key="PlnA" Type="0">
      <Value>5</Value>
    </Preference>
    <Preference Key="Text" Type="5">a &lt; b</Preference>
    <Conditional Parameter="PlnA" Value="5"/>
  </pws.activity>
</pws.activities>
)";
  // One list to save: the steps as they stand inside the root, whether the file must be XML 1.1,
  // and whether a step that has not been in a file yet is added after loading.
  struct Case {
    const char* what;
    std::string steps;
    bool xml11;
    bool withNewStep;
  };
  const Case cases[] = {
    {"attributes out of order, text, mixed and empty content", R"(
  <pws.activity Name="Old" Key="tPln" Odd="a&amp;b" UniqueID="u1">
    <Preference Key="PlnA" Type="0"><Value>5</Value></Preference>
    <Preference Key="Text" Type="5">a &lt; b</Preference>
    <Conditional Parameter="PlnA" Value="5"/>
  </pws.activity>)", false, false},
    {"a control character makes the file XML 1.1", R"(
  <pws.activity Key="ETyp" Label="tab&#x9;bell&#x7;" UniqueID="u2"/>
  <pws.activity Key="tPln" UniqueID="u3"><Preference Key="PlnA" Type="0"><Value>&#x1;</Value></Preference></pws.activity>)",
     true, true},
    {"no steps", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The input has to declare 1.1 for the control character case, because XML 1.0 does not allow
    // characters such as 7 or 1 even as references, and the text would not parse.
    const std::string text = (c.xml11 ? "<?xml version=\"1.1\" encoding=\"UTF-8\"?>\n" : std::string(kHeader)) +
                             "<pws.activities>" + c.steps + "\n</pws.activities>\n";
    WorkflowStepList steps = LoadText(text);
    if (c.withNewStep)
      steps.push_back(NewStep(EveryTypeActivity::kID));
    ASSERT_TRUE(ActionListFile::Save(steps, mFolder.File("out.pal")));
    // The second way to the same bytes: MakeDocument builds a whole document, which is written to
    // memory instead of to a file.
    Xml::StringOutStream copied;
    ActionListFile::MakeDocument(steps)->toStream(copied);
    const std::string saved = ReadBytes(mFolder.File("out.pal"));
    EXPECT_EQ(saved, copied.GetString());
    // Searching backwards from position 0 can match at the very start alone, so this is a test for
    // a prefix. A result of 0 means the declaration has the expected version.
    EXPECT_EQ(saved.rfind(c.xml11 ? "<?xml version=\"1.1\"" : "<?xml version=\"1.0\"", 0), 0u);
  }

  // As the file stands: the document type, then the steps as read with the three attributes
  // set in place or added in order.
  WorkflowStepList steps = LoadText(std::string(kHeader) + "<pws.activities>" + cases[0].steps + "\n</pws.activities>\n");
  ASSERT_TRUE(ActionListFile::Save(steps, mFolder.File("out.pal")));
  const std::string saved = ReadBytes(mFolder.File("out.pal"));
  // The internal document type ends with a bracket, an angle bracket and a line end. Adding 3 to
  // the position skips these three characters, so the rest starts at the root element.
  const std::size_t doctypeEnd = saved.find("]>\n");
  ASSERT_NE(doctypeEnd, std::string::npos);
  EXPECT_EQ(saved.substr(0, std::strlen(kHeader)), kHeader);
  EXPECT_EQ(saved.substr(doctypeEnd + 3), body);
}

TEST_F(ActionListFileTest, SavesAnEmptyList)
{
  // The name has no ending at all here, and the file still comes out as empty.pal.
  ASSERT_TRUE(ActionListFile::Save(WorkflowStepList(), mFolder.File("empty")));
  auto document = ReadDocument(mFolder.File("empty.pal"));
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->getRoot()->getName(), "pws.activities");
  EXPECT_EQ(Attribute(document->getRoot(), "Version"), "1.0");
  EXPECT_EQ(document->getRoot()->getChildCount(), 0u);
  auto steps = ActionListFile::Load(mFolder.File("empty.pal"));
  ASSERT_TRUE(steps);
  EXPECT_TRUE(steps->empty());
}

// Of the four steps with a Key or UniqueID directly under the root, two have a registered kind.
// The one nested in a Conditional is not looked for, though its kind is known, and the gap left by
// dropped elements does not disturb the order.
TEST_F(ActionListFileTest, LoadsStepsInFileOrderAndDropsEverythingElse)
{
  auto steps = LoadText(std::string(kHeader) +
                        R"(<pws.activities Version="1.0" ShowOnlyConditionals="True">
  <pws.activity Key="ETyp" UniqueID="first"/>
  <Conditional Parameter="p" Value="v"><pws.activity Key="tPln" UniqueID="nested"/></Conditional>
  <pws.activity Key="zzzz" UniqueID="unknown"/>
  <pws.activity UniqueID="nokey"/>
  <Other/>
  <pws.activity Key="tPln" UniqueID="last"/>
</pws.activities>
)");
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0]->GetUniqueID(), "first");
  EXPECT_EQ(steps[0]->GetPrototype(), Prototype(EveryTypeActivity::kID));
  EXPECT_EQ(steps[1]->GetUniqueID(), "last");
  EXPECT_EQ(steps[1]->GetPrototype(), Prototype(PlainActivity::kID));
  // Loading alone does not start an edit. The step keeps the element it was read from until
  // someone calls StartEditing.
  EXPECT_FALSE(steps[0]->IsEditing());

  ASSERT_TRUE(ActionListFile::Save(steps, mFolder.File("out.pal")));
  auto document = ReadDocument(mFolder.File("out.pal"));
  ASSERT_NE(document, nullptr);
  // The root is written anew with its Version, so the ShowOnlyConditionals attribute of the input
  // is gone, as are the elements that were not loaded.
  EXPECT_EQ(document->getRoot()->getAttributeCount(), 1u);
  EXPECT_EQ(document->getRoot()->getChildElementCount(), 2u);
  EXPECT_EQ(document->getRoot()->getElementCount("pws.activity"), 2u);
}

TEST_F(ActionListFileTest, ReadSaysWhatTheLoadLeavesOutInFileOrder)
{
  const auto file = mFolder.File("left out.pal");
  WriteBytes(file, std::string(kHeader) + R"(<pws.activities Version="1.0">
  <Other/>
  <pws.activity Key="zzzz"/>
  <pws.activity Key="ETyp"/>
  <Conditional Parameter="p" Value="v"><pws.activity Key="yyyy"/></Conditional>
  <pws.activity Key="BorX"/>
  <pws.activity/>
  <pws.activity Key="zzzz"/>
  <Conditional Parameter="q" Value="w"/>
</pws.activities>
)");
  const ActionListReadResult read = ActionListFile::Read(file);
  ASSERT_TRUE(read.steps);
  EXPECT_EQ(read.steps->size(), 1u);
  // The four are zzzz twice, BorX and the step without a Key. The step yyyy is not among them: it
  // sits inside a Conditional, and that is counted as one other element instead.
  EXPECT_EQ(read.leftOut.unknownSteps, 4);
  // Each kind is listed once, at its first appearance, so the second zzzz adds to the count above
  // but not to this list. A missing Key is listed as an empty text.
  EXPECT_EQ(read.leftOut.unknownKinds, (std::vector<std::string>{"zzzz", "BorX", ""}));
  // Other elements are grouped by name with their number, in the order in which each name first
  // appears.
  EXPECT_EQ(read.leftOut.otherElements,
            (std::vector<std::pair<std::string, int>>{{"Other", 1}, {"Conditional", 2}}));
  EXPECT_FALSE(read.leftOut.IsEmpty());

  // A list with nothing left out says so.
  WriteBytes(file, std::string(kHeader) + R"(<pws.activities><pws.activity Key="ETyp"/></pws.activities>)");
  EXPECT_TRUE(ActionListFile::Read(file).leftOut.IsEmpty());
}

TEST_F(ActionListFileTest, StepNeverShownIsWrittenBackAsRead)
{
  auto steps = LoadText(std::string(kHeader) +
                        R"(<pws.activities>
  <pws.activity Key="tPln" Name="Old name" Version="1.0" Odd="kept" LocalizedName="Eben" Label="L">
    <Preference Key="PlnA" Type="0"><Value>5</Value></Preference>
    <Preference Key="Gone" Type="0" Public="True"><Value>1</Value></Preference>
    <Conditional Parameter="PlnA" Value="5"/>
  </pws.activity>
</pws.activities>
)");
  ASSERT_EQ(steps.size(), 1u);
  // Counted before any editing, so the number comes from the file's element. The public parameter
  // is Gone, which must count although the activity later does not write it.
  EXPECT_EQ(steps[0]->GetPublicParameterCount(), 1u);
  ASSERT_TRUE(ActionListFile::Save(steps, mFolder.File("out.pal")));
  {
    auto document = ReadDocument(mFolder.File("out.pal"));
    const Xml::Element* element = document->getRoot()->getChildElement(0);
    // Version, Name and Key are set by the save: 1.0 becomes 2.0 and the old name becomes Plain.
    // The attributes checked after them are carried through unchanged.
    EXPECT_EQ(Attribute(element, "Version"), "2.0");
    EXPECT_EQ(Attribute(element, "Name"), "Plain");
    EXPECT_EQ(Attribute(element, "Key"), "tPln");
    EXPECT_EQ(Attribute(element, "Odd"), "kept");
    EXPECT_EQ(Attribute(element, "LocalizedName"), "Eben");
    // The input has no UniqueID, so one is made. 36 characters is the length of a UUID in its
    // usual form with hyphens.
    EXPECT_TRUE(Attribute(element, "UniqueID").size() == 36u);
    EXPECT_EQ(element->getElementCount("Preference"), 2u);
    EXPECT_EQ(element->getElementCount("Conditional"), 1u);
  }

  // Shown and committed, the step is rebuilt from its activity, which writes its own
  // parameters; what it does not write is carried over.
  steps[0]->StartEditing();
  // SaveXml has to run between the two other calls, while the step still has its activity to write
  // from.
  steps[0]->SaveXml();
  steps[0]->StopEditing();
  ASSERT_TRUE(ActionListFile::Save(steps, mFolder.File("out.pal")));
  auto document = ReadDocument(mFolder.File("out.pal"));
  const Xml::Element* element = document->getRoot()->getChildElement(0);
  EXPECT_EQ(Attribute(element, "Odd"), "kept");
  EXPECT_EQ(Attribute(element, "LocalizedName"), "Eben");
  EXPECT_EQ(Attribute(element, "Label"), "L");
  EXPECT_EQ(Attribute(element, "Version"), "2.0");
  EXPECT_EQ(element->getElementCount("Conditional"), 1u);
  // The three are PlnA, written by the activity, Gone, carried over from the old element, and
  // PlnB, which the activity writes although the file did not have it.
  ASSERT_EQ(element->getElementCount("Preference"), 3u);
  EXPECT_EQ(Attribute(element->getElement("Preference", 0), "Key"), "PlnA");
  EXPECT_EQ(element->getElement("Preference", 0)->getElement("Value")->getCharData(), "5");
  // Carried children stay after the parameter they followed; the parameter the old step lacked
  // comes after them.
  EXPECT_EQ(Attribute(element->getElement("Preference", 1), "Key"), "Gone");
  EXPECT_EQ(Attribute(element->getElement("Preference", 1), "Public"), "True");
  EXPECT_EQ(Attribute(element->getElement("Preference", 2), "Key"), "PlnB");
}

TEST_F(ActionListFileTest, MissingUniqueIDIsMadeAndPresentOneKept)
{
  auto steps = LoadText(std::string(kHeader) +
                        R"(<pws.activities><pws.activity Key="tPln"/><pws.activity Key="tPln" UniqueID="keep-me"/></pws.activities>)");
  ASSERT_EQ(steps.size(), 2u);
  ASSERT_TRUE(ActionListFile::Save(steps, mFolder.File("out.pal")));
  auto document = ReadDocument(mFolder.File("out.pal"));
  const std::string made = Attribute(document->getRoot()->getChildElement(0), "UniqueID");
  EXPECT_EQ(made.size(), 36u);
  // The step in memory holds the same id as the file, so the id is not made up for the file alone
  // and the two cannot drift apart.
  EXPECT_EQ(made, steps[0]->GetUniqueID());
  EXPECT_EQ(Attribute(document->getRoot()->getChildElement(1), "UniqueID"), "keep-me");
}

// The value is compared with its case: True marks a parameter, true does not. The counts are asked
// before and after editing starts, because they must agree whether they are taken from an unedited
// step or from one being edited.
TEST_F(ActionListFileTest, OnlyPublicTrueMarksAParameterPublicInAFile)
{
  auto steps = LoadText(std::string(kHeader) +
                        R"(<pws.activities>
<pws.activity Key="tPln"><Preference Key="PlnA" Type="0" Public="True"><Value>1</Value></Preference></pws.activity>
<pws.activity Key="tPln"><Preference Key="PlnA" Type="0" Public="true"><Value>1</Value></Preference></pws.activity>
</pws.activities>)");
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0]->GetPublicParameterCount(), 1u);
  EXPECT_EQ(steps[1]->GetPublicParameterCount(), 0u);
  steps[1]->StartEditing();
  EXPECT_EQ(steps[1]->GetPublicParameterCount(), 0u);
  steps[0]->StartEditing();
  EXPECT_EQ(steps[0]->GetPublicParameterCount(), 1u);
}

TEST_F(ActionListFileTest, ParameterOfEveryTypeCodeSurvivesWritingAndReading)
{
  WorkflowStepList steps;
  steps.push_back(NewStep(EveryTypeActivity::kID));
  steps[0]->StartEditing();
  auto* edited = dynamic_cast<EveryTypeActivity*>(steps[0]->GetActivity());
  ASSERT_NE(edited, nullptr);
  // The smallest 32-bit integer. It is written as a subtraction because 2147483648 does not fit an
  // int, so the plain negative literal would have a wider type.
  edited->mInteger = -2147483647 - 1;
  // The sum is 0.30000000000000004, not 0.3, and needs 17 significant digits in the file. The
  // comparison after loading is exact, so a shorter form such as 0.3 would fail.
  edited->mDouble = 0.1 + 0.2;
  edited->mFloat = 1.0f / 3.0f;
  edited->mChoice.mSelected = 2;
  edited->mFlag = 0;
  // The values hold characters that are markup in XML and one outside ASCII, so that both escaping
  // and encoding are tried inside a nested record.
  PWSRecord pair;
  pair.SetKey(FourCC("Pcli"), PWSDatum("/Volumes/Client <&>"));
  pair.SetKey(FourCC("Pser"), PWSDatum(u"Gr\u00fcn"));
  edited->mList.AppendItem(pair);
  // A record without any keys still has to keep its place in the list, which is why two items are
  // expected after loading.
  edited->mList.AppendItem(PWSRecord());
  edited->mOptional = 2;
  edited->mComposed.mInner = -5;
  // Far below the smallest normal double, about 2.2e-308. Such a number is stored with reduced
  // precision, and some conversions from text turn it into zero or report a range error.
  edited->mComposed.mInnerReal = 1e-310;
  edited->mDistance = 2147483647;
  edited->mRealDistance = -1e-310;
  edited->mOtherFlag = 1;
  edited->mTextSize = 0;
  edited->mFile.SetURL(VelSys::FileSpecURL("smb://server/share/Folder%20A/", false));
  // Blanks at both ends, a tab and a line end would be lost if the reader trimmed or normalised
  // text. The emoji lies beyond U+FFFF and so takes two UTF-16 units.
  edited->mText.SetString(u" tab\tline\nemoji \U0001F600 <&> ");
  edited->mTemplate.SetTemplateName("%job%_%page%.pdf");
  edited->GetPublicParameterList().SetPublic(FourCC("Flt3"), 0, true);
  // Copies are taken while the step is still being edited. After StopEditing the activity is no
  // longer to be reached through the pointer edited.
  const PWSDatum list = edited->mList;
  const StepKernel::FileProperty file = edited->mFile;
  steps[0]->SaveXml();
  steps[0]->StopEditing();
  ASSERT_TRUE(ActionListFile::Save(steps, mFolder.File("types.pal")));

  auto loaded = ActionListFile::Load(mFolder.File("types.pal"));
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->size(), 1u);
  (*loaded)[0]->StartEditing();
  auto* read = dynamic_cast<EveryTypeActivity*>((*loaded)[0]->GetActivity());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->mInteger, -2147483647 - 1);
  EXPECT_EQ(read->mDouble, 0.1 + 0.2);
  EXPECT_EQ(read->mFloat, 1.0f / 3.0f);
  EXPECT_EQ(read->mChoice.mSelected, 2);
  EXPECT_EQ(read->mFlag, 0);
  EXPECT_TRUE(static_cast<const PWSDatum&>(read->mList) == list);
  EXPECT_EQ(read->mList.CountItems(), 2);
  EXPECT_EQ(read->mOptional, 2);
  EXPECT_EQ(read->mComposed.mInner, -5);
  EXPECT_EQ(read->mComposed.mInnerReal, 1e-310);
  EXPECT_EQ(read->mDistance, 2147483647);
  EXPECT_EQ(read->mRealDistance, -1e-310);
  EXPECT_EQ(read->mOtherFlag, 1);
  EXPECT_EQ(read->mTextSize, 0);
  EXPECT_TRUE(read->mFile == file);
  EXPECT_EQ(read->mText.GetString(), u" tab\tline\nemoji \U0001F600 <&> ");
  EXPECT_EQ(read->mTemplate.GetTemplateName(), "%job%_%page%.pdf");
  EXPECT_TRUE(read->GetPublicParameterList().IsPublic(FourCC("Flt3"), 0));
  EXPECT_EQ((*loaded)[0]->GetPublicParameterCount(), 1u);
  // Written again, the step is what it was, and the list saves the same bytes.
  (*loaded)[0]->SaveXml();
  // The loaded step is still being edited at this point. SaveXml has brought its element up to
  // date, and that is enough for the save.
  ASSERT_TRUE(ActionListFile::Save(*loaded, mFolder.File("again.pal")));
  EXPECT_EQ(ReadBytes(mFolder.File("again.pal")), ReadBytes(mFolder.File("types.pal")));
}

TEST_F(ActionListFileTest, FileThatIsNoActionListLoadsAsNothingAndSaysWhy)
{
  using Failure = ActionListReadFailure;
  // The content is a std::string because some cases contain zero bytes. Those give their length
  // explicitly, as a plain literal would end at the first zero.
  struct Case {
    const char* what;
    std::string bytes;
    Failure failure;
  } const cases[] = {
    {"not XML", "this is not XML at all", Failure::kNotXml},
    {"binary", std::string("\x00\xff\xfe\x01", 4), Failure::kNotXml},
    {"empty", "", Failure::kEmpty},
    {"white space", "\xEF\xBB\xBF \r\n\t", Failure::kEmpty},
    // UTF-16 is looked into as the parser reads it.
    {"white space in UTF-16", std::string("\xFE\xFF\x00 \x00\n", 6), Failure::kEmpty},
    {"text in UTF-16", std::string("\xFF\xFEh\x00i\x00", 6), Failure::kNotXml},
    // Without a mark or "<?", nothing tells UTF-16 from other bytes.
    {"UTF-16 without a declaration", std::string("\x00<\x00p", 4), Failure::kNotXml},
    {"truncated", std::string(kHeader) + "<pws.activities><pws.activity Key=\"tPln\"/><pws.act", Failure::kDamaged},
    {"another root", std::string(kHeader) + "<plist><pws.activity Key=\"tPln\"/></plist>", Failure::kNotAnActionList},
  };
  for (const auto& c : cases) {
    const auto file = mFolder.File("bad.pal");
    WriteBytes(file, c.bytes);
    EXPECT_FALSE(ActionListFile::Load(file).has_value()) << c.what;
    // Load just returns nothing on failure. Read goes through the same bytes and also tells why,
    // so each case is put to both.
    const ActionListReadResult read = ActionListFile::Read(file);
    EXPECT_FALSE(read.steps.has_value()) << c.what;
    EXPECT_EQ(read.failure, c.failure) << c.what;
  }
  // These two fail before there are any bytes to look into: one path does not exist, the other is
  // the temporary folder itself.
  EXPECT_EQ(ActionListFile::Read(mFolder.File("missing.pal")).failure, Failure::kMissing);
  EXPECT_EQ(ActionListFile::Read(VelSys::FileSpec::FromPath(mFolder.Path())).failure, Failure::kFolder);
  // Where damaged XML breaks: the third line.
  WriteBytes(mFolder.File("bad.pal"), "<pws.activities>\n<pws.activity Key=\"tPln\">\n</pws.activities>\n");
  const ActionListReadResult damaged = ActionListFile::Read(mFolder.File("bad.pal"));
  EXPECT_EQ(damaged.failure, Failure::kDamaged);
  EXPECT_EQ(damaged.line, 3);
}

// A list in UTF-16 opens whichever its byte order, with a byte-order mark or with a declaration
// alone, as in UTF-8; saved, it is the list the program writes, in UTF-8.
TEST_F(ActionListFileTest, ListInUtf16OpensInEitherByteOrderAndSavesAsUtf8)
{
  WorkflowStepList steps;
  steps.push_back(NewStep(EveryTypeActivity::kID));
  steps[0]->StartEditing();
  auto* edited = dynamic_cast<EveryTypeActivity*>(steps[0]->GetActivity());
  ASSERT_NE(edited, nullptr);
  edited->mText.SetString(u"Gr\u00fcn \U0001F600 <&>");
  steps[0]->SaveXml();
  steps[0]->StopEditing();
  ASSERT_TRUE(ActionListFile::Save(steps, mFolder.File("utf8.pal")));
  const std::string utf8 = ReadBytes(mFolder.File("utf8.pal"));
  // The next statement cuts the declaration off by its length, so the test stops here if the file
  // does not start with exactly that text.
  ASSERT_EQ(utf8.substr(0, std::strlen(kHeader)), kHeader);
  // Takes the saved UTF-8 file, replaces its declaration with one that names UTF-16, and turns the
  // whole into 16-bit units. The byte order is chosen later, for each case.
  const Uni16String units = VelSys::Uni16StringFromUTF8(
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + utf8.substr(std::strlen(kHeader)));
  struct Case {
    const char* what;
    bool bigEndian;
    bool mark;
  } const cases[] = {
    {"big-endian with a mark", true, true},
    {"little-endian with a mark", false, true},
    {"big-endian without a mark", true, false},
    {"little-endian without a mark", false, false},
  };
  for (const Case& c : cases) {
    // The byte-order mark is U+FEFF: the bytes FE FF in big-endian order, FF FE in little-endian.
    // Without it the reader has just the declaration to go by.
    std::string bytes = c.mark ? (c.bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (const char16_t unit : units) {
      // Each unit is split into two bytes. For the letter G, 0x0047, big-endian order gives 00 47
      // and little-endian 47 00. The loop goes over units, not characters, so the emoji is written
      // as its two surrogates without special care.
      const char high = static_cast<char>(unit >> 8);
      const char low = static_cast<char>(unit & 0xFF);
      bytes += c.bigEndian ? std::string{high, low} : std::string{low, high};
    }
    const auto file = mFolder.File("utf16.pal");
    WriteBytes(file, bytes);
    ActionListReadResult read = ActionListFile::Read(file);
    ASSERT_TRUE(read.steps.has_value()) << c.what << ": " << static_cast<int>(read.failure);
    ASSERT_EQ(read.steps->size(), 1u) << c.what;
    (*read.steps)[0]->StartEditing();
    auto* shown = dynamic_cast<EveryTypeActivity*>((*read.steps)[0]->GetActivity());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->mText.GetString(), u"Gr\u00fcn \U0001F600 <&>") << c.what;
    (*read.steps)[0]->StopEditing();
    // The step was shown but not written back with SaveXml, so its element is still the one read.
    // The saved bytes must equal the first UTF-8 file, which also shows that neither the mark nor
    // the UTF-16 declaration is kept.
    ASSERT_TRUE(ActionListFile::Save(*read.steps, mFolder.File("saved.pal"))) << c.what;
    EXPECT_EQ(ReadBytes(mFolder.File("saved.pal")), utf8) << c.what;
  }
}

// A saved list and the bytes of its file, to compare after a failed save.
class FailedSaveTest : public ActionListFileTest {
protected:
  void SetUp() override
  {
    ActionListFileTest::SetUp();
    mSteps.push_back(NewStep(PlainActivity::kID));
    ASSERT_TRUE(ActionListFile::Save(mSteps, mFile));
    mOldBytes = ReadBytes(mFile);
    // Added after the save, so the list in memory is one step ahead of the file. A save that
    // wrongly went through would therefore change the bytes.
    mSteps.push_back(NewStep(EveryTypeActivity::kID));
  }

  // Checks both promises of a failed save: the old file has its old bytes, and the folder has no
  // more entries than before. A temporary file left beside the list would raise the count from 1
  // to 2.
  void ExpectOldFileIntact(const char* what)
  {
    EXPECT_EQ(ReadBytes(mFile), mOldBytes) << what;
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(mFolder.Path()))
      ++entries;
    EXPECT_EQ(entries, mExpectedEntries) << what << ": no temporary file stays";
  }

  WorkflowStepList mSteps;
  // The initializer uses the folder of the base class, which is constructed before this member.
  VelSys::FileSpec mFile = mFolder.File("list.pal");
  std::string mOldBytes;
  // Just list.pal. A test that puts something else into the folder has to raise this number or
  // call the check beforehand.
  std::size_t mExpectedEntries = 1;
};

TEST_F(FailedSaveTest, WriteFaultKeepsTheOldFileAndReports)
{
  using Fault = VelSys::Testing::FileWriteFault;
  struct Case {
    Fault fault;
    const char* what;
  } const cases[] = {
    {Fault::NoSpace, "disk full"},      {Fault::IOError, "write error"}, {Fault::ShortWrite, "short write"},
    {Fault::FsyncFails, "flush error"}, {Fault::RenameFails, "rename refused"},
  };
  for (const auto& c : cases) {
    // The fault lasts until the end of this round of the loop, so the next case starts without it.
    VelSys::Testing::ScopedFileWriteFault fault(c.fault);
    const auto result = ActionListFile::Save(mSteps, mFile);
    EXPECT_FALSE(result) << c.what;
    EXPECT_FALSE(result.error.empty()) << c.what;
    // A failed save also names the file it was meant for, so a message can tell the user which one
    // was not written.
    EXPECT_EQ(result.file, mFile) << c.what;
    ExpectOldFileIntact(c.what);
  }
  // Interrupted writes still complete.
  VelSys::Testing::ScopedFileWriteFault chopped(Fault::ChoppedWrites);
  EXPECT_TRUE(ActionListFile::Save(mSteps, mFile));
  // The write went through in pieces, and the file now holds both steps, so it must differ from
  // the bytes kept in SetUp.
  EXPECT_NE(ReadBytes(mFile), mOldBytes);
}

TEST_F(FailedSaveTest, MissingFolderIsReported)
{
  // The folder gone does not exist, and the save does not create it but reports the error.
  const auto result = ActionListFile::Save(mSteps, mFolder.File("gone/list.pal"));
  EXPECT_FALSE(result);
  EXPECT_FALSE(result.error.empty());
  // Has to come before dir.pal is created below, since that folder would count as a second entry.
  ExpectOldFileIntact("missing folder");
  EXPECT_FALSE(ActionListFile::Save(mSteps, VelSys::FileSpec()));
  // A folder where the file should be.
  ASSERT_TRUE(std::filesystem::create_directory(mFolder.Path() + "/dir.pal"));
  // The name dir.xml leads to dir.pal, which is already taken by a folder. The save must fail and
  // leave that folder in place.
  EXPECT_FALSE(ActionListFile::Save(mSteps, mFolder.File("dir.xml")));
  EXPECT_TRUE(mFolder.File("dir.pal").IsFolder());
}

// The super-user writes into read-only folders, so under it the save runs in a child process
// that has given its rights up.
TEST_F(FailedSaveTest, ReadOnlyFolderKeepsTheOldFile)
{
  // Without write permission on the folder no entry can be created, renamed or removed in it, even
  // though list.pal itself might still be writable.
  ASSERT_EQ(chmod(mFolder.Path().c_str(), 0555), 0);
  // Gives true when the save fails and says why. A plain bool can be handed on as the exit status
  // of a child process.
  auto save = [this] {
    const auto result = ActionListFile::Save(mSteps, mFile);
    return !result && !result.error.empty();
  };
  bool reported = false;
  if (geteuid() != 0) {
    reported = save();
  } else {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group goes first: once the user id is given up, the process no longer has the right to
      // change its group.
      const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
      // The child reports by its exit status: 0 for a failure properly reported, 1 for a save that
      // did not do so, 2 if the rights could not be given up. _exit skips destructors and exit
      // handlers, so the fixture and buffered output it shares with the parent are not dealt with
      // twice.
      _exit(!dropped ? 2 : save() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "could not give the rights up";
    reported = WEXITSTATUS(status) == 0;
  }
  // Write permission comes back once the save has been tried, because an ordinary user could not
  // remove the folder's contents without it.
  chmod(mFolder.Path().c_str(), 0755);
  EXPECT_TRUE(reported);
  ExpectOldFileIntact("read-only folder");
}

// The editor window as the save and the load see it: its list, shown step, file and flags.
class FakeWindow : public ActionListHost {
public:
  // Hands out bare pointers. The window keeps the steps, so the pointers hold until
  // ReplaceWorkflowSteps is called.
  std::vector<const WorkflowStep*> GetWorkflowSteps() const override
  {
    std::vector<const WorkflowStep*> steps;
    for (const auto& step : mSteps)
      steps.push_back(step.get());
    return steps;
  }
  WorkflowStep* GetShownStep() const override { return mShown; }
  // Stands for the moment when the pane's values go into the step. The pending edit is not cleared
  // afterwards, so a later commit applies it again.
  void CommitShownPane() override
  {
    mLog += "commit;";
    if (mPendingEdit)
      mPendingEdit();
  }
  void ReplaceWorkflowSteps(WorkflowStepList steps) override
  {
    mLog += "replace;";
    // The shown step is one of the steps about to be destroyed, so the pointer is cleared before
    // the list is replaced.
    mShown = nullptr;
    mSteps = std::move(steps);
  }
  const ActionListFrame& GetFrame() const override { return mFrame; }
  void SetFrame(ActionListFrame frame) override { mFrame = std::move(frame); }
  void SelectFirstStep() override { mLog += "select;"; }
  void SetFileSpec(const VelSys::FileSpec& file) override
  {
    mLog += "file;";
    mFile = file;
  }
  void SetDirty(bool dirty) override
  {
    mLog += "dirty;";
    mDirty = dirty;
  }
  void ShowSaveFailedAlert(const ActionListSaveResult& result) override
  {
    mLog += "alert;";
    // An alert without a reason would be of no use to the user, so each alert is checked for its
    // text here and not in the single tests.
    EXPECT_FALSE(result.error.empty());
  }

  WorkflowStepList mSteps;
  ActionListFrame mFrame;
  WorkflowStep* mShown = nullptr;
  std::function<void()> mPendingEdit; // what the shown pane still holds
  VelSys::FileSpec mFile;
  // Starts as true so that a test can see whether a save or load really cleared it.
  bool mDirty = true;
  // Each logged call adds its word and a semicolon. Comparing the whole text checks order and
  // number of the calls at once, and also that no other logged call was made. The getters and
  // SetFrame leave no trace in it.
  std::string mLog;
};

class WindowSaveTest : public ActionListFileTest {
protected:
  void SetUp() override
  {
    ActionListFileTest::SetUp();
    mWindow.mSteps.push_back(NewStep(PlainActivity::kID));
    mWindow.mSteps.push_back(NewStep(EveryTypeActivity::kID));
    mWindow.mFile = mFolder.File("old.pal");
    // The second step is shown, with an edit that only its pane holds so far.
    mShown = mWindow.mSteps[1].get();
    mShown->StartEditing();
    mWindow.mShown = mShown;
    // Looks the activity up when it runs, not when it is set. The field is written directly, so
    // the edit also has to mark the activity as dirty itself.
    mWindow.mPendingEdit = [this] {
      static_cast<EveryTypeActivity*>(mShown->GetActivity())->mInteger = 77;
      mShown->GetActivity()->SetActivityDirty(true);
    };
  }

  FakeWindow mWindow;
  // Points into the window's list. It is valid until that list is replaced, so a test that loads a
  // file must not use it afterwards.
  WorkflowStep* mShown = nullptr;
};

TEST_F(WindowSaveTest, SaveCommitsTheShownStepAndClearsTheDirtyFlags)
{
  const auto result = ActionListFile::SaveWorkflowSteps(mWindow, mFolder.File("list.xml"));
  ASSERT_TRUE(result) << result.error;
  // The pane is committed before anything is written. The file name and the dirty flag follow
  // after the write has succeeded.
  EXPECT_EQ(mWindow.mLog, "commit;file;dirty;");
  // The window gets the path really written, with the ending .pal, not the list.xml it was asked
  // for.
  EXPECT_EQ(mWindow.mFile, mFolder.File("list.pal"));
  EXPECT_FALSE(mWindow.mDirty);
  EXPECT_FALSE(mShown->GetActivity()->IsActivityDirty());
  EXPECT_TRUE(mShown->IsEditing());

  auto loaded = ActionListFile::Load(mFolder.File("list.pal"));
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->size(), 2u);
  (*loaded)[1]->StartEditing();
  // The 77 was held by the pending edit alone, so finding it in the file shows that the commit
  // came before the steps were written.
  EXPECT_EQ(static_cast<EveryTypeActivity*>((*loaded)[1]->GetActivity())->mInteger, 77);
}

TEST_F(WindowSaveTest, FailedSaveKeepsFileDirtyFlagsAndOldFile)
{
  const auto target = mFolder.File("list.pal");
  WriteBytes(target, "old contents");
  {
    // The block ends the fault, so that the second attempt further down can succeed.
    VelSys::Testing::ScopedFileWriteFault fault(VelSys::Testing::FileWriteFault::NoSpace);
    const auto result = ActionListFile::SaveWorkflowSteps(mWindow, target);
    EXPECT_FALSE(result);
  }
  // The commit has happened, but neither the file name nor the dirty flag is touched. The user
  // gets the alert and the list still counts as unsaved.
  EXPECT_EQ(mWindow.mLog, "commit;alert;");
  EXPECT_EQ(mWindow.mFile, mFolder.File("old.pal"));
  EXPECT_TRUE(mWindow.mDirty);
  EXPECT_TRUE(mShown->GetActivity()->IsActivityDirty());
  EXPECT_EQ(ReadBytes(target), "old contents");

  // The edit is still there for the next attempt.
  mWindow.mLog.clear();
  ASSERT_TRUE(ActionListFile::SaveWorkflowSteps(mWindow, target));
  EXPECT_FALSE(mWindow.mDirty);
  EXPECT_NE(ReadBytes(target), "old contents");
}

TEST_F(WindowSaveTest, LoadReplacesTheStepsOrLeavesTheWindowAlone)
{
  const auto good = mFolder.File("good.pal");
  WriteBytes(good, std::string(kHeader) +
                     R"(<pws.activities><pws.activity Key="tPln" UniqueID="a"/><pws.activity Key="ETyp" UniqueID="b"/></pws.activities>)");
  const auto bad = mFolder.File("bad.pal");
  WriteBytes(bad, "<pws.activities><pws.activity");

  EXPECT_FALSE(ActionListFile::LoadWorkflowSteps(mWindow, bad));
  // An empty log means that the file was read to its end before the window was touched. Replacing
  // the steps first would lose the open list to a damaged file.
  EXPECT_EQ(mWindow.mLog, "");
  EXPECT_EQ(mWindow.mSteps.size(), 2u);
  EXPECT_EQ(mWindow.mFile, mFolder.File("old.pal"));
  EXPECT_TRUE(mWindow.mDirty);

  ASSERT_TRUE(ActionListFile::LoadWorkflowSteps(mWindow, good));
  // The old steps go first, then the window takes the new file and is marked unchanged, and at
  // last a step is selected, when the new list is in place.
  EXPECT_EQ(mWindow.mLog, "replace;file;dirty;select;");
  ASSERT_EQ(mWindow.mSteps.size(), 2u);
  EXPECT_EQ(mWindow.mSteps[0]->GetUniqueID(), "a");
  EXPECT_EQ(mWindow.mSteps[1]->GetUniqueID(), "b");
  EXPECT_EQ(mWindow.mFile, good);
  EXPECT_FALSE(mWindow.mDirty);

  // An empty list selects nothing.
  const auto empty = mFolder.File("empty.pal");
  WriteBytes(empty, std::string(kHeader) + "<pws.activities/>");
  mWindow.mLog.clear();
  ASSERT_TRUE(ActionListFile::LoadWorkflowSteps(mWindow, empty));
  // Same order as before but without the selection, as there is no first step to select.
  EXPECT_EQ(mWindow.mLog, "replace;file;dirty;");
  EXPECT_TRUE(mWindow.mSteps.empty());
}

} // namespace

namespace {

// What reading a list said, kept for its alert: those to be said in step order, the first ones
// of the list, not crowded out by those of steps whose values the alert names.
TEST(ActionListLeftOut, WhatReadingSaidIsKeptInStepOrderTheFirstStepsFirst)
{
  // The limit holds for each of the two groups by itself, which the sizes at the end show. The
  // numbers in this test are built on it, so they stay right if the limit changes.
  const std::size_t kept = ActionListLeftOut::kUnreadValuesKept;
  ActionListLeftOut leftOut;
  // Adds kept + 10 messages for steps 2 to kept + 11, all marked as having their values named
  // elsewhere. Messages of this group alone leave the object empty, as checked next.
  for (std::size_t step = 2; step < kept + 12; ++step)
    leftOut.AddReadMessage({step, "Trap", "invalid color", true});
  EXPECT_TRUE(leftOut.IsEmpty());
  for (std::size_t step = 10; step < kept + 20; ++step)
    leftOut.AddReadMessage({step, "SnMr", "said", false});
  // Comes last but has the lowest step. The group is already full with steps 10 to kept + 9, so
  // this message has to push out the one of step kept + 9.
  leftOut.AddReadMessage({1, "SnMr", "said first", false});

  EXPECT_FALSE(leftOut.IsEmpty());
  // Counts the messages of the second group, dropped ones included: kept + 10 from the loop and
  // one for step 1. Those whose values are named are not counted.
  EXPECT_EQ(leftOut.readMessageCount, kept + 11);
  std::vector<std::size_t> said, named;
  for (const ActionListReadMessage& message : leftOut.readMessages)
    (message.valuesNamed ? named : said).push_back(message.step);
  // The order holds across both groups together, not just within each, though the messages came in
  // with their steps going back twice.
  EXPECT_TRUE(std::is_sorted(leftOut.readMessages.begin(), leftOut.readMessages.end(),
                             [](const auto& a, const auto& b) { return a.step < b.step; }));
  ASSERT_EQ(said.size(), kept);
  EXPECT_EQ(said.front(), 1u);
  EXPECT_EQ(said.back(), kept + 8); // steps 1 and 10 to kept + 8
  ASSERT_EQ(named.size(), kept);
  // The first kept of the named messages start at step 2, so the last one is kept + 1. The later
  // arrivals of the other group pushed none of them out.
  EXPECT_EQ(named.back(), kept + 1);
}

} // namespace
