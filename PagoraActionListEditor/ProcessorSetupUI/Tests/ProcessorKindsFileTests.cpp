// The program's own activity kinds through the action-list file.
#include "ProcessorSetupTestSupport.h"

#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "ProcessorSetupUI/Private/Source/StepComparison.h"

#include "Activities/ProcessorActionLib.h"
#include "Activities/SelectFileActivity.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "KVF/KVFFramework.h"
#include "VelXml/Element.h"
#include "VelXml/Document.h"

#include <functional>
#include <utility>

namespace {

using namespace ProcessorSetupTest;
using PagoraProcessor::SelectFileActivity;

TEST(ProcessorKindsFile, EveryRegisteredKindSurvivesASaveAndALoad)
{
  // Registration comes before the order is read, since the list of kinds below is taken as it
  // stands at that moment.
  ProcessorActionLibInitialize();
  const auto& kinds = PagoraProcessor::RegisteredActivityOrder();
  // An empty list would let the loops below run zero times and the test pass with nothing
  // compared.
  ASSERT_FALSE(kinds.empty());

  WorkflowStepList steps;
  for (unsigned id : kinds) {
    StepKernel::Activity* prototype = StepKernel::Activity::FindActivity(id);
    ASSERT_NE(prototype, nullptr) << KVFFramework::KeyTypeToString(id);
    // The step is made from the prototype without a stored element, so what gets saved is what a
    // newly added step holds.
    steps.push_back(std::make_unique<WorkflowStep>(prototype, nullptr, true));
  }
  TempFolder folder;
  ASSERT_TRUE(ActionListFile::Save(steps, folder.File("kinds.pal")));
  auto loaded = ActionListFile::Load(folder.File("kinds.pal"));
  ASSERT_TRUE(loaded);
  // The sizes have to match before the loops below use one index for the kinds, the saved steps
  // and the loaded steps.
  ASSERT_EQ(loaded->size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    // Comparing by position makes a changed order fail as well as a lost or mistaken kind.
    EXPECT_EQ((*loaded)[i]->GetPrototype()->GetActivityID(), kinds[i]) << i;
    EXPECT_EQ((*loaded)[i]->GetUniqueID(), steps[i]->GetUniqueID()) << i;
  }

  // Each kind's parameters, read into an editing instance and written again, come out as
  // they went in: the step saves as it was saved.
  const auto asSaved = [](const WorkflowStep& step) {
    // MakeDocument takes a range of steps, so a single step goes in as an array of one. Releasing
    // the root lets the element outlive the temporary document it was made in.
    const WorkflowStep* one[] = {&step};
    return ActionListFile::MakeDocument(one)->releaseRoot();
  };
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    WorkflowStep& step = *(*loaded)[i];
    step.StartEditing();
    // A kind that opens no editing instance has nothing to write again, so for it the ID
    // comparisons above are the whole test.
    if (!step.IsEditing())
      continue;
    // The values are written back while the editing instance is still open; StopEditing comes
    // after. The step is then compared with the one in steps, which was never opened for editing.
    step.SaveXml();
    step.StopEditing();
    EXPECT_TRUE(asSaved(step)->equals(*asSaved(*steps[i]))) << KVFFramework::KeyTypeToString(kinds[i]);
  }
}

// What writing every parameter a step of the kind stores and comparing says of it.
std::vector<StepChange> WritingEveryParameterSays(unsigned id, const Xml::Element& step)
{
  // A fresh instance for each call keeps this answer independent of any earlier step, which is
  // what makes it usable as the yardstick for StoredValueCheck.
  std::unique_ptr<StepKernel::Activity> instance(StepKernel::Activity::CreateActivity(id));
  // Defaults go in first and the stored values are read over them, so a parameter the step does
  // not store keeps its default.
  instance->SetupDefaults(nullptr);
  instance->ReadPropertiesFromXML(&step);
  std::vector<const StepKernel::ActivityParameter*> read;
  // Parameters without a stored child are left out of the comparison. The collected pointers
  // belong to the instance, which therefore has to live until CompareStoredValues returns.
  for (const auto& [parameter, child] : StepKernel::MatchStoredParameters(instance->GetParameters(), step))
    read.push_back(parameter);
  return CompareStoredValues(*instance, step, read);
}

// Opening a list reads the first step of a kind with its own code and tells the others apart
// by what they store, and a value a kind holds as stored needs no writing: of every step it says
// what writing each parameter the step stores and comparing says, whether the step is the first
// of its kind, stores what an earlier one stored, or holds one value no kind reads.
TEST(ProcessorKindsFile, TheCheckOfStoredValuesSaysWhatWritingEveryParameterSays)
{
  ProcessorActionLibInitialize();
  SelectFileInitialise();
  // This is a copy, so adding the SelF kind for the test leaves the registered order itself
  // unchanged.
  std::vector<unsigned> kinds = PagoraProcessor::RegisteredActivityOrder();
  kinds.push_back(VelSys::FourCC("SelF"));
  // Of each kind: the step as written, twice; the same with each stored parameter in turn
  // made one the kind cannot read (its value "12abc", or when it holds none, the "Type"
  // "Text"); as written again; the first of those once more.
  std::vector<std::pair<unsigned, std::unique_ptr<Xml::Element>>> steps; // live as long as the check
  // A kind whose written element has three Preference children yields seven steps: two as written,
  // three with one parameter altered, one more as written and the first altered one again. A kind
  // with none yields three.
  for (unsigned id : kinds) {
    std::unique_ptr<StepKernel::Activity> made(StepKernel::Activity::CreateActivity(id));
    ASSERT_NE(made, nullptr) << KVFFramework::KeyTypeToString(id);
    const auto written = StepKernelTest::StepElement(*made);
    // The list receives a clone, so repeated steps are equal in content but are separate elements,
    // and the caller's element can still be moved or changed.
    const auto add = [&](const Xml::Element& element) { steps.emplace_back(id, element.clone()); };
    add(*written);
    add(*written);
    std::vector<std::unique_ptr<Xml::Element>> unread;
    for (std::size_t i = 0; i < written->getChildCount(); ++i) {
      auto step = written->clone();
      // Children are counted as nodes, so a child may be something other than an element, for
      // which asElement gives null. The clone has the same children at the same places as the
      // written element.
      Xml::Element* parameter = step->getChild(i)->asElement();
      if (!parameter || parameter->getName() != "Preference")
        continue;
      if (parameter->getElement("Value"))
        StepKernel::SetStoredValueText(*parameter, "12abc");
      else
        parameter->setAttribute("Type", "Text");
      add(*step);
      // The altered step was cloned into the list already; the original is kept so that the first
      // one can be added again after the unaltered step.
      unread.push_back(std::move(step));
    }
    add(*written);
    if (!unread.empty())
      add(*unread.front());
  }
  // One check serves all the steps in their order, because what it remembers of earlier steps is
  // part of what is tested. A new check per step would make each step the first of its kind.
  StoredValueCheck check;
  // Counts the steps for which a change is expected. Without it, two sides that both reported
  // nothing throughout would agree and pass.
  std::size_t changed = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const auto& [id, step] = steps[i];
    const std::vector<StepChange> expected = WritingEveryParameterSays(id, *step);
    changed += !expected.empty();
    // Stops at the first disagreement. The index in the message tells which step of the sequence
    // it was, which matters because the answer may depend on the steps checked before it.
    ASSERT_EQ(check.Check(*StepKernel::Activity::FindActivity(id), *step), expected)
      << KVFFramework::KeyTypeToString(id) << " step " << i;
  }
  // For a kind with three parameters, up to four of its seven steps are altered ones, well above a
  // quarter. The bound leaves room for parameters that can read "12abc", such as texts, and for
  // kinds without parameters.
  EXPECT_GT(changed, steps.size() / 4); // the values made unreadable mostly show otherwise
}

// What an edit of the step would save otherwise than stored, as the conversion finds it: the step
// rebuilt with what the rebuild carries over, compared whole.
std::vector<StepChange> RebuildingTheStepSays(unsigned id, const Xml::Element& step)
{
  // The rebuilt step works on a clone, because saving it changes its element while the stored one
  // must stay as the other side of the comparison.
  WorkflowStep rebuilt(StepKernel::Activity::FindActivity(id), step.clone(), false);
  rebuilt.StartEditing();
  // Saving has to come before GetXml is read below, so that the element compared is the one the
  // editing instance wrote.
  rebuilt.SaveXml();
  return CompareRebuiltStep(step, *rebuilt.GetXml(), {{"Key", KVFFramework::KeyTypeToString(id)}});
}

// A list of entries answers for its records against the stored items without writing them:
// what the check says is what rebuilding the step finds, with each value of each entry made
// unreadable in turn and with entries of forms the kind would write otherwise.
TEST(ProcessorKindsFile, TheCheckOfAListOfEntriesSaysWhatRebuildingItSays)
{
  SelectFileInitialise();
  const unsigned id = VelSys::FourCC("SelF");
  // The strings go into the element text unescaped, which lets a case put markup into a value.
  struct Field {
    std::string key, name, type, value;
  };
  struct Entry {
    std::string attributes = " Type=\"Record\""; // the place as "Key" unless given
    std::vector<Field> fields;
    std::string inside; // after the fields
  };
  // The second entry of the list below uses kind A, label "*" and AllFiles "True"; most of the
  // changed cases alter that one, at index 1.
  const auto entry = [](const std::string& kind, const std::string& label, const char* allFiles) {
    return Entry{" Type=\"Record\"",
                 {{"Sval", "OptionValue", "Integer", "4"},
                  {"Sopt", "Option", "Text", kind},
                  {"Sall", "AllFiles", "Boolean", allFiles},
                  {"OvFS", "Overwrite File SmartName", "Boolean", "False"},
                  {"From", "SelectFrom", "Enumeration", "Sact"},
                  {"FrmL", "SelectFromLabel", "Text", label}},
                 {}};
  };
  // As the kind writes them.
  const std::vector<Entry> written{entry("N", "Label 1", "False"), entry("A", "*", "True"), entry("N", "", "False")};
  // Builds the step's text with inList ahead of the first item. Items are numbered from 1, so the
  // second entry gets the Key "2" unless its attributes bring their own.
  const auto stepText = [](const std::vector<Entry>& entries, const std::string& inList = {}) {
    std::string text = R"(<pws.activity Key="SelF"><Preference Key="SelL" Name="SelectList" Type="List">)" + inList;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // An item with its own Key must not get the number too, since an attribute given twice is
      // not well-formed XML.
      const bool keyed = entries[i].attributes.find("Key=") != std::string::npos;
      text += "<Preference" + (keyed ? std::string() : " Key=\"" + std::to_string(i + 1) + "\"") + entries[i].attributes + ">";
      for (const Field& field : entries[i].fields)
        text += "<Preference Key=\"" + field.key + "\" Name=\"" + field.name + "\" Type=\"" + field.type +
                "\"><Value>" + field.value + "</Value></Preference>";
      text += entries[i].inside + "</Preference>";
    }
    return text + "</Preference></pws.activity>";
  };
  struct Case {
    std::string name;
    std::string step;
    // False does not mean that the step differs. It means that the list cannot vouch for its
    // stored form, and the check must still agree with the rebuilt step.
    bool held; // the list answers for itself
  };
  std::vector<Case> cases{{"as written", stepText(written), true}};
  // Three entries of six fields give 18 cases, one altered value in each. The three label cases
  // are expected to be held, the other fifteen not.
  for (std::size_t e = 0; e < written.size(); ++e)
    for (std::size_t f = 0; f < written[e].fields.size(); ++f) {
      std::vector<Entry> entries = written;
      entries[e].fields[f].value = "12abc";
      // A label reads any text.
      cases.push_back({"entry " + std::to_string(e + 1) + " " + written[e].fields[f].key + " unreadable",
                       stepText(entries), written[e].fields[f].key == "FrmL"});
    }
  // Each case starts again from the entries as written, so changes do not add up from one case to
  // the next.
  const auto changed = [&](std::string name, const std::function<void(std::vector<Entry>&)>& change, bool held) {
    std::vector<Entry> entries = written;
    change(entries);
    cases.push_back({std::move(name), stepText(entries), held});
  };
  changed("another key and name of the item", [](auto& e) { e[1].attributes = " Key=\"9\" Name=\"x\" Type=\"Record\""; }, true);
  // Fields go by their Key: another Name does not stop the list from answering, while another
  // Type, as in the Unicode text case, does.
  changed("a field named otherwise", [](auto& e) { e[1].fields[5].name = "Other"; }, true);
  changed("a comment in the item", [](auto& e) { e[1].inside = "<!-- c -->\n "; }, true);
  // An entry keeps the fields' order and the fields it does not know.
  changed("fields in another order", [](auto& e) { std::swap(e[1].fields[0], e[1].fields[5]); }, true);
  changed("a text as Unicode text", [](auto& e) { e[1].fields[5].type = "UnicodeText"; }, false);
  // "04" reads as the same number as "4", but the kind writes "4", so an equal value is not enough
  // for the list to be held.
  changed("a number in another form", [](auto& e) { e[1].fields[0].value = "04"; }, false);
  // The stored flag of this entry is "True", so the two forms differ in the case of one letter.
  changed("a flag in another form", [](auto& e) { e[1].fields[2].value = "true"; }, false);
  // Index 3 is OvFS, one of the keys an entry writes itself. A missing key of its own counts,
  // whereas an unknown extra key such as Zzzz does not.
  changed("a field left out", [](auto& e) { e[1].fields.erase(e[1].fields.begin() + 3); }, false);
  changed("a field twice", [](auto& e) { e[1].fields.push_back({"FrmL", "SelectFromLabel", "Text", "again"}); }, false);
  changed("a field no entry holds", [](auto& e) { e[1].fields.push_back({"Zzzz", "Other", "Text", "z"}); }, true);
  // A value that no item carries is kept, as are criteria values (the pane shows them as they are).
  changed("a select-from that no item carries", [](auto& e) { e[1].fields[4].value = "Sxyz"; }, true);
  changed("a file format that no item carries", [](auto& e) { e[1].fields.push_back({"SFFm", "FileFormat", "Enumeration", "TIFF"}); }, true);
  // The trailing blank is the whole difference: a key has to be spelled exactly as the kind writes
  // it.
  changed("a key written otherwise", [](auto& e) { e[1].fields[1].key = "Sopt "; }, false);
  // Kind "Q" is neither "N" nor "A". An entry like this is dropped on reading, so the list no
  // longer stands for all the stored items.
  changed("an entry of no kind", [](auto& e) { e[1].fields[1].value = "Q"; }, false);
  changed("an item of another type", [](auto& e) { e[1].attributes = " Type=\"List\""; }, false);
  // A comment and white space inside an item were accepted above; a value, a text or another
  // element there is not.
  changed("an item holding a value", [](auto& e) { e[1].inside = "<Value>1</Value>"; }, false);
  changed("an item holding a text", [](auto& e) { e[1].inside = "x"; }, false);
  changed("an item holding another element", [](auto& e) { e[1].inside = "<Other/>"; }, false);
  // The value closes its own element and opens a second one, so the field ends up with the two
  // values "a" and "b".
  changed("a field holding two values", [](auto& e) { e[1].fields[5].value = "a</Value><Value>b"; }, false);
  // An empty list reads as one default entry, which is not what the step stores.
  changed("no entry", [](auto& e) { e.clear(); }, false);
  // The copy becomes the fourth item with the Key "4"; the number of entries does not matter as
  // long as each one matches its item.
  changed("an entry more", [](auto& e) { e.push_back(e[0]); }, true);
  changed("an entry less", [](auto& e) { e.pop_back(); }, true);
  // The same three kinds of foreign content as in the item cases, now one level up, directly in
  // the list.
  cases.push_back({"a list holding a value", stepText(written, "<Value>1</Value>"), false});
  cases.push_back({"a list holding a text", stepText(written, "x"), false});
  cases.push_back({"a list holding another element", stepText(written, "<Other/>"), false});
  std::size_t differ = 0;
  for (const Case& each : cases) {
    const auto step = StepKernelTest::Parse(each.step);
    // Guards against a slip in the text built by hand: a case that does not parse would test
    // nothing.
    ASSERT_NE(step, nullptr) << each.name;
    std::unique_ptr<StepKernel::Activity> instance(StepKernel::Activity::CreateActivity(id));
    instance->SetupDefaults(nullptr);
    instance->ReadPropertiesFromXML(step.get());
    const auto matched = StepKernel::MatchStoredParameters(instance->GetParameters(), *step);
    // SelF has a single parameter, the list, so the pair used below is the list and its stored
    // element.
    ASSERT_EQ(matched.size(), 1u) << each.name;
    // Both sides are booleans, so a list that is held when it should not be fails just like the
    // opposite.
    EXPECT_EQ(StepKernel::HoldsStoredValue(*matched[0].first, *matched[0].second) == StepKernel::StoredValue::kHeld,
              each.held)
      << each.name;
    const std::vector<StepChange> expected = RebuildingTheStepSays(id, *step);
    differ += !expected.empty();
    // A new check per case makes every step the first of its kind, so no case can lean on the
    // answer to an earlier one.
    StoredValueCheck check;
    EXPECT_EQ(check.Check(*StepKernel::Activity::FindActivity(id), *step), expected) << each.name;
  }
  // There are 44 cases, and 44 / 3 is 14 in whole numbers, so at least 15 have to show a change.
  EXPECT_GT(differ, cases.size() / 3); // many of the forms show otherwise
}

class SelectFileTest : public ::testing::Test {
protected:
  // Runs once before the first test of the suite, so that Prototype and CreateActivity find the
  // SelF kind in all of them.
  static void SetUpTestSuite() { SelectFileInitialise(); }

  static StepKernel::Activity* Prototype() { return StepKernel::Activity::FindActivity(VelSys::FourCC("SelF")); }

  // The editing instance of a step made from element text.
  struct Edited {
    std::unique_ptr<WorkflowStep> step;
    // Points into the activity that the step is editing, so it may be used only while the step
    // lives and before StopEditing. It stays null when the activity is of another type.
    PagoraProcessor::SelectFileListModel* list = nullptr;
  };
  static Edited Edit(const std::string& elementText)
  {
    Edited edited;
    edited.step = std::make_unique<WorkflowStep>(Prototype(), Parse(elementText).release(), false);
    edited.step->StartEditing();
    auto* activity = dynamic_cast<SelectFileActivity*>(edited.step->GetActivity());
    // The ASSERT macros return without a value and cannot be used in a function that returns one.
    // The failure is recorded here and the pointer is tested again before use.
    EXPECT_NE(activity, nullptr);
    if (activity)
      edited.list = &activity->GetSelectList();
    return edited;
  }

  static std::string ListElement(const std::string& records)
  {
    return R"(<pws.activity Key="SelF"><Preference Key="SelL" Name="SelectList" Type="List">)" + records +
           "</Preference></pws.activity>";
  }
  // The index becomes the item's Key, and the fields are element text that Text or a literal
  // supplies.
  static std::string Record(const std::string& index, const std::string& fields)
  {
    return "<Preference Key=\"" + index + "\" Type=\"Record\">" + fields + "</Preference>";
  }
  // The field carries no Name, so tests built from it also show that Key and Type are enough for
  // reading.
  static std::string Text(const char* key, const char* value)
  {
    return std::string("<Preference Key=\"") + key + "\" Type=\"Text\"><Value>" + value + "</Value></Preference>";
  }

  // A failed ASSERT in here leaves this function alone; the calling test goes on.
  static void ExpectDefaultEntry(PagoraProcessor::SelectFileItemModel& entry)
  {
    EXPECT_EQ(entry.GetKind(), "N");
    EXPECT_FALSE(entry.GetAllFiles());
    EXPECT_FALSE(entry.GetOverwrite());
    // The choice is held as the four-character code in a signed integer, hence the cast of the
    // unsigned code.
    EXPECT_EQ(entry.GetSelectFrom().GetValue(), static_cast<int32_t>(VelSys::FourCC("SInp")));
    EXPECT_EQ(entry.GetLabel(), "*");
    const PWSDatum* condition = entry.GetSettings().GetKey(VelSys::FourCC("Sval"));
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->GetInteger(), 4);
  }
};

TEST_F(SelectFileTest, IsRegisteredAsItsOwnKind)
{
  StepKernel::Activity* prototype = Prototype();
  ASSERT_NE(prototype, nullptr);
  std::unique_ptr<StepKernel::Activity> created(StepKernel::Activity::CreateActivity(VelSys::FourCC("SelF")));
  ASSERT_NE(created, nullptr);
  // FindActivity hands out the shared prototype, while CreateActivity makes a separate object that
  // the caller owns.
  EXPECT_NE(created.get(), prototype);
  EXPECT_NE(dynamic_cast<SelectFileActivity*>(created.get()), nullptr);
  EXPECT_EQ(dynamic_cast<PagoraProcessor::ProcessorActivity*>(created.get()), nullptr);
  EXPECT_EQ(prototype->GetName(), "SelectFile");
  EXPECT_EQ(prototype->GetDescription(), u"Select File");
  EXPECT_EQ(prototype->GetFlags(), 0u);
  ASSERT_EQ(prototype->GetParameters().size(), 1u);
}

TEST_F(SelectFileTest, NewStepStoresTheDefaultEntry)
{
  WorkflowStepList steps;
  steps.push_back(std::make_unique<WorkflowStep>(Prototype(), nullptr, true));
  TempFolder folder;
  ASSERT_TRUE(ActionListFile::Save(steps, folder.File("select.pal")));
  auto loaded = ActionListFile::Load(folder.File("select.pal"));
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->size(), 1u);
  const Xml::Element* list = (*loaded)[0]->GetXml()->getElement("Preference");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Attribute(list, "Key"), "SelL");
  EXPECT_EQ(Attribute(list, "Name"), "SelectList");
  // One child here means that the default entry was written as a record of its own and not left to
  // be filled in on loading.
  ASSERT_EQ(list->getChildElementCount(), 1u);
  // The entry's five keys follow the criteria its record held.
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < list->getChildElement(0)->getChildElementCount(); ++i)
    keys.push_back(Attribute(list->getChildElement(0)->getChildElement(i), "Key"));
  EXPECT_EQ(keys, (std::vector<std::string>{"Sval", "Sopt", "Sall", "OvFS", "From", "FrmL"}));

  (*loaded)[0]->StartEditing();
  auto& model = static_cast<SelectFileActivity*>((*loaded)[0]->GetActivity())->GetSelectList();
  // Fatal, because the next line takes entry 0.
  ASSERT_EQ(model.GetEntryCount(), 1);
  ExpectDefaultEntry(model.GetEntry(0));
}

TEST_F(SelectFileTest, StoredEntriesKeepTheirOrderAndUnusableOnesAreDropped)
{
  struct Case {
    const char* what;
    std::string records;
    std::vector<std::string> kinds; // empty: the default entry alone
  } const cases[] = {
    {"empty list", "", {}},
    {"unknown kinds", Record("1", Text("Sopt", "X")) + Record("2", Text("Sopt", "")), {}},
    {"two kinds in order",
     Record("1", Text("Sopt", "N")) + Record("2", Text("Sopt", "X")) + Record("3", Text("Sopt", "A")),
     {"N", "A"}},
    {"a longer kind word is kept", Record("1", Text("Sopt", "Name")), {"Name"}},
  };
  for (const auto& c : cases) {
    auto edited = Edit(ListElement(c.records));
    ASSERT_NE(edited.list, nullptr) << c.what;
    // The default entry appears only when no usable one is left. With kinds N, X and A stored, X
    // is dropped and N and A move together at the places 0 and 1, with no default added.
    if (c.kinds.empty()) {
      ASSERT_EQ(edited.list->GetEntryCount(), 1) << c.what;
      ExpectDefaultEntry(edited.list->GetEntry(0));
      continue;
    }
    ASSERT_EQ(edited.list->GetEntryCount(), static_cast<int>(c.kinds.size())) << c.what;
    for (std::size_t i = 0; i < c.kinds.size(); ++i)
      EXPECT_EQ(edited.list->GetEntry(static_cast<int>(i)).GetKind(), c.kinds[i]) << c.what;
  }
}

TEST_F(SelectFileTest, TheListWrittenAnEntryAtATimeIsTheListItsWholeValueWrites)
{
  // PgCt is a field that no entry writes itself; it must come through both ways of writing
  // unchanged.
  const std::string fields = Text("Sopt", "A") +
                             R"(<Preference Key="Sall" Type="Boolean"><Value>True</Value></Preference>)"
                             R"(<Preference Key="PgCt" Type="Integer"><Value>3</Value></Preference>)" +
                             Text("FrmL", "proof");
  struct Case {
    const char* what;
    std::string records;
    std::function<void(PagoraProcessor::SelectFileListModel&)> edit;
  } const cases[] = {
    {"the default entry", "", {}},
    {"entries of both kinds with fields no entry writes", Record("1", Text("Sopt", "N")) + Record("2", fields), {}},
    {"an entry edited", Record("1", Text("Sopt", "N")) + Record("2", fields),
     [](auto& list) { list.GetEntry(1).SetLabel("final"); }},
    {"an entry added", Record("1", Text("Sopt", "N")), [](auto& list) { list.MakeSelectAnyFile(); }},
    {"no entry at all", Record("1", Text("Sopt", "N")), [](auto& list) { list.RemoveAllEntries(); }},
  };
  for (const Case& c : cases) {
    auto edited = Edit(ListElement(c.records));
    ASSERT_NE(edited.list, nullptr) << c.what;
    // Cases without a change hold an empty function, and calling one would throw.
    if (c.edit)
      c.edit(*edited.list);
    Xml::Element written("Preference");
    edited.list->SaveToXml(written, nullptr);
    // What a list property writes of the whole value SaveToPWSDatum makes.
    Xml::Element expected("Preference");
    // The qualified name calls the base class's version directly, passing over the model's own
    // SaveToXml used above. Both write from the same list, so the first writing must leave its
    // entries intact.
    edited.list->StepKernel::ListProperty::SaveToXml(expected, nullptr);
    EXPECT_TRUE(written.equals(expected)) << c.what;
    // Written for the last time, each entry lets go of its settings once written, not before.
    auto once = Edit(ListElement(c.records));
    if (c.edit)
      c.edit(*once.list);
    Xml::Element last("Preference");
    {
      // The object marks the writing as the last one for as long as it lives, so its scope
      // encloses just this one SaveToXml.
      const StepKernel::ListProperty::WrittenOnce writtenOnce;
      once.list->SaveToXml(last, nullptr);
    }
    EXPECT_TRUE(last.equals(expected)) << c.what;
    // The entries themselves remain in the list and can still be visited; what has gone is the
    // content of their settings. A list without entries has nothing to visit here.
    for (int i = 0; i < once.list->GetEntryCount(); ++i)
      EXPECT_EQ(std::as_const(once.list->GetEntry(i)).GetSettings().CountRecordKeys(), 0) << c.what;
  }
}

TEST_F(SelectFileTest, EditedEntriesSurviveACommitAndAReload)
{
  const std::string fields = Text("Sopt", "A") +
                             R"(<Preference Key="Sall" Type="Boolean"><Value>True</Value></Preference>)"
                             R"(<Preference Key="From" Type="Enumeration"><Value>Sact</Value></Preference>)" +
                             Text("FrmL", "proof") +
                             R"(<Preference Key="OvFS" Type="Boolean"><Value>True</Value></Preference>)"
                             R"(<Preference Key="PgCt" Type="Integer"><Value>3</Value></Preference>)";
  auto edited = Edit(ListElement(Record("1", Text("Sopt", "N")) + Record("2", fields)));
  ASSERT_EQ(edited.list->GetEntryCount(), 2);
  auto& second = edited.list->GetEntry(1);
  EXPECT_TRUE(second.GetAllFiles());
  EXPECT_TRUE(second.GetOverwrite());
  EXPECT_EQ(second.GetSelectFrom().GetValue(), static_cast<int32_t>(VelSys::FourCC("Sact")));
  EXPECT_EQ(second.GetLabel(), "proof");
  // The first entry has kind N and the second kind A with AllFiles set; the two answers must
  // differ accordingly.
  EXPECT_FALSE(edited.list->CanExtractItem(0));
  EXPECT_TRUE(edited.list->CanExtractItem(1));
  // Deletion is allowed here because the list has two entries; the end of the test shows the
  // opposite with one.
  EXPECT_TRUE(edited.list->GetEntry(0).CanBeDeleted());
  // The reference leads to the entry in the list, so the new label is in place for SaveXml without
  // being handed back.
  second.SetLabel("final");

  edited.step->SaveXml();
  // From here on neither the list pointer nor the entry reference is used again, since both led
  // into the editing instance.
  edited.step->StopEditing();
  WorkflowStepList steps;
  steps.push_back(std::move(edited.step));
  TempFolder folder;
  ASSERT_TRUE(ActionListFile::Save(steps, folder.File("select.pal")));
  auto loaded = ActionListFile::Load(folder.File("select.pal"));
  ASSERT_TRUE(loaded);
  (*loaded)[0]->StartEditing();
  auto& list = static_cast<SelectFileActivity*>((*loaded)[0]->GetActivity())->GetSelectList();
  ASSERT_EQ(list.GetEntryCount(), 2);
  EXPECT_EQ(list.GetEntry(0).GetKind(), "N");
  // The first record stored no label, so the default "*" is expected to have been saved and read
  // back.
  EXPECT_EQ(list.GetEntry(0).GetLabel(), "*");
  EXPECT_EQ(list.GetEntry(1).GetKind(), "A");
  EXPECT_EQ(list.GetEntry(1).GetLabel(), "final");
  EXPECT_TRUE(list.GetEntry(1).GetOverwrite());
  // The entry has no field of its own for PgCt, so the value is looked up in the settings record
  // that carried it through the save.
  const PWSDatum* pages = list.GetEntry(1).GetSettings().GetKey(VelSys::FourCC("PgCt"));
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->GetInteger(), 3);

  // The one remaining entry of a list cannot be deleted.
  list.RemoveAllEntries();
  // The list is empty after the removal, so an entry has to be made before entry 0 can be asked.
  list.MakeSelectAnyFile();
  EXPECT_FALSE(list.GetEntry(0).CanBeDeleted());
}

} // namespace
