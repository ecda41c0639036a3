/*
 * Checks the default list model mainly by comparing the exact sequence of messages a listener
 * hears. Messages and item deletions go into one log, so a test can also tell whether an item was
 * still alive when a message went out. The list owns the items put into it until they are
 * extracted, and a call that throws leaves ownership with the caller; the tests' use of unique_ptr
 * follows from this. The remaining tests cover the row-by-row batches of the write side, the
 * renumbering of index sets and the defaults of the transfer handler.
 */
#include "ModelMessageLog.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIListModelTransferHandler.h"
#include "VelUI/Models/VelUIListSelection.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace VelUI;
using namespace VelUITest;

namespace {

// A list of three named items, with a log that hears the list and the items' deletions.
class DefaultListModelTest : public ::testing::Test {
protected:
  // The items go in before the listener is attached, and the log is cleared last, so a test sees
  // just the messages it causes itself.
  void SetUp() override
  {
    for (const char* name : {"a", "b", "c"})
      list.PushBackItem(new Item(name, &log));
    listener.Listen(list);
    log.clear();
  }
  // The list's 'modd' must not reach a hook that reads the list.
  void TearDown() override { listener.onMessage = nullptr; }

  // The cast is unchecked and relies on the tests putting nothing but Item objects into this list.
  Item* ItemAt(int row) const { return static_cast<Item*>(list.GetItem(row)); }

  // Declared first and therefore destroyed last: the list's destructor still deletes items that
  // write here and still sends to the listener.
  Log log;
  MessageLog listener{log};
  VelUIDefaultListModel list;
};

TEST(DefaultListModel, InsertIntoEmptyListSendsInsertionThenItemChangesBecomeUpdates)
{
  Log log;
  MessageLog listener(log);
  VelUIDefaultListModel list;
  listener.Listen(list);
  auto* item = new Item("x");
  list.InsertItem(0, item);
  // The item reports its own change, and the list turns that into an update of the row where the
  // item now sits.
  item->Touch();
  EXPECT_EQ(log, (Log{"limc ins 0..0", "limc upd 0..0"}));
  EXPECT_EQ(list.GetNumberOfItems(), 1);
  EXPECT_EQ(list.GetItem(0), item);
}

TEST_F(DefaultListModelTest, InsertPlacesBeforeTheRowAndCountAppends)
{
  // Positions refer to the list as it is at each call. After "front" the rows are front, a, b, c,
  // so 2 lies between a and b, and the last call appends at 5.
  list.InsertItem(0, new Item("front"));
  list.InsertItem(2, new Item("middle"));
  list.InsertItem(list.GetNumberOfItems(), new Item("end"));
  std::vector<std::string> names;
  for (int row = 0; row < list.GetNumberOfItems(); ++row)
    names.push_back(ItemAt(row)->name);
  EXPECT_EQ(names, (std::vector<std::string>{"front", "a", "middle", "b", "c", "end"}));
  EXPECT_EQ(log, (Log{"limc ins 0..0", "limc ins 2..2", "limc ins 5..5"}));
}

TEST_F(DefaultListModelTest, ListenerChangingANewItemDuringItsInsertionSendsNoUpdate)
{
  // The count is already 4 when the insertion is announced, so row 3 can be read and changed here.
  // No update may follow for a row whose insertion is still being reported.
  listener.onMessage = [this](const VelSys::Broadcaster*, unsigned long message) {
    if (message == kListModelChangedMessage && list.GetNumberOfItems() == 4)
      ItemAt(3)->Touch();
  };
  list.PushBackItem(new Item("d"));
  EXPECT_EQ(log, (Log{"limc ins 3..3"}));
}

TEST_F(DefaultListModelTest, ListenersReadTheNewStateDuringRemovalAndInsertion)
{
  std::vector<int> counts;
  listener.onMessage = [&](const VelSys::Broadcaster*, unsigned long) { counts.push_back(list.GetNumberOfItems()); };
  // The item is owned here between the two calls; release() hands it back to the list. The counts
  // 2 and 3 show that the rows change before the message goes out.
  std::unique_ptr<VelUIModel> extracted(list.ExtractItem(0));
  list.InsertItem(0, extracted.release());
  EXPECT_EQ(counts, (std::vector<int>{2, 3}));
}

TEST_F(DefaultListModelTest, ExtractedItemBelongsToCallerAndIsNoLongerHeard)
{
  std::unique_ptr<Item> extracted(static_cast<Item*>(list.ExtractItem(1)));
  EXPECT_EQ(extracted->name, "b");
  EXPECT_EQ(ItemAt(1)->name, "c");
  // "b" has left the list and must cause no message, while "c" has moved up and reports row 1
  // instead of 2.
  extracted->Touch();
  ItemAt(1)->Touch();
  EXPECT_EQ(log, (Log{"limc rem 1..1", "limc upd 1..1"}));
  extracted.reset();
  EXPECT_EQ(log.back(), "deleted b");
}

TEST_F(DefaultListModelTest, InsertItemsSendsOneInsertionAndHearsEveryNewItem)
{
  // Both new rows share the message 1..2. The list then has 5 rows, so 5 appends, and an empty
  // batch sends nothing.
  list.InsertItems(1, {new Item("x"), new Item("y")});
  list.InsertItems(5, {new Item("z")});
  list.InsertItems(0, {});
  std::vector<std::string> names;
  for (int row = 0; row < list.GetNumberOfItems(); ++row)
    names.push_back(ItemAt(row)->name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "x", "y", "b", "c", "z"}));
  ItemAt(2)->Touch();
  ItemAt(5)->Touch();
  EXPECT_EQ(log, (Log{"limc ins 1..2", "limc ins 5..5", "limc upd 2..2", "limc upd 5..5"}));

  // With 6 rows the valid positions are 0 to 6. The unique_ptr still deletes the item afterwards,
  // so the list must throw before it takes the pointer.
  for (int position : {-1, 7}) {
    auto item = std::make_unique<Item>("outside");
    EXPECT_THROW(list.InsertItems(position, {item.get()}), std::out_of_range) << position;
  }
  EXPECT_EQ(list.GetNumberOfItems(), 6);
}

TEST_F(DefaultListModelTest, ExtractItemsSendsEachRunFromTheLastAsOneBatch)
{
  list.InsertItems(3, {new Item("d", &log), new Item("e", &log)});
  log.clear();
  std::vector<int> counts;
  listener.onMessage = [&](const VelSys::Broadcaster*, unsigned long) { counts.push_back(list.GetNumberOfItems()); };
  std::vector<std::unique_ptr<VelUIModel>> extracted;
  // Rows 0, 2 and 3 form the runs 0..0 and 2..3. The later run is reported first, so its removal
  // does not shift the rows named by the next message. The items still come back in the order of
  // the rows asked for.
  for (VelUIModel* item : list.ExtractItems({0, 2, 3}))
    extracted.emplace_back(item);
  EXPECT_EQ(NameOf(extracted.at(0).get()), "a");
  EXPECT_EQ(NameOf(extracted.at(1).get()), "c");
  EXPECT_EQ(NameOf(extracted.at(2).get()), "d");
  EXPECT_EQ(log, (Log{"bega", "limc rem 2..3", "limc rem 0..0", "enda"}));
  // All three rows are gone before the first message, so even "bega" finds 2 rows left. A listener
  // must not expect the count to fall step by step.
  EXPECT_EQ(counts, (std::vector<int>{2, 2, 2, 2}));
  // The rows left keep their order and are heard at their new places; the extracted are not.
  EXPECT_EQ(ItemAt(0)->name, "b");
  EXPECT_EQ(ItemAt(1)->name, "e");
  log.clear();
  for (const std::unique_ptr<VelUIModel>& item : extracted)
    static_cast<Item*>(item.get())->Touch();
  ItemAt(1)->Touch();
  EXPECT_EQ(log, (Log{"limc upd 1..1"}));

  // One run needs no brackets.
  std::unique_ptr<VelUIModel> last(list.ExtractItems({1}).at(0));
  // "b" and "e" were left, so this takes "e". The log holds the earlier update and this removal;
  // the empty request adds nothing.
  EXPECT_EQ(log.back(), "limc rem 1..1");
  EXPECT_TRUE(list.ExtractItems({}).empty());
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(DefaultListModelTest, ExtractItemsOfRowsOutsideOrOutOfOrderThrowsAndChangesNothing)
{
  // Rows must lie in the list and strictly ascend, so a repeated row is refused too. In {0, 3} the
  // first row is valid, which shows that all rows are checked before one is taken.
  const std::vector<std::vector<int>> cases{{0, 3}, {-1, 1}, {2, 1}, {1, 1}};
  for (const std::vector<int>& rows : cases)
    EXPECT_THROW(list.ExtractItems(rows), std::out_of_range) << rows.front() << " " << rows.back();
  EXPECT_EQ(list.GetNumberOfItems(), 3);
  EXPECT_TRUE(log.empty());
}

TEST(DefaultListModel, TheWriteSideDoesBatchesRowByRowWhereAListHasNoBetterWay)
{
  // Only the single-row operations of the default list: the write side's own batches.
  struct RowByRow : VelUIDefaultListModel {
    // The qualified call bypasses the default list's own batch, but the base loop still reaches
    // the single-row operations of the default list through virtual calls.
    void InsertItems(int index, const std::vector<VelUIModel*>& items) override
    {
      VelUIMutableListModel::InsertItems(index, items);
    }
    std::vector<VelUIModel*> ExtractItems(const std::vector<int>& rows) override
    {
      return VelUIMutableListModel::ExtractItems(rows);
    }
  } list;
  Log log;
  MessageLog listener(log);
  listener.Listen(list);
  list.InsertItems(0, {new Item("a"), new Item("b"), new Item("c"), new Item("d")});
  // The base version removes row 2 before row 0, because taking row 0 first would shift the other.
  // The result is nevertheless in ascending row order, and no brackets are sent.
  const std::vector<VelUIModel*> items = list.ExtractItems({0, 2});
  std::vector<std::unique_ptr<VelUIModel>> owned(items.begin(), items.end());
  EXPECT_EQ(NameOf(items.at(0)), "a");
  EXPECT_EQ(NameOf(items.at(1)), "c");
  EXPECT_EQ(log, (Log{"limc ins 0..0", "limc ins 1..1", "limc ins 2..2", "limc ins 3..3", "limc rem 2..2",
                      "limc rem 0..0"}));
  EXPECT_EQ(NameOf(list.GetItem(0)), "b");
  EXPECT_EQ(NameOf(list.GetItem(1)), "d");
}

TEST_F(DefaultListModelTest, SetItemSendsUpdateBeforeOldItemIsDeleted)
{
  auto* replacement = new Item("z", &log);
  // The old item must outlive the update message, so a listener that still refers to it can let go
  // of it in time.
  list.SetItem(0, replacement);
  EXPECT_EQ(log, (Log{"limc upd 0..0", "deleted a"}));
  EXPECT_EQ(list.GetItem(0), replacement);
  replacement->Touch();
  EXPECT_EQ(log.back(), "limc upd 0..0");
}

TEST_F(DefaultListModelTest, SetItemWithTheItemAlreadyInTheRowChangesNothing)
{
  // Handling this like a normal replacement would delete the very item that stays in the row, and
  // the Touch below would then use a dead object. The single update also shows that the item is
  // still heard exactly once.
  Item* same = ItemAt(2);
  list.SetItem(2, same);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(list.GetItem(2), same);
  same->Touch();
  EXPECT_EQ(log, (Log{"limc upd 2..2"}));
}

TEST_F(DefaultListModelTest, RowsOutsideTheListThrowAndLeaveItUnchanged)
{
  // Row 3 equals the count: it is outside for reading, extracting and replacing, but valid as an
  // insertion position. That is why the second loop uses 4.
  for (int row : {-1, 3, 100}) {
    EXPECT_THROW(list.GetItem(row), std::out_of_range) << row;
    EXPECT_THROW(list.ExtractItem(row), std::out_of_range) << row;
    auto item = std::make_unique<Item>("x");
    // The unique_ptr keeps ownership through the throw; a list that had taken the item would cause
    // a double deletion.
    EXPECT_THROW(list.SetItem(row, item.get()), std::out_of_range) << row;
  }
  for (int position : {-1, 4}) {
    auto item = std::make_unique<Item>("x");
    EXPECT_THROW(list.InsertItem(position, item.get()), std::out_of_range) << position;
  }
  EXPECT_EQ(list.GetNumberOfItems(), 3);
  EXPECT_TRUE(log.empty());
}

TEST_F(DefaultListModelTest, ChangeOfAnItemNotInTheListIsIgnored)
{
  Item stranger("s");
  // The list hears a change from an item it does not hold. It finds no row for it and must not
  // make one up.
  stranger.AddListener(&list);
  stranger.Touch();
  EXPECT_TRUE(log.empty());
}

TEST_F(DefaultListModelTest, ClearSendsRemovalThenModelChangedThenDeletesItems)
{
  // One removal covers all rows, and the items die only after both messages, in row order.
  list.Clear();
  EXPECT_EQ(log, (Log{"limc rem 0..2", "modc", "deleted a", "deleted b", "deleted c"}));
  EXPECT_EQ(list.GetNumberOfItems(), 0);
}

TEST(DefaultListModel, ClearOfEmptyListSendsOnlyModelChanged)
{
  Log log;
  MessageLog listener(log);
  VelUIDefaultListModel list;
  listener.Listen(list);
  // Without rows there is no valid range to report, so the removal is left out and the model
  // change alone is sent.
  list.Clear();
  EXPECT_EQ(log, (Log{"modc"}));
}

TEST_F(DefaultListModelTest, ClearModelRemovesRowsLastToFirstInOneBatch)
{
  // Unlike Clear, this goes through the write side row by row: an item is deleted right after its
  // own removal message. Going from the last row keeps the remaining row numbers valid.
  ClearModel(list);
  EXPECT_EQ(log, (Log{"bega", "limc rem 2..2", "deleted c", "limc rem 1..1", "deleted b", "limc rem 0..0",
                      "deleted a", "enda"}));
}

TEST(DefaultListModel, ClearModelOfEmptyListSendsNothing)
{
  Log log;
  MessageLog listener(log);
  VelUIDefaultListModel list;
  listener.Listen(list);
  ClearModel(list);
  EXPECT_TRUE(log.empty());
}

TEST(DefaultListModel, ClearModelOfAWriteSideWithoutListOnlyBrackets)
{
  // It has the write side alone, so ClearModel cannot learn how many rows there are and must not
  // try to extract one.
  struct WriteOnly : VelUIMutableListModel {
    bool CanInsertItem(int) const override { return true; }
    bool CanExtractItem(int) const override { return true; }
    void SetItem(int, VelUIModel*) override { ++calls; }
    void InsertItem(int, VelUIModel*) override { ++calls; }
    VelUIModel* ExtractItem(int) override
    {
      ++calls;
      return nullptr;
    }
    int calls = 0;
  } writeOnly;
  ClearModel(writeOnly);
  EXPECT_EQ(writeOnly.calls, 0);
}

TEST_F(DefaultListModelTest, DestructionDeletesItemsInOrderWithoutListMessagesThenSendsModelDestroyed)
{
  // A separate list, so that it can be destroyed in the middle of the test while the log and
  // listener live on.
  auto owned = std::make_unique<VelUIDefaultListModel>();
  owned->PushBackItem(new Item("1", &log));
  owned->PushBackItem(new Item("2", &log));
  listener.Listen(*owned);
  log.clear();
  // No removal is announced here, and "modd" arrives after the items are gone, so a listener must
  // not read rows in answer to it.
  owned.reset();
  EXPECT_EQ(log, (Log{"deleted 1", "deleted 2", "modd"}));
}

TEST(DefaultListModel, PushBackRunsTheInsertOfADerivedList)
{
  struct CountingList : VelUIDefaultListModel {
    // PushBackItem must go through the virtual InsertItem with the current count as position, here
    // 0 and then 1, or a derived list would miss appended items.
    void InsertItem(int index, VelUIModel* item) override
    {
      inserted.push_back(index);
      VelUIDefaultListModel::InsertItem(index, item);
    }
    std::vector<int> inserted;
  } list;
  list.PushBackItem(new Item("a"));
  list.PushBackItem(new Item("b"));
  EXPECT_EQ(list.inserted, (std::vector<int>{0, 1}));
}

TEST(DefaultListModel, BatchBracketsComeFromTheWriteSideAndNest)
{
  Log log;
  MessageLog listener(log);
  VelUIDefaultListModel list;
  listener.Listen(list);
  // The same object seen through its write side. Nested pairs are passed on one for one and not
  // merged into an outer pair.
  VelUIMutableListModel& writer = list;
  writer.BeginAction();
  list.NotifyBeginAction();
  list.NotifyEndAction();
  writer.EndAction();
  EXPECT_EQ(log, (Log{"bega", "bega", "enda", "enda"}));
}

TEST(ListModelNotifications, PassTheRangeUnchanged)
{
  Log log;
  MessageLog listener(log);
  VelUIDefaultListModel list;
  listener.Listen(list);
  // The notifiers neither check nor reorder: a reversed range, a negative row and rows of an empty
  // list reach the listener as given.
  list.NotifyItemsInserted(4, 2);
  list.NotifyItemsRemoved(-1, 7);
  list.NotifyItemsUpdated(0, 9);
  EXPECT_EQ(log, (Log{"limc ins 4..2", "limc rem -1..7", "limc upd 0..9"}));
}

TEST(ListModelUpdateEvent, IsAnUnhandledEventOfTypeLmue)
{
  const ListModelUpdateEvent event(ListModelUpdateEvent::kRemoved, 3, 5);
  EXPECT_EQ(event.GetType(), VelSys::FourCC("lmue"));
  EXPECT_FALSE(event.IsHandled());
  EXPECT_EQ(event.GetAction(), 1);
  EXPECT_EQ(event.GetBeginIndex(), 3);
  EXPECT_EQ(event.GetEndIndex(), 5);
}

TEST(ListIndices, FollowInsertionsAndRemovals)
{
  struct Case {
    std::set<int> before;
    bool insert;
    int first, last;
    std::set<int> after;
  };
  // Ranges include both ends. Inserting 4..5 leaves 1 alone and moves 4 and 7 up by 2, so the
  // index at the insertion position moves as well. Removing 4..5 drops both and moves 7 down to 5.
  const Case cases[] = {
      {{1, 4, 7}, true, 4, 5, {1, 6, 9}},
      {{0, 2}, true, 0, 0, {1, 3}},
      {{0}, true, 5, 5, {0}},
      {{1, 4, 5, 7}, false, 4, 5, {1, 5}},
      {{0, 2, 3, 9}, false, 2, 3, {0, 7}},
      {{0, 1, 2}, false, 0, 2, {}},
      {{3}, false, 0, 0, {2}},
      {{1, 2}, false, 3, 1, {1, 2}}, // a reversed range changes nothing
  };
  for (const Case& c : cases) {
    std::set<int> indices = c.before;
    if (c.insert)
      InsertIndices(indices, c.first, c.last);
    else
      RemoveIndices(indices, c.first, c.last);
    EXPECT_EQ(indices, c.after) << (c.insert ? "insert " : "remove ") << c.first << ".." << c.last;
  }
}

TEST(ListModelTransferHandler, DefaultsRefuseEveryTransferAndReportCopy)
{
  VelUIListModelTransferHandler handler;
  VelUIDefaultListModel list;
  VelUIListSelection selection;
  VelUIDataObject data;
  EXPECT_FALSE(handler.CanCreateData(list, selection));
  EXPECT_EQ(handler.CreateData(list, selection), nullptr);
  EXPECT_EQ(handler.GetAllowedActions(), kTransferCopy);
  EXPECT_FALSE(handler.CanAcceptData(list, data, 0));
  EXPECT_EQ(handler.GetSupportedActions(list, data, 0), kTransferCopy);
  // Called although the data was refused above; the default must do nothing and leave the list
  // empty.
  handler.AcceptData(list, data, 0, kTransferMove);
  EXPECT_EQ(list.GetNumberOfItems(), 0);
}

} // namespace
