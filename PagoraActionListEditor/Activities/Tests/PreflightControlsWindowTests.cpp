// The preflight controls window and its value dialog, opened from the import pane's button and
// driven through the Qt layer: the catalogue tree, the chosen list with its levels, the keys,
// OK, Cancel and the close box, and the controls file's limits.
#include "ActivityPaneTestSupport.h"

#include "Activities/CruiseEditControlWindow.h"
#include "Activities/CruiseSetupWindow.h"
#include "Activities/PSImportActivity.h"
#include "Activities/ProcessorActionLib.h"
#include "Activities/PSImportPane.h"
#include "Framework/Tests/FrameworkTestSupport.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/TemplateButton.h"
#include "StepKernel/PWSDatum.h"
#include "VelGenLib/Messages.h"
#include "VelSys/FileSpec.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIPaneTreeView.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Controls/VelUIPaneTreeViewFrame.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Models/VelUIListModelTransferHandler.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUIStringMimeData.h"
#include "VelUI/Qt/VelUIClipboardQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QDrag>
#include <QMimeData>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace ActivityPaneTest;
using PagoraProcessor::PSImportActivity;
using VelSys::FourCC;

struct Control {
  int id;
  int level;
  double value;
  std::string name;
  bool operator==(const Control&) const = default;
};

PWSList Records(const std::vector<Control>& controls)
{
  PWSList list;
  for (const Control& control : controls) {
    PWSRecord record;
    record.SetKey(FourCC("Crfi"), PWSDatum(control.id));
    record.SetKey(FourCC("Crle"), PWSDatum(control.level));
    record.SetKey(FourCC("Crva"), PWSDatum(control.value));
    record.SetKey(FourCC("Crst"), PWSDatum(control.name));
    list.AppendItem(record);
  }
  return list;
}

std::vector<Control> Controls(const StepKernel::ListProperty& property)
{
  PWSList list;
  property.SaveToPWSDatum(list);
  std::vector<Control> controls;
  for (int32_t i = 1; i <= list.CountItems(); ++i) {
    const PWSRecord record(*list.GetItem(i));
    controls.push_back({record.GetKey(FourCC("Crfi"))->GetInteger(), record.GetKey(FourCC("Crle"))->GetInteger(),
                        record.GetKey(FourCC("Crva"))->GetDouble(), record.GetKey(FourCC("Crst"))->GetString()});
  }
  return controls;
}

class PreflightWindow : public PaneHost {
protected:
  void SetUp() override
  {
    PaneHost::SetUp();
    application->RunPre(); // links the window part of the chain, as the running loop has it
  }
  void TearDown() override
  {
    VelUI::SetModalHook(nullptr);
    if (setup != nullptr) {
      setup->Hide();
      VelUI::QtTests::DeliverPostedEvents();
      delete setup;
      setup = nullptr;
    }
    Close();
    application->RunPost();
    PaneHost::TearDown();
  }

  PSImportActivity& Import() { return dynamic_cast<PSImportActivity&>(*activity); }

  // A step whose preflight controls are `controls`.
  std::unique_ptr<Xml::Element> StepWith(const std::vector<Control>& controls) { return StepWith(Records(controls)); }
  std::unique_ptr<Xml::Element> StepWith(const PWSList& records)
  {
    ProcessorActionLibInitialize();
    std::unique_ptr<StepKernel::Activity> step(StepKernel::Activity::CreateActivity(FourCC("PSIN")));
    step->SetupDefaults(nullptr);
    dynamic_cast<PSImportActivity&>(*step).mCruiseSettings.ReadFromPWSDatum(records);
    return FrameworkTest::StoredStep(*step);
  }

  // Opens the step and the window through the pane's preflight controls button.
  void OpenWindow(const Xml::Element* stored = nullptr)
  {
    Open("PSIN", stored, 760, 600);
    auto* importPane = dynamic_cast<Halix::PSImportPane*>(pane);
    ASSERT_NE(importPane, nullptr);
    Click(importPane->GetCruiseButton());
    // The window that shows: one answered before may still be listed until its deletion comes
    // round, and a busy machine may take a few turns of the loop to show the new one.
    ASSERT_TRUE(VelUI::QtTests::WaitUntil([this] {
      for (VelUI::VelUIWindow* shown : VelUI::VelUIWindowList::GetWindowList())
        if (auto* found = dynamic_cast<CruiseSetupWindow*>(shown); found && found->IsVisible())
          setup = found;
      return setup != nullptr;
    }));
    // The offscreen platform activates no window by itself; keys go to the active one.
    QWidget* top = WidgetOf(setup->GetWindowPane())->window();
    top->activateWindow();
    QApplication::setActiveWindow(top);
    ASSERT_TRUE(VelUI::QtTests::WaitUntil([top] { return QApplication::activeWindow() == top; }));
  }

  QWidget* TreeRows() { return WidgetOf(setup->GetTreeView()->GetFrame()); }
  QWidget* ListRows() { return WidgetOf(setup->GetListView()->GetFrame()); }

  // Two quick clicks on a visible row of the tree.
  void DoubleClickTreeRow(int row)
  {
    // Clicks within the double-click interval of the last pair would count on to three.
    VelUI::QtTests::TurnLoop(QApplication::doubleClickInterval() + 20);
    const int height = setup->GetTreeView()->GetRowHeight();
    const QPoint point(40, row * height + height / 2);
    EXPECT_TRUE(VelUI::QtTests::User::DoubleClick(TreeRows(), point));
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  }
  void ClickListRow(int row, bool twice = false)
  {
    const int height = setup->GetListView()->GetRowHeight();
    const QPoint point(ListRows()->width() - 40, row * height + height / 2);
    VelUI::QtTests::TurnLoop(QApplication::doubleClickInterval() + 20);
    if (twice)
      EXPECT_TRUE(VelUI::QtTests::User::DoubleClick(ListRows(), point));
    else
      QTest::mouseClick(ListRows(), Qt::LeftButton, {}, point);
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  }

  // A right click on a row of the list, as the operator opens its context menu; answers the
  // menu's texts and chooses the item of `choose` when given (else the menu is dismissed).
  std::vector<std::string> ContextMenuOfListRow(int row, const char* choose = nullptr)
  {
    std::vector<std::string> texts;
    bool shown = false;
    VelUI::SetModalHook([&](QWidget* modal) {
      auto* menu = qobject_cast<QMenu*>(modal);
      ASSERT_NE(menu, nullptr);
      shown = true;
      QAction* chosen = nullptr;
      for (QAction* action : menu->actions()) {
        texts.push_back(action->text().remove('&').toStdString());
        if (choose != nullptr && texts.back() == choose)
          chosen = action;
      }
      if (chosen != nullptr)
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
      else
        menu->close();
    });
    const int height = setup->GetListView()->GetRowHeight();
    const QPoint point(ListRows()->width() - 40, row * height + height / 2);
    VelUI::QtTests::TurnLoop(QApplication::doubleClickInterval() + 20);
    QTest::mouseClick(ListRows(), Qt::RightButton, {}, point);
    if (!shown) {
      QContextMenuEvent event(QContextMenuEvent::Mouse, point, ListRows()->mapToGlobal(point));
      QCoreApplication::sendEvent(ListRows(), &event);
    }
    EXPECT_TRUE(VelUI::QtTests::WaitUntil([&] { return shown; }));
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // what the chosen item posted
    VelUI::SetModalHook(nullptr);
    return texts;
  }

  std::vector<std::string> Rows()
  {
    std::vector<std::string> rows;
    VelUI::VelUIDefaultListModel& list = setup->GetListModel();
    for (int i = 0; i < list.GetNumberOfItems(); ++i)
      rows.push_back(VelSys::UTF8FromUni16String(dynamic_cast<VelUI::VelUIStringModel*>(list.GetItem(i))->GetString()));
    return rows;
  }
  std::set<int> Selected()
  {
    const VelUI::VelUIListSelection* selection = setup->GetListView()->GetSelection();
    return {selection->Begin(), selection->End()};
  }

  void Press(const char* button)
  {
    QPushButton* found = nullptr;
    for (QPushButton* candidate : WidgetOf(setup->GetWindowPane())->window()->findChildren<QPushButton*>())
      if (candidate->text().remove(QLatin1Char('&')) == button && candidate->isVisible())
        found = candidate;
    ASSERT_NE(found, nullptr) << button;
    found->click();
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    setup = nullptr; // answered: the window deletes itself
  }

  // A picture of a window of its own (the sheet, a dialog) when VEL_TEST_PICTURES names a folder.
  static void WindowPicture(QWidget* top, const char* name)
  {
    const char* folder = std::getenv("VEL_TEST_PICTURES");
    if (folder == nullptr || *folder == '\0')
      return;
    QDir().mkpath(QString::fromUtf8(folder));
    EXPECT_TRUE(top->grab().save(QDir(QString::fromUtf8(folder)).filePath(QString(name) + ".png")));
  }

  static std::string Leaf(const char* key)
  {
    return VelSys::UTF8FromUni16String(VelCruise::GetReportLocalizedString(key));
  }

  CruiseSetupWindow* setup = nullptr; // while shown and unanswered
};

TEST_F(PreflightWindow, NewStepShowsTheCategoriesAndOkWithoutAChangeMarksNothing)
{
  OpenWindow();
  EXPECT_EQ(setup->GetTreeModel().GetNumberOfChildren(setup->GetTreeModel().GetRootItem()), 7);
  EXPECT_TRUE(Rows().empty());
  EXPECT_FALSE(setup->GetReportTemplateButton()->IsEnabled());
  WindowPicture(WidgetOf(setup->GetWindowPane())->window(), "PSIN-preflight-new");
  EXPECT_FALSE(activity->IsActivityDirty());
  Press("OK");
  EXPECT_FALSE(activity->IsActivityDirty());
  EXPECT_TRUE(Controls(Import().mCruiseSettings).empty());
}

// What a row cannot show (a level outside 0..2, a value or a name its control does not carry, a
// field of another key) and a control the catalogue does not know reach the step as read: OK at
// once writes the list as it was and marks nothing; an edit writes what was edited, and a record
// not shown stays where its row was, or first when no row read before it is left.
TEST_F(PreflightWindow, OkWritesBackWhatTheRowsDoNotShowAsRead)
{
  PWSList stored = Records({{3261, 1, 0.0, ""}, {99999, 0, 0.0, ""}, {3303, 977, 0.0, ""}});
  PWSRecord carrying(*Records({{3223, 0, 5.0, "extra"}}).GetItem(1));
  carrying.SetKey(FourCC("Zzzz"), PWSDatum(std::string("other")));
  stored.AppendItem(carrying);
  auto step = StepWith(stored);
  const auto asStored = [this] {
    PWSList list;
    Import().mCruiseSettings.SaveToPWSDatum(list);
    return list;
  };

  OpenWindow(step.get());
  ASSERT_EQ(Rows().size(), 3u); // the unknown control is not shown
  Press("OK");
  EXPECT_EQ(asStored(), stored);
  EXPECT_FALSE(activity->IsActivityDirty());

  Close();
  OpenWindow(step.get());
  ContextMenuOfListRow(0, "Delete control");
  VelUI::VelUIPanePopup* first = nullptr;
  for (auto* popup : PanesOf<VelUI::VelUIPanePopup>(setup->GetListView()))
    if (popup->IsDeepVisible() && first == nullptr)
      first = popup;
  ASSERT_NE(first, nullptr);
  Choose(first, "Warning");
  Press("OK");
  EXPECT_TRUE(activity->IsActivityDirty());
  PWSList edited = Records({{99999, 0, 0.0, ""}, {3303, 1, 0.0, ""}});
  edited.AppendItem(carrying);
  EXPECT_EQ(asStored(), edited);
}

TEST_F(PreflightWindow, DeleteControlInTheListsContextMenuRemovesTheSelectedRowFromTheWindowOnly)
{
  const std::vector<Control> stored = {{3261, 1, 0.0, ""}, {3303, 0, 0.0, ""}, {3223, 2, 0.0, ""}, {3224, 0, 0.0, ""}};
  auto step = StepWith(stored);
  OpenWindow(step.get());
  ASSERT_EQ(Rows().size(), 4u);
  const std::string deleteControl = "Delete control";

  // A right click below the rows, nothing selected: the parameter's own entries, nothing to delete.
  const std::vector<std::string> unselected = ContextMenuOfListRow(6);
  EXPECT_FALSE(unselected.empty());
  EXPECT_EQ(std::count(unselected.begin(), unselected.end(), deleteControl), 0);

  // A row in the middle, another one selected: the right click selects the row under it, which
  // goes; the row that took its place is selected.
  ClickListRow(3);
  const std::vector<std::string> offered = ContextMenuOfListRow(1, deleteControl.c_str());
  ASSERT_FALSE(offered.empty());
  EXPECT_EQ(offered.back(), deleteControl); // after the parameter's entries
  ASSERT_EQ(Rows().size(), 3u);
  EXPECT_EQ(setup->GetControl(1)->GetID(), 3223);
  EXPECT_EQ(Selected(), std::set<int>{1});

  // The last row: the new last row is selected.
  ContextMenuOfListRow(2, deleteControl.c_str());
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Selected(), std::set<int>{1});
  ContextMenuOfListRow(1, deleteControl.c_str());
  ContextMenuOfListRow(0, deleteControl.c_str());
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(Selected().empty());

  // The step keeps its controls and stays unchanged until OK.
  EXPECT_EQ(Controls(Import().mCruiseSettings), stored);
  EXPECT_FALSE(activity->IsActivityDirty());
  Press("Cancel");
  EXPECT_EQ(Controls(Import().mCruiseSettings), stored);
  EXPECT_FALSE(activity->IsActivityDirty());

  Close();
  OpenWindow(step.get());
  ContextMenuOfListRow(0, deleteControl.c_str());
  EXPECT_FALSE(activity->IsActivityDirty());
  Press("OK");
  EXPECT_EQ(Controls(Import().mCruiseSettings), (std::vector<Control>{stored[1], stored[2], stored[3]}));
  EXPECT_TRUE(activity->IsActivityDirty());
}

TEST_F(PreflightWindow, DoubleClickingALeafTwiceAddsOneRowWithTheLevelOfItsKind)
{
  OpenWindow();
  DoubleClickTreeRow(1); // "LINEART COLOR" opens: 3261, 3303, 3222 below it
  DoubleClickTreeRow(2); // "OVERPRINT"
  DoubleClickTreeRow(2);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(setup->GetControl(0)->GetID(), 3261);
  EXPECT_EQ(setup->GetControl(0)->GetLevel(), 0);

  // The last category, opened, ends in the report controls with their own levels.
  DoubleClickTreeRow(9);
  DoubleClickTreeRow(11); // "PREFLIGHT ERROR"
  DoubleClickTreeRow(10); // "PREFLIGHT WARNING"
  ASSERT_EQ(Rows().size(), 3u);
  EXPECT_EQ(setup->GetControl(1)->GetID(), 30116);
  EXPECT_EQ(setup->GetControl(1)->GetLevel(), 2);
  EXPECT_EQ(setup->GetControl(2)->GetLevel(), 1);
  EXPECT_EQ(Selected(), std::set<int>{2});
  WindowPicture(WidgetOf(setup->GetWindowPane())->window(), "PSIN-preflight-rows");
  Press("OK");
  EXPECT_EQ(Controls(Import().mCruiseSettings),
            (std::vector<Control>{{3261, 0, 0.0, ""}, {30116, 2, 0.0, ""}, {30115, 1, 0.0, ""}}));
}

TEST_F(PreflightWindow, LeavesDragToTheListAndDroppedTextAddsTheControlItNames)
{
  OpenWindow();
  // What the list answers to text dropped on it, at a row position.
  auto drop = [this](const char* text, int row) {
    VelUI::VelUIListModelTransferHandler* handler = setup->GetListTransferHandler();
    VelUI::VelUIDataObject data;
    data.AddMimeData(new VelUI::VelUIStringMimeData(VelSys::Uni16StringFromUTF8(text)));
    ASSERT_TRUE(handler->CanAcceptData(setup->GetListModel(), data, row));
    handler->AcceptData(setup->GetListModel(), data, row, VelUI::kTransferCopy);
  };
  // Drags the tree row with the mouse; answers the text the drag carries, empty for none.
  auto drag = [this](int row) {
    std::string carried;
    VelUI::VelUIDragSourceImpQt::SetDragHook([&carried](QDrag& started, Qt::DropActions) {
      carried = started.mimeData()->text().toStdString();
      return Qt::CopyAction;
    });
    const int height = setup->GetTreeView()->GetRowHeight();
    const QPoint from(40, row * height + height / 2);
    const QPoint to = from + QPoint(QApplication::startDragDistance() + 8, 0);
    VelUI::QtTests::TurnLoop(QApplication::doubleClickInterval() + 20);
    QTest::mousePress(TreeRows(), Qt::LeftButton, {}, from);
    QTest::mouseMove(TreeRows(), to);
    QTest::mouseRelease(TreeRows(), Qt::LeftButton, {}, to);
    VelUI::SetModalHook(nullptr);
    VelUI::VelUIDragSourceImpQt::SetDragHook(nullptr);
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    return carried;
  };
  EXPECT_EQ(drag(0), ""); // a category
  DoubleClickTreeRow(1);
  EXPECT_EQ(drag(3), "3303"); // "CUSTOM COLORS"

  struct Case {
    const char* text;
    std::size_t rows;
  };
  for (const Case& c : {Case{"3261", 1}, Case{"abc", 1}, Case{"-5", 1}, Case{" 3303\n3261", 2}, Case{"3303", 2}}) {
    drop(c.text, 0);
    EXPECT_EQ(Rows().size(), c.rows) << c.text;
  }
  // The second drop went to the first row, yet the last row is selected.
  EXPECT_EQ(setup->GetControl(0)->GetID(), 3303);
  EXPECT_EQ(Selected(), std::set<int>{1});
}

TEST_F(PreflightWindow, OkWritesEveryRecordFieldAndCancelOrTheCloseBoxRestoreTheStep)
{
  const std::vector<Control> stored = {{3261, 1, 0.0, ""}, {3242, 2, 8.0, ""}, {3318, 7, 0.0, "Zapf"}, {99999, 0, 0, ""}};
  auto step = StepWith(stored);

  // Cancel: a level changed, a row deleted and the report switched on leave the step as it was.
  OpenWindow(step.get());
  ASSERT_EQ(Rows().size(), 3u); // the unknown control is not shown
  EXPECT_EQ(setup->GetControl(2)->GetLevel(), -1);
  setup->GetListView()->GetSelection()->SetSelected(0, true);
  setup->DeleteFilter();
  QTest::mouseClick(WidgetOf(setup->GetSaveReportBox()), Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_TRUE(VelUI::QtTests::WaitUntil([&] { return setup->GetReportTemplateButton()->IsEnabled(); }));
  Press("Cancel");
  EXPECT_EQ(Controls(Import().mCruiseSettings), stored);
  EXPECT_EQ(Import().mSaveCruiseReport, 0);
  EXPECT_FALSE(activity->IsActivityDirty());

  // The close box likewise.
  Close();
  OpenWindow(step.get());
  setup->GetListView()->GetSelection()->SetSelected(1, true);
  setup->DeleteFilter();
  WidgetOf(setup->GetWindowPane())->window()->close();
  setup = nullptr; // closed: the window deletes itself
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  EXPECT_EQ(Controls(Import().mCruiseSettings), stored);
  EXPECT_FALSE(activity->IsActivityDirty());

  // OK: the level chosen in a row's popup, and every field of every row, in order; a level the
  // popup does not list and the unknown control as read.
  Close();
  OpenWindow(step.get());
  auto popups = PanesOf<VelUI::VelUIPanePopup>(setup->GetListView());
  VelUI::VelUIPanePopup* first = nullptr;
  for (auto* popup : popups)
    if (popup->IsDeepVisible() && first == nullptr)
      first = popup;
  ASSERT_NE(first, nullptr);
  Choose(first, "Error");
  EXPECT_EQ(setup->GetControl(0)->GetLevel(), 2);
  Press("OK");
  EXPECT_TRUE(activity->IsActivityDirty());
  EXPECT_EQ(Controls(Import().mCruiseSettings),
            (std::vector<Control>{{3261, 2, 0.0, ""}, {3242, 2, 8.0, ""}, {3318, 7, 0.0, "Zapf"}, {99999, 0, 0, ""}}));
  EXPECT_EQ(StoredValue(*Commit(), "Srep"), "0");
}

// A row whose level none of the popup's items lists shows that level as an item of its own, not
// as "Info"; each item picked from the keyboard gives the row that item's level, the extra item
// the level it held.
TEST_F(PreflightWindow, ALevelNoItemListsShowsAsItsOwnItemAndEachItemPickedSetsItsLevel)
{
  namespace User = VelUI::QtTests::User;
  auto step = StepWith({{3261, 977, 0.0, ""}});
  for (int pick = 0; pick <= 3; ++pick) {
    SCOPED_TRACE("item " + std::to_string(pick) + " picked");
    Close();
    OpenWindow(step.get());
    const int held = setup->GetControl(0)->GetLevel();
    QComboBox* box = nullptr;
    for (auto* popup : PanesOf<VelUI::VelUIPanePopup>(setup->GetListView()))
      if (popup->IsDeepVisible() && box == nullptr)
        box = qobject_cast<QComboBox*>(WidgetOf(popup));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 4);
    EXPECT_EQ(box->currentIndex(), 3);
    EXPECT_EQ(box->currentText().toStdString(), std::to_string(held));
    ASSERT_TRUE(User::Click(box));
    ASSERT_TRUE(VelUI::QtTests::WaitUntil([box] { return box->view()->isVisible(); }));
    for (int up = 3; up > pick; --up)
      ASSERT_TRUE(User::Press(Qt::Key_Up));
    ASSERT_TRUE(User::Press(Qt::Key_Return));
    ASSERT_TRUE(VelUI::QtTests::WaitUntil([box] { return !box->view()->isVisible(); }));
    EXPECT_EQ(setup->GetControl(0)->GetLevel(), pick < 3 ? pick : held);
    Press("Cancel");
  }
}

TEST_F(PreflightWindow, ValueControlsAskForTheirValueAndTheCloseBoxAddsNothing)
{
  OpenWindow();
  // Opens "OBJECT KIND", "TEXT" and "TEXT SIZE SMALLER"; row 6 is then "TEXT SIZE OTHER".
  DoubleClickTreeRow(3);
  DoubleClickTreeRow(4);
  DoubleClickTreeRow(5);
  std::vector<std::string> shownValues;
  auto answer = [&](const char* typed, bool close) {
    VelUI::SetModalHook([&shownValues, typed, close](QWidget* modal) {
      auto* edit = modal->findChild<QLineEdit*>();
      ASSERT_NE(edit, nullptr);
      shownValues.push_back(edit->text().toStdString());
      if (shownValues.size() == 1)
        WindowPicture(modal, "PSIN-preflight-value");
      if (close) {
        QMetaObject::invokeMethod(modal, &QWidget::close, Qt::QueuedConnection);
        return;
      }
      ASSERT_TRUE(VelUI::QtTests::User::Retype(edit, QString::fromUtf8(typed), Qt::Key_unknown));
      for (QPushButton* button : modal->findChildren<QPushButton*>())
        if (button->text().remove(QLatin1Char('&')) == "OK")
          QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
    });
  };
  answer("8", false);
  DoubleClickTreeRow(8);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(shownValues, std::vector<std::string>{"24"});
  EXPECT_EQ(setup->GetControl(0)->GetLeafText(), "8 " + Leaf("POINTS"));

  answer("9", true); // the close box: false, nothing added
  DoubleClickTreeRow(8);
  EXPECT_EQ(Rows().size(), 1u);
  answer("8", false); // the same value again: already listed
  DoubleClickTreeRow(8);
  EXPECT_EQ(Rows().size(), 1u);
  // Beyond the range: OK is stopped and the dialog says why; then closed, nothing is added.
  QString said;
  VelUI::SetModalHook([&said](QWidget* modal) {
    ASSERT_TRUE(VelUI::QtTests::User::Retype(modal->findChild<QLineEdit*>(), "2000000000", Qt::Key_unknown));
    for (QPushButton* button : modal->findChildren<QPushButton*>())
      if (button->text().remove(QLatin1Char('&')) == "OK")
        QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        modal,
        [modal, &said] {
          for (QLabel* label : modal->findChildren<QLabel*>())
            said += label->text();
          modal->close();
        },
        Qt::QueuedConnection);
  });
  DoubleClickTreeRow(8);
  EXPECT_TRUE(said.contains("Out of range: 2000000000")) << said.toStdString();
  EXPECT_TRUE(said.contains("OK was stopped")) << said.toStdString();
  EXPECT_EQ(Rows().size(), 1u);
  answer("24", false);
  DoubleClickTreeRow(8);
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_DOUBLE_EQ(setup->GetControl(1)->GetValue(), 24.0);

  // A double click on a row edits its value.
  answer("12", false);
  ClickListRow(1, true);
  EXPECT_EQ(shownValues.back(), "24");
  EXPECT_EQ(setup->GetControl(1)->GetLeafText(), "12 " + Leaf("POINTS"));
}

TEST_F(PreflightWindow, AValueTypedWithMoreDecimalsIsHandedOnAsTypedAndShownRounded)
{
  OpenWindow();
  DoubleClickTreeRow(3);
  DoubleClickTreeRow(4);
  DoubleClickTreeRow(5);
  // Types (when given) and presses Return, as a user does in the active dialog, then Tab, then
  // OK unless Return already answered it.
  std::vector<std::string> shownValues;
  auto answer = [&shownValues](const char* typed) {
    VelUI::SetModalHook([&shownValues, typed](QWidget* modal) {
      auto* edit = modal->findChild<QLineEdit*>();
      ASSERT_NE(edit, nullptr);
      shownValues.push_back(edit->text().toStdString());
      ASSERT_TRUE(VelUI::QtTests::User::Click(edit));
      ASSERT_TRUE(VelUI::QtTests::WaitUntil([edit] { return edit->hasFocus(); }));
      if (typed != nullptr) {
        ASSERT_TRUE(VelUI::QtTests::User::Retype(edit, QString::fromUtf8(typed)));
        ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
      }
      QPointer<QWidget> open(modal);
      if (open != nullptr && open->isVisible()) {
        ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Tab));
        ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
      }
      if (open != nullptr && open->isVisible())
        for (QPushButton* button : open->findChildren<QPushButton*>())
          if (button->text().remove(QLatin1Char('&')) == "OK")
            QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
    });
  };
  answer("0.126");
  DoubleClickTreeRow(8);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_DOUBLE_EQ(setup->GetControl(0)->GetValue(), 0.126);
  EXPECT_EQ(setup->GetControl(0)->GetLeafText(), "0.126 " + Leaf("POINTS"));

  // Opened again it shows two decimals; confirmed without an edit it keeps the value.
  answer(nullptr);
  ClickListRow(0, true);
  ASSERT_EQ(shownValues.size(), 2u);
  EXPECT_EQ(shownValues.back(), "0.13");
  EXPECT_DOUBLE_EQ(setup->GetControl(0)->GetValue(), 0.126);
}

TEST_F(PreflightWindow, CommandKeysSaveAlwaysAndDeleteOnlyFromTheList)
{
  auto step = StepWith({{3261, 1, 0.0, ""}, {3303, 0, 0.0, ""}, {3223, 2, 0.0, ""}});
  OpenWindow(step.get());
  QWidget* top = WidgetOf(setup->GetWindowPane())->window();
  setup->GetListView()->GetSelection()->SetSelected(2, true);

  // The tree has the focus: Command+Delete removes nothing.
  const int height = setup->GetTreeView()->GetRowHeight();
  ASSERT_TRUE(VelUI::QtTests::User::Click(TreeRows(), QPoint(40, height / 2)));
  ASSERT_TRUE(VelUI::QtTests::WaitUntil([&] { return VelUI::QtTests::User::IsFocusIn(TreeRows()); }));
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Backspace, Qt::ControlModifier));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  EXPECT_EQ(Rows().size(), 3u);

  // The list has it: the last row goes and the new last one is selected.
  ClickListRow(2);
  ASSERT_TRUE(VelUI::QtTests::User::IsFocusIn(ListRows()));
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Backspace, Qt::ControlModifier));
  VelUI::QtTests::WaitUntil([&] { return Rows().size() == 2u; });
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Selected(), std::set<int>{1});

  int dialogs = 0;
  QString proposed;
  VelUI::SetModalHook([&](QWidget* modal) {
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      ++dialogs;
      proposed = dialog->selectedFiles().value(0);
      QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    }
  });
  ASSERT_TRUE(VelUI::QtTests::User::PressIn(top, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  EXPECT_EQ(dialogs, 0);
  ASSERT_TRUE(VelUI::QtTests::User::IsFocusIn(ListRows()));
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_S, Qt::ControlModifier));
  EXPECT_TRUE(VelUI::QtTests::WaitUntil([&] { return dialogs == 1; }));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the dialog's queued rejection
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(proposed.endsWith("Controls.pfc")) << proposed.toStdString();
  EXPECT_EQ(Rows().size(), 2u);
}

// SAVE CONTROLS offers the controls' own kind of file and finishes a typed name with its
// extension before the dialog takes it (and before its question about replacing that file).
TEST_F(PreflightWindow, SaveControlsOffersTheirFileTypeAndAddsItsExtension)
{
  const auto folder = std::filesystem::temp_directory_path() / ("psin-save-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  OpenWindow(StepWith({{3261, 1, 0.0, ""}}).get());
  QStringList offered;
  VelUI::SetModalHook([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog)
      return;
    offered = dialog->nameFilters();
    dialog->setDirectory(QString::fromStdString(folder.string()));
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(VelUI::QtTests::User::Retype(field, QStringLiteral("ctl1")));
  });
  ASSERT_TRUE(VelUI::QtTests::User::Click(WidgetOf(setup->GetSaveButton())));
  VelUI::QtTests::WaitUntil([&] { return std::filesystem::exists(folder / "ctl1.pfc"); });
  VelUI::SetModalHook(nullptr);
  EXPECT_EQ(offered.join(QStringLiteral(", ")).toStdString(), "Preflight Controls (*)");
  EXPECT_TRUE(std::filesystem::exists(folder / "ctl1.pfc"));
  EXPECT_FALSE(std::filesystem::exists(folder / "ctl1"));
  std::filesystem::remove_all(folder);
}

TEST_F(PreflightWindow, SavedControlsLoadBackAndAValueBeyondTheFileIsKeptInTheStepButNotSaved)
{
  const auto folder = std::filesystem::temp_directory_path() / ("psin-controls-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::vector<std::string> messages;
  VelGen::ScopedMessageSink sink([&](const VelGen::UserMessage& message) {
    messages.push_back(VelSys::UTF8FromUni16String(message.text));
  });

  const std::vector<Control> stored = {{3242, 1, 7.5, ""}, {3318, 0, 0.0, "Zapf \xC3\xA9"}, {3225, 2, 3e9, ""}};
  OpenWindow(StepWith(stored).get());
  ASSERT_EQ(Rows().size(), 3u);
  const VelSys::FileSpec file = VelSys::FileSpec::FromPath((folder / "Controls").string());
  EXPECT_FALSE(setup->SaveFilters(file));
  EXPECT_FALSE(std::filesystem::exists(folder / "Controls"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("3000000000"), std::string::npos) << messages[0];

  // The step keeps the value through the window.
  Press("OK");
  EXPECT_EQ(Controls(Import().mCruiseSettings), stored);

  // A file holding a value past the largest whole number is refused, not read as another value.
  std::string bytes = "velc";
  VelCruise::AppendWord(bytes, 1);
  VelCruise::AppendWord(bytes, 16);
  VelCruise::AppendWord(bytes, 3242);
  VelCruise::AppendWord(bytes, 2);
  VelCruise::AppendWord(bytes, INT32_MAX);
  VelCruise::AppendWord(bytes, INT32_MAX);
  VelCruise::AppendWord(bytes, 0);
  std::ofstream((folder / "Large").string(), std::ios::binary) << bytes;
  Close();
  OpenWindow(StepWith({stored[1]}).get());
  messages.clear();
  EXPECT_FALSE(setup->LoadFilters(VelSys::FileSpec::FromPath((folder / "Large").string())));
  EXPECT_EQ(messages, std::vector<std::string>{"Error : File may be damaged"});
  EXPECT_EQ(Rows().size(), 1u);

  // Without it the list saves, and loads back in place of what the window shows.
  Close();
  OpenWindow(StepWith({stored[0], stored[1]}).get());
  EXPECT_TRUE(setup->SaveFilters(file));
  setup->GetListView()->GetSelection()->SetSelected(0, true);
  setup->DeleteFilter();
  EXPECT_TRUE(setup->LoadFilters(file));
  EXPECT_TRUE(setup->LoadFilters(file));
  Press("OK");
  EXPECT_EQ(Controls(Import().mCruiseSettings), (std::vector<Control>{stored[0], stored[1]}));
  std::filesystem::remove_all(folder);
}

TEST_F(PreflightWindow, ANameCutAt255BytesEndsOnACharacter)
{
  const auto folder = std::filesystem::temp_directory_path() / ("psin-names-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // One record of the name control whose name is 254 letters and a two-byte letter.
  std::string name(254, 'x');
  name += "\xC3\xA9";
  std::string bytes = "velc";
  VelCruise::AppendWord(bytes, 1);
  VelCruise::AppendWord(bytes, static_cast<int32_t>(8 + name.size() + 1));
  VelCruise::AppendWord(bytes, 3318);
  VelCruise::AppendWord(bytes, 0);
  bytes += name;
  bytes.push_back('\0');
  VelCruise::AppendWord(bytes, 0);
  std::ofstream((folder / "Long").string(), std::ios::binary) << bytes;

  OpenWindow();
  ASSERT_TRUE(setup->LoadFilters(VelSys::FileSpec::FromPath((folder / "Long").string())));
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(std::string(setup->GetControl(0)->GetName()), std::string(254, 'x'));
  EXPECT_LE(setup->GetControl(0)->GetDisplayText().size(), 255u);
  EXPECT_EQ(VelSys::UTF8FromUni16String(VelSys::Uni16StringFromUTF8(Rows()[0])), Rows()[0]);
  std::filesystem::remove_all(folder);
}

} // namespace
