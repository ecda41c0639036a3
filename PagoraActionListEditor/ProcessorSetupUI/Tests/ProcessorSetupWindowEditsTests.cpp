// Edits as an operator makes them in the editor window: clicks and typed values in the shown
// pane, switching steps, settings dialogs opened and cancelled, saving, closing and reading the
// file again. No edit may be lost, and the window says it has changes exactly while it has.
#include "ProcessorSetupWindowTestSupport.h"

#include "ProcessorSetupUI/Private/Source/ActionListFile.h"

#include "Activities/LayerVersioningActivity.h"
#include "Activities/PSImportActivity.h"
#include "Framework/FolderMappingPanes.h"
#include "KVF/KVFFramework.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixComboBox.h"
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/StringEditEntry.h"
#include "PanelKitLib/UnitEdits.h"
#include "StepKernel/ActivityParameter.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneStringView.h"
#include "VelUI/Core/VelUISubPaneIterator.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelXml/OutStream.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>

#include <functional>

namespace {

using namespace WindowTest;
using VelSys::FourCC;
namespace User = VelUI::QtTests::User;

constexpr unsigned kPaneKind = PaneKindActivity::kID;

// Every pane of class T in the shown parameter pane, in tree order.
template <class T>
std::vector<T*> ShownPanes(ProcessorSetupWindow* window)
{
  std::vector<T*> found;
  if (!window->GetShownPane())
    return found;
  for (VelUI::VelUISubPaneIteratorRecursive it(window->GetShownPane(), 0); *it; ++it)
    if (auto* pane = dynamic_cast<T*>(*it))
      found.push_back(pane);
  return found;
}

template <class T>
T* ShownPaneWithText(ProcessorSetupWindow* window, const char* text)
{
  for (T* pane : ShownPanes<T>(window))
    if (VelSys::UTF8FromUni16String(pane->GetText()) == text)
      return pane;
  return nullptr;
}

// The line edit of a field pane (the pane's own widget or the edit inside it).
QLineEdit* LineEditOf(const VelUI::VelUIPane* pane)
{
  QWidget* widget = Widget(pane);
  if (auto* edit = qobject_cast<QLineEdit*>(widget))
    return edit;
  return widget ? widget->findChild<QLineEdit*>() : nullptr;
}

bool Ticked(const VelUI::VelUIPane* box)
{
  auto* button = qobject_cast<QAbstractButton*>(Widget(box));
  return button && button->isChecked();
}

// The stored value of the parameter `key` of a step element; "<missing>" when it has none.
std::string StoredValue(const Xml::Element& step, const char* key)
{
  const std::string wanted = KVFFramework::KeyTypeToString(FourCC(key));
  for (std::size_t i = 0; i < step.getChildElementCount(); ++i) {
    const Xml::Element* parameter = step.getChildElement(i);
    if (Attribute(parameter, "Key") == wanted)
      return parameter->getElement("Value") ? parameter->getElement("Value")->getCharData() : "<no value>";
  }
  return "<missing>";
}

// A popup's item chosen as a user does: the list opened by a click, arrow keys, Return.
::testing::AssertionResult Choose(const VelUI::VelUIPane* popup, const QString& text)
{
  auto* combo = qobject_cast<QComboBox*>(Widget(popup));
  if (!combo)
    return ::testing::AssertionFailure() << "no combo box";
  const int target = combo->findText(text);
  if (target < 0)
    return ::testing::AssertionFailure() << "no item " << text.toStdString();
  if (auto clicked = User::Click(combo); !clicked)
    return clicked;
  if (!WaitUntil([combo] { return combo->view()->isVisible(); }))
    return ::testing::AssertionFailure() << "no popup";
  const int current = combo->currentIndex();
  for (int i = 0; i < std::abs(target - current); ++i)
    if (auto pressed = User::Press(target > current ? Qt::Key_Down : Qt::Key_Up); !pressed)
      return pressed;
  if (auto pressed = User::Press(Qt::Key_Return); !pressed)
    return pressed;
  WaitUntil([combo, target] { return combo->currentIndex() == target; });
  if (combo->currentIndex() != target)
    return ::testing::AssertionFailure() << "the popup shows " << combo->currentText().toStdString();
  return ::testing::AssertionSuccess();
}

// The window-modal sheet open over a window, or null.
QWidget* OpenSheet()
{
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->windowModality() == Qt::WindowModal)
      return top;
  return nullptr;
}

QAbstractButton* ButtonWithText(QWidget* parent, const QString& text)
{
  for (QAbstractButton* button : parent->findChildren<QAbstractButton*>())
    if (button->text().remove('&') == text)
      return button;
  return nullptr;
}

class EditsTest : public WindowFixture {
protected:
  // A step's element as the saved file holds it, read back.
  std::unique_ptr<Xml::Element> SavedStep(const VelSys::FileSpec& file, int row)
  {
    auto steps = ActionListFile::Load(file);
    if (!steps || static_cast<int>(steps->size()) <= row)
      return nullptr;
    return (*steps)[static_cast<std::size_t>(row)]->GetXml()->clone();
  }
};

// The window's changed mark ------------------------------------------------------------------

TEST_F(EditsTest, ANewEmptyListIsNotChangedUntilItsFirstEdit)
{
  ProcessorSetupWindow* window = Open();
  EXPECT_FALSE(window->IsDirty());
  EXPECT_FALSE(Widget(window)->isWindowModified()) << "no \"*\" in the title";
  ASSERT_TRUE(Command("clos"));
  EXPECT_TRUE(WaitUntil([&] { return !IsOpen(window); }));
  EXPECT_TRUE(WindowsOf<VelUI::VelUISaveChangesAlertWindow>().empty());

  window = Open();
  Add(window, {kPaneKind});
  EXPECT_TRUE(window->IsDirty());
  EXPECT_TRUE(Widget(window)->isWindowModified());
}

// A settings dialog gives its own step back its mark when it opens or is cancelled; the window
// stays changed for the other steps' edits and for the list's own.
TEST_F(EditsTest, ACancelledSettingsDialogLeavesTheWindowChangedByAnotherStep)
{
  TempFolder folder;
  const VelSys::FileSpec file = folder.File("list.pal");
  struct Case {
    const char* what;
    std::function<void(ProcessorSetupWindow*)> edit; // on row 0
    const char* expected;                            // in the saved file
  } const cases[] = {
    {"a label", [](ProcessorSetupWindow* window) { Step(window, 0)->SetLabel(u"SR 3x4"); }, "SR 3x4"},
    {"a typed value",
     [](ProcessorSetupWindow* window) {
       ClickRow(window, 0);
       ASSERT_TRUE(User::Retype(ShownField(window), "42"));
       ASSERT_TRUE(DeliverPostedEvents());
     },
     "<Value>42</Value>"},
    {"nothing", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    ProcessorSetupWindow* window = Open();
    Add(window, {kPaneKind, FourCC("PDFo")});
    ASSERT_TRUE(window->SaveWorkflowSteps(file)) << c.what;
    ASSERT_FALSE(window->IsDirty()) << c.what;
    if (c.edit)
      c.edit(window);
    ASSERT_EQ(window->IsDirty(), c.expected != nullptr) << c.what;

    ClickRow(window, 1);
    auto* marks = ShownPaneWithText<VelUI::VelUIPaneButton>(window, "Marks...");
    ASSERT_NE(marks, nullptr);
    ASSERT_TRUE(User::Click(Widget(marks))) << c.what;
    WaitUntil([] { return OpenSheet() != nullptr; });
    QWidget* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr) << c.what;
    ASSERT_TRUE(User::Click(ButtonWithText(sheet, "Cancel"))) << c.what;
    EXPECT_TRUE(WaitUntil([] { return OpenSheet() == nullptr; })) << c.what;
    Activate(window);

    EXPECT_EQ(window->IsDirty(), c.expected != nullptr) << c.what;
    EXPECT_EQ(Widget(window)->isWindowModified(), c.expected != nullptr) << c.what;
    ASSERT_TRUE(Command("clos")) << c.what;
    if (c.expected)
      WaitUntil([] { return !WindowsOf<VelUI::VelUISaveChangesAlertWindow>().empty(); });
    auto alerts = WindowsOf<VelUI::VelUISaveChangesAlertWindow>();
    if (!c.expected) {
      EXPECT_TRUE(alerts.empty()) << c.what;
      EXPECT_TRUE(WaitUntil([&] { return !IsOpen(window); })) << c.what;
      continue;
    }
    ASSERT_EQ(alerts.size(), 1u) << c.what << ": closing asks";
    ASSERT_TRUE(Press(alerts[0]->GetYesButton()));
    EXPECT_TRUE(WaitUntil([&] { return !IsOpen(window); })) << c.what;
    EXPECT_NE(ReadBytes(file).find(c.expected), std::string::npos) << c.what;
  }
}

TEST_F(EditsTest, TheWindowStaysChangedAfterTheEditedStepIsLeftAndTheShownOneIsUnedited)
{
  ProcessorSetupWindow* window = Open();
  Add(window, {kPaneKind, kPaneKind});
  TempFolder folder;
  ASSERT_TRUE(window->SaveWorkflowSteps(folder.File("list.pal")));
  ClickRow(window, 0);
  ASSERT_TRUE(User::Retype(ShownField(window), "7"));
  ASSERT_TRUE(DeliverPostedEvents());
  ClickRow(window, 1);
  EXPECT_TRUE(window->IsDirty());
  // The shown step's own mark set and cleared again (as a dialog's Cancel does) changes nothing.
  window->GetShownStep()->GetActivity()->SetActivityDirty(true);
  window->GetShownStep()->GetActivity()->SetActivityDirty(false);
  EXPECT_TRUE(window->IsDirty());
  ASSERT_TRUE(Command("save"));
  EXPECT_FALSE(window->IsDirty());
  EXPECT_NE(ReadBytes(folder.File("list.pal")).find("<Value>7</Value>"), std::string::npos);
}

// The colour management dialog of an Open Document step: its boxes have no parameter link, and
// the step is changed by their values all the same. Ticked and answered with OK, the window is
// marked, Save writes the tick and the dialog shows it again once another step was shown;
// answered with Cancel, nothing is marked and the file stays as it was.
TEST_F(EditsTest, ColorManagementTickedAndAnsweredWithOkMarksTheStepAndReachesTheFile)
{
  TempFolder folder;
  const VelSys::FileSpec file = folder.File("open.pal");
  // Opens the dialog from the shown pane; `inside` works in it while it is up (it is
  // application-modal: its loop runs inside the click).
  const auto inDialog = [](ProcessorSetupWindow* window, const std::function<void(QWidget*)>& inside) {
    auto* button = ShownPaneWithText<VelUI::VelUIPaneButton>(window, "Color management...");
    ASSERT_NE(button, nullptr);
    bool shown = false;
    VelUI::SetModalHook([&](QWidget* modal) {
      shown = true;
      VelUI::SetModalHook(&CancelEveryDialog);
      inside(modal);
    });
    ASSERT_TRUE(User::Click(Widget(button)));
    ASSERT_TRUE(DeliverPostedEvents());
    VelUI::SetModalHook(nullptr);
    EXPECT_TRUE(shown);
  };
  for (const char* answer : {"Cancel", "OK"}) {
    SCOPED_TRACE(answer);
    ProcessorSetupWindow* window = Open();
    // Tall enough that the pane's buttons show without scrolling.
    Widget(window)->resize(1600, 2400);
    Add(window, {FourCC("OpnF"), kPaneKind});
    ClickRow(window, 0);
    ASSERT_TRUE(window->SaveWorkflowSteps(file));
    const std::string before = ReadBytes(file);
    EXPECT_EQ(StoredValue(*SavedStep(file, 0), "Pcpu"), "0");

    inDialog(window, [&](QWidget* dialog) {
      QAbstractButton* enable = ButtonWithText(dialog, "Enable color management");
      ASSERT_NE(enable, nullptr);
      ASSERT_TRUE(User::Click(enable, QPoint(6, enable->height() / 2)));
      ASSERT_TRUE(WaitUntil([enable] { return enable->isChecked(); }));
      EXPECT_FALSE(window->IsDirty()) << "the dialog's working value is no change yet";
      ASSERT_TRUE(User::Click(ButtonWithText(dialog, answer)));
    });
    Activate(window);
    const bool ok = std::string(answer) == "OK";
    if (ok) {
      EXPECT_TRUE(WaitUntil([window] { return window->IsDirty(); }));
    }
    ASSERT_TRUE(DeliverPostedEvents());
    EXPECT_EQ(window->IsDirty(), ok);
    EXPECT_EQ(Widget(window)->isWindowModified(), ok) << "the \"*\" in the title";
    EXPECT_EQ(Command("save"), ok) << "Save is enabled only after OK";
    EXPECT_EQ(StoredValue(*SavedStep(file, 0), "Pcpu"), ok ? "1" : "0");
    if (!ok) {
      EXPECT_EQ(ReadBytes(file), before);
    }
    EXPECT_FALSE(window->IsDirty());

    // Another step shown and this one again: the dialog shows what the step holds.
    ClickRow(window, 1);
    ClickRow(window, 0);
    inDialog(window, [&](QWidget* dialog) {
      QAbstractButton* enable = ButtonWithText(dialog, "Enable color management");
      ASSERT_NE(enable, nullptr);
      EXPECT_EQ(enable->isChecked(), ok);
      ASSERT_TRUE(User::Click(ButtonWithText(dialog, "Cancel")));
    });
    EXPECT_FALSE(window->IsDirty());
    delete window;
  }
}

// The mark follows the values, not the edits: a value changed and changed back, in one showing of
// its step or in two, leaves the list unchanged, and closing asks nothing.
TEST_F(EditsTest, AValueChangedBackLeavesTheListUnchanged)
{
  TempFolder folder;
  const VelSys::FileSpec file = folder.File("back.pal");
  for (const bool otherStepBetween : {false, true}) {
    SCOPED_TRACE(otherStepBetween ? "another step shown between" : "in one showing");
    ProcessorSetupWindow* window = Open();
    Add(window, {kPaneKind, kPaneKind});
    ClickRow(window, 0);
    ASSERT_TRUE(window->SaveWorkflowSteps(file));
    const std::string before = ReadBytes(file);
    ASSERT_TRUE(User::Retype(ShownField(window), "7"));
    EXPECT_TRUE(WaitUntil([window] { return window->IsDirty(); }));
    if (otherStepBetween) {
      ClickRow(window, 1);
      EXPECT_TRUE(window->IsDirty());
      ClickRow(window, 0);
      EXPECT_EQ(ShownField(window)->text(), QStringLiteral("7"));
    }
    ASSERT_TRUE(User::Retype(ShownField(window), "5"));
    EXPECT_TRUE(WaitUntil([window] { return !window->IsDirty(); }));
    EXPECT_FALSE(Widget(window)->isWindowModified());
    ClickRow(window, 1);
    EXPECT_FALSE(window->IsDirty());
    ASSERT_TRUE(Command("clos"));
    EXPECT_TRUE(WaitUntil([&] { return !IsOpen(window); })) << "closing asks";
    EXPECT_TRUE(WindowsOf<VelUI::VelUISaveChangesAlertWindow>().empty());
    EXPECT_EQ(ReadBytes(file), before);
  }
}

// A value that a control changes without telling any model (the step's values written directly
// stand for it) is found once the operator's input has been handled: the next click marks the
// list, and closing asks.
TEST_F(EditsTest, AValueChangedWithoutANoticeIsMarkedAfterTheOperatorsNextInput)
{
  TempFolder folder;
  ProcessorSetupWindow* window = Open();
  Add(window, {kPaneKind});
  ASSERT_TRUE(window->SaveWorkflowSteps(folder.File("quiet.pal")));
  // The pane has settled, as it has on the screen before the operator can act.
  ASSERT_TRUE(DeliverPostedEvents());
  auto* shown = static_cast<PaneKindActivity*>(window->GetShownStep()->GetActivity());
  shown->mCount.mValue = 9;
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_FALSE(window->IsDirty()) << "nothing told of the change yet";
  ASSERT_TRUE(User::Click(Widget(window->GetParameterTitle())));
  EXPECT_TRUE(WaitUntil([window] { return window->IsDirty(); }));
  ASSERT_TRUE(Command("clos"));
  EXPECT_TRUE(WaitUntil([] { return !WindowsOf<VelUI::VelUISaveChangesAlertWindow>().empty(); })) << "closing asks";
  auto alerts = WindowsOf<VelUI::VelUISaveChangesAlertWindow>();
  ASSERT_EQ(alerts.size(), 1u);
  ASSERT_TRUE(Press(alerts[0]->GetYesButton()));
  EXPECT_TRUE(WaitUntil([&] { return !IsOpen(window); }));
  EXPECT_EQ(StoredValue(*SavedStep(folder.File("quiet.pal"), 0), "Cnt "), "9");
}

// The rows of a list parameter edited in its pane: each edit marks the step while it stands, and
// taking it back (the row added removed again, the box ticked unticked, the text typed back)
// leaves the list unchanged; the file gets the edits that stand.
TEST_F(EditsTest, EditsOfAListsRowsMarkTheStepExactlyWhileTheyStand)
{
  TempFolder folder;
  const VelSys::FileSpec file = folder.File("rows.pal");
  ProcessorSetupWindow* window = Open();
  Add(window, {FourCC("SelF"), FourCC("OpnF")});
  ClickRow(window, 0);
  ASSERT_TRUE(window->SaveWorkflowSteps(file));
  ASSERT_TRUE(DeliverPostedEvents());
  ASSERT_FALSE(window->IsDirty());
  // The entry's row: its "all files" box (no text), then its remove and add buttons.
  const auto rowBoxes = [window] {
    std::vector<VelUI::VelUIPaneCheckBox*> boxes;
    for (auto* box : ShownPanes<VelUI::VelUIPaneCheckBox>(window))
      if (box->GetText().empty() && Widget(box)->isVisible())
        boxes.push_back(box);
    return boxes;
  };
  const auto rowButtons = [window] {
    std::vector<VelUI::VelUIPaneImagePushButton*> buttons;
    for (auto* button : ShownPanes<VelUI::VelUIPaneImagePushButton>(window))
      if (Widget(button)->isVisible() && dynamic_cast<VelUI::VelUIPaneCheckBox*>(button->GetParent()->GetSubPane(0)))
        buttons.push_back(button);
    return buttons;
  };
  ASSERT_EQ(rowBoxes().size(), 1u);
  ASSERT_EQ(rowButtons().size(), 2u);
  ASSERT_TRUE(User::Click(Widget(rowButtons()[1])));
  ASSERT_TRUE(WaitUntil([&] { return rowButtons().size() == 4 && window->IsDirty(); })) << "an entry added";
  ASSERT_EQ(rowButtons().size(), 4u);
  ASSERT_TRUE(User::Click(Widget(rowButtons()[2])));
  ASSERT_TRUE(WaitUntil([&] { return rowButtons().size() == 2 && !window->IsDirty(); })) << "and removed again";
  // The first entry's box while the second entry, added and saved, is the one selected.
  ASSERT_TRUE(User::Click(Widget(rowButtons()[1])));
  ASSERT_TRUE(WaitUntil([&] { return rowBoxes().size() == 2; }));
  ASSERT_TRUE(Command("save"));
  ASSERT_FALSE(window->IsDirty());
  for (const bool dirty : {true, false, true}) {
    ASSERT_TRUE(User::Click(Widget(rowBoxes().at(0))));
    ASSERT_TRUE(WaitUntil([&] { return window->IsDirty() == dirty; })) << "all files ticked: " << dirty;
  }

  // A cell of the folder mapping, as its editor sets it; the next input of the operator compares.
  ClickRow(window, 1);
  auto mappings = ShownPanes<FolderMappingPane>(window);
  ASSERT_EQ(mappings.size(), 1u);
  ASSERT_TRUE(User::Click(Widget(mappings[0]->GetAddButton())));
  ASSERT_EQ(mappings[0]->GetNumberOfRows(), 1);
  for (const char* folder : {"/Volumes/Art", "", "/Volumes/Jobs"}) {
    mappings[0]->SetRowText(0, 0, VelSys::Uni16StringFromUTF8(folder));
    ASSERT_TRUE(User::Click(Widget(window->GetParameterTitle())));
    ASSERT_TRUE(DeliverPostedEvents());
    ASSERT_TRUE(window->IsDirty()) << folder;
  }
  ASSERT_TRUE(Command("save"));
  const auto selection = SavedStep(file, 0);
  const auto opening = SavedStep(file, 1);
  ASSERT_TRUE(selection && opening);
  Xml::StringOutStream selected, opened;
  selection->toStream(selected);
  opening->toStream(opened);
  const std::string& selectedText = selected.GetString();
  const std::size_t allFiles = selectedText.find(R"(Name="AllFiles")");
  ASSERT_NE(allFiles, std::string::npos);
  const std::size_t value = selectedText.find("<Value>", allFiles) + 7;
  EXPECT_EQ(selectedText.substr(value, selectedText.find("</Value>", value) - value), "True");
  EXPECT_NE(opened.GetString().find("<Value>/Volumes/Jobs</Value>"), std::string::npos);

  // Saved: the cell typed back and forth is no change.
  mappings = ShownPanes<FolderMappingPane>(window);
  ASSERT_EQ(mappings.size(), 1u);
  for (const auto& [folder, dirty] : {std::pair{"/Volumes/Art", true}, std::pair{"/Volumes/Jobs", false}}) {
    mappings[0]->SetRowText(0, 0, VelSys::Uni16StringFromUTF8(folder));
    ASSERT_TRUE(User::Click(Widget(window->GetParameterTitle())));
    ASSERT_TRUE(DeliverPostedEvents());
    EXPECT_EQ(window->IsDirty(), dirty) << folder;
  }

  // A row added with "+" marks the list, and taken again with "-" leaves it as saved; added again
  // and typed into, it is saved after the first.
  ASSERT_TRUE(User::Click(Widget(mappings[0]->GetAddButton())));
  ASSERT_TRUE(WaitUntil([&] { return mappings[0]->GetNumberOfRows() == 2 && window->IsDirty(); })) << "a row added";
  ASSERT_TRUE(User::Click(Widget(mappings[0]->GetRemoveButton())));
  ASSERT_TRUE(WaitUntil([&] { return mappings[0]->GetNumberOfRows() == 1 && !window->IsDirty(); }))
    << "and removed again";
  ASSERT_TRUE(User::Click(Widget(mappings[0]->GetAddButton())));
  ASSERT_TRUE(WaitUntil([&] { return mappings[0]->GetNumberOfRows() == 2; }));
  mappings[0]->SetRowText(1, 0, VelSys::Uni16StringFromUTF8("/Volumes/Proofs"));
  ASSERT_TRUE(User::Click(Widget(window->GetParameterTitle())));
  ASSERT_TRUE(DeliverPostedEvents());
  ASSERT_TRUE(window->IsDirty());
  ASSERT_TRUE(Command("save"));
  const auto twoRows = SavedStep(file, 1);
  ASSERT_TRUE(twoRows);
  Xml::StringOutStream twoRowsText;
  twoRows->toStream(twoRowsText);
  const std::size_t first = twoRowsText.GetString().find("<Value>/Volumes/Jobs</Value>");
  const std::size_t second = twoRowsText.GetString().find("<Value>/Volumes/Proofs</Value>");
  EXPECT_NE(first, std::string::npos);
  EXPECT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
}

namespace {

// The text cell of the folder mapping at `row`, `column`; null when the row does not show.
VelUI::VelUIPaneStringView* MappingCell(FolderMappingPane& mappings, int row, int column)
{
  const VelUI::VelUIPaneListViewFrame& frame = *mappings.GetListView()->GetFrame();
  if (frame.GetFirstRow() != 0 || row >= static_cast<int>(frame.GetPaneCache().size()))
    return nullptr;
  return dynamic_cast<VelUI::VelUIPaneStringView*>(
      frame.GetPaneCache()[static_cast<std::size_t>(row)].at(static_cast<std::size_t>(column)));
}

// The text a cell of the folder mapping shows, as its Qt label holds it.
std::string ShownText(VelUI::VelUIPaneStringView* cell)
{
  auto* label = cell ? qobject_cast<QLabel*>(Widget(cell->GetStaticText())) : nullptr;
  return label ? label->text().toStdString() : "<no label>";
}

// Opens a cell of the folder mapping as the operator does: a click selects the row, a click of
// its own (past the double-click time) turns the cell into its field, which takes the focus.
::testing::AssertionResult OpenCell(FolderMappingPane& mappings, int row, int column)
{
  VelUI::VelUIPaneStringView* cell = MappingCell(mappings, row, column);
  if (!cell)
    return ::testing::AssertionFailure() << "no text cell shows at row " << row;
  QWidget* shown = Widget(cell->GetStaticText());
  const QPoint at(8, shown->height() / 2);
  VelUI::VelUIListSelection& selection = *mappings.GetListView()->GetSelection();
  if (!selection.IsSelected(row)) {
    if (auto clicked = User::Click(shown, at); !clicked)
      return clicked;
    if (!WaitUntil([&] { return selection.IsSelected(row); }))
      return ::testing::AssertionFailure() << "a click does not select row " << row;
  }
  QTest::qWait(QApplication::doubleClickInterval() + 50); // the next click is one of its own
  if (auto clicked = User::Click(shown, at); !clicked)
    return clicked;
  QWidget* field = Widget(cell->GetEditField());
  if (!WaitUntil([&] { return User::IsFocusIn(field); }))
    return ::testing::AssertionFailure() << "a click into the selected row's cell opens no field";
  return ::testing::AssertionSuccess();
}

// Ends the typing into an open cell with `end`, which closes its field.
::testing::AssertionResult EndCell(FolderMappingPane& mappings, int row, int column, Qt::Key end)
{
  if (auto pressed = User::Press(end); !pressed)
    return pressed;
  VelUI::VelUIPaneStringView* cell = MappingCell(mappings, row, column);
  if (!cell || !WaitUntil([&] { return !cell->IsEditModeActive(); }))
    return ::testing::AssertionFailure() << "the cell stays in its field";
  return ::testing::AssertionSuccess();
}

// Types into a cell of the folder mapping as the operator does: the cell opened, then Ctrl+A,
// the text, and `end` (Qt::Key_unknown: none, the field keeps the focus).
::testing::AssertionResult TypeIntoCell(FolderMappingPane& mappings, int row, int column, const QString& text,
                                        Qt::Key end)
{
  if (auto opened = OpenCell(mappings, row, column); !opened)
    return opened;
  if (auto selected = User::Press(Qt::Key_A, Qt::ControlModifier); !selected)
    return selected;
  if (auto typed = User::Type(text); !typed)
    return typed;
  if (end == Qt::Key_unknown)
    return ::testing::AssertionSuccess();
  return EndCell(mappings, row, column, end);
}

// The folder pairs of the step's folder mapping as stored: client, server.
std::vector<std::pair<std::string, std::string>> StoredMappings(const Xml::Element& step)
{
  const auto text = [](const Xml::Element& record, const char* key) {
    for (const Xml::Element& field : record.elements("Preference"))
      if (Attribute(&field, "Key") == KVFFramework::KeyTypeToString(FourCC(key)))
        return field.getElement("Value") ? field.getElement("Value")->getCharData() : std::string();
    return std::string("<missing>");
  };
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const Xml::Element& parameter : step.elements("Preference"))
    if (Attribute(&parameter, "Key") == KVFFramework::KeyTypeToString(FourCC("Pmap")))
      for (const Xml::Element& record : parameter.elements("Preference"))
        pairs.emplace_back(text(record, "Pcli"), text(record, "Pser"));
  return pairs;
}

} // namespace

// The folder mapping's cells typed into as the operator does (a click into the selected row's
// cell, the text, then Return, Tab or a click on the step list) mark the list and are saved as
// typed: rows just added, and a row edited alone after the save.
TEST_F(EditsTest, FolderMappingCellsTypedIntoAreSavedAsTyped)
{
  TempFolder folder;
  const VelSys::FileSpec file = folder.File("mapping.pal");
  ProcessorSetupWindow* window = Open();
  Add(window, {FourCC("OpnF")});
  ClickRow(window, 0);
  ASSERT_TRUE(window->SaveWorkflowSteps(file));
  ASSERT_TRUE(DeliverPostedEvents());
  auto mappings = ShownPanes<FolderMappingPane>(window);
  ASSERT_EQ(mappings.size(), 1u);
  for (int row = 0; row < 2; ++row)
    ASSERT_TRUE(User::Click(Widget(mappings[0]->GetAddButton())));
  ASSERT_TRUE(WaitUntil([&] { return mappings[0]->GetNumberOfRows() == 2; }));
  struct Typed {
    int row, column;
    const char* text;
    Qt::Key end;
  };
  for (const Typed& typed : {Typed{0, 0, "/Volumes/Bilder Ärger", Qt::Key_Return},
                             Typed{0, 1, "smb://server/bilder", Qt::Key_Tab},
                             Typed{1, 1, "smb://server/jobs", Qt::Key_Return}}) {
    ASSERT_TRUE(TypeIntoCell(*mappings[0], typed.row, typed.column, QString::fromUtf8(typed.text), typed.end))
        << typed.text;
    ASSERT_TRUE(DeliverPostedEvents());
    const auto [client, server] = mappings[0]->GetRow(typed.row);
    EXPECT_EQ(VelSys::UTF8FromUni16String(typed.column == 0 ? client : server), typed.text);
  }
  EXPECT_TRUE(window->IsDirty());
  ASSERT_TRUE(Command("save"));
  ASSERT_FALSE(window->IsDirty());
  auto saved = SavedStep(file, 0);
  ASSERT_TRUE(saved);
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(StoredMappings(*saved), (Pairs{{"/Volumes/Bilder Ärger", "smb://server/bilder"}, {"", "smb://server/jobs"}}));

  // Saved: the second row's client folder typed alone, and the step's row in the step list
  // clicked, which takes the focus.
  ASSERT_TRUE(TypeIntoCell(*mappings[0], 1, 0, QString::fromUtf8("/Volumes/Jobs"), Qt::Key_unknown));
  ClickRow(window, 0);
  EXPECT_TRUE(WaitUntil([window] { return window->IsDirty(); }));
  ASSERT_TRUE(Command("save"));
  ASSERT_FALSE(window->IsDirty());
  saved = SavedStep(file, 0);
  ASSERT_TRUE(saved);
  EXPECT_EQ(StoredMappings(*saved),
            (Pairs{{"/Volumes/Bilder Ärger", "smb://server/bilder"}, {"/Volumes/Jobs", "smb://server/jobs"}}));
}

// A folder mapping's URL that a list holds shows its password masked, in its cell and in the
// cell's field, and no text of the window shows it; the stored URL stays as it was through an
// edit of the row's other folder and an edit of the URL that leaves the mask.
TEST_F(EditsTest, FolderMappingUrlsShowTheirPasswordMaskedAndKeepItStored)
{
  struct Case {
    const char* url;
    const char* shown;
    const char* password; // what no text of the window may hold; null: none
  };
  const Case cases[] = {
    {"smb://operator:secret@server/share", "smb://operator:***@server/share", "secret"},
    {"smb://operator:p%40ss%3Aw@server/share", "smb://operator:***@server/share", "p%40ss"},
    {"smb://operator:p@ss:w@server/share", "smb://operator:***@server/share", "ss:w"},
    {"smb://operator@server/share", "smb://operator@server/share", nullptr},
    {"smb://server/share", "smb://server/share", nullptr},
  };
  TempFolder folder;
  const VelSys::FileSpec file = folder.File("passwords.pal");
  const auto windowShows = [](ProcessorSetupWindow* window, const char* password) {
    for (QLabel* label : Widget(window)->findChildren<QLabel*>())
      if (label->isVisible() && label->text().contains(QString::fromUtf8(password)))
        return label->text().toStdString();
    for (QLineEdit* field : Widget(window)->findChildren<QLineEdit*>())
      if (field->isVisible() && field->text().contains(QString::fromUtf8(password)))
        return field->text().toStdString();
    return std::string();
  };
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  const std::string placeholder = "smb://placeholder/share";
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const std::string shown = c.shown;
    const std::string client = "/Volumes/Share " + std::to_string(++n);
    // The URL as a list holds it: a row typed and saved, its URL then put into the file.
    ProcessorSetupWindow* window = Open();
    Add(window, {FourCC("OpnF")});
    ClickRow(window, 0);
    auto mappings = ShownPanes<FolderMappingPane>(window);
    ASSERT_EQ(mappings.size(), 1u);
    ASSERT_TRUE(User::Click(Widget(mappings[0]->GetAddButton())));
    ASSERT_TRUE(WaitUntil([&] { return mappings[0]->GetNumberOfRows() == 1; }));
    ASSERT_TRUE(TypeIntoCell(*mappings[0], 0, 1, QString::fromStdString(placeholder), Qt::Key_Return));
    ASSERT_TRUE(window->SaveWorkflowSteps(file));
    std::string bytes = ReadBytes(file);
    const std::size_t at = bytes.find(placeholder);
    ASSERT_NE(at, std::string::npos);
    WriteBytes(file, bytes.replace(at, placeholder.size(), c.url));
    ASSERT_TRUE(Command("clos"));
    ASSERT_TRUE(WaitUntil([&] { return !IsOpen(window); }));

    window = Open();
    ASSERT_TRUE(window->LoadWorkflowSteps(file));
    ClickRow(window, 0);
    mappings = ShownPanes<FolderMappingPane>(window);
    ASSERT_EQ(mappings.size(), 1u);
    FolderMappingPane& pane = *mappings[0];
    EXPECT_EQ(ShownText(MappingCell(pane, 0, 1)), shown);
    if (c.password) {
      EXPECT_EQ(windowShows(window, c.password), "");
    }
    // The row's other folder edited, and the list saved.
    ASSERT_TRUE(TypeIntoCell(pane, 0, 0, QString::fromStdString(client), Qt::Key_Return));
    ASSERT_TRUE(Command("save"));
    auto saved = SavedStep(file, 0);
    ASSERT_TRUE(saved);
    EXPECT_EQ(StoredMappings(*saved), (Pairs{{client, c.url}}));
    // The URL's field opens on the masked text; the URL lengthened there keeps its password.
    ASSERT_TRUE(OpenCell(pane, 0, 1));
    auto* field = qobject_cast<QLineEdit*>(Widget(MappingCell(pane, 0, 1)->GetEditField()));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text().toStdString(), shown);
    ASSERT_TRUE(User::Press(Qt::Key_End));
    ASSERT_TRUE(User::Type(QStringLiteral("/jobs")));
    ASSERT_TRUE(EndCell(pane, 0, 1, Qt::Key_Tab));
    EXPECT_EQ(ShownText(MappingCell(pane, 0, 1)), shown + "/jobs");
    ASSERT_TRUE(Command("save"));
    saved = SavedStep(file, 0);
    ASSERT_TRUE(saved);
    EXPECT_EQ(StoredMappings(*saved), (Pairs{{client, c.url + std::string("/jobs")}}));
    ASSERT_TRUE(Command("clos"));
    ASSERT_TRUE(WaitUntil([&] { return !IsOpen(window); }));
  }
}

// Every field whose text a list stores (a text field, a folder-mapping cell) refuses
// a URL typed with a password, whatever the password holds: an alert says why without showing
// it, the typed text stays in the field for the operator to mend, and Ctrl+S stops with the file
// as it was (no password, no value emptied). In a text field Return tells it once, Save again.
TEST_F(EditsTest, AUrlTypedWithAPasswordIntoAFieldAListStoresIsRefusedAndKeptInTheField)
{
  struct Typed {
    const char* url;
    const char* password;
  };
  const Typed typed[] = {
    {"smb://op:TP/d@h/out", "TP/d"},         {"smb://op:TPe#x@h/out", "TPe#x"},
    {"smb://op:T?Pq@h/out", "T?Pq"},         {"smb://op:T%Pz@h/out", "T%Pz"},
    {"smb://John Smith:T Pb@h/out", "T Pb"}, {"smb://op:T@Pa@h/out", "T@Pa"},
  };
  struct Field {
    const char* what;
    unsigned kind;
    // Opens the field with the keys in it, selected (a cell: its field).
    std::function<::testing::AssertionResult(ProcessorSetupWindow*)> open;
    std::function<QLineEdit*(ProcessorSetupWindow*)> edit;
    bool byReturn; // Return is tried before Save
  };
  const auto mapping = [](ProcessorSetupWindow* window) { return ShownPanes<FolderMappingPane>(window).at(0); };
  const Field fields[] = {
    {"a text field", FourCC("CPDF"),
     [](ProcessorSetupWindow* window) { return User::Retype(LineEditOf(ShownPanes<Halix::StringEditEntry>(window).at(0)), "", Qt::Key_unknown); },
     [](ProcessorSetupWindow* window) { return LineEditOf(ShownPanes<Halix::StringEditEntry>(window).at(0)); }, true},
    {"a folder-mapping cell", FourCC("OpnF"),
     [mapping](ProcessorSetupWindow* window) { return TypeIntoCell(*mapping(window), 0, 1, "", Qt::Key_unknown); },
     [mapping](ProcessorSetupWindow* window) {
       return qobject_cast<QLineEdit*>(Widget(MappingCell(*mapping(window), 0, 1)->GetEditField()));
     }, false},
  };
  std::vector<std::string> told;
  // Whatever ends the test, a field's refusal left pending meets no unanswered alert.
  struct Answering {
    ~Answering() { VelUI::SetModalHook(&CancelEveryDialog); }
  } answering;
  VelUI::SetModalHook([&](QWidget* modal) {
    for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
      if (auto* alert = dynamic_cast<VelUI::VelUIAlertWindow*>(window); alert && alert->IsVisible())
        told.push_back(VelSys::UTF8FromUni16String(alert->GetMessage()));
    CancelEveryDialog(modal);
  });
  TempFolder folder;
  for (const Field& f : fields) {
    SCOPED_TRACE(f.what);
    const VelSys::FileSpec file = folder.File("stored.pal");
    ProcessorSetupWindow* window = Open();
    // Tall enough that the pane's fields show without scrolling.
    Widget(window)->resize(1600, 2400);
    Add(window, {f.kind});
    ClickRow(window, 0);
    if (f.kind == FourCC("OpnF")) {
      ASSERT_TRUE(User::Click(Widget(mapping(window)->GetAddButton())));
      ASSERT_TRUE(WaitUntil([&] { return mapping(window)->GetNumberOfRows() == 1; }));
    }
    // A value stored first, which nothing refused may empty.
    ASSERT_TRUE(window->SaveWorkflowSteps(file));
    ASSERT_TRUE(f.open(window));
    ASSERT_TRUE(User::Type(QStringLiteral("smb://op@h/kept")));
    ASSERT_TRUE(User::Press(Qt::Key_Return));
    ASSERT_TRUE(DeliverPostedEvents());
    VelUI::VelUIMenuItem(FourCC("save")).Execute();
    ASSERT_TRUE(DeliverPostedEvents());
    const std::string stored = ReadBytes(file);
    ASSERT_NE(stored.find("smb://op@h/kept"), std::string::npos) << f.edit(window)->text().toStdString();
    // Another change, so that Save has something to save.
    Step(window, 0)->SetLabel(u"Changed");
    told.clear();
    for (const Typed& t : typed) {
      SCOPED_TRACE(t.url);
      const std::size_t before = told.size();
      ASSERT_TRUE(User::IsFocusIn(f.edit(window)) || f.open(window));
      ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
      ASSERT_TRUE(User::Type(QString::fromUtf8(t.url)));
      std::size_t expected = before;
      if (f.byReturn) {
        ASSERT_TRUE(User::Press(Qt::Key_Return));
        ASSERT_TRUE(WaitUntil([&] { return told.size() > before; }, 5000));
        ASSERT_TRUE(DeliverPostedEvents());
        ASSERT_EQ(told.size(), ++expected) << "Return tells it once";
        // The keys are back in the field once the alert is answered and the window clicked.
        Activate(window);
        ASSERT_TRUE(WaitUntil([&] { return User::IsFocusIn(f.edit(window)); }, 5000))
            << User::Describe(QApplication::focusWidget()).toStdString();
      }
      // Save, as its menu item runs it (this window has no menu bar of its own here).
      VelUI::VelUIMenuItem(FourCC("save")).Execute();
      ASSERT_TRUE(WaitUntil([&] { return told.size() > expected; }, 5000));
      ASSERT_TRUE(DeliverPostedEvents());
      ASSERT_EQ(told.size(), expected + 1);
      Activate(window);
      ASSERT_TRUE(WaitUntil([&] { return User::IsFocusIn(f.edit(window)); }, 5000))
          << User::Describe(QApplication::focusWidget()).toStdString();
      for (std::size_t i = before; i < told.size(); ++i) {
        EXPECT_NE(told[i].find("holds a password"), std::string::npos) << told[i];
        EXPECT_EQ(told[i].find(t.password), std::string::npos) << told[i];
      }
      ASSERT_NE(f.edit(window), nullptr);
      EXPECT_EQ(f.edit(window)->text().toStdString(), t.url);
      EXPECT_EQ(ReadBytes(file), stored);
    }
    // Escape takes the typing back, and the list closes unchanged.
    ASSERT_TRUE(User::Press(Qt::Key_Escape));
    ASSERT_TRUE(DeliverPostedEvents());
    window->SetDirty(false);
    ASSERT_TRUE(Command("clos"));
    ASSERT_TRUE(WaitUntil([&] { return !IsOpen(window); }));
  }
}

// A URL with a password that a list holds as the chosen ink book shows masked in the combo box,
// its text and its items alike, and another change of the step keeps it stored.
TEST_F(EditsTest, TheInkBookComboBoxShowsAStoredUrlsPasswordMasked)
{
  TempFolder folder;
  const VelSys::FileSpec file = folder.File("inkbook.pal");
  const std::string url = "smb://op:Secret9@server/books/";
  ProcessorSetupWindow* window = Open();
  Add(window, {FourCC("OpnF")});
  ASSERT_TRUE(window->SaveWorkflowSteps(file));
  std::string bytes = ReadBytes(file);
  const std::string key = "Key=\"" + KVFFramework::KeyTypeToString(FourCC("VxIB")) + "\"";
  const std::size_t at = bytes.find(key);
  ASSERT_NE(at, std::string::npos);
  const std::size_t value = bytes.find("<Value>", at);
  const std::size_t end = bytes.find("</Value>", value);
  ASSERT_NE(end, std::string::npos);
  bytes.replace(value + 7, end - value - 7, url);
  WriteBytes(file, bytes);
  ASSERT_TRUE(Command("clos"));
  ASSERT_TRUE(WaitUntil([&] { return !IsOpen(window); }));

  window = Open();
  Widget(window)->resize(1600, 2400);
  ASSERT_TRUE(window->LoadWorkflowSteps(file));
  ClickRow(window, 0);
  auto* combo = qobject_cast<QComboBox*>(Widget(ShownPanes<HalixComboBox>(window).at(0)));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentText().toStdString(), "smb://op:***@server/books/");
  for (int i = 0; i < combo->count(); ++i)
    EXPECT_FALSE(combo->itemText(i).contains(QStringLiteral("Secret9"))) << combo->itemText(i).toStdString();
  // The value kept through another change of the step.
  Step(window, 0)->SetLabel(u"Changed");
  VelUI::VelUIMenuItem(FourCC("save")).Execute();
  ASSERT_TRUE(DeliverPostedEvents());
  const auto saved = SavedStep(file, 0);
  ASSERT_TRUE(saved);
  EXPECT_EQ(StoredValue(*saved, "VxIB"), url);
}

// The rows of the name lists (the orders of separations and of layers) edited in their panes: a
// row's text typed in its cell and typed back, a row added with the list's button and removed
// with the other; each edit marks the step while it stands.
TEST_F(EditsTest, EditsOfANameListsRowsMarkTheStepExactlyWhileTheyStand)
{
  TempFolder folder;
  ProcessorSetupWindow* window = Open();
  Add(window, {FourCC("ROSP"), FourCC("ROLY")});
  ClickRow(window, 0);
  ASSERT_TRUE(window->SaveWorkflowSteps(folder.File("names.pal")));
  for (const int row : {0, 1}) {
    SCOPED_TRACE(row == 0 ? "separations" : "layers");
    ClickRow(window, row);
    ASSERT_TRUE(DeliverPostedEvents());
    ASSERT_FALSE(window->IsDirty());
    const auto firstCell = [window]() -> VelUI::VelUIPaneStringView* {
      for (auto* cell : ShownPanes<VelUI::VelUIPaneStringView>(window))
        if (Widget(cell) && Widget(cell)->isVisible())
          return cell;
      return nullptr;
    };
    ASSERT_NE(firstCell(), nullptr);
    const QString before = QString::fromStdString(VelSys::UTF8FromUni16String(firstCell()->GetStaticText()->GetText()));
    // The row selected by a click, then its cell's field opened by another one.
    ASSERT_TRUE(User::Click(Widget(firstCell()->GetStaticText())));
    for (const auto& [text, dirty] : {std::pair{QStringLiteral("Gold"), true}, std::pair{before, false}}) {
      QTest::qWait(QApplication::doubleClickInterval() + 50);
      VelUI::VelUIPaneStringView* cell = firstCell();
      ASSERT_TRUE(User::Click(Widget(cell->GetStaticText())));
      ASSERT_TRUE(cell->IsEditModeActive());
      QLineEdit* field = Widget(cell)->findChild<QLineEdit*>();
      ASSERT_TRUE(field && User::IsFocusIn(field));
      ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
      ASSERT_TRUE(User::Type(text));
      ASSERT_TRUE(User::Press(Qt::Key_Return));
      ASSERT_TRUE(WaitUntil([&] { return window->IsDirty() == dirty; })) << text.toStdString();
    }
    auto lists = ShownPanes<Halix::DynamicListPane>(window);
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_TRUE(User::Click(Widget(lists[0]->GetAddButton())));
    ASSERT_TRUE(WaitUntil([&] { return window->IsDirty(); })) << "a row added";
    ASSERT_TRUE(User::Click(Widget(lists[0]->GetRemoveButton())));
    ASSERT_TRUE(WaitUntil([&] { return !window->IsDirty(); })) << "and removed again";
  }
}

// One row of the import's and the layer versioning's lists edited while their step shows, as
// the row's editor sets it: the operator's next input marks the step, and the edit taken back
// unmarks it (what is compared is what the list tells as touched).
TEST_F(EditsTest, AnEditOfOneRowOfTheImportAndVersioningListsMarksTheStepWhileItStands)
{
  using PagoraProcessor::PSImportActivity;
  const auto property = [](StepKernel::Activity& step, const char* key) {
    return StepKernel::FindParameter(step.GetParameters(), FourCC(key))->GetProperty();
  };
  const auto records = [](const char* key, const std::vector<std::string>& texts) {
    PWSList list;
    for (const std::string& text : texts) {
      PWSRecord record;
      record.SetKey(FourCC(key), PWSDatum(VelSys::Uni16StringFromUTF8(text)));
      list.AppendItem(record);
    }
    return list;
  };
  const auto control = [](double value) {
    PWSRecord record;
    for (const char* key : {"Crfi", "Crle"})
      record.SetKey(FourCC(key), PWSDatum(2));
    record.SetKey(FourCC("Crva"), PWSDatum(value));
    record.SetKey(FourCC("Crst"), PWSDatum(""));
    return record;
  };
  struct Case {
    const char* what;
    int row; // 0 the import, 1 the layer versioning
    std::function<void(StepKernel::Activity&)> fill;
    std::function<void(StepKernel::Activity&, bool)> edit; // false takes it back
  };
  const std::vector<Case> cases = {
    {"a separation's colour", 0,
     [&](StepKernel::Activity& step) {
       PWSList list;
       for (const char* name : {"Gold", "Silver", "Varnish"}) {
         PWSRecord record;
         record.SetKey(FourCC("Psef"), PWSDatum(name));
         record.SetKey(FourCC("PseK"), PWSDatum(40));
         list.AppendItem(record);
       }
       dynamic_cast<PSImportActivity&>(step).mSeparations.ReadFromPWSDatum(list);
     },
     [](StepKernel::Activity& step, bool edited) {
       dynamic_cast<PSImportActivity&>(step).mSeparations.GetColor(1)->SetColor(edited ? 5 : 0, 0, 0, 40);
     }},
    {"a preflight control's value", 0,
     [&](StepKernel::Activity& step) {
       dynamic_cast<PSImportActivity&>(step).mCruiseSettings.SetControls({control(1), control(2), control(3)});
     },
     [&](StepKernel::Activity& step, bool edited) {
       dynamic_cast<PSImportActivity&>(step).mCruiseSettings.SetControls(
         {control(1), control(edited ? 9 : 2), control(3)});
     }},
    {"a base layer's name", 1,
     [&](StepKernel::Activity& step) { property(step, "BasL")->ReadFromPWSDatum(records("pnam", {"Back", "Art"})); },
     [&](StepKernel::Activity& step, bool edited) {
       auto& layers = dynamic_cast<PagoraProcessor::LayerVersioningActivity::BaseLayerList&>(*property(step, "BasL"));
       dynamic_cast<VelUI::VelUIStringModel&>(*layers.GetItem(1))
         .SetString(VelSys::Uni16StringFromUTF8(edited ? "Copy" : "Art"));
     }},
    {"a version layer's check", 1,
     [&](StepKernel::Activity& step) {
       PWSList versions = records("pnam", {"EN", "DE"});
       PWSList withLayers;
       for (int32_t i = 1; i <= versions.CountItems(); ++i) {
         PWSRecord version(*versions.GetItem(i));
         version.SetKey(FourCC("LayL"), records("pnam", {"Text"}));
         withLayers.AppendItem(version);
       }
       property(step, "VerL")->ReadFromPWSDatum(withLayers);
     },
     [](StepKernel::Activity& step, bool edited) {
       auto& versions = dynamic_cast<PagoraProcessor::LayerVersioningActivity&>(step).GetVersions();
       versions.GetVersions()[1]->GetLayer(0)->SetFailIfMissing(edited);
     }},
  };
  TempFolder folder;
  const VelSys::FileSpec file = folder.File("rows.pal");
  ProcessorSetupWindow* window = Open();
  Add(window, {FourCC("PSIN"), FourCC("LayV")});
  for (const Case& c : cases) {
    ClickRow(window, c.row);
    ASSERT_TRUE(DeliverPostedEvents());
    StepKernel::Activity& step = *window->GetShownStep()->GetActivity();
    c.fill(step);
    ASSERT_TRUE(User::Click(Widget(window->GetParameterTitle())));
    ASSERT_TRUE(window->SaveWorkflowSteps(file));
    ASSERT_TRUE(DeliverPostedEvents());
    ASSERT_FALSE(window->IsDirty()) << c.what;
    for (const bool edited : {true, false, true, false}) {
      c.edit(step, edited);
      ASSERT_TRUE(User::Click(Widget(window->GetParameterTitle())));
      ASSERT_TRUE(DeliverPostedEvents());
      EXPECT_EQ(window->IsDirty(), edited) << c.what;
    }
  }
}

// Controls that failed to mark their step ---------------------------------------------------

// The by-name criteria of a file selection: the character positions are stored in the entry
// and mark the step.
TEST_F(EditsTest, FileSelectionCharacterPositionsMarkTheStepAndReachTheFile)
{
  TempFolder folder;
  const VelSys::FileSpec file = folder.File("select.pal");
  ProcessorSetupWindow* window = Open();
  Add(window, {FourCC("SelF"), kPaneKind});
  ClickRow(window, 0);
  auto popups = ShownPanes<VelUI::VelUIPanePopup>(window);
  VelUI::VelUIPanePopup* condition = nullptr;
  for (VelUI::VelUIPanePopup* popup : popups)
    if (auto* combo = qobject_cast<QComboBox*>(Widget(popup)); combo && combo->findText("contains") >= 0)
      condition = popup;
  ASSERT_NE(condition, nullptr);
  ASSERT_TRUE(Choose(condition, "contains"));
  ASSERT_TRUE(window->SaveWorkflowSteps(file));
  const std::string before = ReadBytes(file);

  std::vector<QLineEdit*> positions;
  for (auto* edit : ShownPanes<Halix::IntegerEditEntry>(window))
    if (Widget(edit)->isVisible())
      positions.push_back(LineEditOf(edit));
  ASSERT_EQ(positions.size(), 2u) << "Characters from and to";
  ASSERT_TRUE(User::Retype(positions[0], "3"));
  EXPECT_TRUE(WaitUntil([window] { return window->IsDirty(); }));
  ASSERT_TRUE(User::Retype(positions[1], "9"));
  ASSERT_TRUE(DeliverPostedEvents());

  ClickRow(window, 1);
  ClickRow(window, 0);
  positions.clear();
  for (auto* edit : ShownPanes<Halix::IntegerEditEntry>(window))
    if (Widget(edit)->isVisible())
      positions.push_back(LineEditOf(edit));
  ASSERT_EQ(positions.size(), 2u);
  EXPECT_EQ(positions[0]->text(), QStringLiteral("3"));
  EXPECT_EQ(positions[1]->text(), QStringLiteral("9"));

  ASSERT_TRUE(Command("save"));
  const std::string after = ReadBytes(file);
  EXPECT_NE(after, before);
  EXPECT_NE(after.find("<Value>3</Value>"), std::string::npos);
  EXPECT_NE(after.find("<Value>9</Value>"), std::string::npos);
}

// A line edit cuts a text at 32,767 characters by default, and a field as wide as its text
// widened the pane to some 200,000 pixels.
TEST_F(EditsTest, AStoredTextOfAnyLengthIsEditedAndSavedWholeInAFieldNoWiderThanTheWindow)
{
  TempFolder folder;
  const VelSys::FileSpec file = folder.File("long.pal");
  ProcessorSetupWindow* made = Open();
  Add(made, {FourCC("CPDF")});
  ASSERT_TRUE(made->SaveWorkflowSteps(file));
  delete made;
  std::string bytes = ReadBytes(file);
  const std::string name = "Orbelle Engine";
  const std::size_t at = bytes.find(name);
  ASSERT_NE(at, std::string::npos);
  std::string stored;
  for (int i = 0; i < 100000; ++i)
    stored += static_cast<char>('a' + i % 26);
  bytes.replace(at, name.size(), stored);
  WriteBytes(file, bytes);

  ProcessorSetupWindow* window = Open();
  ASSERT_TRUE(window->LoadWorkflowSteps(file));
  ClickRow(window, 0);
  QLineEdit* field = ShownField(window);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text().size(), 100000);
  EXPECT_LE(Widget(window->GetShownPane())->width(), Widget(window)->width()) << "the pane follows the text";

  ASSERT_TRUE(User::Click(field));
  ASSERT_TRUE(User::Press(Qt::Key_End));
  ASSERT_TRUE(User::Press(Qt::Key_Backspace));
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  ASSERT_TRUE(window->SaveWorkflowSteps(file));
  const auto saved = SavedStep(file, 0);
  ASSERT_NE(saved, nullptr);
  const std::string username = StoredValue(*saved, "C.un");
  EXPECT_EQ(username.size(), 99999u);
  EXPECT_TRUE(username == stored.substr(0, 99999)) << "the file holds another text";
  EXPECT_LE(Widget(window->GetShownPane())->width(), Widget(window)->width());
}

TEST_F(EditsTest, StaggeredCutBlankUnderPathMarksTheStepAndReachesTheFile)
{
  TempFolder folder;
  const VelSys::FileSpec file = folder.File("cut.pal");
  struct Case {
    const char* what;
    bool tick;
    const char* size; // typed into the size field, or null
  } const cases[] = {{"tick", true, nullptr}, {"size", false, "2 mm"}};
  for (const Case& c : cases) {
    ProcessorSetupWindow* window = Open();
    Add(window, {FourCC("STCU"), kPaneKind});
    ClickRow(window, 0);
    ASSERT_TRUE(window->SaveWorkflowSteps(file)) << c.what;
    const std::unique_ptr<Xml::Element> before = SavedStep(file, 0);
    auto* box = ShownPaneWithText<HalixCheckBox>(window, "Blank under path");
    ASSERT_NE(box, nullptr);
    if (c.tick) {
      ASSERT_TRUE(User::Click(Widget(box), QPoint(6, Widget(box)->height() / 2))) << c.what;
    } else {
      // The size field stands in the same row, after the box.
      auto edits = ShownPanes<UnitDistanceEdit>(window);
      ASSERT_FALSE(edits.empty());
      ASSERT_TRUE(User::Retype(LineEditOf(edits.back()), c.size)) << c.what;
    }
    EXPECT_TRUE(WaitUntil([window] { return window->IsDirty(); })) << c.what;
    ClickRow(window, 1);
    ClickRow(window, 0);
    box = ShownPaneWithText<HalixCheckBox>(window, "Blank under path");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Ticked(box), c.tick) << c.what;
    ASSERT_TRUE(Command("save")) << c.what;
    const std::unique_ptr<Xml::Element> after = SavedStep(file, 0);
    ASSERT_TRUE(before && after);
    if (c.tick) {
      EXPECT_EQ(StoredValue(*before, "BUnP"), "0");
      EXPECT_EQ(StoredValue(*after, "BUnP"), "1");
    } else {
      EXPECT_NE(StoredValue(*after, "BUPS"), StoredValue(*before, "BUPS"));
    }
    delete window;
  }
}

// A refused entry in "Into color" shows its old value again and copies nothing.
TEST_F(EditsTest, ARefusedIntoColorDistanceLeavesTheOtherDistancesAlone)
{
  ProcessorSetupWindow* window = Open();
  Add(window, {FourCC("Trap")});
  auto edits = ShownPanes<UnitDistanceEdit>(window);
  ASSERT_GE(edits.size(), 3u);
  QLineEdit* color = LineEditOf(edits[0]);
  QLineEdit* black = LineEditOf(edits[1]);
  QLineEdit* images = LineEditOf(edits[2]);
  ASSERT_TRUE(User::Retype(black, "1 mm"));
  ASSERT_TRUE(User::Retype(images, "2 mm"));
  ASSERT_TRUE(DeliverPostedEvents());
  const QString shownColor = color->text(), shownBlack = black->text(), shownImages = images->text();
  ASSERT_NE(shownBlack, shownColor);

  for (const char* refused : {"", "abc"}) {
    ASSERT_TRUE(User::Retype(color, refused)) << refused;
    ASSERT_TRUE(DeliverPostedEvents());
    EXPECT_EQ(color->text(), shownColor) << "'" << refused << "'";
    EXPECT_EQ(black->text(), shownBlack) << "'" << refused << "'";
    EXPECT_EQ(images->text(), shownImages) << "'" << refused << "'";
  }
  // A new distance is still copied into the other two.
  ASSERT_TRUE(User::Retype(color, "0.5 mm"));
  WaitUntil([&] { return black->text() == color->text() && images->text() == color->text(); });
  EXPECT_NE(color->text(), shownColor);
  EXPECT_EQ(black->text(), color->text());
  EXPECT_EQ(images->text(), color->text());

  TempFolder folder;
  ASSERT_TRUE(window->SaveWorkflowSteps(folder.File("trap.pal")));
  auto step = SavedStep(folder.File("trap.pal"), 0);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(StoredValue(*step, "DBlk"), StoredValue(*step, "DCol"));
  EXPECT_EQ(StoredValue(*step, "DCT_"), StoredValue(*step, "DCol"));
}

// A new trapping step of version "4Stage" holds and shows what the version forces; a stored
// step keeps what its file holds.
TEST_F(EditsTest, ANewFourStageTrappingStepHoldsTheForcedValues)
{
  TempFolder folder;
  const VelSys::FileSpec file = folder.File("trap.pal");
  ProcessorSetupWindow* window = Open();
  Add(window, {FourCC("Trap")});
  auto* corners = qobject_cast<QComboBox*>(Widget(ShownPanes<VelUI::VelUIPanePopup>(window).at(0)));
  for (auto* popup : ShownPanes<VelUI::VelUIPanePopup>(window))
    if (auto* combo = qobject_cast<QComboBox*>(Widget(popup)); combo && combo->findText("Square") >= 0)
      corners = combo;
  ASSERT_NE(corners, nullptr);
  EXPECT_EQ(corners->currentText().toStdString(), "Rounded");
  auto* images = ShownPaneWithText<HalixCheckBox>(window, "Trap images");
  auto* all = ShownPaneWithText<HalixCheckBox>(window, "All separations");
  ASSERT_TRUE(images && all);
  EXPECT_TRUE(Ticked(images));
  EXPECT_TRUE(Ticked(all));
  EXPECT_FALSE(window->GetShownStep()->GetActivity()->IsActivityDirty()) << "showing is no edit";
  ASSERT_TRUE(window->SaveWorkflowSteps(file));
  auto step = SavedStep(file, 0);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(StoredValue(*step, "Corn"), "1");
  EXPECT_EQ(StoredValue(*step, "TrCT"), "1");
  EXPECT_EQ(StoredValue(*step, "TCTa"), "1");

  // A stored step with square corners and no image trapping keeps them, shown and saved.
  step->removeAttribute("UniqueID");
  for (std::size_t i = 0; i < step->getChildElementCount(); ++i) {
    Xml::Element* parameter = step->getChildElement(i);
    const std::string key = Attribute(parameter, "Key");
    if (key == KVFFramework::KeyTypeToString(FourCC("Corn")))
      parameter->getElement("Value")->setCharData("3");
    else if (key == KVFFramework::KeyTypeToString(FourCC("TrCT")) || key == KVFFramework::KeyTypeToString(FourCC("TCTa")))
      parameter->getElement("Value")->setCharData("0");
  }
  WorkflowStepList stored;
  stored.push_back(std::make_unique<WorkflowStep>(Kind(FourCC("Trap")), step->clone(), false));
  ASSERT_TRUE(ActionListFile::Save(stored, file));
  const std::string bytes = ReadBytes(file);
  auto* loaded = new ProcessorSetupWindow;
  ASSERT_TRUE(loaded->LoadWorkflowSteps(file));
  Show(loaded);
  ASSERT_NE(loaded->GetShownPane(), nullptr);
  loaded->SetDirty(true);
  ASSERT_TRUE(Command("save"));
  EXPECT_EQ(ReadBytes(file), bytes);
}

} // namespace
