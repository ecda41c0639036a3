// Converting lists whose parameters hold what lists made elsewhere hold: every registered kind,
// every parameter it declares (nested ones too), each damaged in each way. A list either comes
// back holding every damaged part exactly as read, or stays byte for byte as it was and the
// conversion names the step, the parameter and the change; never anything between.
#include "Private/Tests/EditorShellTestSupport.h"

#include "Private/Source/ActionListConversion.h"
#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "ProcessorSetupUI/Tests/StepDamageTestSupport.h"

#include "Activities/ProcessorActionLib.h"
#include "Activities/SelectFileActivity.h"
#include "Framework/ActivityRegistration.h"
#include "KVF/KVFFramework.h"
#include "StepKernel/Activity.h"
#include "VelSys/FourCharCode.h"
#include "VelXml/Document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>


using namespace EditorShellTests;
namespace fs = std::filesystem;
using StepDamage::Damage;
using StepDamage::Place;

namespace {

// The program's kinds in the order they register, then the file selection.
std::vector<StepKernel::Activity*> EveryKind()
{
  ProcessorActionLibInitialize();
  SelectFileInitialise();
  std::vector<unsigned> ids = PagoraProcessor::RegisteredActivityOrder();
  ids.push_back(VelSys::FourCC("SelF"));
  std::vector<StepKernel::Activity*> kinds;
  for (unsigned id : ids)
    if (StepKernel::Activity* kind = StepKernel::Activity::FindActivity(id))
      kinds.push_back(kind);
  return kinds;
}

fs::path FreshFolder(const std::string& name)
{
  const fs::path folder = TemporaryHome() / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::string KeyOf(const StepKernel::Activity& kind)
{
  return KVFFramework::KeyTypeToString(kind.GetActivityID());
}

// One list on file: its steps as written, each damaged at some places of its parameters.
struct ListOnFile {
  fs::path file;
  std::string what;
  StepKernel::Activity* kind = nullptr;
  Damage damage;
  std::vector<std::vector<Place>> places; // of each step, none holding another
  std::vector<std::unique_ptr<Xml::Element>> steps;
  std::string bytes;
};

// A list of the kind, one step for each group of places, each damaged at the places of its group.
ListOnFile MakeList(const fs::path& file, StepKernel::Activity* kind, Damage damage, const Xml::Element& defaults,
                    const std::vector<std::vector<Place>>& groups)
{
  ListOnFile list;
  list.file = file;
  list.what = KeyOf(*kind) + " with " + StepDamage::NameOf(damage);
  list.kind = kind;
  list.damage = damage;
  for (const std::vector<Place>& group : groups) {
    if (group.empty())
      continue;
    std::unique_ptr<Xml::Element> step = defaults.clone();
    for (const Place& place : group)
      StepDamage::Apply(*StepDamage::Find(*step, place), damage);
    step->setAttribute("UniqueID", "step-" + std::to_string(list.steps.size() + 1));
    list.places.push_back(group);
    list.steps.push_back(std::move(step));
  }
  WorkflowStepList steps;
  for (const auto& element : list.steps)
    steps.push_back(std::make_unique<WorkflowStep>(kind, element->clone(), false));
  EXPECT_TRUE(ActionListFile::Save(steps, Spec(list.file))) << list.what;
  list.bytes = ReadFile(list.file);
  return list;
}

// The step elements of a list on file, in order.
std::vector<std::unique_ptr<Xml::Element>> StepsOnFile(const fs::path& file)
{
  ActionListReadResult failure;
  const std::unique_ptr<Xml::Document> document = ActionListFile::ReadDocument(Spec(file), failure);
  std::vector<std::unique_ptr<Xml::Element>> steps;
  if (document)
    for (const Xml::Element& step : document->getRoot()->childElements())
      steps.push_back(step.clone());
  return steps;
}

// A key's code in a printf form of its hexadecimal digits ("0x%08x").
std::string HexForm(const char* form, std::uint32_t code)
{
  char text[16];
  std::snprintf(text, sizeof text, form, static_cast<unsigned>(code));
  return text;
}

const ActionListLeftAlone* LeftAlone(const ActionListConversion& conversion, const fs::path& file)
{
  for (const ActionListLeftAlone& left : conversion.GetLeftAlone())
    if (fs::path(left.file.GetPath()) == file)
      return &left;
  return nullptr;
}

// What Open names of the list at `file`, all of step `step` (0: the list's root).
std::vector<StepChange> NamedOnOpening(const fs::path& file, std::size_t step, const std::string& what)
{
  const ActionListReadResult read = ActionListFile::Read(Spec(file));
  EXPECT_TRUE(read.steps) << what;
  std::vector<StepChange> opened;
  for (const ActionListUnreadValue& value : read.leftOut.unreadValues) {
    EXPECT_EQ(value.step, step) << what;
    opened.push_back(value.change);
  }
  return opened;
}

// Each step of a converted list holds its damaged parts as written.
void ExpectEveryPartKept(const ListOnFile& list)
{
  const auto converted = StepsOnFile(list.file);
  ASSERT_EQ(converted.size(), list.steps.size()) << list.what;
  for (std::size_t i = 0; i < converted.size(); ++i) {
    for (const Place& place : list.places[i]) {
      const std::string where = list.what + ", step " + std::to_string(i + 1) + " (" + place.Describe() + ")";
      const Xml::Element* now = StepDamage::Find(*converted[i], place);
      ASSERT_NE(now, nullptr) << where << ": the parameter is gone";
      EXPECT_TRUE(StepDamage::Holds(*now, *StepDamage::Find(*list.steps[i], place), list.damage)) << where;
    }
  }
}

// The places of a list left alone that no change names, by step; each change must be of one of
// its step's damaged places.
std::vector<std::vector<Place>> NotNamed(const ListOnFile& list, const ActionListLeftAlone& left, std::size_t& named)
{
  std::vector<std::vector<bool>> isNamed;
  for (const auto& group : list.places)
    isNamed.emplace_back(group.size(), false);
  for (const ActionListLoss& loss : left.losses) {
    EXPECT_TRUE(loss.step >= 1 && loss.step <= list.steps.size()) << list.what << ", step " << loss.step;
    if (loss.step < 1 || loss.step > list.steps.size())
      continue;
    EXPECT_EQ(loss.kind, KeyOf(*list.kind)) << list.what;
    EXPECT_FALSE(loss.changes.empty()) << list.what << ", step " << loss.step;
    const std::size_t step = loss.step - 1;
    for (const StepChange& change : loss.changes) {
      bool about = false;
      for (std::size_t p = 0; p < list.places[step].size(); ++p) {
        if (StepDamage::IsAbout(change, list.places[step][p], *list.steps[step])) {
          about = true;
          named += isNamed[step][p] ? 0 : 1;
          isNamed[step][p] = true;
        }
      }
      EXPECT_TRUE(about) << list.what << ", step " << loss.step << ": "
                         << VelSys::UTF8FromUni16String(DescribeStepChange(change));
    }
  }
  std::vector<std::vector<Place>> rest;
  for (std::size_t step = 0; step < list.places.size(); ++step) {
    rest.emplace_back();
    for (std::size_t p = 0; p < list.places[step].size(); ++p)
      if (!isNamed[step][p])
        rest.back().push_back(list.places[step][p]);
  }
  return rest;
}

class ConvertKeepsOrNames : public ::testing::Test {
protected:
  static void SetUpTestSuite() { sKinds = EveryKind(); }
  static std::vector<StepKernel::Activity*> sKinds;
};

std::vector<StepKernel::Activity*> ConvertKeepsOrNames::sKinds;

// One list per kind and damage, one step per depth of parameters with every parameter of that
// depth damaged at once (none holds another, and each change names its own parameter). The
// places a list left alone does not name are converted again on their own, until every place
// has come back whole or been named.
TEST_F(ConvertKeepsOrNames, EveryDamagedParameterOfEveryKindComesBackWholeOrTheListStaysAndIsNamed)
{
  ASSERT_GT(sKinds.size(), 70u);
  struct Pending {
    StepKernel::Activity* kind;
    Damage damage;
    std::unique_ptr<Xml::Element> defaults;
    std::vector<std::vector<Place>> groups;
  };
  std::vector<Pending> pending;
  std::size_t parameters = 0;
  for (StepKernel::Activity* kind : sKinds) {
    const WorkflowStep defaults(kind, nullptr, true);
    const std::vector<Place> places = StepDamage::Parameters(*defaults.GetXml());
    parameters += places.size();
    if (!places.empty())
      for (Damage damage : StepDamage::kEveryDamage)
        pending.push_back({kind, damage, defaults.GetXml()->clone(), StepDamage::ByDepth(places)});
  }
  ASSERT_GT(parameters, 500u);
  std::size_t kept = 0, named = 0;
  for (int pass = 1; !pending.empty(); ++pass) {
    ASSERT_LE(pass, 3) << pending.size() << " lists still name new places";
    const fs::path folder = FreshFolder("convert damaged " + std::to_string(pass));
    std::vector<ListOnFile> lists;
    for (const Pending& each : pending) {
      const std::string name = KeyOf(*each.kind) + " " + std::to_string(static_cast<int>(each.damage)) + ".pal";
      lists.push_back(MakeList(folder / name, each.kind, each.damage, *each.defaults, each.groups));
    }
    ActionListConversion conversion(Spec(folder));
    conversion.ConvertAll();
    std::vector<Pending> next;
    for (std::size_t i = 0; i < lists.size(); ++i) {
      const ListOnFile& list = lists[i];
      const ActionListLeftAlone* left = LeftAlone(conversion, list.file);
      if (!left) {
        for (const auto& group : list.places)
          kept += group.size();
        ExpectEveryPartKept(list);
        continue;
      }
      ASSERT_EQ(left->reason, ActionListLeftAlone::Reason::kWouldLose) << list.what << ": " << left->detail;
      EXPECT_EQ(ReadFile(list.file), list.bytes) << list.what << ": left, but not as it was";
      std::vector<std::vector<Place>> rest = NotNamed(list, *left, named);
      if (std::any_of(rest.begin(), rest.end(), [](const auto& group) { return !group.empty(); }))
        next.push_back({list.kind, list.damage, std::move(pending[i].defaults), std::move(rest)});
    }
    pending = std::move(next);
  }
  // Both outcomes happen: what stands beside a value is carried, a value read otherwise is named.
  EXPECT_GT(kept, parameters * 4);
  EXPECT_GT(named, parameters);
}

// A step written by a newer program is not rewritten in this program's older form.
TEST_F(ConvertKeepsOrNames, AStepOfANewerVersionLeavesItsListAsItWas)
{
  const fs::path folder = FreshFolder("convert newer");
  WorkflowStepList steps;
  steps.push_back(std::make_unique<WorkflowStep>(sKinds[0], nullptr, true));
  steps.push_back(std::make_unique<WorkflowStep>(sKinds[0], nullptr, true));
  const fs::path file = folder / "newer.pal";
  ASSERT_TRUE(ActionListFile::Save(steps, Spec(file)));
  std::string text = ReadFile(file);
  const std::size_t second = text.find("Version=\"2.0\"", text.find("<pws.activity ", text.find("<pws.activity ") + 1));
  ASSERT_NE(second, std::string::npos);
  text.replace(second, 13, "Version=\"3.0\"");
  WriteFile(file, text);

  ActionListConversion conversion(Spec(folder));
  conversion.ConvertAll();
  const ActionListLeftAlone* left = LeftAlone(conversion, file);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->reason, ActionListLeftAlone::Reason::kWouldLose);
  EXPECT_EQ(ReadFile(file), text);
  ASSERT_EQ(left->losses.size(), 1u);
  EXPECT_EQ(left->losses[0].step, 2u);
  ASSERT_EQ(left->losses[0].changes.size(), 1u);
  EXPECT_EQ(VelSys::UTF8FromUni16String(DescribeStepChange(left->losses[0].changes[0])),
            "version 3.0 is newer than this program writes");
}

// Open and Convert judge a step's own attributes alike: a "Version" a save does not keep (a newer
// version number, or a text that is none), a "Key" the save writes in another form (its
// hexadecimal form) and an empty "Label" are named by both, and Convert leaves the list as it
// was; any other version is named by neither and converts to "2.0".
TEST_F(ConvertKeepsOrNames, OpenAndConvertJudgeAStepsVersionKeyAndEmptyLabelAlike)
{
  struct Case {
    const char* version; // the first step's "Version" as written in the file
    bool emptyLabel;     // and whether it carries Label=""
    std::vector<std::string> named; // by both, in the conversion's words; none: the list converts
    const char* key = nullptr;      // its "Key" in this form ("%08x" the kind's code), or as written
  };
  const std::string unknown = " is no version number this program can compare with its own";
  const std::string kind = KVFFramework::KeyTypeToString(sKinds[0]->GetActivityID());
  const std::string hexKey = "Key 0x%08x would become " + kind;
  const Case cases[] = {
    {"2.0", false, {hexKey}, "0x%08x"},
    {"2.0", false, {"Key 0X%08X would become " + kind}, "0X%08X"},
    {"3.0beta", true, {"version 3.0beta" + unknown, hexKey, "an empty label would be lost"}, "0x%08x"},
    {"2.0", false, {}},
    {"1.0", false, {}},
    {"2", false, {}},
    {"02.00", false, {}},
    {"10.0", false, {"version 10.0 is newer than this program writes"}},
    {"2.10", false, {"version 2.10 is newer than this program writes"}},
    {"3.0beta", false, {"version 3.0beta" + unknown}},
    {"3.1 ", false, {"version \u201C3.1 \u201D" + unknown}},
    {"+3", false, {"version +3" + unknown}},
    {"\uFF13.0", false, {"version \uFF13.0" + unknown}}, // a full-width digit
    {"3.", false, {"version 3." + unknown}},
    {"2.0", true, {"an empty label would be lost"}},
    {"3.0beta", true, {"version 3.0beta" + unknown, "an empty label would be lost"}},
  };
  const WorkflowStep defaults(sKinds[0], nullptr, true);
  for (const Case& c : cases) {
    const std::string what = std::string("Version \"") + c.version + "\"" + (c.emptyLabel ? " with an empty label" : "");
    const fs::path folder = FreshFolder("convert own attributes");
    const fs::path file = folder / "list.pal";
    WorkflowStepList steps;
    steps.push_back(std::make_unique<WorkflowStep>(sKinds[0], defaults.GetXml()->clone(), false));
    steps.push_back(std::make_unique<WorkflowStep>(sKinds[0], defaults.GetXml()->clone(), false));
    ASSERT_TRUE(ActionListFile::Save(steps, Spec(file)));
    std::string text = ReadFile(file);
    const std::size_t first = text.find("Version=\"2.0\"", text.find("<pws.activity "));
    ASSERT_NE(first, std::string::npos);
    text.replace(first, 13, std::string("Version=\"") + c.version + "\"" + (c.emptyLabel ? " Label=\"\"" : ""));
    std::vector<std::string> named = c.named;
    if (c.key) {
      const std::string written = "Key=\"" + kind + "\"";
      const std::size_t at = text.find(written, text.find("<pws.activity "));
      ASSERT_NE(at, std::string::npos) << text;
      const std::string form = HexForm(c.key, sKinds[0]->GetActivityID());
      text.replace(at, written.size(), "Key=\"" + form + "\"");
      for (std::string& words : named)
        if (const std::size_t hex = words.find(c.key); hex != std::string::npos)
          words.replace(hex, std::strlen(c.key), form);
    }
    WriteFile(file, text);

    const std::vector<StepChange> opened = NamedOnOpening(file, 1, what);

    ActionListConversion conversion(Spec(folder));
    conversion.ConvertAll();
    const ActionListLeftAlone* left = LeftAlone(conversion, file);
    std::vector<StepChange> converted;
    if (left) {
      EXPECT_EQ(left->reason, ActionListLeftAlone::Reason::kWouldLose) << what;
      EXPECT_EQ(ReadFile(file), text) << what;
      for (const ActionListLoss& loss : left->losses) {
        EXPECT_EQ(loss.step, 1u) << what;
        converted.insert(converted.end(), loss.changes.begin(), loss.changes.end());
      }
    } else {
      // Both steps are written in the version this program writes.
      const std::string now = ReadFile(file);
      const std::size_t second = now.find("<pws.activity Version=\"2.0\"", now.find("<pws.activity Version=\"2.0\"") + 1);
      EXPECT_NE(second, std::string::npos) << what << "\n" << now;
    }
    EXPECT_EQ(opened, converted) << what;
    std::vector<std::string> words;
    for (const StepChange& change : converted)
      words.push_back(VelSys::UTF8FromUni16String(DescribeStepChange(change)));
    EXPECT_EQ(words, named) << what;
  }
}

// Open and Convert judge a list's own "Version" as a step's: one newer than the "1.0" written, or
// a text that is no version number, is named by Open (for the save to write "1.0" over it) and
// leaves the list as it was in Convert, which names it; any other converts and is written "1.0".
TEST_F(ConvertKeepsOrNames, OpenAndConvertJudgeAListsVersionAlike)
{
  struct Case {
    const char* version; // the root's "Version"; none: no attribute
    bool named;
  };
  const Case cases[] = {
    {"3.0beta", true}, {"abc", true},  {"2.0 ", true}, {" 1.0", true}, {"1.1", true}, {"2", true},
    {"1.0", false},    {"1", false},   {"0.9", false}, {"01.00", false}, {"", false}, {nullptr, false},
  };
  const WorkflowStep defaults(sKinds[0], nullptr, true);
  for (const Case& c : cases) {
    const std::string what = c.version ? std::string("Version \"") + c.version + "\"" : "no Version";
    const fs::path folder = FreshFolder("convert list version");
    const fs::path file = folder / "list.pal";
    WorkflowStepList steps;
    steps.push_back(std::make_unique<WorkflowStep>(sKinds[0], defaults.GetXml()->clone(), false));
    ASSERT_TRUE(ActionListFile::Save(steps, Spec(file)));
    std::string text = ReadFile(file);
    const std::string root = "<pws.activities Version=\"1.0\"";
    const std::size_t at = text.find(root);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, root.size(), c.version ? "<pws.activities Version=\"" + std::string(c.version) + "\"" : "<pws.activities");
    WriteFile(file, text);

    const std::vector<StepChange> expected =
      c.named ? std::vector<StepChange>{{{}, StepChange::Kind::kNewerVersion, "Version", c.version, "1.0"}}
              : std::vector<StepChange>{};
    EXPECT_EQ(NamedOnOpening(file, 0, what), expected) << what;

    ActionListConversion conversion(Spec(folder));
    conversion.ConvertAll();
    const ActionListLeftAlone* left = LeftAlone(conversion, file);
    ASSERT_EQ(left != nullptr, c.named) << what;
    if (left) {
      EXPECT_EQ(left->reason, ActionListLeftAlone::Reason::kNewerVersion) << what;
      EXPECT_EQ(left->detail, c.version) << what;
      EXPECT_EQ(ReadFile(file), text) << what;
    } else {
      EXPECT_NE(ReadFile(file).find("<pws.activities Version=\"1.0\""), std::string::npos) << what;
    }
  }
}

// A step whose "UniqueID" is empty or blank gets a new one and its list converts; every other
// identifier, a duplicate among them, stays as it was.
TEST_F(ConvertKeepsOrNames, AnEmptyOrBlankUniqueIDBecomesANewOneAndEveryOtherStaysAsItWas)
{
  struct Case {
    const char* name;
    const char* first;  // the first step's "UniqueID" as written in the file
    const char* second; // the second's
    bool firstIsNew;    // the first step gets a new identifier
  };
  const Case cases[] = {
    {"empty", "", "b", true},
    {"spaces", "   ", "b", true},
    {"tab and line break", "&#9;&#10;", "b", true},
    {"duplicate", "same", "same", false},
    {"other", "step one", "b", false},
  };
  const fs::path folder = FreshFolder("convert unique ids");
  for (const Case& c : cases) {
    const WorkflowStep defaults(sKinds[0], nullptr, true);
    WorkflowStepList steps;
    for (const char* id : {"first-id", "second-id"}) {
      std::unique_ptr<Xml::Element> element = defaults.GetXml()->clone();
      element->setAttribute("UniqueID", id);
      steps.push_back(std::make_unique<WorkflowStep>(sKinds[0], std::move(element), false));
    }
    const fs::path file = folder / (std::string(c.name) + ".pal");
    ASSERT_TRUE(ActionListFile::Save(steps, Spec(file)));
    std::string text = ReadFile(file);
    for (const auto& [from, to] : {std::pair{"\"first-id\"", c.first}, std::pair{"\"second-id\"", c.second}})
      text.replace(text.find(from), std::strlen(from), "\"" + std::string(to) + "\"");
    // The list's version as an older program wrote it, so that the conversion has something to do.
    text.replace(text.find("<pws.activities Version=\"1.0\""), 29, "<pws.activities");
    WriteFile(file, text);
  }

  ActionListConversion conversion(Spec(folder));
  conversion.ConvertAll();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder / (std::string(c.name) + ".pal");
    const ActionListLeftAlone* left = LeftAlone(conversion, file);
    EXPECT_EQ(left, nullptr) << (left && !left->losses.empty() && !left->losses[0].changes.empty()
                                   ? VelSys::UTF8FromUni16String(DescribeStepChange(left->losses[0].changes[0]))
                                   : std::string());
    const auto converted = StepsOnFile(file);
    ASSERT_EQ(converted.size(), 2u);
    const std::string first = StepDamage::Text(*converted[0], "UniqueID");
    if (c.firstIsNew)
      EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << first;
    else
      EXPECT_EQ(first, c.first);
    EXPECT_EQ(StepDamage::Text(*converted[1], "UniqueID"), c.second);
  }
}

// Lists as this program saves them and as older programs wrote them (steps of version 1.0
// without the parameters added since, and parameters without names) convert, and keep every
// value they held.
TEST_F(ConvertKeepsOrNames, AListOfEveryKindAndAnOlderListConvert)
{
  const fs::path folder = FreshFolder("convert every kind");
  WorkflowStepList current;
  WorkflowStepList older;
  std::vector<std::unique_ptr<Xml::Element>> olderElements;
  for (StepKernel::Activity* kind : sKinds) {
    current.push_back(std::make_unique<WorkflowStep>(kind, nullptr, true));
    std::unique_ptr<Xml::Element> element = current.back()->GetXml()->clone();
    element->setAttribute("Version", "1.0");
    element->removeAttribute("UniqueID");
    // Every other parameter is one added since; the others carry no name.
    bool drop = false;
    for (std::size_t i = element->getChildCount(); i-- > 0;) {
      Xml::Element* parameter = element->getChild(i)->asElement();
      if (!parameter || parameter->getName() != "Preference")
        continue;
      if ((drop = !drop))
        element->extractChild(i);
      else
        parameter->removeAttribute("Name");
    }
    olderElements.push_back(element->clone());
    older.push_back(std::make_unique<WorkflowStep>(kind, std::move(element), false));
  }
  ASSERT_TRUE(ActionListFile::Save(current, Spec(folder / "every kind.pal")));
  ASSERT_TRUE(ActionListFile::Save(older, Spec(folder / "older.pal")));
  // The older program wrote no version on the list and kept each step's own.
  std::string olderText = ReadFile(folder / "older.pal");
  olderText.replace(olderText.find("<pws.activities Version=\"1.0\""), 29, "<pws.activities");
  for (std::size_t at = 0; (at = olderText.find("Version=\"2.0\"", at)) != std::string::npos;)
    olderText.replace(at, 13, "Version=\"1.0\"");
  WriteFile(folder / "older.pal", olderText);

  ActionListConversion conversion(Spec(folder));
  conversion.ConvertAll();
  for (const ActionListLeftAlone& left : conversion.GetLeftAlone()) {
    std::string changes;
    for (const ActionListLoss& loss : left.losses)
      for (const StepChange& change : loss.changes)
        changes += "\n  step " + std::to_string(loss.step) + " (" + loss.kind + "): " +
                   VelSys::UTF8FromUni16String(DescribeStepChange(change));
    ADD_FAILURE() << left.file.GetPath() << " was left alone:" << changes;
  }

  const auto converted = StepsOnFile(folder / "older.pal");
  ASSERT_EQ(converted.size(), sKinds.size());
  for (std::size_t i = 0; i < converted.size(); ++i) {
    const std::string kind = KeyOf(*sKinds[i]);
    EXPECT_EQ(StepDamage::Text(*converted[i], "Version"), "2.0") << kind;
    EXPECT_EQ(converted[i]->getElementCount("Preference"), current[i]->GetXml()->getElementCount("Preference")) << kind;
    for (const Place& place : StepDamage::Parameters(*olderElements[i])) {
      const Xml::Element* now = StepDamage::Find(*converted[i], place);
      ASSERT_NE(now, nullptr) << kind << " " << place.Describe();
      EXPECT_EQ(StepDamage::StoredValue(*now), StepDamage::StoredValue(*StepDamage::Find(*olderElements[i], place)))
        << kind << " " << place.Describe();
    }
  }
}

// Steps that hold nothing, as older programs wrote many: each is written with every parameter of
// its kind, those of every such step of a kind the same (the first rebuilt whole, the others
// given its parameters' text), each keeping its own attributes; in an XML 1.0 list and in one
// that a label makes XML 1.1.
TEST_F(ConvertKeepsOrNames, StepsThatHoldNothingGetTheirKindsParametersAndKeepTheirAttributes)
{
  const fs::path folder = FreshFolder("convert bare steps");
  const auto bare = [](const StepKernel::Activity& kind, const std::string& attributes) {
    return "<pws.activity Key=\"" + KeyOf(kind) + "\" " + attributes + "/>\n";
  };
  std::string plain, eleven;
  for (StepKernel::Activity* kind : sKinds) {
    plain += bare(*kind, "Version=\"1.0\" UniqueID=\"one\" Label=\"first\"");
    plain += bare(*kind, "UniqueID=\" \" LocalizedName=\"named\"");
    eleven += bare(*kind, "Label=\"bell &#7;\" UniqueID=\"three\"");
  }
  WriteFile(folder / "a.pal", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pws.activities>\n" + plain +
                                "</pws.activities>\n");
  WriteFile(folder / "b.pal", "<?xml version=\"1.1\" encoding=\"UTF-8\"?>\n<pws.activities>\n" + eleven + plain +
                                "</pws.activities>\n");

  ActionListConversion conversion(Spec(folder));
  conversion.ConvertAll();
  EXPECT_EQ(conversion.GetConverted(), 2u);
  EXPECT_TRUE(conversion.GetLeftAlone().empty());
  const auto a = StepsOnFile(folder / "a.pal");
  const auto b = StepsOnFile(folder / "b.pal");
  ASSERT_EQ(a.size(), 2 * sKinds.size());
  ASSERT_EQ(b.size(), 3 * sKinds.size());
  std::size_t written = 0;
  for (std::size_t k = 0; k < sKinds.size(); ++k) {
    const std::string key = KeyOf(*sKinds[k]);
    SCOPED_TRACE(key);
    // What a step of the kind rebuilt on its own holds.
    WorkflowStep alone(sKinds[k], std::make_unique<Xml::Element>("pws.activity"), false);
    alone.StartRebuilding();
    alone.SaveXml();
    alone.StopEditing();
    const Xml::Element& parameters = *alone.GetXml();
    written += parameters.getChildCount();
    const Xml::Element* steps[] = {a[2 * k].get(), a[2 * k + 1].get(), b[k].get(), b[sKinds.size() + 2 * k].get(),
                                   b[sKinds.size() + 2 * k + 1].get()};
    for (const Xml::Element* step : steps) {
      EXPECT_EQ(StepDamage::Text(*step, "Key"), key);
      EXPECT_EQ(StepDamage::Text(*step, "Version"), "2.0");
      ASSERT_EQ(step->getChildCount(), parameters.getChildCount());
      for (std::size_t i = 0; i < parameters.getChildCount(); ++i)
        EXPECT_TRUE(step->getChild(i)->asElement() && step->getChild(i)->asElement()->equals(*parameters.getChild(i)->asElement()))
          << "parameter " << i;
    }
    for (const Xml::Element* step : {steps[0], steps[3]}) {
      EXPECT_EQ(StepDamage::Text(*step, "UniqueID"), "one");
      EXPECT_EQ(StepDamage::Text(*step, "Label"), "first");
    }
    for (const Xml::Element* step : {steps[1], steps[4]}) {
      EXPECT_TRUE(std::regex_match(StepDamage::Text(*step, "UniqueID"), std::regex("[0-9a-f]{8}-[0-9a-f-]{27}")));
      EXPECT_EQ(StepDamage::Text(*step, "LocalizedName"), "named");
      EXPECT_FALSE(step->hasAttribute("Label"));
    }
    EXPECT_EQ(StepDamage::Text(*steps[2], "Label"), "bell \x07");
    EXPECT_EQ(StepDamage::Text(*steps[2], "UniqueID"), "three");
  }
  EXPECT_GT(written, 10 * sKinds.size());
  EXPECT_EQ(ReadFile(folder / "b.pal").rfind("<?xml version=\"1.1\"", 0), 0u);
}

} // namespace
