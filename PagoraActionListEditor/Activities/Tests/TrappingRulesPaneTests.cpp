// The rule-based trapping pane ('SnMr') driven through the Qt layer: the rule-sheet editor over
// the step's parameters, which reach the step only on commit.
#include "ActivityPaneTestSupport.h"

#include "Framework/Tests/FrameworkTestSupport.h"
#include "PanelKitLib/PublicParameterMenu.h"
#include "RuleSheet/RuleSheet.h"
#include "RuleSheet/RuleSheetFile.h"
#include "SnareUI/ContextualMenuPane.h"
#include "SnareUI/DistanceAndDirectionPane.h"
#include "SnareUI/RuleSheetPane.h"
#include "SnareUI/RuleSheetPresetMenu.h"
#include "SnareUI/SnareUILocalize.h"
#include "StepKernel/ParameterXML.h"
#include "VelGenLib/Messages.h"
#include "VelDB/VelDB.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Tests/TemporaryFolder.h"
#include "VelSys/VelMath.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelXml/Element.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace ActivityPaneTest;
using SnareUI::RuleSheetUI::RuleSheetPane;
using VelSys::FourCC;

// Fixture for the rule-sheet editor inside the step's pane. The helpers look the editor up again
// through Editor() on every call, since tests close and reopen the pane and a pointer taken before
// Close must not be used after it.
class TrappingRulesPane : public PaneHost {
protected:
  void SetUp() override
  {
    PaneHost::SetUp();
    // The editor's per-user presets folder lives below the data home: keep it in a test folder.
    if (const char* old = std::getenv("XDG_DATA_HOME"))
      oldDataHome = old;
    // The environment belongs to the whole process, so the previous value is saved first and put
    // back in TearDown. Tests call Open themselves after SetUp, so the variable is already in
    // place when the pane is built.
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
  }
  void TearDown() override
  {
    // The base class is torn down first, while the data home still names the test folder.
    PaneHost::TearDown();
    // An empty oldDataHome covers both a variable that was unset and one that was set to nothing;
    // either way it ends up unset.
    if (oldDataHome.empty())
      unsetenv("XDG_DATA_HOME");
    else
      setenv("XDG_DATA_HOME", oldDataHome.c_str(), 1);
  }
  // Gives null unless the open pane holds exactly one editor. TypeDistance and AddRule use the
  // result unchecked, so they need a pane opened beforehand.
  RuleSheetPane* Editor()
  {
    auto editors = PanesOf<RuleSheetPane>(pane);
    return editors.size() == 1 ? editors[0] : nullptr;
  }
  void TypeDistance(const char* text)
  {
    Type(Editor()->GetDistanceAndDirectionPane()->GetTrapDistanceField(), text);
  }
  // ADD RULE, then OK in the rule editor that it opens.
  void AddRule()
  {
    Click(Editor()->GetAddRuleButton());
    QWidget* editor = nullptr;
    // The rule editor is a window of its own, not a child of the pane, so it is searched for among
    // the top-level widgets. "[*]" is Qt's placeholder for the modified mark and is stripped
    // before the titles are compared.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && QString(top->windowTitle()).remove("[*]") == "Rule Editor")
        editor = top;
    // ASSERT macros return from the function they stand in, so AddRule has to return void, and a
    // failure here ends AddRule but not the calling test.
    ASSERT_NE(editor, nullptr);
    for (QPushButton* button : editor->findChildren<QPushButton*>())
      if (button->text().remove(QLatin1Char('&')) == "OK")
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center(), 400);
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  }

  VelSysTesting::TemporaryFolder home;
  std::string oldDataHome;
};

TEST_F(TrappingRulesPane, NewStepShowsTheEditorWithoutRulesAndItsButtonsBelow)
{
  Open("SnMr", nullptr, 760, 640);
  RuleSheetPane* editor = Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(editor->IsRuleListShown()) << "no rules, no list";
  EXPECT_FALSE(editor->GetRemoveRuleButton()->IsVisible()) << "and no REMOVE RULE";
  EXPECT_TRUE(editor->GetAddRuleButton()->IsVisible());
  EXPECT_EQ(editor->GetAddRuleButton()->GetParent(), pane) << "the step's pane places the editor's buttons";
  EXPECT_FALSE(activity->IsActivityDirty());
  Picture("SnMr-new");

  AddRule();
  EXPECT_TRUE(editor->IsRuleListShown()) << "the first rule shows the list";
  EXPECT_TRUE(activity->IsActivityDirty());
  Picture("SnMr-one-rule");
  const std::string rules = StoredValue(*Commit(), "Rule");
  EXPECT_FALSE(rules.empty());
  // Reading the text back shows that it parses and holds one rule, without tying the test to its
  // exact wording.
  RuleSheets::RuleSheet read;
  read.DeserializeRules(rules);
  EXPECT_EQ(std::distance(read.RulesBegin(), read.RulesEnd()), 1);
}

TEST_F(TrappingRulesPane, DistancesReachTheStepInWholeUnitsOnCommit)
{
  Open("SnMr");
  const std::string before = StoredValue(*FrameworkTest::StoredStep(*activity), "DCol");
  TypeDistance("0.2");
  EXPECT_TRUE(activity->IsActivityDirty());
  EXPECT_EQ(StoredValue(*FrameworkTest::StoredStep(*activity), "DCol"), before) << "only the commit writes";
  auto stored = Commit();
  // The field takes millimetres and the step holds whole units of 1/ppi inch. At 2400 ppi, for
  // example, 0.2 * 2400 / 25.4 = 18.9 is stored as 19, and 19 units are 0.201 mm, which still
  // shows as 0.20.
  EXPECT_EQ(StoredValue(*stored, "DCol"), std::to_string(VelSys::iround(0.2 * VelDB::getppi() / 25.4)));

  // Shown again, the whole number of units is the millimetres the editor shows.
  Close();
  Open("SnMr", stored.get());
  EXPECT_EQ(qobject_cast<QLineEdit*>(WidgetOf(Editor()->GetDistanceAndDirectionPane()->GetTrapDistanceField()))
                ->text()
                .toStdString(),
            "0.20 mm");
}

TEST_F(TrappingRulesPane, ADamagedRuleTextIsKeptUnlessTheRulesAreEdited)
{
  Open("SnMr");
  // Committing the untouched step gives a stored step whose Rule element can then be overwritten
  // in place.
  auto stored = Commit();
  Xml::Element* rule = const_cast<Xml::Element*>(FrameworkTest::StoredParameter(*stored, "Rule"));
  ASSERT_NE(rule, nullptr);
  StepKernel::SetStoredValueText(*rule, "22 serialization::archive 19 damaged");
  Close();

  // The operator is told each time the step shows, so that the rules are never edited unannounced.
  std::vector<std::string> told;
  // The sink stays in force to the end of the test, so the counts below add up over all three
  // openings. It is declared after `told`, which its lambda refers to, and so is destroyed first.
  VelGen::ScopedMessageSink sink(
      [&told](const VelGen::UserMessage& message) { told.push_back(VelSys::UTF8FromUni16String(message.text)); });
  Open("SnMr", stored.get());
  EXPECT_FALSE(Editor()->IsRuleListShown());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("could not be read"), std::string::npos) << told[0];
  Close();
  Open("SnMr", stored.get());
  EXPECT_EQ(told.size(), 2u);
  // Only the distance is edited here, so the commit must write the new DCol yet carry the
  // unreadable rule text over unchanged.
  TypeDistance("0.3");
  auto edited = Commit();
  EXPECT_EQ(StoredValue(*edited, "Rule"), "22 serialization::archive 19 damaged");
  EXPECT_NE(StoredValue(*edited, "DCol"), StoredValue(*stored, "DCol"));
  Close();

  Open("SnMr", edited.get());
  EXPECT_EQ(told.size(), 3u);
  AddRule();
  const std::string rules = StoredValue(*Commit(), "Rule");
  EXPECT_NE(rules, "22 serialization::archive 19 damaged") << "edited rules replace it";
  RuleSheets::RuleSheet read;
  read.DeserializeRules(rules);
  // The damaged text yielded no rules, so the added one is the only rule stored.
  EXPECT_EQ(std::distance(read.RulesBegin(), read.RulesEnd()), 1);
}

TEST_F(TrappingRulesPane, ChoosingAPresetMarksTheStepChangedAtOnce)
{
  Open("SnMr");
  RuleSheets::RuleSheet preset;
  preset.SetTicketName(VelSys::Uni16StringFromUTF8("Wide"));
  preset.SetTrapDistance(0.5);
  SnareUI::RuleSheetUI::RuleSheetPresetMenu* menu = Editor()->GetPresetMenu();
  // A preset the operator saved earlier, in the per-user folder the menu uses.
  const VelSys::FileSpec folder = menu->GetPresetsFolder();
  // The test does not create this folder itself: below a fresh data home, it must already exist by
  // the time the menu has named it.
  ASSERT_TRUE(folder.IsFolder());
  VelSys::FileSpec file = folder;
  ASSERT_TRUE(file.ToFile("wide.xml"));
  ASSERT_TRUE(RuleSheets::WriteRuleSheetToFile(file, preset));
  // The file was written after the pane opened, so the menu has to be refilled before the preset
  // can be chosen. The entry goes by the ticket name "Wide", not by the file name.
  menu->Refill(true);
  Choose(menu, "Wide");
  EXPECT_TRUE(activity->IsActivityDirty());
  EXPECT_EQ(StoredValue(*Commit(), "DCol"), std::to_string(VelSys::iround(0.5 * VelDB::getppi() / 25.4)));
}

TEST_F(TrappingRulesPane, ContextualMenusOfTheEditorOfferThePublicParameterItems)
{
  Open("SnMr");
  std::vector<SnareUI::ContextualMenuPane*> distance;
  for (auto* menuPane : PanesOf<SnareUI::ContextualMenuPane>(pane))
    if (menuPane->GetParameterID() == SnareUI::kTrapDistanceID)
      distance.push_back(menuPane);
  ASSERT_EQ(distance.size(), 2u) << "the label and the field";
  VelUI::VelUIMenu menu;
  distance[0]->DoSetupContextualMenu(&menu, VelSys::TemplatePoint<int>(0, 0));
  EXPECT_NE(menu.GetMenuItemWithCommand(Halix::kPublicParameterCommand), nullptr);
}

} // namespace
