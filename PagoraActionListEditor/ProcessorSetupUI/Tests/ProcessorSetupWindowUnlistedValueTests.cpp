// Every popup, box, radio group and segmented control of every pane, holding a stored value that
// none of its items or states carries (a list written by another version or by hand): another
// control of the step operated as an operator does and the list saved, the file holds the value
// as it was read, or the Open alert named it before the window. The cases are the kinds' own
// choice and integer parameters; the other control is one whose operation, on a new step, moves
// one other value. And the same for every popup, box, radio group and segmented control of every
// dialog and sheet the panes open: the value it shows inside the step's nested settings made one
// no item carries, another control of the dialog operated, OK.
#include "EveryDialogWalk.h"

#include "KVF/KVFFramework.h"
#include "StepKernel/Activity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ChoiceModel.h"
#include "StepKernel/ParameterXML.h"

#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace {

using namespace EveryDialog;

// A parameter of a kind whose stored value is made one no item carries.
struct UnlistedCase {
  std::string key; // in KVF text, as the file holds it
  std::string value;
};

// Where an operator finds a control: its page and its place among the page's controls.
struct ControlPlace {
  int page = 0;
  std::size_t index = 0;
  std::string description;
};

// What tells each control of a page from the others: what it shows, a popup's first items, and
// which of the controls showing the same it is.
std::vector<std::string> Signatures(const std::vector<QWidget*>& controls)
{
  std::vector<std::string> signatures;
  std::map<std::string, int> seen;
  for (const QWidget* widget : controls) {
    std::string signature = Describe(widget);
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
      for (int item = 0; item < std::min(combo->count(), 2); ++item)
        signature += " |" + combo->itemText(item).toStdString();
    const int count = seen[signature]++;
    signatures.push_back(count == 0 ? signature : signature + " #" + std::to_string(count + 1));
  }
  return signatures;
}

// The kind's own parameters that popups, boxes, radio groups and segments show: choices, and
// integers (flags and modes). Each key declared once, as a whole (no part of a parameter).
std::vector<UnlistedCase> CasesOf(StepKernel::Activity& kind)
{
  std::map<uint32_t, int> declared;
  for (const StepKernel::ActivityParameter& parameter : kind.GetParameters())
    ++declared[parameter.GetKey()];
  std::vector<UnlistedCase> cases;
  for (const StepKernel::ActivityParameter& parameter : kind.GetParameters()) {
    if (declared[parameter.GetKey()] != 1 || parameter.GetSubKey() != 0)
      continue;
    int32_t value = 977;
    if (const StepKernel::ChoiceModel* choice = parameter.GetChoice()) {
      while (choice->FindChoiceValue(value) >= 0)
        ++value;
    } else if (!parameter.GetInteger() || (parameter.GetType() != 14 && parameter.GetType() != 0)) {
      continue;
    }
    cases.push_back({KVFFramework::KeyTypeToString(parameter.GetKey()), std::to_string(value)});
  }
  return cases;
}

// The "Value" of the top-level parameter `key` of a step; nullopt when it stores none.
std::optional<std::string> StoredValue(const Xml::Element& step, const std::string& key)
{
  for (std::size_t i = 0; i < step.getChildElementCount(); ++i) {
    const Xml::Element& parameter = *step.getChildElement(i);
    const Xml::DataHolder* named = parameter.getAttributeValue("Key");
    if (parameter.getName() == "Preference" && named && named->toString() == key)
      return StepKernel::GetStoredValueText(parameter);
  }
  return std::nullopt;
}

// The keys of the top-level parameters that differ between two saved forms of a step.
std::set<std::string> DifferingKeys(const Xml::Element& one, const Xml::Element& other)
{
  std::set<std::string> keys;
  const auto keyOf = [](const Xml::Element& parameter) {
    const Xml::DataHolder* key = parameter.getAttributeValue("Key");
    return key ? key->toString() : std::string("?");
  };
  const std::size_t count = std::max(one.getChildElementCount(), other.getChildElementCount());
  for (std::size_t i = 0; i < count; ++i) {
    const Xml::Element* a = i < one.getChildElementCount() ? one.getChildElement(i) : nullptr;
    const Xml::Element* b = i < other.getChildElementCount() ? other.getChildElement(i) : nullptr;
    if (a && b && a->equals(*b))
      continue;
    if (a)
      keys.insert(keyOf(*a));
    if (b)
      keys.insert(keyOf(*b));
  }
  return keys;
}

// Where the step'th step of a saved list starts; npos when it has no such step.
std::size_t StepAt(const std::string& text, std::size_t step)
{
  std::size_t at = text.find("<pws.activity ");
  for (std::size_t n = 0; n < step && at != std::string::npos; ++n)
    at = text.find("<pws.activity ", at + 1);
  return at;
}

// Replaces the "Value" text of the top-level parameter `key` of the step'th step of a saved list;
// false when the step stores no such value.
bool StoreValue(std::string& text, std::size_t step, const std::string& key, const std::string& value)
{
  const std::size_t at = StepAt(text, step);
  if (at == std::string::npos)
    return false;
  const std::size_t end = text.find("</pws.activity>", at);
  const std::size_t parameter = text.find("<Preference Key=\"" + key + "\"", at);
  if (parameter == std::string::npos || parameter > end)
    return false;
  const std::size_t open = text.find("<Value>", parameter);
  const std::size_t close = text.find("</Value>", open);
  if (open == std::string::npos || close == std::string::npos || close > end ||
      text.find("</Preference>", parameter) < open)
    return false;
  text.replace(open + 7, close - open - 7, value);
  return true;
}

class UnlistedValueTest : public WindowFixture {
protected:
  static ProcessorSetupWindow* TallWindow()
  {
    auto* window = new ProcessorSetupWindow;
    Show(window);
    Widget(window)->resize(1600, 2400);
    EXPECT_TRUE(DeliverPostedEvents());
    return window;
  }

  // What operating the control moves in a new step of the kind: the keys of the parameters the
  // saved step holds otherwise; nullopt when it cannot be operated or moves nothing.
  class Probe {
  public:
    Probe(StepKernel::Activity* kind, const Xml::Element& fresh, const VelSys::FileSpec& file)
        : mKind(kind), mFresh(fresh), mFile(file), mWindow(TallWindow())
    {
    }
    ~Probe() { delete mWindow; }

    std::optional<std::set<std::string>> Moves(const ControlPlace& place)
    {
      const auto key = std::make_pair(place.page, place.index);
      if (auto known = mKnown.find(key); known != mKnown.end())
        return known->second;
      std::optional<std::set<std::string>>& moved = mKnown[key];
      mWindow->InsertWorkflowStep(mWindow->GetNumberOfWorkflowSteps(), mKind);
      const int row = mWindow->GetNumberOfWorkflowSteps() - 1;
      QWidget* pane = ShowRow(mWindow, row);
      if (!pane || !ShowPage(pane, place.page))
        return moved;
      const std::vector<QWidget*> controls = Controls(pane);
      if (place.index >= controls.size())
        return moved;
      const std::string failed = Operate(controls[place.index]);
      CloseDialogs();
      if (!Widget(mWindow)->isActiveWindow())
        Activate(mWindow);
      if (!failed.empty() || !mWindow->SaveWorkflowSteps(mFile))
        return moved;
      const auto steps = SavedSteps(mFile);
      if (steps.size() != static_cast<std::size_t>(row) + 1)
        return moved;
      std::set<std::string> keys = DifferingKeys(mFresh, *steps.back());
      if (!keys.empty())
        moved = std::move(keys);
      return moved;
    }

  private:
    StepKernel::Activity* mKind;
    const Xml::Element& mFresh;
    VelSys::FileSpec mFile;
    ProcessorSetupWindow* mWindow;
    std::map<std::pair<int, std::size_t>, std::optional<std::set<std::string>>> mKnown;
  };
};

TEST_F(UnlistedValueTest, AValueNoItemCarriesSurvivesAnEditOfAnotherControlOrIsNamedOnOpening)
{
  VelUI::SetModalHook(&CancelEveryDialog);
  TempFolder folder;
  int checked = 0, operated = 0;
  bool trappingModeChecked = false;
  for (unsigned id : WalkedKinds()) {
    StepKernel::Activity* kind = Kind(id);
    ASSERT_NE(kind, nullptr);
    const std::string name = KVFFramework::KeyTypeToString(id);
    const std::vector<UnlistedCase> cases = CasesOf(*kind);
    if (cases.empty())
      continue;

    // A list of new steps of the kind, one for each case, and the controls a new step shows.
    auto* window = TallWindow();
    for (std::size_t n = 0; n < cases.size(); ++n)
      window->InsertWorkflowStep(window->GetNumberOfWorkflowSteps(), kind);
    QWidget* pane = ShowRow(window, 0);
    if (!pane) {
      delete window;
      continue;
    }
    std::vector<ControlPlace> places;
    for (int page = 0; page < PageCount(pane); ++page) {
      ASSERT_TRUE(ShowPage(pane, page)) << name;
      const std::vector<QWidget*> controls = Controls(pane);
      const std::vector<std::string> signatures = Signatures(controls);
      for (std::size_t index = 0; index < controls.size(); ++index)
        places.push_back({page, index, signatures[index]});
    }
    const VelSys::FileSpec file = folder.File(name + ".pal");
    ASSERT_TRUE(window->SaveWorkflowSteps(file)) << name;
    delete window;
    ASSERT_TRUE(DeliverPostedEvents());
    const auto fresh = SavedSteps(file);
    ASSERT_EQ(fresh.size(), cases.size()) << name;

    // The same list, each step holding one value that no item carries.
    std::string text = ReadBytes(file);
    std::vector<bool> stored(cases.size());
    for (std::size_t step = 0; step < cases.size(); ++step)
      stored[step] = StoreValue(text, step, cases[step].key, cases[step].value);
    WriteBytes(file, text);

    // For each case, the first control that a new step shows whose operation moves one value,
    // another than the case's own (a preset or a device chosen moves many, the case's too, as
    // the operator asked).
    Probe probe(kind, *fresh.front(), folder.File(name + "-probe.pal"));
    std::vector<std::vector<ControlPlace>> others(cases.size());
    for (std::size_t step = 0; step < cases.size(); ++step)
      for (const ControlPlace& place : places)
        if (const auto moved = probe.Moves(place); moved && moved->size() == 1 && moved->count(cases[step].key) == 0)
          others[step].push_back(place);

    ActionListReadResult read;
    auto* opened = new ProcessorSetupWindow;
    ASSERT_TRUE(opened->LoadWorkflowSteps(file, &read)) << name;
    Show(opened);
    Widget(opened)->resize(1600, 2400);
    ASSERT_TRUE(DeliverPostedEvents());
    const auto named = [&](std::size_t step, const std::string& key) {
      for (const ActionListUnreadValue& unread : read.leftOut.unreadValues)
        if (unread.step == step + 1 && !unread.change.parameter.empty() && unread.change.parameter.front().key == key)
          return true;
      return false;
    };

    std::vector<std::string> where(cases.size());
    std::vector<bool> inField(cases.size()), operatedCase(cases.size());
    for (std::size_t step = 0; step < cases.size(); ++step) {
      where[step] = name + " step " + std::to_string(step) + ": " + cases[step].key + " stored " + cases[step].value;
      if (!stored[step] || others[step].empty())
        continue;
      QWidget* shown = ShowRow(opened, static_cast<int>(step));
      ASSERT_NE(shown, nullptr) << where[step];
      // An integer shown in a field is no choice: fields are walked elsewhere.
      const QString number = QString::fromStdString(cases[step].value);
      for (int page = 0; page < PageCount(shown) && !inField[step]; ++page) {
        ASSERT_TRUE(ShowPage(shown, page)) << where[step];
        for (QWidget* control : Controls(shown)) {
          auto* combo = qobject_cast<QComboBox*>(control);
          auto* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(control);
          if (edit && edit->text().contains(number))
            inField[step] = true;
        }
      }
      if (inField[step])
        continue;
      // The first such control that this step shows too (a value may show other controls),
      // found again by what it shows.
      QWidget* control = nullptr;
      for (const ControlPlace& place : others[step]) {
        ASSERT_TRUE(ShowPage(shown, place.page)) << where[step];
        const std::vector<QWidget*> controls = Controls(shown);
        const std::vector<std::string> signatures = Signatures(controls);
        for (std::size_t index = 0; index < controls.size() && !control; ++index)
          if (signatures[index] == place.description)
            control = controls[index];
        if (control) {
          where[step] += ", then " + place.description + " operated";
          break;
        }
      }
      if (!control)
        continue;
      operatedCase[step] = true;
      const std::string failed = Operate(control);
      CloseDialogs();
      if (!Widget(opened)->isActiveWindow())
        Activate(opened);
      EXPECT_EQ(failed, "") << where[step];
      ++operated;
    }
    const VelSys::FileSpec saved = folder.File(name + "-saved.pal");
    ASSERT_TRUE(opened->SaveWorkflowSteps(saved)) << name;
    delete opened;
    ASSERT_TRUE(DeliverPostedEvents());

    const auto after = SavedSteps(saved);
    ASSERT_EQ(after.size(), cases.size()) << name;
    for (std::size_t step = 0; step < cases.size(); ++step) {
      if (!stored[step] || inField[step])
        continue;
      ++checked;
      if (name == "SnMr" && cases[step].key == "Revs" && operatedCase[step])
        trappingModeChecked = true;
      if (named(step, cases[step].key))
        continue;
      EXPECT_EQ(StoredValue(*after[step], cases[step].key).value_or("(none)"), cases[step].value)
          << where[step] << "; not named when the list was opened";
    }
  }
  if (auto totals = WalkTotals({{"trapping mode", trappingModeChecked}, {"checked", checked}, {"operated", operated}})) {
    EXPECT_TRUE((*totals)["trapping mode"]);
    EXPECT_GT((*totals)["checked"], 100);
    EXPECT_GT((*totals)["operated"], 100);
  }
  VelUI::SetModalHook(nullptr);
}

// A table beside the walk, run once (by the first share): it walks no kind.
bool RunsTables()
{
  const WalkShare share = ThisShare();
  return !share.totals && share.index <= 1;
}

class StoredControlTest : public UnlistedValueTest {
protected:
  void SetUp() override
  {
    UnlistedValueTest::SetUp();
    if (!RunsTables())
      GTEST_SKIP() << "run by the first share";
    VelUI::SetModalHook(&CancelEveryDialog);
  }
  void TearDown() override
  {
    VelUI::SetModalHook(nullptr);
    UnlistedValueTest::TearDown();
  }

  // A list of one new step of the kind whose parameter `key` holds 977 (and the parameters of
  // `also` their values), opened in a new window whose pane shows the step; null when that
  // cannot be made.
  ProcessorSetupWindow* OpenedHolding977(const char* kind, const char* key,
                                         const std::vector<std::pair<std::string, std::string>>& also = {})
  {
    const VelSys::FileSpec file = mFolder.File(std::string(kind) + "-" + key + ".pal");
    auto* fresh = TallWindow();
    fresh->InsertWorkflowStep(0, Kind(VelSys::FourCC(kind)));
    const bool saved = fresh->SaveWorkflowSteps(file);
    delete fresh;
    EXPECT_TRUE(DeliverPostedEvents());
    std::string text = ReadBytes(file);
    if (!saved || !StoreValue(text, 0, key, "977")) {
      ADD_FAILURE() << kind << " stores no " << key;
      return nullptr;
    }
    for (const auto& [otherKey, value] : also)
      if (!StoreValue(text, 0, otherKey, value)) {
        ADD_FAILURE() << kind << " stores no " << otherKey;
        return nullptr;
      }
    WriteBytes(file, text);
    ActionListReadResult read;
    auto* window = new ProcessorSetupWindow;
    EXPECT_TRUE(window->LoadWorkflowSteps(file, &read));
    EXPECT_TRUE(read.leftOut.unreadValues.empty()) << "Open names the value";
    Show(window);
    Widget(window)->resize(1600, 2400);
    EXPECT_TRUE(DeliverPostedEvents());
    if (!ShowRow(window, 0)) {
      delete window;
      return nullptr;
    }
    return window;
  }

  // The one control of the pane shown, on any page, that `shows`; null for none or several.
  template <typename Control>
  static Control* OnlyOneShowing(ProcessorSetupWindow* window, const std::function<bool(Control*)>& shows)
  {
    QWidget* pane = Widget(window->GetShownPane());
    std::vector<std::pair<int, Control*>> found;
    for (int page = 0; pane && page < PageCount(pane); ++page) {
      EXPECT_TRUE(ShowPage(pane, page));
      for (QWidget* control : Controls(pane))
        if (auto* shown = qobject_cast<Control*>(control); shown && shows(shown))
          found.emplace_back(page, shown);
    }
    if (found.size() != 1)
      return nullptr;
    EXPECT_TRUE(ShowPage(pane, found.front().first));
    return found.front().second;
  }

  // The step's stored value of `key` once the window saved the list.
  std::string SavedValue(ProcessorSetupWindow* window, const char* key)
  {
    const VelSys::FileSpec saved = mFolder.File("saved.pal");
    if (!window->SaveWorkflowSteps(saved))
      return "(not saved)";
    const auto steps = SavedSteps(saved);
    return steps.empty() ? "(no step)" : StoredValue(*steps.front(), key).value_or("(none)");
  }

  TempFolder mFolder;
};

// The popups of the panes that picked by index, each holding a value that none of their items
// carries: the value shows as the popup's own last item; picking that item keeps the value and
// marks nothing, and each other item picked, from the keyboard, stores its own value.
TEST_F(StoredControlTest, AnIndexPopupShowsAnUnlistedValueAsItsOwnItemAndStoresEachItemPicked)
{
  struct Case {
    const char* kind;
    const char* key;
    std::vector<std::string> values; // of the listed items, in their order
    std::vector<std::pair<std::string, std::string>> also = {};
  };
  const Case cases[] = {
      {"Trap", "TCCe", {"0", "1", "2", "3", "4", "5", "6"}}, // centre error into colour
      // Mitered, rounded, square; enabled by the packaging trapper only.
      {"Trap", "Corn", {"0", "1", "3"}, {{"TVer", "0"}}},
  };
  for (const Case& c : cases) {
    for (std::size_t pick = 0; pick <= c.values.size(); ++pick) {
      const bool listed = pick < c.values.size();
      SCOPED_TRACE(std::string(c.kind) + " " + c.key + ", item " + std::to_string(pick) + " picked");
      ProcessorSetupWindow* window = OpenedHolding977(c.kind, c.key, c.also);
      ASSERT_NE(window, nullptr);
      QComboBox* popup = OnlyOneShowing<QComboBox>(
          window, [](QComboBox* combo) { return !combo->isEditable() && combo->currentText() == "977"; });
      ASSERT_NE(popup, nullptr) << "no one popup shows 977";
      ASSERT_EQ(popup->count(), static_cast<int>(c.values.size()) + 1);
      EXPECT_EQ(popup->currentIndex(), popup->count() - 1);
      ASSERT_TRUE(User::Click(popup));
      ASSERT_TRUE(WaitUntil([popup] { return popup->view()->isVisible(); }));
      for (int up = popup->count() - 1; up > static_cast<int>(pick); --up)
        ASSERT_TRUE(User::Press(Qt::Key_Up));
      ASSERT_TRUE(User::Press(Qt::Key_Return));
      ASSERT_TRUE(WaitUntil([popup] { return !popup->view()->isVisible(); }));
      EXPECT_EQ(popup->currentIndex(), static_cast<int>(pick));
      EXPECT_EQ(window->IsDirty(), listed);
      EXPECT_EQ(SavedValue(window, c.key), listed ? c.values[pick] : "977");
      delete window;
      ASSERT_TRUE(DeliverPostedEvents());
    }
  }
}

// A box whose stored value is neither off (0) nor on (1) shows partly checked, and the list
// keeps the value, unmarked, until the operator clicks the box: the click ticks it, marks the
// list and stores 1.
TEST_F(StoredControlTest, ABoxHoldingAValueNeitherOffNorOnShowsMixedAndKeepsItUntilClicked)
{
  struct Case {
    const char* kind;
    const char* key;
  };
  const Case cases[] = {{"PDFo", "Mirr"}, {"PSOu", "Pf20"}, {"FLAT", "FlNr"},
                        {"FLAT", "FVCT"}, {"FLAT", "Flop"}, {"FLAT", "FIPA"}};
  for (const Case& c : cases) {
    for (const bool click : {false, true}) {
      SCOPED_TRACE(std::string(c.kind) + " " + c.key + (click ? ", clicked" : ", left alone"));
      ProcessorSetupWindow* window = OpenedHolding977(c.kind, c.key);
      ASSERT_NE(window, nullptr);
      QCheckBox* box = OnlyOneShowing<QCheckBox>(
          window, [](QCheckBox* shown) { return shown->checkState() == Qt::PartiallyChecked; });
      ASSERT_NE(box, nullptr) << "no one box shows partly checked";
      if (click) {
        ASSERT_TRUE(User::Click(box, QPoint(6, box->height() / 2)));
        ASSERT_TRUE(WaitUntil([box] { return box->checkState() != Qt::PartiallyChecked; }));
        EXPECT_EQ(box->checkState(), Qt::Checked);
      }
      EXPECT_EQ(window->IsDirty(), click);
      EXPECT_EQ(SavedValue(window, c.key), click ? "1" : "977");
      delete window;
      ASSERT_TRUE(DeliverPostedEvents());
    }
  }
}

// The "Value" elements of a step, nested ones included, in the order the file holds them.
void ValuesOf(const Xml::Element& element, std::vector<const Xml::Element*>& values)
{
  for (const Xml::Element& child : element.childElements()) {
    if (child.getName() == "Value")
      values.push_back(&child);
    ValuesOf(child, values);
  }
}

// The places of the values that differ between two saved forms of a step; nullopt when their
// values are not alike in number (a row added, a record made).
std::optional<std::vector<std::size_t>> DifferingValues(const Xml::Element& one, const Xml::Element& other)
{
  std::vector<const Xml::Element*> a, b;
  ValuesOf(one, a);
  ValuesOf(other, b);
  if (a.size() != b.size())
    return std::nullopt;
  std::vector<std::size_t> differing;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!a[i]->equals(*b[i]))
      differing.push_back(i);
  if (differing.empty() && !one.equals(other))
    return std::nullopt; // an attribute, a parameter without a value
  return differing;
}

// Replaces the text of the n'th "Value" of the step'th step of a saved list; false when it holds
// elements or is not there.
bool StoreNthValue(std::string& text, std::size_t step, std::size_t n, const std::string& value)
{
  const std::size_t at = StepAt(text, step);
  if (at == std::string::npos)
    return false;
  const std::size_t end = text.find("</pws.activity>", at);
  std::size_t k = 0;
  for (std::size_t open = text.find("<Value", at); open < end; open = text.find("<Value", open + 1)) {
    const char after = text[open + 6];
    if (after != '>' && after != '/' && !std::isspace(static_cast<unsigned char>(after)))
      continue; // another element's name
    if (k++ != n)
      continue;
    const std::size_t close = text.find("</Value>", open);
    if (after != '>' || close == std::string::npos || text.find('<', open + 7) != close)
      return false;
    text.replace(open + 7, close - open - 7, value);
    return true;
  }
  return false;
}

// The text of the n'th "Value" of a saved step.
std::string NthValue(const Xml::Element& step, std::size_t n)
{
  std::vector<const Xml::Element*> values;
  ValuesOf(step, values);
  return n < values.size() ? values[n]->getCharData() : "(none)";
}

// What the control of that signature shows of its choice: a popup its item's title, a box
// "box checked", "box partly checked" or "box unchecked"; empty for another kind of control;
// nullopt when the dialog shows no such control.
std::optional<std::string> ShownChoice(QWidget* dialog, const std::string& signature)
{
  const std::vector<QWidget*> controls = Controls(dialog);
  const std::vector<std::string> signatures = Signatures(controls);
  const auto found = std::find(signatures.begin(), signatures.end(), signature);
  if (found == signatures.end())
    return std::nullopt;
  QWidget* control = controls[static_cast<std::size_t>(found - signatures.begin())];
  if (auto* combo = qobject_cast<QComboBox*>(control); combo && !combo->isEditable())
    return combo->currentText().toStdString();
  if (auto* box = qobject_cast<QCheckBox*>(control))
    return box->checkState() == Qt::Checked          ? "box checked"
           : box->checkState() == Qt::PartiallyChecked ? "box partly checked"
                                                       : "box unchecked";
  return std::string();
}

// Popups, boxes, radio buttons and segments: the controls that show a choice.
bool ShowsChoice(const QWidget* control)
{
  auto* combo = qobject_cast<const QComboBox*>(control);
  return (combo && !combo->isEditable()) || qobject_cast<const QCheckBox*>(control) ||
         qobject_cast<const QRadioButton*>(control) || qobject_cast<const QToolButton*>(control);
}

class UnlistedDialogValueTest : public UnlistedValueTest {
protected:
  // A control of a dialog: its page and what tells it from the others there.
  struct DialogControl {
    int page = 0;
    std::size_t index = 0;
    std::string signature;
    bool choice = false; // a popup, box, radio button or segment
  };

  // A new step of the kind at the end of the window with what the openers of `path` need done
  // (a row added, a box ticked); its pane, or null when that cannot be done.
  QWidget* Prepared(const Path& path)
  {
    mWindow->InsertWorkflowStep(mWindow->GetNumberOfWorkflowSteps(), mKind);
    QWidget* pane = ShowRow(mWindow, mWindow->GetNumberOfWorkflowSteps() - 1);
    bool prepared = pane != nullptr;
    for (std::size_t at = 0; at < path.size() && prepared; ++at) {
      if (path[at].way == Opener::kButton)
        continue;
      if (at == 0) {
        prepared = PrepareOn(pane, path[0]);
        continue;
      }
      Reach(
          pane, Path(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(at)), 0,
          [&](QWidget* dialog) {
            prepared = PrepareOn(dialog, path[at]);
            EXPECT_TRUE(Answer(dialog, "OK"));
          },
          "OK");
      Settle();
    }
    return prepared ? Widget(mWindow->GetShownPane()) : nullptr;
  }

  void Settle()
  {
    CloseDialogs();
    if (!Widget(mWindow)->isActiveWindow())
      Activate(mWindow);
  }

  // Hands `inside` the dialog at the end of `path` from the pane of the step shown (the pane
  // itself for no path), answering those it was reached through with `outer`.
  void Within(const Path& path, const std::function<void(QWidget*)>& inside, const char* outer)
  {
    QWidget* pane = Widget(mWindow->GetShownPane());
    if (path.empty())
      inside(pane);
    else
      Reach(pane, path, 0, inside, outer);
  }

  // Reaches the dialog at the end of `path` from the pane of the step shown, hands it to `look`
  // when given, operates the first of `candidates` that it shows (a value may show other
  // controls) and answers OK all the way; what went wrong, or nothing. `operated` tells which.
  std::string OperateIn(const Path& path, const std::vector<DialogControl>& candidates, std::string* operated = nullptr,
                        const std::function<void(QWidget* dialog)>& look = nullptr)
  {
    std::string failed = "not reached";
    Within(
        path, [&](QWidget* dialog) {
          if (look)
            look(dialog);
          failed = "none shown";
          QWidget* control = nullptr;
          for (const DialogControl& candidate : candidates) {
            if (!ShowPage(dialog, candidate.page))
              continue;
            const std::vector<QWidget*> controls = Controls(dialog);
            const std::vector<std::string> signatures = Signatures(controls);
            const auto found = std::find(signatures.begin(), signatures.end(), candidate.signature);
            if (found != signatures.end()) {
              control = controls[static_cast<std::size_t>(found - signatures.begin())];
              if (operated)
                *operated = candidate.signature;
              break;
            }
          }
          if (!control)
            return;
          failed = Operate(control, Qt::Key_Tab);
          if (failed.empty() && !path.empty() && !Answer(dialog, "OK"))
            failed = "OK does not close it";
        },
        "OK");
    Settle();
    return failed;
  }

  // The pane (no path) and the settings dialogs of the kind, through the pane's buttons and the
  // dialogs' buttons and first rows, with the choice controls of each.
  struct FoundDialog {
    Path path;
    std::string title;
    std::vector<DialogControl> controls;
  };
  void FindDialogs(const Path& path, std::vector<FoundDialog>& found)
  {
    QWidget* pane = Prepared(path);
    if (!pane)
      return;
    FoundDialog dialogFound{path, {}, {}};
    std::vector<Opener> deeper;
    bool settings = false;
    Within(
        path, [&](QWidget* dialog) {
          settings = path.empty() || IsSettingsDialog(dialog);
          if (!settings)
            return;
          dialogFound.title = dialog->windowTitle().remove(QStringLiteral("[*]")).toStdString();
          for (int page = 0; page < PageCount(dialog); ++page) {
            EXPECT_TRUE(ShowPage(dialog, page));
            const std::vector<QWidget*> controls = Controls(dialog);
            const std::vector<std::string> signatures = Signatures(controls);
            for (std::size_t index = 0; index < controls.size(); ++index)
              dialogFound.controls.push_back({page, index, signatures[index], ShowsChoice(controls[index])});
          }
          if (path.empty())
            return;
          deeper = DialogOpeners(dialog);
          EXPECT_TRUE(Answer(dialog, "Cancel"));
        },
        "Cancel");
    Settle();
    if (!settings)
      return;
    if (path.empty())
      deeper = PaneOpeners();
    found.push_back(dialogFound);
    if (path.size() >= kDeepest)
      return;
    for (const Opener& opener : deeper) {
      Path next = path;
      next.push_back(opener);
      FindDialogs(next, found);
    }
  }

  // The openers of the pane: the buttons of each page, and those a box ticked or a popup's next
  // item enables, each found on a new step.
  std::vector<Opener> PaneOpeners()
  {
    std::vector<Opener> openers;
    QWidget* pane = Prepared({});
    for (int page = 0; pane && page < PageCount(pane); ++page) {
      EXPECT_TRUE(ShowPage(pane, page));
      for (std::size_t button = 0; button < PushButtons(pane).size(); ++button)
        openers.push_back({Opener::kButton, page, button});
      const QList<QPushButton*> all = pane->findChildren<QPushButton*>();
      const bool waiting = std::any_of(all.begin(), all.end(), [pane](QPushButton* button) {
        return button->window() == pane->window() && button->isVisibleTo(pane->window()) && !button->isEnabled();
      });
      const std::size_t enablers = waiting ? Enablers(pane).size() : 0;
      for (std::size_t control = 0; control < enablers; ++control) {
        QWidget* operated = Prepared({});
        EXPECT_TRUE(ShowPage(operated, page));
        const std::vector<QAbstractButton*> before = PushButtons(operated);
        PrepareOn(operated, {Opener::kButtonAfterControl, page, 0, control});
        const std::vector<QAbstractButton*> after = PushButtons(operated);
        for (std::size_t button = 0; button < after.size(); ++button)
          if (std::find(before.begin(), before.end(), after[button]) == before.end())
            openers.push_back({Opener::kButtonAfterControl, page, button, control});
        Settle();
      }
      pane = Prepared({});
    }
    return openers;
  }

  StepKernel::Activity* mKind = nullptr;
  ProcessorSetupWindow* mWindow = nullptr;
};

TEST_F(UnlistedDialogValueTest, AValueNoItemOfADialogCarriesSurvivesAnEditOfAnotherOfItsControlsOrIsNamedOnOpening)
{
  VelUI::SetModalHook(&CancelEveryDialog);
  TempFolder folder;
  int checked = 0, dialogs = 0, shownChecked = 0;
  std::set<std::string> titles;
  for (unsigned id : WalkedKinds()) {
    mKind = Kind(id);
    ASSERT_NE(mKind, nullptr);
    const std::string name = KVFFramework::KeyTypeToString(id);

    // The pane, the dialogs its buttons open, and those they open.
    std::vector<FoundDialog> found;
    mWindow = TallWindow();
    FindDialogs({}, found);
    delete mWindow;
    ASSERT_TRUE(DeliverPostedEvents());

    for (std::size_t d = 0; d < found.size(); ++d) {
      const FoundDialog& dialog = found[d];
      if (dialog.controls.size() < 2 ||
          std::none_of(dialog.controls.begin(), dialog.controls.end(), [](const DialogControl& c) { return c.choice; }))
        continue;
      const std::string where = name + " " + std::to_string(d) + " (" + dialog.title + ")";
      SCOPED_TRACE(where);
      ++dialogs;

      // What each choice control moves: a step prepared and left alone first, then one for each.
      mWindow = TallWindow();
      ASSERT_NE(Prepared(dialog.path), nullptr);
      std::vector<std::string> failed;
      for (const DialogControl& control : dialog.controls) {
        ASSERT_NE(Prepared(dialog.path), nullptr);
        failed.push_back(OperateIn(dialog.path, {control}));
      }
      const VelSys::FileSpec probes = folder.File(name + "-" + std::to_string(d) + "-probes.pal");
      ASSERT_TRUE(mWindow->SaveWorkflowSteps(probes));
      delete mWindow;
      ASSERT_TRUE(DeliverPostedEvents());
      const auto probed = SavedSteps(probes);
      ASSERT_EQ(probed.size(), dialog.controls.size() + 1);
      std::vector<std::optional<std::size_t>> moves(dialog.controls.size());
      for (std::size_t c = 0; c < dialog.controls.size(); ++c) {
        const auto differing = DifferingValues(*probed.front(), *probed[c + 1]);
        if (failed[c].empty() && differing && differing->size() == 1)
          moves[c] = differing->front();
      }

      // A case for each control that moves one value, with the others that move another one.
      struct Case {
        std::size_t control, value;
        std::vector<DialogControl> others;
      };
      std::vector<Case> cases;
      for (std::size_t c = 0; c < moves.size(); ++c) {
        if (!moves[c] || !dialog.controls[c].choice)
          continue;
        Case one{c, *moves[c], {}};
        for (std::size_t o = 0; o < moves.size(); ++o)
          if (moves[o] && *moves[o] != *moves[c])
            one.others.push_back(dialog.controls[o]);
        if (!one.others.empty())
          cases.push_back(std::move(one));
      }
      if (cases.empty())
        continue;
      titles.insert(dialog.title);

      // A list of steps prepared alike, each holding the value of one case as no item carries it.
      mWindow = TallWindow();
      for (std::size_t n = 0; n < cases.size(); ++n)
        ASSERT_NE(Prepared(dialog.path), nullptr);
      const VelSys::FileSpec file = folder.File(name + "-" + std::to_string(d) + ".pal");
      ASSERT_TRUE(mWindow->SaveWorkflowSteps(file));
      delete mWindow;
      ASSERT_TRUE(DeliverPostedEvents());
      std::string text = ReadBytes(file);
      std::vector<bool> stored(cases.size());
      for (std::size_t n = 0; n < cases.size(); ++n)
        stored[n] = StoreNthValue(text, n, cases[n].value, "977");
      WriteBytes(file, text);

      ActionListReadResult read;
      mWindow = new ProcessorSetupWindow;
      ASSERT_TRUE(mWindow->LoadWorkflowSteps(file, &read));
      Show(mWindow);
      Widget(mWindow)->resize(1600, 2400);
      ASSERT_TRUE(DeliverPostedEvents());
      std::vector<std::string> failedOn(cases.size()), operated(cases.size());
      std::vector<std::optional<std::string>> shown(cases.size());
      for (std::size_t n = 0; n < cases.size(); ++n) {
        if (!stored[n])
          continue;
        ASSERT_NE(ShowRow(mWindow, static_cast<int>(n)), nullptr);
        const DialogControl& own = dialog.controls[cases[n].control];
        failedOn[n] = OperateIn(dialog.path, cases[n].others, &operated[n], [&](QWidget* shownDialog) {
          if (ShowPage(shownDialog, own.page))
            shown[n] = ShownChoice(shownDialog, own.signature);
        });
      }
      const VelSys::FileSpec saved = folder.File(name + "-" + std::to_string(d) + "-saved.pal");
      ASSERT_TRUE(mWindow->SaveWorkflowSteps(saved));
      delete mWindow;
      ASSERT_TRUE(DeliverPostedEvents());
      const auto after = SavedSteps(saved);
      ASSERT_EQ(after.size(), cases.size());
      for (std::size_t n = 0; n < cases.size(); ++n) {
        if (!stored[n])
          continue;
        if (failedOn[n] == "none shown")
          continue; // the value shows none of the others: nothing to operate beside it
        const std::string what = dialog.controls[cases[n].control].signature + " stored 977, then " +
                                 operated[n] + " operated";
        const bool named = std::any_of(read.leftOut.unreadValues.begin(), read.leftOut.unreadValues.end(),
                                       [&](const ActionListUnreadValue& unread) { return unread.step == n + 1; });
        ++checked;
        if (named)
          continue;
        EXPECT_EQ(failedOn[n], "") << what;
        EXPECT_EQ(NthValue(*after[n], cases[n].value), "977") << what << "; not named when the list was opened";
        // A popup shows the value as an item of its own, a box as neither off nor on.
        if (shown[n] && !shown[n]->empty()) {
          ++shownChecked;
          const bool box = shown[n]->rfind("box ", 0) == 0;
          EXPECT_EQ(*shown[n], box ? "box partly checked" : "977")
              << dialog.controls[cases[n].control].signature << " stored 977";
        }
      }
    }
  }
  VelUI::SetModalHook(nullptr);
  Tally own{{"dialogs", dialogs}, {"checked", checked}, {"shown", shownChecked}};
  for (const std::string& title : titles)
    own["title " + title] = 1;
  if (auto totals = WalkTotals(own)) {
    std::string met;
    for (const auto& [what, count] : *totals)
      if (what.rfind("title ", 0) == 0)
        met += what.substr(6) + "; ";
    EXPECT_GT((*totals)["dialogs"], 20) << met;
    EXPECT_GT((*totals)["checked"], 50) << met;
    EXPECT_GT((*totals)["shown"], 20) << met;
    EXPECT_TRUE(totals->count("title More PostScript settings")) << met;
  }
}

} // namespace
