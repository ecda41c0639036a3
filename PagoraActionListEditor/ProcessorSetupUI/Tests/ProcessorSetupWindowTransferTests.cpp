// Steps moving between editor windows (drags, copy, cut, paste), the activity library inside
// the window, and the public-parameter list, driven as a user drives them.
#include "ProcessorSetupWindowTestSupport.h"

#include "ProcessorSetupUI/Private/Source/ActivityLibraryPanes.h"
#include "ProcessorSetupUI/Private/Source/ActivityTree.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindowTransfer.h"
#include "ProcessorSetupUI/Private/Source/PublicParameterListPane.h"

#include "KVF/KVFFramework.h"
#include "VelXml/Comment.h"
#include "PanelKitLib/PaneListView.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Models/Tests/ModelMessageLog.h"
#include "VelUI/Qt/VelUIClipboardQt.h"
#include "VelUI/Qt/VelUIWindowQt.h"

#include <QCursor>
#include <QDrag>
#include <QImage>
#include <QPixmap>
#include <QDropEvent>
#include <QMimeData>

#include <cstring>

namespace {

using namespace WindowTest;
using VelSys::FourCC;

// The kind the tests use when they need an editable field, or parameters such as "Cnt " and "Flag"
// that can be made public. The kinds below it mainly serve to tell rows apart.
constexpr unsigned kPaneKind = PaneKindActivity::kID;
const unsigned kTransform = FourCC("Trnf");
const unsigned kSeparate = FourCC("PSep");
const unsigned kOptimize = FourCC("Opti");
const unsigned kJoin = FourCC("Join");

// Written out as text because the drops that imitate another program are built from nothing but a
// type name and bytes.
const std::string kStepType = "application/vnd.vexo.workflowstep";
const std::string kActivityType = "application/vnd.vexo.processor.activity";

// The kinds of the rows, top to bottom.
std::vector<unsigned> Kinds(ProcessorSetupWindow* window)
{
  std::vector<unsigned> kinds;
  // The cast relies on the step list model holding WorkflowStep items and nothing else.
  for (int row = 0; row < window->GetNumberOfWorkflowSteps(); ++row)
    kinds.push_back(static_cast<WorkflowStep*>(window->GetStepListModel().GetItem(row))->GetPrototype()->GetActivityID());
  return kinds;
}

// In row order, so that an index into the result is also the row the step had when the identifiers
// were taken; later checks such as ids[1] depend on this.
std::vector<std::string> UniqueIDs(ProcessorSetupWindow* window)
{
  std::vector<std::string> ids;
  for (int row = 0; row < window->GetNumberOfWorkflowSteps(); ++row)
    ids.push_back(static_cast<WorkflowStep*>(window->GetStepListModel().GetItem(row))->GetUniqueID());
  return ids;
}

QByteArray Address(const void* pointer)
{
  // Takes the bytes of the pointer itself, not of what it points to. The fixed size of eight needs
  // a build with 64-bit pointers.
  QByteArray bytes(8, '\0');
  std::memcpy(bytes.data(), &pointer, 8);
  return bytes;
}

// Drag runs a mouse drag in the source window and hands its data to a callback, which passes it to
// DropOn or Offer for the target. The drag hook and the step clipboard are static, so they outlive
// a window and a test, and TearDown resets both.
class TransferTest : public WindowFixture {
protected:
  static void SetUpTestSuite()
  {
    // This static function hides the base's, and GoogleTest calls only the one it finds on the
    // fixture, so the shared set-up has to be called by hand.
    WindowFixture::SetUpTestSuite();
    // As the editor module does at start-up, so that drags carry the editor's data types.
    VelUI::RegisterMimeType(ProcessorSetupUI::ActivityTreeMimeData::sMimeType);
    VelUI::RegisterMimeType(ProcessorSetupWindow::WorkflowStepMimeData::sMimeType);
  }

  // A menu command through the window's command chain (its focused pane first, then the
  // window), as the menu bar hands it to the front window; answers whether it was enabled.
  static bool Command(ProcessorSetupWindow* window, const char* code)
  {
    VelUI::VelUIMenuItem item(VelSys::FourCC(code));
    // Starts disabled, so that an enabled item afterwards can only mean that something in the
    // command chain took the code and enabled it.
    item.SetEnabled(false);
    window->UpdateMenuItem(item);
    if (!item.IsEnabled())
      return false;
    window->ExecuteMenuItem(item);
    // The result is true only when the command was enabled and the events it posted were delivered
    // as well, so callers can check the window at once.
    return DeliverPostedEvents();
  }

  void TearDown() override
  {
    // A hook captures locals of the test by reference, so it must not stay installed once that
    // test has ended.
    VelUI::VelUIDragSourceImpQt::SetDragHook(nullptr);
    // Steps left here would enable Paste at the start of the next test, and the copy test expects
    // it to be disabled before anything is copied.
    ProcessorSetupWindow::ClipboardWorkflowSteps().Clear();
    WindowFixture::TearDown();
  }

  // The window's client widget, which takes drag events for the whole pane tree.
  static QWidget* Client(ProcessorSetupWindow* window) { return VelUI::GetWindowImpQt(window)->GetWidget(); }

  // The point of a row's upper edge area of a step list, in the client widget's coordinates.
  static QPoint RowTop(ProcessorSetupWindow* window, int row)
  {
    // Two pixels below the row's upper edge, so that a drop means "insert before this row". With
    // rows 20 high, row 2 gives y = 2 * 20 + 2 = 42 in the frame, which is then mapped to the
    // client widget.
    VelUI::VelUIPaneListViewFrame* frame = window->GetStepList()->GetFrame();
    return Widget(frame)->mapTo(Client(window), QPoint(40, row * frame->GetRowHeight() + 2));
  }

  // Brings a drag over a window as the platform does: enter, then move to `at`; answers
  // whether the window would take it there.
  static bool Offer(ProcessorSetupWindow* window, const QPoint& at, QMimeData& mime)
  {
    QWidget* client = Client(window);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(client, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(client, &move);
    // Only the answer to the move counts; whether the enter event was accepted is not looked at.
    return move.isAccepted();
  }

  // Offers the drag and drops it at `at`; answers whether the drop was accepted.
  static bool DropOn(ProcessorSetupWindow* window, const QPoint& at, QMimeData& mime)
  {
    QWidget* client = Client(window);
    // The answer is dropped on purpose: the drop event is sent even when the offer was refused, so
    // the drop itself must refuse data that may not land.
    Offer(window, at, mime);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(client, &drop);
    return drop.isAccepted();
  }

  // Drags with the mouse from `from` (in `widget`) and, while the drag runs, lets `during`
  // deliver it; the drag's data is handed over as the platform would hand it.
  static void Drag(QWidget* widget, const QPoint& from, const std::function<void(QMimeData&)>& during)
  {
    bool started = false;
    // The hook reports a copy whatever `during` achieved, so the source side sees the same outcome
    // for a refused drop as for an accepted one. `started` records that the hook ran at all.
    VelUI::VelUIDragSourceImpQt::SetDragHook([&](QDrag& drag, Qt::DropActions) {
      started = true;
      during(*drag.mimeData());
      return Qt::CopyAction;
    });
    // Far enough to pass Qt's drag threshold: with a distance of 10 the pointer moves 18 pixels.
    // Only x changes, so the pointer stays on the row that was pressed.
    const QPoint to = from + QPoint(QApplication::startDragDistance() + 8, 0);
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QTest::mouseMove(widget, to);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    // Removed before posted events are delivered, because the lambda refers to `started` and
    // `during`, which end with this call.
    VelUI::VelUIDragSourceImpQt::SetDragHook(nullptr);
    EXPECT_TRUE(DeliverPostedEvents());
    // Without this check a press that never became a drag would skip `during`, and with it
    // everything the caller does there.
    EXPECT_TRUE(started) << "no drag started";
  }

  // Away from where ClickRow clicks, so that a press here never counts as its second click.
  static QPoint RowCentre(ProcessorSetupWindow* window, int row)
  {
    // In the coordinates of the list's frame, unlike RowTop, because Drag presses on the frame
    // itself. With rows 20 high, row 3 gives y = 3 * 20 + 10 = 70.
    const int height = window->GetStepList()->GetFrame()->GetRowHeight();
    return QPoint(120, row * height + height / 2);
  }

  // A step of the pane kind whose parameters with the given keys are public.
  static void AddPublic(ProcessorSetupWindow* window, const std::vector<std::string>& keys)
  {
    WorkflowStep step(Kind(kPaneKind), nullptr, true);
    // Marks the parameters in the step's XML directly. A key that the kind does not have matches
    // nothing and is not reported here; the tests notice it through ListedKeys.
    for (std::size_t i = 0; i < step.GetXml()->getChildElementCount(); ++i) {
      Xml::Element* parameter = step.GetXml()->getChildElement(i);
      for (const std::string& key : keys)
        if (Attribute(parameter, "Key") == key)
          parameter->setAttribute("Public", "True");
    }
    // Has to follow the loop, since the attributes were changed behind the step's back and it must
    // take them up before it is inserted.
    step.UpdatePublicParameters(false);
    window->InsertWorkflowStep(window->GetNumberOfWorkflowSteps(), step, true);
  }
  static std::vector<std::string> ListedKeys(ProcessorSetupWindow* window)
  {
    // Keeps the order of the list and any repeated key, so that two steps sharing a public
    // parameter show as two entries.
    std::vector<std::string> keys;
    VelUI::VelUIDefaultListModel& list = window->GetPublicParameterPane()->GetListModel();
    for (int row = 0; row < list.GetNumberOfItems(); ++row)
      keys.push_back(Attribute(static_cast<PublicParameterModel*>(list.GetItem(row))->GetParameter(), "Key"));
    return keys;
  }
  static bool ActionShown(ProcessorSetupWindow* window)
  {
    return window->GetPublicParameterPane()->GetListView()->IsColumnVisible(PublicParameterListPane::kActionColumn);
  }
  static void ClickPublicRow(ProcessorSetupWindow* window, int row)
  {
    VelUI::VelUIPaneListViewFrame* frame = window->GetPublicParameterPane()->GetListView()->GetFrame();
    const int height = frame->GetRowHeight();
    QTest::mouseClick(Widget(frame), Qt::LeftButton, {}, QPoint(30, row * height + height / 2));
    EXPECT_TRUE(DeliverPostedEvents());
  }
};

// Drags --------------------------------------------------------------------------------------

TEST_F(TransferTest, DraggingStepsOneAndThreeToRowZeroOfAnotherWindowInsertsSelectedCopies)
{
  TempFolder folder;
  ProcessorSetupWindow* source = Open();
  Add(source, {kTransform, kSeparate, kOptimize, kJoin});
  ProcessorSetupWindow* target = Open();
  Add(target, {kOptimize, kOptimize});
  // Saving clears the changed mark, so that the mark found after the drop can only come from the
  // drop.
  ASSERT_TRUE(target->SaveWorkflowSteps(folder.File("target.pal")));
  ASSERT_FALSE(target->IsDirty());
  const std::vector<std::string> sourceIDs = UniqueIDs(source);
  VelUITest::Log log;
  VelUITest::MessageLog listener(log);
  // Listening starts once the target has been filled, so the log holds nothing from adding its
  // first two steps.
  listener.Listen(target->GetStepListModel());
  listener.Listen(*target->GetStepSelection());

  Show(source);
  ClickRow(source, 1);
  ClickRow(source, 3, Qt::ControlModifier);
  ASSERT_EQ(Selected(*source), (std::set<int>{1, 3}));
  bool accepted = false;
  // The press lands on row 3, which is part of the selection, so rows 1 and 3 travel together
  // although only one of them is under the pointer.
  Drag(Widget(source->GetStepList()->GetFrame()), RowCentre(source, 3), [&](QMimeData& mime) {
    accepted = DropOn(target, RowTop(target, 0), mime);
  });
  EXPECT_TRUE(accepted);
  // The rows apart in the source arrive side by side in their old order: kSeparate from row 1 at
  // row 0, kJoin from row 3 at row 1.
  EXPECT_EQ(Kinds(target), (std::vector<unsigned>{kSeparate, kJoin, kOptimize, kOptimize}));
  EXPECT_EQ(Selected(*target), (std::set<int>{0, 1}));
  EXPECT_EQ(target->GetStepSelection()->GetLeadIndex(), 1);
  // The list and its selection each report the drop once.
  EXPECT_EQ(log, (VelUITest::Log{"limc ins 0..1", "lslc"}));
  EXPECT_TRUE(target->IsDirty());
  // Two steps are selected after the drop, and with more than one selected the window shows no
  // step.
  EXPECT_EQ(target->GetShownStep(), nullptr);
  const std::vector<std::string> targetIDs = UniqueIDs(target);
  const std::set<std::string> all(targetIDs.begin(), targetIDs.end());
  // Four different identifiers among four rows, none of them from the source: the copies were
  // given new ones instead of sharing those of the steps they came from.
  EXPECT_EQ(all.size(), 4u);
  for (const std::string& id : sourceIDs)
    EXPECT_EQ(all.count(id), 0u) << id;
  // The source is unchanged.
  EXPECT_EQ(Kinds(source), (std::vector<unsigned>{kTransform, kSeparate, kOptimize, kJoin}));
  EXPECT_EQ(UniqueIDs(source), sourceIDs);
}

TEST_F(TransferTest, TheDragPictureShowsTheDraggedRowsOnlyWithThePointerOnTheRowItHeld)
{
  ProcessorSetupWindow* window = Open();
  Add(window, {kTransform, kSeparate, kOptimize, kJoin, kTransform});
  ClickRow(window, 1);
  ClickRow(window, 2, Qt::ShiftModifier);
  ASSERT_EQ(Selected(*window), (std::set<int>{1, 2}));
  QImage picture;
  QPoint hotSpot;
  VelUI::VelUIDragSourceImpQt::SetDragHook([&](QDrag& drag, Qt::DropActions) {
    picture = drag.pixmap().toImage();
    hotSpot = drag.hotSpot();
    // Nothing is dropped here; the hook only takes the picture and the hot spot while the QDrag
    // exists.
    return Qt::IgnoreAction;
  });
  QWidget* frame = Widget(window->GetStepList()->GetFrame());
  const QPoint from = RowCentre(window, 2);
  const QPoint to = from + QPoint(QApplication::startDragDistance() + 8, 0);
  QTest::mousePress(frame, Qt::LeftButton, {}, from);
  // The pointer is where the mouse moved, as on a display (the offscreen platform keeps it apart).
  QCursor::setPos(frame->mapToGlobal(to));
  QTest::mouseMove(frame, to);
  QTest::mouseRelease(frame, Qt::LeftButton, {}, to);
  VelUI::VelUIDragSourceImpQt::SetDragHook(nullptr);
  ASSERT_TRUE(DeliverPostedEvents());

  ASSERT_FALSE(picture.isNull());
  const int rowHeight = window->GetStepList()->GetRowHeight();
  // Rows 1 and 2 of five are selected, so the picture is two rows high and not as high as the
  // list.
  EXPECT_EQ(picture.height(), 2 * rowHeight);
  EXPECT_LE(picture.width(), frame->width());
  // The pointer holds the picture where it pressed: in the second row, where it was pressed.
  EXPECT_EQ(hotSpot.y(), rowHeight + rowHeight / 2);
  EXPECT_TRUE(QRect(QPoint(), picture.size()).contains(hotSpot));
  // The rows are drawn: their texts make more than a few colours.
  std::set<QRgb> colours;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 8u);
}

TEST_F(TransferTest, ALibraryActivityDroppedOnRowTwoOfFiveIsInsertedThereSelectedAloneWithItsPane)
{
  ProcessorSetupWindow* window = Open();
  Add(window, {kTransform, kTransform, kTransform, kTransform, kTransform});
  ProcessorSetupUI::ActionListView* actions = window->GetLibraryPane()->GetActionList();
  // Narrows the library to a single activity, which puts it in the first displayed row, where the
  // drag below presses.
  actions->SetFilterText(VelSys::Uni16StringFromUTF8("Separate"));
  const std::vector<int> shown = actions->GetFrame()->GetDisplayOrder();
  ASSERT_EQ(shown.size(), 1u);
  const int height = actions->GetRowHeight();
  bool accepted = false;
  Drag(Widget(actions->GetFrame()), QPoint(20, height / 2), [&](QMimeData& mime) {
    accepted = DropOn(window, RowTop(window, 2), mime);
  });
  EXPECT_TRUE(accepted);
  // The new step takes index 2 and the former rows 2 to 4 move down by one, making six rows.
  EXPECT_EQ(Kinds(window), (std::vector<unsigned>{kTransform, kTransform, kSeparate, kTransform, kTransform, kTransform}));
  EXPECT_EQ(Selected(*window), std::set<int>{2});
  EXPECT_EQ(window->GetShownStep(), Step(window, 2));
}

TEST_F(TransferTest, DoubleClickingALibraryActivityAppendsASelectedStepAndShowsIt)
{
  ProcessorSetupWindow* window = Open();
  Add(window, {kTransform, kTransform});
  ClickRow(window, 0);
  ProcessorSetupUI::ActionListView* actions = window->GetLibraryPane()->GetActionList();
  QLineEdit* search = nullptr;
  // Keeps the last field found, so this relies on the library pane having its search field as the
  // only line edit.
  for (QLineEdit* field : Widget(window->GetLibraryPane())->findChildren<QLineEdit*>())
    search = field;
  ASSERT_NE(search, nullptr);
  ASSERT_TRUE(VelUI::QtTests::User::Click(search));
  ASSERT_TRUE(VelUI::QtTests::User::Type("separate"));
  // The typed text need not filter the list at once. The size is checked again afterwards because
  // the result of the wait is not used.
  WaitUntil([actions] { return actions->GetFrame()->GetDisplayOrder().size() == 1u; });
  ASSERT_EQ(actions->GetFrame()->GetDisplayOrder().size(), 1u);
  const QPoint first(20, actions->GetRowHeight() / 2);
  // Two clicks at the same point in quick succession make up the double click; a different point
  // for the second could turn them into two single clicks.
  QTest::mouseClick(Widget(actions->GetFrame()), Qt::LeftButton, {}, first);
  QTest::mouseClick(Widget(actions->GetFrame()), Qt::LeftButton, {}, first);
  WaitUntil([window] { return Kinds(window).size() == 3u; });
  EXPECT_EQ(Kinds(window), (std::vector<unsigned>{kTransform, kTransform, kSeparate}));
  EXPECT_EQ(Selected(*window), std::set<int>{2});
  EXPECT_EQ(window->GetShownStep(), Step(window, 2));
}

// Drops that must change nothing -------------------------------------------------------------

TEST_F(TransferTest, DropsFromAnotherProgramChangeNothing)
{
  ProcessorSetupWindow* window = Open();
  Add(window, {kTransform, kSeparate});
  const std::vector<std::string> ids = UniqueIDs(window);
  struct Case {
    const char* what;
    std::string type;
    QByteArray bytes;
  };
  // The first two cases carry addresses of objects that really exist, so their refusal cannot rest
  // on malformed bytes. The last two have the wrong content: 16 bytes are as long as two
  // addresses, and 3 bytes are shorter than one.
  const Case cases[] = {
      {"a live step's address", kStepType, Address(Step(window, 0))},
      {"a registered activity's address", kActivityType, Address(Kind(kOptimize))},
      {"garbage step addresses", kStepType, QByteArray(16, '\x41')},
      {"a short activity", kActivityType, QByteArray(3, '\x01')},
  };
  for (const Case& c : cases) {
    QMimeData mime;
    mime.setData(QString::fromStdString(c.type), c.bytes);
    EXPECT_FALSE(DropOn(window, RowTop(window, 1), mime)) << c.what;
    // Comparing identifiers in row order notices a step added, removed, moved or replaced, even by
    // one of the same kind.
    EXPECT_EQ(UniqueIDs(window), ids) << c.what;
  }
}

TEST_F(TransferTest, ADragWhoseStepIsDeletedMeanwhileChangesNothing)
{
  ProcessorSetupWindow* source = Open();
  Add(source, {kTransform, kSeparate, kOptimize});
  ProcessorSetupWindow* target = Open();
  Add(target, {kJoin});
  Show(source);
  ClickRow(source, 1);
  // Both flags start as the opposite of what is expected, so the test fails if the drag never
  // starts and the callback never runs.
  bool offered = false;
  bool accepted = true;
  Drag(Widget(source->GetStepList()->GetFrame()), RowCentre(source, 1), [&](QMimeData& mime) {
    // The target takes the drag while the step lives; the step goes before the drop lands.
    offered = Offer(target, RowTop(target, 0), mime);
    // Row 1 is the selection and also the row being dragged, so this destroys the very step that
    // the drag data stands for.
    source->DeleteSelection();
    // DropOn offers the same data once more before it drops, so the target meets the missing step
    // on entering, on moving and on the drop.
    accepted = DropOn(target, RowTop(target, 0), mime);
  });
  EXPECT_TRUE(offered);
  EXPECT_FALSE(accepted);
  EXPECT_EQ(Kinds(target), std::vector<unsigned>{kJoin});
  EXPECT_EQ(Kinds(source), (std::vector<unsigned>{kTransform, kOptimize}));
}

// Clipboard ----------------------------------------------------------------------------------

TEST_F(TransferTest, CopyThenPasteTwiceAppendsTheStepsTwiceEachWithItsOwnIdentifier)
{
  ProcessorSetupWindow* window = Open();
  Add(window, {kTransform, kSeparate, kOptimize});
  EXPECT_FALSE(Command(window, "past")); // nothing copied yet
  ClickRow(window, 0);
  ClickRow(window, 2, Qt::ControlModifier);
  ASSERT_TRUE(Command(window, "copy"));
  ASSERT_TRUE(Command(window, "past"));
  // Three rows were there, so the copies of rows 0 and 2 land at 3 and 4, and the second paste
  // puts its own at 5 and 6. Each paste moves the selection to what it added.
  EXPECT_EQ(Selected(*window), (std::set<int>{3, 4}));
  ASSERT_TRUE(Command(window, "past"));
  EXPECT_EQ(Kinds(window), (std::vector<unsigned>{kTransform, kSeparate, kOptimize, kTransform, kOptimize, kTransform, kOptimize}));
  EXPECT_EQ(Selected(*window), (std::set<int>{5, 6}));
  const std::vector<std::string> ids = UniqueIDs(window);
  // A set drops repeats, so equal sizes mean that no identifier occurs twice among the seven rows.
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
  EXPECT_TRUE(window->IsDirty());

  // Into another window, after the first one is gone.
  delete window;
  ASSERT_TRUE(DeliverPostedEvents());
  ProcessorSetupWindow* other = Open();
  // The clipboard list is static and holds copies of its own, so it still serves a new window
  // after the one that filled it was deleted.
  ASSERT_TRUE(Command(other, "past"));
  EXPECT_EQ(Kinds(other), (std::vector<unsigned>{kTransform, kOptimize}));
}

TEST_F(TransferTest, PastedStepsComeInOneChangeSelectedAndMarkTheSavedListChanged)
{
  TempFolder folder;
  ProcessorSetupWindow* window = Open();
  Add(window, {kTransform, kSeparate, kPaneKind});
  ClickRow(window, 0);
  ClickRow(window, 2, Qt::ControlModifier);
  ASSERT_TRUE(Command(window, "copy"));
  // Saved after the copy, so that a changed mark seen later comes from the paste alone.
  ASSERT_TRUE(window->SaveWorkflowSteps(folder.File("pasted.pal")));
  ASSERT_FALSE(window->IsDirty());
  VelUITest::Log log;
  VelUITest::MessageLog listener(log);
  listener.Listen(window->GetStepListModel());
  listener.Listen(*window->GetStepSelection());
  ASSERT_TRUE(Command(window, "past"));
  EXPECT_EQ(Kinds(window), (std::vector<unsigned>{kTransform, kSeparate, kPaneKind, kTransform, kPaneKind}));
  EXPECT_EQ(Selected(*window), (std::set<int>{3, 4}));
  // The lead is the last of the pasted rows, the same rule as for dropped steps.
  EXPECT_EQ(window->GetStepSelection()->GetLeadIndex(), 4);
  EXPECT_EQ(log, (VelUITest::Log{"limc ins 3..4", "lslc"}));
  EXPECT_TRUE(window->IsDirty());
  EXPECT_EQ(window->GetShownStep(), nullptr);

  // One pasted step shows its pane, as one added step does.
  ClickRow(window, 2);
  ASSERT_TRUE(Command(window, "copy"));
  ASSERT_TRUE(Command(window, "past"));
  EXPECT_EQ(Selected(*window), std::set<int>{5});
  // The list held five rows, 0 to 4, so the single pasted step is at row 5.
  EXPECT_EQ(window->GetShownStep(), Step(window, 5));
  EXPECT_NE(window->GetShownPane(), nullptr);
}

TEST_F(TransferTest, CutRemovesTheStepsAndLeavesTheirCopiesOnTheClipboard)
{
  ProcessorSetupWindow* window = Open();
  Add(window, {kTransform, kSeparate, kOptimize});
  // Taken before the cut, while index 1 still names the step that is about to go.
  const std::vector<std::string> ids = UniqueIDs(window);
  ClickRow(window, 1);
  ASSERT_TRUE(Command(window, "cut "));
  EXPECT_EQ(Kinds(window), (std::vector<unsigned>{kTransform, kOptimize}));
  VelUI::VelUIDefaultListModel& clipboard = ProcessorSetupWindow::ClipboardWorkflowSteps();
  ASSERT_EQ(clipboard.GetNumberOfItems(), 1);
  auto* copy = static_cast<WorkflowStep*>(clipboard.GetItem(0));
  EXPECT_EQ(copy->GetPrototype()->GetActivityID(), kSeparate);
  EXPECT_EQ(copy->GetUniqueID(), ids[1]); // a copy keeps the identifier until it is pasted
  ASSERT_TRUE(Command(window, "past"));
  EXPECT_EQ(Kinds(window), (std::vector<unsigned>{kTransform, kOptimize, kSeparate}));
  // The paste hands out a new identifier even though the step that had the old one is no longer in
  // the list.
  EXPECT_NE(Step(window, 2)->GetUniqueID(), ids[1]);
}

TEST_F(TransferTest, CutOfRowsApartKeepsTheirOrderAndWholeElementsAfterTheWindowIsGone)
{
  ProcessorSetupWindow* window = Open();
  Add(window, {kTransform, kSeparate, kOptimize, kPaneKind});
  // What the kind does not declare must survive the cut as it survives a copy.
  Step(window, 1)->GetXml()->setAttribute("LocalizedName", "kept");
  Step(window, 3)->GetXml()->setAttribute("LocalizedName", "kept too");
  const std::vector<std::string> ids = UniqueIDs(window);
  ClickRow(window, 1);
  ClickRow(window, 3, Qt::ControlModifier);
  ASSERT_TRUE(Command(window, "cut "));
  EXPECT_EQ(Kinds(window), (std::vector<unsigned>{kTransform, kOptimize}));
  // Rows 1 and 3 of four are gone; the selection does not become empty but falls on row 1, the
  // last one left.
  EXPECT_EQ(Selected(*window), std::set<int>{1});
  VelUI::VelUIDefaultListModel& clipboard = ProcessorSetupWindow::ClipboardWorkflowSteps();
  ASSERT_EQ(clipboard.GetNumberOfItems(), 2);
  for (int i = 0; i < 2; ++i) {
    const auto* cut = static_cast<const WorkflowStep*>(clipboard.GetItem(i));
    ASSERT_NE(cut->GetXml(), nullptr);
    // Maps the clipboard's index to the row before the cut: 1 + 2 * 0 = 1 and 1 + 2 * 1 = 3. This
    // also proves that the cut kept the order of the rows.
    EXPECT_EQ(cut->GetUniqueID(), ids[1 + 2 * i]);
    // The identifier is held by the step and also in its XML, and the two must still agree after
    // the cut.
    EXPECT_EQ(Attribute(cut->GetXml(), "UniqueID"), ids[1 + 2 * i]);
  }

  delete window;
  ASSERT_TRUE(DeliverPostedEvents());
  ProcessorSetupWindow* other = Open();
  ASSERT_TRUE(Command(other, "past"));
  ASSERT_EQ(Kinds(other), (std::vector<unsigned>{kSeparate, kPaneKind}));
  EXPECT_EQ(Attribute(Step(other, 0)->GetXml(), "LocalizedName"), "kept");
  EXPECT_EQ(Attribute(Step(other, 1)->GetXml(), "LocalizedName"), "kept too");
  // Pasting again gives further steps: the clipboard still holds its own.
  ASSERT_TRUE(Command(other, "past"));
  EXPECT_EQ(Kinds(other), (std::vector<unsigned>{kSeparate, kPaneKind, kSeparate, kPaneKind}));
}

// What stood before a step in its file (a comment, here) belongs to that step: a copy does not
// take it, a cut and its first paste move it, and a deleted step takes it along.
TEST_F(TransferTest, TheNodesBeforeAStepMoveWithItAndAreNotCopied)
{
  ProcessorSetupWindow* window = Open();
  Add(window, {kTransform, kSeparate, kOptimize});
  // Builds a new list on each call, because the nodes are held by unique_ptr and one list cannot
  // be shared by two steps.
  const auto note = [](const char* text) {
    Xml::NodeList nodes;
    nodes.push_back(std::make_unique<Xml::Comment>(text));
    return nodes;
  };
  // Gives an empty text for a step without leading nodes; otherwise it reads only the first node,
  // which has to be a comment, as those made by `note` are.
  const auto noteOf = [&](int row) {
    const Xml::NodeList& nodes = Step(window, row)->GetLeadingNodes();
    return nodes.empty() ? std::string() : nodes.front()->asComment()->getText();
  };
  Step(window, 0)->SetLeadingNodes(note("first"));
  Step(window, 1)->SetLeadingNodes(note("second"));
  ClickRow(window, 0);
  ASSERT_TRUE(Command(window, "copy"));
  ASSERT_TRUE(Command(window, "past"));
  EXPECT_EQ(noteOf(0), "first");
  // The pasted copy is at row 3, behind the three original steps.
  EXPECT_EQ(noteOf(3), "");

  ClickRow(window, 1);
  ASSERT_TRUE(Command(window, "cut "));
  ASSERT_TRUE(Command(window, "past"));
  ASSERT_TRUE(Command(window, "past"));
  // The list was Transform, Separate, Optimize, Transform. Cutting row 1 leaves three rows, so the
  // two pastes land at rows 3 and 4.
  EXPECT_EQ(Kinds(window), (std::vector<unsigned>{kTransform, kOptimize, kTransform, kSeparate, kSeparate}));
  EXPECT_EQ(noteOf(3), "second");
  // The first paste took the comment off the clipboard, so the second finds the step there but no
  // nodes before it.
  EXPECT_EQ(noteOf(4), "");

  ClickRow(window, 0);
  window->DeleteSelection();
  // Looks at each remaining row, since a comment left behind by the deleted step would turn up at
  // one of its neighbours.
  for (int row = 0; row < window->GetNumberOfWorkflowSteps(); ++row)
    EXPECT_NE(noteOf(row), "first") << row;
}

TEST_F(TransferTest, CopyTakesTheShownStepAsLastCommittedAndCutTakesItsPendingEditAlong)
{
  ProcessorSetupWindow* window = Open();
  Add(window, {kTransform, kPaneKind});
  QLineEdit* field = ShownField(window);
  ASSERT_NE(field, nullptr);
  // Typed without a key that would commit it, so the new value is so far only in the field.
  ASSERT_TRUE(VelUI::QtTests::User::Retype(field, "42"));
  ClickRow(window, 1); // the step list takes the focus back; the step stays shown, uncommitted
  ASSERT_TRUE(Command(window, "copy"));
  const auto countOf = [](const WorkflowStep& step) {
    for (std::size_t i = 0; i < step.GetXml()->getChildElementCount(); ++i) {
      const Xml::Element* parameter = step.GetXml()->getChildElement(i);
      if (Attribute(parameter, "Key") == KVFFramework::KeyTypeToString(FourCC("Cnt ")) && parameter->getElement("Value"))
        return parameter->getElement("Value")->getCharData();
    }
    return std::string("<none>");
  };
  auto* copy = static_cast<WorkflowStep*>(ProcessorSetupWindow::ClipboardWorkflowSteps().GetItem(0));
  // The value the step had before the typing: copying neither takes the 42 nor commits it.
  EXPECT_EQ(countOf(*copy), "5");
  ClickRow(window, 0); // showing another step commits the edit into the step itself
  EXPECT_EQ(countOf(*Step(window, 1)), "42");

  // A cut takes the pending edit along: the step it came from is gone.
  ClickRow(window, 1);
  // Looked up again because another step was shown in between, so the earlier pointer may belong
  // to a pane that is gone.
  field = ShownField(window);
  ASSERT_NE(field, nullptr);
  // Differs from the 42 committed before, so that a cut that lost the pending edit would show up
  // as 42.
  ASSERT_TRUE(VelUI::QtTests::User::Retype(field, "43"));
  ClickRow(window, 1);
  ASSERT_TRUE(Command(window, "cut "));
  ASSERT_TRUE(Command(window, "past"));
  ASSERT_EQ(Kinds(window), (std::vector<unsigned>{kTransform, kPaneKind}));
  EXPECT_EQ(countOf(*Step(window, 1)), "43");
}

// Public parameters --------------------------------------------------------------------------

TEST_F(TransferTest, OneShownStepHidesTheActionColumnAndTwoShowIt)
{
  ProcessorSetupWindow* window = Open();
  AddPublic(window, {"Cnt ", "Flag"});
  AddPublic(window, {"Flag"});
  ClickRow(window, 0);
  ASSERT_TRUE(Command(window, "PubP"));
  ASSERT_TRUE(window->IsPublicMode());
  EXPECT_EQ(ListedKeys(window), (std::vector<std::string>{"Cnt ", "Flag"}));
  EXPECT_FALSE(ActionShown(window));
  ClickRow(window, 1, Qt::ControlModifier);
  // The second step's "Flag" is listed beside the first one's; equal keys of different steps are
  // not merged, which is when the column naming the action is needed.
  EXPECT_EQ(ListedKeys(window), (std::vector<std::string>{"Cnt ", "Flag", "Flag"}));
  EXPECT_TRUE(ActionShown(window));
}

TEST_F(TransferTest, RemovingARowWritesPublicFalseAndAfterAReloadItIsNoLongerListed)
{
  TempFolder folder;
  ProcessorSetupWindow* window = Open();
  AddPublic(window, {"Cnt ", "Flag"});
  ClickRow(window, 0);
  ASSERT_TRUE(Command(window, "PubP"));
  ASSERT_EQ(ListedKeys(window), (std::vector<std::string>{"Cnt ", "Flag"}));
  ClickPublicRow(window, 0);
  // Backspace goes to whatever has the focus, so the parameter list must have it, or the key would
  // not act on the clicked parameter.
  ASSERT_TRUE(window->GetPublicParameterPane()->HasListFocus());
  Key(window, Qt::Key_Backspace);
  EXPECT_EQ(ListedKeys(window), std::vector<std::string>{"Flag"});
  const Xml::Element* element = Step(window, 0)->GetXml();
  for (const Xml::Element& child : element->childElements()) {
    if (Attribute(&child, "Key") == "Cnt ") {
      // Removing the row keeps the parameter in the step and writes "False"; the attribute is not
      // taken away.
      EXPECT_EQ(Attribute(&child, "Public"), "False");
    }
  }
  EXPECT_TRUE(window->IsDirty());

  const VelSys::FileSpec file = folder.File("public.pal");
  ASSERT_TRUE(window->SaveWorkflowSteps(file));
  // A second window knows the list only from the file, so what it shows proves that the removal
  // was saved and not just hidden in the first window.
  ProcessorSetupWindow* reloaded = Open();
  ASSERT_TRUE(reloaded->LoadWorkflowSteps(file));
  ClickRow(reloaded, 0);
  ASSERT_TRUE(Command(reloaded, "PubP"));
  EXPECT_EQ(ListedKeys(reloaded), std::vector<std::string>{"Flag"});
}

} // namespace
