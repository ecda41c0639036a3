// The rule-sheet editor pane inside a host window with its own ADD RULE / REMOVE RULE buttons,
// and the dialog that wraps it, driven as the operator does.
#include "SnareUITestSupport.h"
#include "SnareUI/DistanceAndDirectionPane.h"
#include "SnareUI/RuleEditorWindow.h"
#include "SnareUI/RuleSheetPane.h"
#include "SnareUI/RuleSheetPresetMenu.h"
#include "SnareUI/SnareUILocalize.h"
#include "RuleSheet/RuleSheetFile.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelSys/Tests/TemporaryFolder.h"
#include "VelUI/Core/VelUIModalizableObjectNotifier.h"
#include <QApplication>
#include <QComboBox>
#include <QPushButton>

namespace SnareUITest {
namespace {

using SnareUI::Localize;
using namespace SnareUI::RuleSheetUI;
using RuleSheets::Ink;
using RuleSheets::Rule;
using RuleSheets::RuleSheet;
using VelSysTesting::TemporaryFolder;

QWidget* TopLevelTitled(const Uni16String& title)
{
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && QString(top->windowTitle()).remove("[*]") == VelUI::ToQString(title))
      return top;
  return nullptr;
}

void Press(QWidget* window, const Uni16String& title)
{
  ASSERT_NE(window, nullptr);
  for (QPushButton* button : window->findChildren<QPushButton*>())
    if (button->text() == VelUI::ToQString(title)) {
      QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center(), 400);
      VelUI::QtTests::TurnLoop(20);
      return;
    }
  ADD_FAILURE() << "no button " << Utf8(title);
}

Rule RuleTo(Ink::Type type)
{
  Rule rule;
  Ink ink;
  ink.SetType(type);
  rule.SetToInk(ink);
  return rule;
}

class RuleSheetPaneTest : public WindowTest {
protected:
  void Build(const boost::optional<RuleSheet>& sheet)
  {
    auto* host = new VelUI::VelUIPaneContaining(root, 0u);
    auto* buttons = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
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
    pane->AddListener(&messages);
    ShowFilled(host);
  }
  void AddRuleThroughTheEditor(Ink::Type toType)
  {
    messages.codes.clear();
    QWidget* add = WidgetOf(*pane->GetAddRuleButton());
    QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center(), 400);
    VelUI::QtTests::TurnLoop(20);
    QWidget* editor = TopLevelTitled(Localize("RULE EDITOR"));
    ASSERT_NE(editor, nullptr) << "ADD RULE opens the rule editor";
    if (toType != Ink::Type::AnyColor) {
      // The TO pane's type popup is the second popup of the window.
      QList<QComboBox*> boxes = editor->findChildren<QComboBox*>();
      for (QComboBox* box : boxes) {
        const int index = box->findText(VelUI::ToQString(Localize("IMAGE")));
        if (index >= 0 && box->currentIndex() == 0 && box != boxes.front()) {
          box->setCurrentIndex(index);
          emit box->activated(index);
          break;
        }
      }
    }
    Press(editor, Localize("OK"));
  }
  std::vector<Ink::Type> ToTypes()
  {
    std::vector<Ink::Type> types;
    for (auto rule = pane->GetTicket().RulesBegin(); rule != pane->GetTicket().RulesEnd(); ++rule)
      types.push_back(rule->GetToInk().GetType());
    return types;
  }
  void SelectRow(int row)
  {
    VelUI::VelUIListSelection* selection = pane->GetRuleList()->GetSelection();
    selection->Clear();
    selection->SetSelected(row, true);
  }
  int Count(const char* code) { return static_cast<int>(std::count(messages.codes.begin(), messages.codes.end(), VelSys::FourCC(code))); }

  struct Recorder : VelSys::Listener {
    bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter*) override
    {
      codes.push_back(message);
      return false;
    }
    std::vector<unsigned long> codes;
  } messages;
  TemporaryFolder home;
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
  EXPECT_GE(Count("Tphu"), 1);
  EXPECT_GE(Count("Rsch"), 1);
  SavePicture(*pane, "rulesheet-one-rule.png");

  pane->GetRuleList()->GetSelection()->Clear();
  EXPECT_FALSE(pane->GetRemoveRuleButton()->IsEnabled()) << "until a row is selected";
  SelectRow(0);
  EXPECT_TRUE(pane->GetRemoveRuleButton()->IsEnabled());
  QWidget* remove = WidgetOf(*pane->GetRemoveRuleButton());
  QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center(), 400);
  EXPECT_TRUE(ToTypes().empty());
  EXPECT_FALSE(pane->IsRuleListShown());
  EXPECT_FALSE(pane->GetRemoveRuleButton()->IsVisible());
  EXPECT_TRUE(pane->GetRuleList()->GetSelection()->IsEmpty());
}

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
  SelectRow(0);
  AddRuleThroughTheEditor(Ink::Type::Image);
  EXPECT_EQ(ToTypes(), (std::vector<Ink::Type>{Ink::Type::Gradient, Ink::Type::Image, Ink::Type::OpaqueInk,
                                                Ink::Type::AnyColor}));
  EXPECT_EQ(pane->GetRuleList()->GetSelection()->GetLeadIndex(), 1) << "the new row is selected";

  SelectRow(3);
  QWidget* remove = WidgetOf(*pane->GetRemoveRuleButton());
  QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center(), 400);
  EXPECT_EQ(ToTypes().size(), 3u);
  EXPECT_TRUE(pane->GetRuleList()->GetSelection()->IsSelected(2));
}

TEST_F(RuleSheetPaneTest, ChoosingAPresetReplacesTheSheetOnce)
{
  VelSys::FileSpec::FromPath(home.Path()).ToChild("presets", true);
  RuleSheet preset;
  preset.SetTicketName(VelSys::Uni16StringFromUTF8("Wide"));
  preset.SetTrapDistance(0.5);
  preset.AddRule(RuleTo(Ink::Type::Image));
  ASSERT_TRUE(RuleSheets::WriteRuleSheetToFile(VelSys::FileSpec::FromPath(home / "presets/wide.xml"), preset));
  Build(boost::none);
  EXPECT_FALSE(pane->IsRuleListShown()) << "the default sheet has no rules";
  messages.codes.clear();
  auto* box = Find<QComboBox>(*pane->GetPresetMenu());
  const int index = box->findText("Wide");
  ASSERT_GE(index, 0);
  box->setCurrentIndex(index);
  emit box->activated(index);
  VelUI::QtTests::TurnLoop(20);
  EXPECT_EQ(Count("Tpch"), 1) << "one change message";
  EXPECT_DOUBLE_EQ(pane->GetTicket().GetTrapDistance(), 0.5);
  EXPECT_EQ(ToTypes(), std::vector<Ink::Type>{Ink::Type::Image});
  EXPECT_TRUE(pane->IsRuleListShown());
  EXPECT_EQ(Find<QLineEdit>(*pane->GetDistanceAndDirectionPane()->GetTrapDistanceField())->text(), QString("0.50 mm"));

  // An edit through a tab makes the sheet custom and is announced as an edit.
  messages.codes.clear();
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
  const double builtIn = pane->GetPresetMenu()->GetDefaultTicket().GetTrapDistance();
  const struct {
    const char* preset;
    Qt::Key end; // Return commits the typed distance, nothing leaves it pending
    double expected;
  } cases[] = {{"Default", Qt::Key_Return, builtIn}, {"Default", Qt::Key_unknown, builtIn},
               {"Wide", Qt::Key_unknown, 0.5},       {"Wide", Qt::Key_unknown, 0.5}};
  for (const auto& c : cases) {
    const QString preset = c.preset == std::string("Default") ? VelUI::ToQString(Localize("DEFAULT")) : c.preset;
    SCOPED_TRACE(preset.toStdString() + (c.end == Qt::Key_Return ? " after an edit" : " over a typed edit"));
    ASSERT_TRUE(User::Retype(distance, "0.9", c.end));
    ASSERT_TRUE(ChooseInPopup(box, preset));
    EXPECT_DOUBLE_EQ(pane->GetTicket().GetTrapDistance(), c.expected);
    EXPECT_EQ(box->currentText(), preset);
    EXPECT_EQ(distance->text(), QString::number(c.expected, 'f', 2) + " mm");
  }
}

TEST_F(RuleSheetPaneTest, DialogFollowsTheContentHeightButNeverNarrows)
{
  auto* dialog = new RuleSheetDialog(0x307, RuleSheet(), VelSys::Uni16StringFromUTF8("job.pdf"), RuleSheetDialogFlags(3),
                                     boost::none, nullptr, nullptr, boost::none, nullptr);
  EXPECT_EQ(Utf8(dialog->GetText()), Utf8(Localize("TRAP __DOCUMENT_TITLE__")).replace(
                                         Utf8(Localize("TRAP __DOCUMENT_TITLE__")).find("__DOCUMENT_TITLE__"), 18, "job.pdf"));
  struct Opener : VelUI::VelUIModalizableObjectNotifier {
    void OnModalizerClosedSelf(VelUI::VelUIModalizerObject* modal) override
    {
      answer = static_cast<int>(dynamic_cast<RuleSheetDialog&>(*modal).GetAnswer());
    }
    int answer = -1;
  } opener;
  window->Show(nullptr);
  window->DoShowModalWindow(dialog, &opener);
  VelUI::QtTests::TurnLoop(20);
  unsigned int width = 0, height = 0;
  dialog->GetSize(width, height);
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
  Press(top, Localize("CANCEL"));
  EXPECT_EQ(opener.answer, static_cast<int>(VelUI::kAnswerCancel));
}

} // namespace
} // namespace SnareUITest
