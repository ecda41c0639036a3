/*
 * Plays the platform's part in a drag and records what panes are asked. A drag starts by asking
 * panes upwards until one sets data; after that, TrackDragOver finds the accepting pane under the
 * pointer and sends it enter, hover and leave, and TrackDrop finishes with a last hover and the
 * drop. DragPane logs each hook with its location and answers from fields set by the test. The
 * drag manager is shared between tests and keeps the source, the target and the pane under the
 * drag, so the fixture clears them before and after use.
 */
#include "CoreTestSupport.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIDragManager.h"
#include "VelUI/Core/VelUIDragParameters.h"
#include "VelUI/Core/VelUIDragSource.h"
#include "VelUI/Core/VelUIMimeData.h"
#include "VelUI/Testing/VelUIRecordingImps.h"

using namespace VelUI;
using namespace VelUITest;
using Rect = VelSys::TemplateRectangle<int>;
using Point = VelSys::TemplatePoint<double>;

namespace {

constexpr unsigned int kCommand = 0x100;
constexpr unsigned int kOption = 0x800;

class CountedDataObject : public VelUIDataObject {
public:
  explicit CountedDataObject(int& deleted) : mDeleted(deleted) {}
  ~CountedDataObject() override { ++mDeleted; }

private:
  int& mDeleted;
};

// Logs "<name>.<hook>" with the location where one is given, and answers as told.
class DragPane : public TestPane {
public:
  DragPane(VelUIPane* parent, const Rect& bounds, std::string paneName, Log& dragLog)
      : TestPane(parent, bounds), dragLog(dragLog)
  {
    // Set here because TestPane's constructor is given only the parent and the bounds.
    name = std::move(paneName);
  }

  Log& dragLog;
  bool takesDrags = false;
  bool takesDrops = true;
  TransferAction supported = kTransferMove | kTransferCopy | kTransferLink | kTransferDelete;
  bool startsDrag = false;
  TransferAction startActions = kTransferCopy;
  std::vector<TransferAction> allowedSeen;
  std::vector<Point> locations;
  TransferAction dropped = kTransferNone;
  VelUIPane* dropSource = nullptr;

protected:
  void DragStartSelf(VelUIDragStartParameter& parameter) override
  {
    Note("DragStart", parameter.GetMouseLocation());
    // Leaving without a data object tells the caller that this pane starts nothing, so it goes on
    // to the parent.
    if (!startsDrag)
      return;
    auto* data = new VelUIDataObject;
    data->AddMimeData(new VelUIPointerMimeData(this));
    parameter.SetDataObject(data);
    parameter.SetAllowedActions(startActions);
  }
  bool DragEnterSelf(VelUIDragParameter& parameter) override
  {
    Note("DragEnter", parameter.GetMouseLocation());
    allowedSeen.push_back(parameter.GetAllowedActions());
    return takesDrags;
  }
  bool DragHoverSelf(VelUIDragParameter& parameter) override
  {
    Note("DragHover", parameter.GetMouseLocation());
    allowedSeen.push_back(parameter.GetAllowedActions());
    // A pane that takes no drags returns before narrowing the allowed actions; one that does still
    // refuses if it has no action in common with the source.
    return takesDrags && parameter.SetSupportedActions(supported);
  }
  void DragLeaveSelf() override { dragLog.push_back(name + ".DragLeave"); }
  bool DropSelf(VelUIDropParameter& parameter) override
  {
    Note("Drop", parameter.GetMouseLocation());
    dropped = parameter.GetDropAction();
    dropSource = parameter.GetSource();
    return takesDrops;
  }

private:
  void Note(const char* hook, const Point& location)
  {
    // Written as horizontal, vertical, while points are constructed with the vertical value first:
    // Point(3, 4) appears as "4,3".
    dragLog.push_back(name + "." + hook + " " + std::to_string(int(location.h)) + "," + std::to_string(int(location.v)));
  }
};

// A window whose root pane (at 100, 200 on the screen, 300 × 400) holds `outer` at 10, 20 and,
// inside it, `inner` at 5, 5.
class DragTest : public ApplicationTest {
protected:
  DragTest() : window(std::make_unique<TestWindow>("window", log))
  {
    auto rootPane = std::make_unique<DragPane>(nullptr, Rect(100, 200, 400, 600), "root", drags);
    root = rootPane.get();
    window->SetWindowPane(std::move(rootPane));
    root->SetLocalBounds(Rect(100, 200, 400, 600));
    // The parent takes ownership of a pane created this way, so outer and inner are not deleted by
    // the fixture, and deleting outer takes inner with it.
    outer = new DragPane(root, Rect(10, 20, 110, 220), "outer", drags);
    inner = new DragPane(outer, Rect(5, 5, 55, 105), "inner", drags);
    manager = VelUIDragManager::Instance();
    // A single manager serves all tests, so whatever an earlier one left behind is cleared first.
    manager->SetSource(nullptr);
    manager->SetTarget(nullptr);
  }
  // Makes the manager forget the pane under the drag while the window and its panes still exist,
  // since the members are destroyed after this body.
  ~DragTest() override { manager->TrackDragLeave(); }

  VelUIRecordingDragManagerImp& ManagerHalf() const
  {
    // Valid only because the fixture's factory makes recording halves; the cast is not checked.
    return static_cast<VelUIRecordingDragManagerImp&>(*manager->GetImp());
  }

  Log drags;
  std::unique_ptr<TestWindow> window;
  DragPane* root = nullptr;
  DragPane* outer = nullptr;
  DragPane* inner = nullptr;
  VelUIDragManager* manager = nullptr;
  VelUIDataObject data;
};

using VelSys::TemplatePoint;

} // namespace

TEST(VelUIDragParameter, SupportedActionsNarrowTheAllowedOnes)
{
  struct Case {
    TransferAction allowed, supported, left;
    bool answer;
  };
  // What is left is the bitwise common part: 3 and 2 leave 2, 15 and 5 leave 5, and 2 and 4 leave
  // nothing, which is answered with false.
  const Case cases[] = {{2, 4, 0, false}, {3, 2, 2, true}, {15, 5, 5, true}, {0, 15, 0, false}};
  for (const Case& c : cases) {
    VelUIDragParameter parameter(nullptr, {}, nullptr, c.allowed);
    EXPECT_EQ(parameter.SetSupportedActions(c.supported), c.answer) << c.allowed << "/" << c.supported;
    EXPECT_EQ(parameter.GetAllowedActions(), c.left);
  }
}

TEST(VelUIDragManager, ChoosesTheDropOperationFromTheAllowedActionsAndTheKeys)
{
  struct Case {
    TransferAction allowed;
    unsigned int modifiers;
    TransferAction expected;
  };
  // Without keys a move is preferred; Option asks for a copy, and Option with Command for a link.
  // An operation that is not allowed falls back to one that is: with both keys but no link allowed
  // the result is a copy, and Option with only a move allowed stays a move. Delete is chosen when
  // nothing else is left, as the first row and the link row show.
  const Case cases[] = {
    {kTransferDelete, 0, kTransferDelete},
    {kTransferMove | kTransferCopy, kOption, kTransferCopy},
    {kTransferMove | kTransferCopy, 0, kTransferMove},
    {kTransferMove | kTransferCopy | kTransferLink, kOption | kCommand, kTransferLink},
    {kTransferMove | kTransferCopy, kOption | kCommand, kTransferCopy},
    {kTransferMove, kOption, kTransferMove},
    {kTransferLink | kTransferDelete, 0, kTransferLink},
    {kTransferNone, kOption, kTransferNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseDropAction(c.allowed, c.modifiers), c.expected) << c.allowed << " with " << c.modifiers;
}

TEST(VelUIDragStartParameter, ASecondDataObjectDeletesTheFirst)
{
  int deleted = 0;
  VelUIDragStartParameter parameter(Point(1, 2));
  EXPECT_EQ(parameter.GetAllowedActions(), kTransferCopy);
  auto* first = new CountedDataObject(deleted);
  parameter.SetDataObject(first);
  // Setting the same object again must not delete it, since the parameter would then hold a dead
  // pointer.
  parameter.SetDataObject(first);
  EXPECT_EQ(deleted, 0);
  auto* second = new CountedDataObject(deleted);
  parameter.SetDataObject(second);
  EXPECT_EQ(deleted, 1);
  // Release hands ownership to the caller and leaves the parameter empty, so its destructor does
  // not delete the object again.
  delete parameter.ReleaseDataObject();
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(parameter.GetDataObject(), nullptr);
}

TEST_F(DragTest, AcceptingDropsRegistersThePaneOnceAndItsEndUnregistersIt)
{
  // Other panes may have registered before, so the test compares with the counts it finds.
  const std::size_t registered = ManagerHalf().registered.size();
  const std::size_t unregistered = ManagerHalf().unregistered.size();
  inner->SetAcceptDrops(true);
  inner->SetAcceptDrops(true);
  EXPECT_TRUE(inner->IsAcceptingDrops());
  EXPECT_EQ(ManagerHalf().registered.size(), registered + 1);
  EXPECT_EQ(ManagerHalf().registered.back(), inner);
  inner->SetAcceptDrops(false);
  inner->SetAcceptDrops(false);
  EXPECT_EQ(ManagerHalf().unregistered.size(), unregistered + 1);

  outer->SetAcceptDrops(true);
  delete outer;
  // One of the two is from turning inner off, the other from outer's destruction. Inner is deleted
  // too but was no longer accepting, so it adds nothing.
  EXPECT_EQ(ManagerHalf().unregistered.size(), unregistered + 2);
  EXPECT_EQ(ManagerHalf().unregistered.back(), static_cast<VelUIPane*>(outer));
}

TEST_F(DragTest, ADragStartsAtTheFirstPaneUpwardsThatSetsData)
{
  outer->startsDrag = true;
  outer->startActions = kTransferMove | kTransferCopy;
  // A target left from before is set on purpose, to show below that starting a drag clears it.
  manager->SetTarget(root);
  std::unique_ptr<VelUIDragSource> source = VelUIDragSource::StartDragFromPane(inner, Point(3, 4));
  ASSERT_TRUE(source);
  // The same point, asked in each pane's own content coordinates.
  EXPECT_EQ(drags, (Log{"inner.DragStart 4,3", "outer.DragStart 9,8"}));
  auto& half = static_cast<VelUIRecordingDragSourceImp&>(*source->GetImp());
  // The source is the pane that set the data, not the one where the drag began.
  EXPECT_EQ(half.GetSource(), outer);
  ASSERT_TRUE(half.data);
  EXPECT_TRUE(half.data->HasFormat(kMimeTypePointer));
  EXPECT_EQ(half.startedActions, std::vector<TransferAction>{kTransferMove | kTransferCopy});
  EXPECT_EQ(manager->GetSource(), outer);
  EXPECT_EQ(manager->GetTarget(), nullptr);
}

TEST_F(DragTest, NoDragStartsWithoutDataOrWithoutAPlatformHalf)
{
  // All three panes are asked and none sets data, so no platform half is even created.
  EXPECT_EQ(VelUIDragSource::StartDragFromPane(inner, Point(0, 0)), nullptr);
  EXPECT_EQ(drags.size(), 3u); // inner, outer, root
  EXPECT_EQ(factory.CountCreations("CreateDragSourceImp"), 0);

  factory.dragSourceHalves = false;
  inner->startsDrag = true;
  EXPECT_EQ(VelUIDragSource::StartDragFromPane(inner, Point(0, 0)), nullptr); // the data is deleted
  EXPECT_EQ(manager->GetSource(), nullptr);

  factory.dragSourceHalves = true;
  // Here a half exists but declines, and StartDrag passes its refusal on.
  VelUIDragSource refused(inner);
  static_cast<VelUIRecordingDragSourceImp&>(*refused.GetImp()).startAnswer = false;
  EXPECT_FALSE(refused.StartDrag(kTransferCopy));
}

TEST_F(DragTest, TheTargetIsTheFirstAcceptingEnabledVisiblePaneUpwards)
{
  outer->SetAcceptDrops(true);
  outer->takesDrags = true;
  // Window point 30, 40 lies in inner, at 20, 20 in outer's content.
  EXPECT_EQ(manager->TrackDragOver(root, TemplatePoint<int>(30, 40), &data, kTransferMove | kTransferCopy, 0),
            kTransferCopy);
  // Entering logs no hover: the first movement over a pane sends just DragEnter, and hovers follow
  // with later movements.
  EXPECT_EQ(drags, (Log{"outer.DragEnter 20,20"}));
  // On entering, the pane is offered copy alone, although the source allows move as well. The full
  // set arrives with the next hover, as checked below.
  EXPECT_EQ(outer->allowedSeen.back(), kTransferCopy);
  EXPECT_EQ(manager->GetPaneUnderDrag(), outer);

  drags.clear();
  // Without keys a move would win, but the pane now supports copy and link only, which leaves copy
  // as the one common action.
  outer->supported = kTransferCopy | kTransferLink;
  EXPECT_EQ(manager->TrackDragOver(root, TemplatePoint<int>(31, 41), &data, kTransferMove | kTransferCopy, 0),
            kTransferCopy);
  EXPECT_EQ(outer->allowedSeen.back(), kTransferMove | kTransferCopy);
  EXPECT_EQ(drags, (Log{"outer.DragHover 21,21"}));

  // Stops accepting: it leaves at the next movement and the accepting root enters.
  drags.clear();
  root->SetAcceptDrops(true);
  // Turning drops off sends no leave by itself; the log shows it together with the next movement,
  // ahead of the root's enter.
  outer->SetAcceptDrops(false);
  EXPECT_EQ(manager->TrackDragOver(root, TemplatePoint<int>(31, 41), &data, kTransferMove, 0), kTransferNone);
  EXPECT_EQ(drags, (Log{"outer.DragLeave", "root.DragEnter 41,31"}));

  // A disabled or hidden pane is passed over as well.
  drags.clear();
  outer->SetAcceptDrops(true);
  outer->Disable();
  manager->TrackDragOver(root, TemplatePoint<int>(31, 41), &data, kTransferMove, 0);
  // The root is already the pane under the drag, so it gets a hover and no second enter, although
  // outer accepts drops again.
  EXPECT_EQ(drags, (Log{"root.DragHover 41,31"}));
  manager->TrackDragLeave();
  EXPECT_EQ(drags.back(), "root.DragLeave");
  EXPECT_EQ(manager->GetPaneUnderDrag(), nullptr);
}

TEST_F(DragTest, ADropAsksOnceMoreAndDeliversTheChosenOperation)
{
  outer->SetAcceptDrops(true);
  outer->takesDrags = true;
  manager->SetSource(inner);
  manager->TrackDragOver(root, TemplatePoint<int>(30, 40), &data, kTransferMove | kTransferCopy, 0);
  drags.clear();
  // Option turns the preferred move into a copy. The hover comes first because the final choice
  // depends on what the pane supports at that moment.
  EXPECT_EQ(manager->TrackDrop(TemplatePoint<int>(30, 40), &data, kTransferMove | kTransferCopy, kOption), kTransferCopy);
  EXPECT_EQ(drags, (Log{"outer.DragHover 20,20", "outer.Drop 20,20", "outer.DragLeave"}));
  EXPECT_EQ(outer->dropped, kTransferCopy);
  // The source is still known while the pane handles the drop and is cleared only afterwards, so a
  // pane can recognise a drag that began in its own application.
  EXPECT_EQ(outer->dropSource, inner);
  EXPECT_EQ(manager->GetTarget(), outer);
  EXPECT_EQ(manager->GetSource(), nullptr);
  EXPECT_EQ(manager->GetPaneUnderDrag(), nullptr);
}

TEST_F(DragTest, ARefusedDropNeverReachesDrop)
{
  struct Case {
    const char* what;
    bool takesDrags;
    TransferAction supported;
    bool takesDrops;
  };
  // The first two cases fail at the hover: one pane declines, the other supports just a link while
  // move and copy are offered. Only in the third is the pane handed the drop, which it then turns
  // down.
  const Case cases[] = {
    {"hover refuses", false, kTransferCopy, true},
    {"no common operation", true, kTransferLink, true},
    {"drop refuses", true, kTransferCopy, false},
  };
  outer->SetAcceptDrops(true);
  for (const Case& c : cases) {
    outer->takesDrags = c.takesDrags;
    outer->supported = c.supported;
    outer->takesDrops = c.takesDrops;
    manager->SetSource(inner);
    // The previous drop has cleared the pane under the drag, so each round has to enter outer
    // again before it can drop.
    manager->TrackDragOver(root, TemplatePoint<int>(30, 40), &data, kTransferMove | kTransferCopy, 0);
    drags.clear();
    EXPECT_EQ(manager->TrackDrop(TemplatePoint<int>(30, 40), &data, kTransferMove | kTransferCopy, 0), kTransferNone)
      << c.what;
    const bool dropAsked = std::find(drags.begin(), drags.end(), "outer.Drop 20,20") != drags.end();
    // Only the last case has takesDrops set to false, so this expects the drop hook in that case
    // and in no other.
    EXPECT_EQ(dropAsked, c.takesDrops == false) << c.what;
    EXPECT_EQ(manager->GetSource(), nullptr) << c.what;
  }
  // Without a pane under the drag nothing is asked.
  drags.clear();
  EXPECT_EQ(manager->TrackDrop(TemplatePoint<int>(30, 40), &data, kTransferCopy, 0), kTransferNone);
  EXPECT_TRUE(drags.empty());
}

TEST_F(DragTest, APaneDeletedDuringTheDragIsForgotten)
{
  outer->SetAcceptDrops(true);
  outer->takesDrags = true;
  manager->SetSource(inner);
  manager->TrackDragOver(root, TemplatePoint<int>(30, 40), &data, kTransferCopy, 0);
  manager->SetTarget(outer);
  // Outer is both the pane under the drag and the target, and inner is the source, so this one
  // deletion covers the three pointers the manager keeps.
  delete outer; // and inner with it
  EXPECT_EQ(manager->GetPaneUnderDrag(), nullptr);
  EXPECT_EQ(manager->GetSource(), nullptr);
  EXPECT_EQ(manager->GetTarget(), nullptr);
  // The next movement finds the root, which takes no drops: nothing is asked of the dead pane.
  drags.clear();
  EXPECT_EQ(manager->TrackDragOver(root, TemplatePoint<int>(30, 40), &data, kTransferCopy, 0), kTransferNone);
  EXPECT_TRUE(drags.empty());
}
