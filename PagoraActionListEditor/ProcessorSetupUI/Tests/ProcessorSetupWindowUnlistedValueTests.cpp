// Every popup, box, radio group and segmented control of every pane, holding a stored value that
// none of its items or states carries (a list written by another version or by hand): another
// control of the step operated as an operator does and the list saved, the file holds the value
// as it was read, or the Open alert named it before the window. The cases are the kinds' own
// choice and integer parameters; the other control is one whose operation, on a new step, moves
// one other value.
#include "EveryControlWalk.h"

#include "KVF/KVFFramework.h"
#include "StepKernel/Activity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ChoiceModel.h"
#include "StepKernel/ParameterXML.h"

#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace {

using namespace EveryControl;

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

// Replaces the "Value" text of the top-level parameter `key` of the step'th step of a saved list;
// false when the step stores no such value.
bool StoreValue(std::string& text, std::size_t step, const std::string& key, const std::string& value)
{
  std::size_t at = 0;
  for (std::size_t n = 0; n <= step; ++n) {
    at = text.find("<pws.activity ", n == 0 ? 0 : at + 1);
    if (at == std::string::npos)
      return false;
  }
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
  for (unsigned id : EveryProgramKind()) {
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
  EXPECT_TRUE(trappingModeChecked);
  EXPECT_GT(checked, 100);
  EXPECT_GT(operated, 100);
  VelUI::SetModalHook(nullptr);
}

} // namespace
