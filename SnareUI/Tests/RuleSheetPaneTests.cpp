// The rule-sheet editor pane inside a host window with its own ADD RULE / REMOVE RULE buttons,
// and the dialog that wraps it, driven as the operator does.
#include "SnareUITestSupport.h"
#include "SnareUI/DistanceAndDirectionPane.h"
#include "SnareUI/RuleEditorWindow.h"
#include "SnareUI/RuleSheetPane.h"
#include "SnareUI/RuleSheetPresetMenu.h"
#include "SnareUI/SnareUILocalize.h"
#include "RuleSheet/RuleSheetFile.h"
#include "SnareUI/RuleExceptionsList.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneDynamicListView.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIPaneSegmentedButton.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneYesNo.h"
#include "VelUI/Controls/VelUIRefusalLine.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelSys/Tests/TemporaryFolder.h"
#include "VelUI/Core/VelUIModalizableObjectNotifier.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <functional>

namespace SnareUITest {
namespace {

using SnareUI::Localize;
using namespace SnareUI::RuleSheetUI;
using RuleSheets::Ink;
using RuleSheets::Rule;
using RuleSheets::RuleSheet;
using VelSysTesting::TemporaryFolder;

// Qt keeps the "[*]" placeholder for unsaved changes in the title text, so it is removed before
// comparing. Hidden windows are skipped, and null means that none matches, which lets callers use
// this as a condition to wait on.
QWidget* TopLevelTitled(const Uni16String& title)
{
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && QString(top->windowTitle()).remove("[*]") == VelUI::ToQString(title))
      return top;
  return nullptr;
}

// The '&' that marks a keyboard shortcut is part of a button's text and is taken out of a copy
// before comparing. The first match is clicked; having no match is a test failure, not a silent
// return.
void Press(QWidget* window, const Uni16String& title)
{
  ASSERT_NE(window, nullptr);
  for (QPushButton* button : window->findChildren<QPushButton*>())
    if (button->text().remove(QLatin1Char('&')) == VelUI::ToQString(title)) {
      QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center(), 400);
      EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
      return;
    }
  ADD_FAILURE() << "no button " << Utf8(title);
}

// Only the TO ink gets a type. That is enough for the tests to tell rules apart by ToTypes().
Rule RuleTo(Ink::Type type)
{
  Rule rule;
  Ink ink;
  ink.SetType(type);
  rule.SetToInk(ink);
  return rule;
}

// Build sets the pane in a host window, the helpers work its buttons and the rule editor, and
// results are read from the pane's ticket. What the pane broadcasts meanwhile is collected in
// messages, so a test can check both the new state and how it was announced.
class RuleSheetPaneTest : public WindowTest {
protected:
  void Build(const boost::optional<RuleSheet>& sheet)
  {
    auto* host = new VelUI::VelUIPaneContaining(root, 0u);
    // This layout has to exist before the pane, whose constructor is handed a callback that adds
    // buttons to it. The callback makes each button as a child of the host, so the buttons stand
    // below the pane and not inside it.
    auto* buttons = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    // With boost::none for the sheet, the pane starts from its default sheet. Presets are looked
    // for under the temporary home, which keeps the tests apart from the files of the machine.
    pane = new RuleSheetPane(
        host, sheet, RuleSheetDialogFlags(1),
        [host, buttons](const Uni16String& title) {
          auto* button = new VelUI::VelUIPaneButton(host, 0u, title);
          buttons->AddItem(button, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
          return button;
        },
        RuleSheetFolderInfo{VelSys::FileSpec::FromPath(home / "presets"), nullptr, Uni16String(), nullptr, nullptr},
        nullptr, nullptr, boost::none, nullptr);
    auto* layout = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 5);
    layout->AddItem(pane, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
    layout->AddItem(buttons, 0);
    host->SetLayout(layout);
    // The recorder joins after the constructor has run, so messages sent during construction are
    // not counted.
    pane->AddListener(&messages);
    ShowFilled(host);
  }
  // Adds a rule as the operator would, and clears the recorded messages first so that later counts
  // cover this addition alone. Pass AnyColor or Image: AnyColor leaves the popup as it is, and any
  // other value chooses IMAGE.
  void AddRuleThroughTheEditor(Ink::Type toType)
  {
    messages.codes.clear();
    QWidget* add = WidgetOf(*pane->GetAddRuleButton());
    QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center(), 400);
    ASSERT_TRUE(VelUI::QtTests::WaitUntil([] { return TopLevelTitled(Localize("RULE EDITOR")) != nullptr; }))
        << "ADD RULE opens the rule editor";
    QWidget* editor = TopLevelTitled(Localize("RULE EDITOR"));
    if (toType != Ink::Type::AnyColor) {
      // The TO pane's type popup is the second popup of the window.
      QList<QComboBox*> boxes = editor->findChildren<QComboBox*>();
      for (QComboBox* box : boxes) {
        const int index = box->findText(VelUI::ToQString(Localize("IMAGE")));
        // Picks the first popup that offers IMAGE and still stands on its first entry, passing
        // over the first popup of the window.
        if (index >= 0 && box->currentIndex() == 0 && box != boxes.front()) {
          box->setCurrentIndex(index);
          emit box->activated(index);
          break;
        }
      }
    }
    Press(editor, Localize("OK"));
  }
  // Reads the rules in ticket order. The type of the TO ink serves as a rule's identity, so a test
  // about order needs rules with different types.
  std::vector<Ink::Type> ToTypes()
  {
    std::vector<Ink::Type> types;
    for (auto rule = pane->GetTicket().RulesBegin(); rule != pane->GetTicket().RulesEnd(); ++rule)
      types.push_back(rule->GetToInk().GetType());
    return types;
  }
  // Clearing first leaves exactly one row selected, whatever the step before had selected.
  void SelectRow(int row)
  {
    VelUI::VelUIListSelection* selection = pane->GetRuleList()->GetSelection();
    selection->Clear();
    selection->SetSelected(row, true);
  }
  // Counts one message code since codes was last cleared; codes are compared as four-character
  // values.
  int Count(const char* code) { return static_cast<int>(std::count(messages.codes.begin(), messages.codes.end(), VelSys::FourCC(code))); }

  // Keeps every message in order of arrival, whether or not a test asks for it.
  struct Recorder : VelSys::Listener {
    bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter*) override
    {
      codes.push_back(message);
      return false;
    }
    std::vector<unsigned long> codes;
  } messages;
  TemporaryFolder home;
  // Has to stay below home: members are initialised in order of declaration, and this one takes
  // its path from home. They are destroyed in reverse, so the folder outlives it.
  ScopedDataHome dataHome{home / "data"};
  RuleSheetPane* pane = nullptr;
};

TEST_F(RuleSheetPaneTest, TheFirstRuleShowsTheListAndTheLastOneHidesIt)
{
  Build(RuleSheet());
  EXPECT_FALSE(pane->IsRuleListShown());
  EXPECT_FALSE(pane->GetRemoveRuleButton()->IsVisible());
  EXPECT_TRUE(pane->GetAddRuleButton()->IsVisible());
  SavePicture(*pane, "rulesheet-empty.png");

  AddRuleThroughTheEditor(Ink::Type::AnyColor);
  EXPECT_EQ(ToTypes().size(), 1u);
  EXPECT_TRUE(pane->IsRuleListShown());
  EXPECT_TRUE(pane->GetRemoveRuleButton()->IsVisible());
  // At least one, not exactly one: adding a rule may announce itself more than once.
  EXPECT_GE(Count("Tphu"), 1);
  EXPECT_GE(Count("Rsch"), 1);
  SavePicture(*pane, "rulesheet-one-rule.png");

  // Adding a rule leaves it selected, so the selection is emptied by hand to see the button
  // disabled.
  pane->GetRuleList()->GetSelection()->Clear();
  EXPECT_FALSE(pane->GetRemoveRuleButton()->IsEnabled()) << "until a row is selected";
  SelectRow(0);
  EXPECT_TRUE(pane->GetRemoveRuleButton()->IsEnabled());
  QWidget* remove = WidgetOf(*pane->GetRemoveRuleButton());
  QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center(), 400);
  EXPECT_TRUE(ToTypes().empty());
  EXPECT_FALSE(pane->IsRuleListShown());
  EXPECT_FALSE(pane->GetRemoveRuleButton()->IsVisible());
  // No index may stay selected for a row that is gone.
  EXPECT_TRUE(pane->GetRuleList()->GetSelection()->IsEmpty());
}

// The four rules end up with different TO types, so each expected list shows the exact place of
// the new rule.
TEST_F(RuleSheetPaneTest, NewRulesGoAfterTheSelectedRowAndRemovingTheLastSelectsTheOneBefore)
{
  RuleSheet sheet;
  sheet.AddRule(RuleTo(Ink::Type::Gradient));
  sheet.AddRule(RuleTo(Ink::Type::OpaqueInk));
  Build(sheet);
  EXPECT_TRUE(pane->IsRuleListShown());
  AddRuleThroughTheEditor(Ink::Type::AnyColor);
  EXPECT_EQ(ToTypes(), (std::vector<Ink::Type>{Ink::Type::Gradient, Ink::Type::OpaqueInk, Ink::Type::AnyColor}))
      << "no selection: appended";
  // Row 0 is Gradient, so the Image rule goes to index 1 and pushes OpaqueInk and AnyColor down by
  // one.
  SelectRow(0);
  AddRuleThroughTheEditor(Ink::Type::Image);
  EXPECT_EQ(ToTypes(), (std::vector<Ink::Type>{Ink::Type::Gradient, Ink::Type::Image, Ink::Type::OpaqueInk,
                                                Ink::Type::AnyColor}));
  EXPECT_EQ(pane->GetRuleList()->GetSelection()->GetLeadIndex(), 1) << "the new row is selected";

  // Row 3 is the last of four. Once it is removed, index 3 no longer exists, and the selection
  // moves to 2.
  SelectRow(3);
  QWidget* remove = WidgetOf(*pane->GetRemoveRuleButton());
  QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center(), 400);
  EXPECT_EQ(ToTypes().size(), 3u);
  EXPECT_TRUE(pane->GetRuleList()->GetSelection()->IsSelected(2));
}

TEST_F(RuleSheetPaneTest, ChoosingAPresetReplacesTheSheetOnce)
{
  // The folder and the preset file are written before Build, so they are in place when the pane
  // gets its preset folder.
  VelSys::FileSpec::FromPath(home.Path()).ToChild("presets", true);
  RuleSheet preset;
  preset.SetTicketName(VelSys::Uni16StringFromUTF8("Wide"));
  preset.SetTrapDistance(0.5);
  preset.AddRule(RuleTo(Ink::Type::Image));
  ASSERT_TRUE(RuleSheets::WriteRuleSheetToFile(VelSys::FileSpec::FromPath(home / "presets/wide.xml"), preset));
  Build(boost::none);
  EXPECT_FALSE(pane->IsRuleListShown()) << "the default sheet has no rules";
  // Drops whatever was sent up to here, so the count below belongs to the choice of the preset.
  messages.codes.clear();
  auto* box = Find<QComboBox>(*pane->GetPresetMenu());
  const int index = box->findText("Wide");
  ASSERT_GE(index, 0);
  box->setCurrentIndex(index);
  emit box->activated(index);
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  // The preset changes the distance and the rules together, yet listeners must hear of it once and
  // not once per value.
  EXPECT_EQ(Count("Tpch"), 1) << "one change message";
  EXPECT_DOUBLE_EQ(pane->GetTicket().GetTrapDistance(), 0.5);
  EXPECT_EQ(ToTypes(), std::vector<Ink::Type>{Ink::Type::Image});
  EXPECT_TRUE(pane->IsRuleListShown());
  EXPECT_EQ(Find<QLineEdit>(*pane->GetDistanceAndDirectionPane()->GetTrapDistanceField())->text(), QString("0.50 mm"));

  // An edit through a tab makes the sheet custom and is announced as an edit.
  messages.codes.clear();
  // A number without a unit is read as millimetres. The edit is announced with Rsch, while Tpch
  // stays at zero, which is how listeners tell an edit from a chosen preset.
  TypeIntoField(*pane->GetDistanceAndDirectionPane()->GetTrapDistanceField(), "0.7");
  EXPECT_DOUBLE_EQ(pane->GetTicket().GetTrapDistance(), 0.7);
  EXPECT_GE(Count("Rsch"), 1);
  EXPECT_EQ(Count("Tpch"), 0);
  EXPECT_EQ(box->currentText(), VelUI::ToQString(Localize("CUSTOM")));
  SavePicture(*pane, "rulesheet-preset.png");
}

// Choosing a preset applies it over an edit made before, committed or still being typed in
// the field: the click on the popup commits the typed distance first.
TEST_F(RuleSheetPaneTest, ChoosingAPresetAppliesItOverAnEditCommittedOrStillTyped)
{
  namespace User = VelUI::QtTests::User;
  VelSys::FileSpec::FromPath(home.Path()).ToChild("presets", true);
  RuleSheet wide;
  wide.SetTicketName(VelSys::Uni16StringFromUTF8("Wide"));
  wide.SetTrapDistance(0.5);
  ASSERT_TRUE(RuleSheets::WriteRuleSheetToFile(VelSys::FileSpec::FromPath(home / "presets/wide.xml"), wide));
  Build(boost::none);
  auto* box = Find<QComboBox>(*pane->GetPresetMenu());
  QLineEdit* distance = Find<QLineEdit>(*pane->GetDistanceAndDirectionPane()->GetTrapDistanceField());
  // Taken from the menu instead of written as a number, so the test still holds if the default
  // distance changes.
  const double builtIn = pane->GetPresetMenu()->GetDefaultTicket().GetTrapDistance();
  // All cases run on the same pane, so each starts from the preset chosen by the one before. The
  // second Wide case therefore chooses again the preset that was in force before the edit.
  const struct {
    const char* preset;
    Qt::Key end; // Return commits the typed distance, nothing leaves it pending
    double expected;
  } cases[] = {{"Default", Qt::Key_Return, builtIn}, {"Default", Qt::Key_unknown, builtIn},
               {"Wide", Qt::Key_unknown, 0.5},       {"Wide", Qt::Key_unknown, 0.5}};
  for (const auto& c : cases) {
    // Default stands for a localized label, while Wide is the ticket name from the preset file and
    // is used as it is. Comparing with a std::string compares the characters and not the pointers.
    const QString preset = c.preset == std::string("Default") ? VelUI::ToQString(Localize("DEFAULT")) : c.preset;
    SCOPED_TRACE(preset.toStdString() + (c.end == Qt::Key_Return ? " after an edit" : " over a typed edit"));
    ASSERT_TRUE(User::Retype(distance, "0.9", c.end));
    ASSERT_TRUE(ChooseInPopup(box, preset));
    EXPECT_DOUBLE_EQ(pane->GetTicket().GetTrapDistance(), c.expected);
    EXPECT_EQ(box->currentText(), preset);
    // The field has to follow the ticket: 0.5 reads "0.50 mm", with nothing left of the typed 0.9.
    EXPECT_EQ(distance->text(), QString::number(c.expected, 'f', 2) + " mm");
  }
}

namespace {

// Null means that no rule editor is showing, so the tests wait on this both for the window to open
// and for it to close. A window that is still listed but hidden does not count.
RuleEditorWindow* OpenRuleEditor()
{
  for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
    if (auto* editor = dynamic_cast<RuleEditorWindow*>(window); editor && editor->IsVisible())
      return editor;
  return nullptr;
}

// The row of the editor's first exception.
ExceptionModelPane* FirstException(RuleEditorWindow& editor)
{
  // Cached panes that are not visible are passed over; with no visible row the result is null,
  // which the caller has to check.
  for (VelUI::VelUIPaneDynamicListViewItem* row : editor.GetExceptionsView()->GetFrame()->GetPaneCache())
    if (row->IsVisible())
      return static_cast<ExceptionModelPane*>(row->GetContent());
  return nullptr;
}

QString Text(const char* key) { return VelUI::ToQString(Localize(key)); }

} // namespace

// Every numeric field of the rule editor, reached as the operator reaches it (an ink type or an
// exception chosen first): a text that is no number, or a number beyond the field's limits, and
// OK (a click on it, or Return in the field). The window stays open, the field keeps the focus
// and shows its value again, and the line above the buttons says why; the rule list is as it
// was. The value typed next goes into the rule. (These texts used to vanish at OK: the window
// closed with the old value.)
TEST_F(RuleSheetPaneTest, TheRuleEditorRefusesABadNumberAtOKAndKeepsTheField)
{
  namespace User = VelUI::QtTests::User;
  // One case is a full visit to the editor: reach prepares a newly opened window and returns the
  // field, typed must be refused with the reason in said, then good is accepted and stored reads
  // it back from the new rule.
  struct Case {
    const char* what;
    std::function<VelUI::VelUIPaneEditEntry*(RuleEditorWindow&)> reach;
    const char* typed;
    bool byReturn; // Return in the field, else a click on OK
    const char* said;
    const char* good;
    std::function<double(const Rule&)> stored;
    double expected;
  };
  // Returns a function, so the table can name the ink and its type before any editor is open. The
  // type is chosen first, and then the density field of the same pane is handed back.
  const auto inkType = [](bool from, const char* type) {
    return [from, type](RuleEditorWindow& editor) -> VelUI::VelUIPaneEditEntry* {
      SnareUI_InkPane::InkPane* ink = from ? editor.GetFromInkPane() : editor.GetToInkPane();
      EXPECT_TRUE(ChooseInPopup(Find<QComboBox>(*ink->GetTypePopup()), Text(type)));
      return ink->GetDensityField();
    };
  };
  const auto exception = [](const char* type, bool mitered = false) {
    return [type, mitered](RuleEditorWindow& editor) -> VelUI::VelUIPaneEditEntry* {
      ExceptionModelPane* row = FirstException(editor);
      if (!row)
        return nullptr;
      EXPECT_TRUE(ChooseInPopup(Find<QComboBox>(*row->GetTypePopup()), Text(type)));
      // The row is looked up again after the type change instead of trusting the pointer from
      // before it.
      row = FirstException(editor);
      // Card 1 is the distance field; the other types in the table that are not mitered use the
      // percentage field. The card decides, so a case only has to name its type.
      if (!mitered)
        return row->GetVisibleCard() == 1 ? row->GetDistanceField() : row->GetPercentageField();
      QList<QToolButton*> segments = WidgetOf(*row->GetCornerButtons())->findChildren<QToolButton*>();
      // An EXPECT with an if, because ASSERT returns without a value and cannot be used in a
      // function that returns one.
      EXPECT_EQ(segments.size(), 3);
      if (segments.size() == 3) {
        EXPECT_TRUE(User::Click(segments[2]));
      }
      return row->GetMiterField();
    };
  };
  const auto fromDensity = [](const Rule& rule) { return rule.GetFromInk().GetDensity(); };
  const auto toDensity = [](const Rule& rule) { return rule.GetToInk().GetDensity(); };
  // Reads the first exception, the same one that FirstException works on in the window.
  const auto exceptionValue = [](const Rule& rule) { return rule.ExceptionsBegin()->GetValue(); };
  // The limits differ: percentages and the miter limit may be 0, while distances must be above it,
  // so "0" is refused for the trapping distance. Percentages are stored as fractions, so "12.5%"
  // gives 0.125 and "150" gives 1.5, while distances stay in millimetres. Good values appear both
  // with and without a unit.
  const Case cases[] = {
    {"from density", inkType(true, "PROCESS INK"), "abc", false, "Not a number: abc.", "40", fromDensity, 0.4},
    {"from density", inkType(true, "PROCESS INK"), "-5", true, "Out of range: -5 (at least 0 %).", "12.5%",
     fromDensity, 0.125},
    {"to density", inkType(false, "SPOT INK"), "-0.01", false, "Out of range: -0.01 (at least 0 %).", "30",
     toDensity, 0.3},
    {"to density", inkType(false, "PROCESS INK"), "2l5", true, "Not a number: 2l5.", "25", toDensity, 0.25},
    {"trapping distance", exception("TRAPPING DISTANCE"), "abc", false, "Not a number: abc.", "0.3", exceptionValue,
     0.3},
    {"trapping distance", exception("TRAPPING DISTANCE"), "0", true, "Out of range: 0 (above 0 mm).", "0.05",
     exceptionValue, 0.05},
    {"trapping distance", exception("TRAPPING DISTANCE"), "", false, "Empty: a number is needed.", "0.4",
     exceptionValue, 0.4},
    {"from density", inkType(true, "SPOT INK"), "", true, "Empty: a number is needed.", "20", fromDensity, 0.2},
    {"pull-back distance", exception("PULL BACK DISTANCE"), "-1", false, "Out of range: -1 (above 0 mm).", "1 mm",
     exceptionValue, 1.0},
    {"trap colour intensity", exception("TRAP COLOR INTENSITY"), "-10", false, "Out of range: -10 (at least 0 %).",
     "80", exceptionValue, 0.8},
    {"vertical scale", exception("VERTICAL SCALE"), "x", true, "Not a number: x.", "150", exceptionValue, 1.5},
    {"miter limit", exception("TRAP CORNERS", true), "-1", false, "Out of range: -1 (at least 0).", "6.5",
     exceptionValue, 6.5},
    {"miter limit", exception("TRAP CORNERS", true), "abc", true, "Not a number: abc.", "3", exceptionValue, 3.0},
  };
  RunAsTheProgram();
  // The pane is built once for all cases, so its sheet grows by one rule with each.
  Build(RuleSheet());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " <- " + c.typed + (c.byReturn ? " Return" : " OK"));
    ASSERT_TRUE(User::Click(WidgetOf(*pane->GetAddRuleButton())));
    ASSERT_TRUE(VelUI::QtTests::WaitUntil([] { return OpenRuleEditor() != nullptr; }));
    RuleEditorWindow* editor = OpenRuleEditor();
    VelUI::VelUIPaneEditEntry* field = c.reach(*editor);
    ASSERT_NE(field, nullptr);
    // A QPointer turns null when its widget is destroyed. If OK closes the window after all, the
    // checks below fail cleanly instead of touching a deleted field.
    const QPointer<QLineEdit> edit = Find<QLineEdit>(*field);
    ASSERT_TRUE(edit && edit->isVisible());
    // The value before typing, which the field has to show again after the refusal.
    const QString held = edit->text();
    const std::size_t rules = ToTypes().size();
    QWidget* ok = WidgetOf(*editor->GetButtons()->GetYesButton());
    const QPointer<QLabel> line = Find<QLabel>(*editor->GetMessageLine());
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->text().isEmpty());

    // An empty text is typed as the operator empties a field: all of it selected, then Backspace.
    const bool emptied = *c.typed == '\0';
    // For an empty text no Return may be sent here: the old text is only selected at this point
    // and goes with the Backspace below. Return then follows as a separate key.
    ASSERT_TRUE(User::Retype(edit, c.typed, c.byReturn && !emptied ? Qt::Key_Return : Qt::Key_unknown));
    if (emptied) {
      ASSERT_TRUE(User::Press(Qt::Key_Backspace));
      ASSERT_TRUE(edit->text().isEmpty());
    }
    if (emptied && c.byReturn) {
      ASSERT_TRUE(User::Press(Qt::Key_Return));
    }
    if (!c.byReturn) {
      ASSERT_TRUE(User::Click(ok));
    }
    // The line says why while the press is handled; an OK that went on closes the window.
    const QString stopped = QString::fromUtf8(c.said) + " " + Text("OK WAS STOPPED");
    // The wait ends on any of three outcomes: the label is gone, the refusal is shown, or this
    // editor is no longer the open one. A window that wrongly closed is thus noticed at once and
    // not after a timeout; the next line tells the outcomes apart.
    EXPECT_TRUE(VelUI::QtTests::WaitUntil([&] { return !line || line->text() == stopped || OpenRuleEditor() != editor; }));
    ASSERT_TRUE(line && OpenRuleEditor() == editor) << "OK went on";
    EXPECT_EQ(line->text(), stopped);
    EXPECT_EQ(edit->text(), held);
    // Waited for, since the focus may come back only after the message is shown.
    EXPECT_TRUE(VelUI::QtTests::WaitUntil([&] { return User::IsFocusIn(edit); }));
    EXPECT_EQ(ToTypes().size(), rules);
    SavePicture(*editor->GetWindowPane(), "rule-editor-refused.png");

    // Typing again: the line has been read; the value typed now is the rule's.
    ASSERT_TRUE(User::Retype(edit, c.good, Qt::Key_unknown));
    EXPECT_TRUE(line->text().isEmpty());
    // Return in the field commits the value and gives OK in one press, so the window closes.
    ASSERT_TRUE(User::Press(Qt::Key_Return));
    ASSERT_TRUE(VelUI::QtTests::WaitUntil([] { return OpenRuleEditor() == nullptr; }));
    ASSERT_EQ(ToTypes().size(), rules + 1);
    auto rule = pane->GetTicket().RulesBegin();
    // The new rule is expected at the end, at the index equal to the old count: with 2 rules
    // before, the iterator moves 2 steps to the third. This works because each added rule stays
    // selected and the next one goes after it.
    std::advance(rule, static_cast<std::ptrdiff_t>(rules));
    EXPECT_DOUBLE_EQ(c.stored(*rule), c.expected);
  }
}

// A text refused by leaving the field (Tab) is said in the window; OK given after that, as a
// press of its own, takes the rule with the value the field shows again.
TEST_F(RuleSheetPaneTest, OKAfterARefusalTheOperatorHasSeenTakesTheShownValue)
{
  namespace User = VelUI::QtTests::User;
  RunAsTheProgram();
  Build(RuleSheet());
  ASSERT_TRUE(User::Click(WidgetOf(*pane->GetAddRuleButton())));
  ASSERT_TRUE(VelUI::QtTests::WaitUntil([] { return OpenRuleEditor() != nullptr; }));
  RuleEditorWindow* editor = OpenRuleEditor();
  ASSERT_TRUE(ChooseInPopup(Find<QComboBox>(*editor->GetFromInkPane()->GetTypePopup()), Text("PROCESS INK")));
  QLineEdit* density = Find<QLineEdit>(*editor->GetFromInkPane()->GetDensityField());
  ASSERT_NE(density, nullptr);
  const QString held = density->text();
  // Tab leaves the field without giving OK, so the refusal stands alone and the message ends
  // differently from that of a stopped OK.
  ASSERT_TRUE(User::Retype(density, "-5", Qt::Key_Tab));
  EXPECT_EQ(density->text(), held);
  EXPECT_EQ(Find<QLabel>(*editor->GetMessageLine())->text(),
            "Out of range: -5 (at least 0 %). " + Text("THE FIELD SHOWS ITS VALUE AGAIN"));
  ASSERT_TRUE(User::Click(WidgetOf(*editor->GetButtons()->GetYesButton())));
  ASSERT_TRUE(VelUI::QtTests::WaitUntil([] { return OpenRuleEditor() == nullptr; }));
  ASSERT_EQ(ToTypes().size(), 1u);
  EXPECT_EQ(pane->GetTicket().RulesBegin()->GetFromInk().GetType(), Ink::Type::ProcessInk);
  // The density must equal that of a newly made Ink: the refused -5 left no trace, and only the
  // ink type was changed.
  EXPECT_DOUBLE_EQ(pane->GetTicket().RulesBegin()->GetFromInk().GetDensity(), Ink().GetDensity());
}

TEST_F(RuleSheetPaneTest, DialogFollowsTheContentHeightButNeverNarrows)
{
  auto* dialog = new RuleSheetDialog(0x307, RuleSheet(), VelSys::Uni16StringFromUTF8("job.pdf"), RuleSheetDialogFlags(3),
                                     boost::none, nullptr, nullptr, boost::none, nullptr);
  // 18 is the length of the placeholder __DOCUMENT_TITLE__. The expected title is built from the
  // localized text, so the name may stand anywhere in it.
  EXPECT_EQ(Utf8(dialog->GetText()), Utf8(Localize("TRAP __DOCUMENT_TITLE__")).replace(
                                         Utf8(Localize("TRAP __DOCUMENT_TITLE__")).find("__DOCUMENT_TITLE__"), 18, "job.pdf"));
  // Takes the dialog's answer when it closes. The answer starts at -1, so a close that was never
  // reported cannot pass for a real one. The object is local and has to outlive the dialog's modal
  // run, which ends with CANCEL below.
  struct Opener : VelUI::VelUIModalizableObjectNotifier {
    void OnModalizerClosedSelf(VelUI::VelUIModalizerObject* modal) override
    {
      // The cast to a reference throws if the closed object is not a RuleSheetDialog.
      answer = static_cast<int>(dynamic_cast<RuleSheetDialog&>(*modal).GetAnswer());
    }
    int answer = -1;
  } opener;
  window->Show(nullptr);
  window->DoShowModalWindow(dialog, &opener);
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  unsigned int width = 0, height = 0;
  dialog->GetSize(width, height);
  // The dialog is made wider than it needs to be. UpdateHeight must then bring the height to the
  // standard one and leave the extra 200 in the width alone.
  dialog->SetSize(width + 200, height);
  dialog->GetPane()->UpdateHeight();
  unsigned int wider = 0, sameHeight = 0;
  dialog->GetSize(wider, sameHeight);
  EXPECT_EQ(wider, width + 200);
  unsigned int standardWidth = 0, standardHeight = 0;
  dialog->GetWindowPane()->GetStandardSize(standardWidth, standardHeight);
  EXPECT_EQ(sameHeight, standardHeight);
  SavePicture(*dialog->GetWindowPane(), "rulesheet-dialog.png");
  // ADD RULE and REMOVE RULE sit in the dialog's own button row.
  QWidget* top = WidgetOf(*dialog->GetWindowPane())->window();
  QStringList titles;
  for (QPushButton* button : top->findChildren<QPushButton*>())
    titles << button->text();
  EXPECT_TRUE(titles.contains(VelUI::ToQString(Localize("ADD RULE"))));
  EXPECT_TRUE(titles.contains(VelUI::ToQString(Localize("TRAP"))));
  // Press delivers the posted events before it returns, so the answer has reached the opener by
  // the next line.
  Press(top, Localize("CANCEL"));
  EXPECT_EQ(opener.answer, static_cast<int>(VelUI::kAnswerCancel));
}

} // namespace
} // namespace SnareUITest
