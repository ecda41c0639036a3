/*
 * Checks how string models store texts and report changes, for a single text, a list of texts and
 * a table whose rows are such lists. The recorder writes a list message as limc, an action number
 * and the first and last index; here 0 goes with an insertion, 1 with a removal and 2 with a
 * changed entry. Changes travel upward, from a text to its list and from a row to its table, so
 * the test of that order listens to both levels.
 */
#include "ValueModelTestSupport.h"
#include "VelUI/Models/VelUIStringListModel.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelUI/Models/VelUIStringTableModel.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace VelUI;
using VelUITest::MessageRecorder;

TEST(VelUIPersistentStringModel, NotifiesOnlyWhenTheCodeUnitsDiffer)
{
  VelUIPersistentStringModel model(u"abc");
  MessageRecorder recorder(model);
  model.SetString(u"abc");
  EXPECT_TRUE(recorder.lines.empty());
  // The explicit count keeps the null as a fourth code unit. Without it the text would equal abc
  // and only one modc would be counted.
  model.SetString(Uni16String(u"abc\0", 4)); // differs only in length
  model.SetString(u"abd");
  EXPECT_EQ(recorder.Count("modc"), 2);
  EXPECT_EQ(model.GetString(), u"abd");

  VelUIPersistentStringModel empty;
  EXPECT_TRUE(empty.GetString().empty());
}

TEST(VelUIStringListModel, StartsWithTheGivenNumberOfEmptyTexts)
{
  // A negative count is taken as zero rather than refused.
  VelUIStringListModel three(3), none(0), negative(-2);
  EXPECT_EQ(three.GetNumberOfItems(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(three.GetString(i).empty());
  EXPECT_EQ(none.GetNumberOfItems(), 0);
  EXPECT_EQ(negative.GetNumberOfItems(), 0);
}

TEST(VelUIStringListModel, EditsEntriesWithOneListMessageEach)
{
  VelUIStringListModel list;
  MessageRecorder recorder(list);
  list.AddString(u"b");
  list.InsertString(0, u"a");
  list.AddString(u"c");
  // The second insertion at 0 pushes b to index 1, so c lands at index 2.
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{"limc 0 0-0", "limc 0 0-0", "limc 0 2-2"}));
  EXPECT_EQ(list.GetString(0), u"a");
  EXPECT_EQ(list.GetString(2), u"c");

  recorder.Clear();
  list.RemoveString(1);
  EXPECT_EQ(recorder.lines, std::vector<std::string>{"limc 1 1-1"});
  EXPECT_EQ(list.GetString(1), u"c");

  // Editing an item's text reports the row through the list.
  recorder.Clear();
  static_cast<VelUIStringModel*>(list.GetItem(0))->SetString(u"A");
  EXPECT_EQ(recorder.lines, std::vector<std::string>{"limc 2 0-0"});
}

TEST(VelUIStringListModel, SetStringReplacesTheItemEvenForTheSameText)
{
  VelUIStringListModel list;
  list.AddString(u"same");
  VelUIModel* old = list.GetItem(0);
  MessageRecorder listRecorder(list);
  MessageRecorder itemRecorder(*old);
  list.SetString(0, u"same");
  EXPECT_EQ(listRecorder.lines, std::vector<std::string>{"limc 2 0-0"});
  EXPECT_EQ(itemRecorder.lines, std::vector<std::string>{"modd"});
  // The old item is gone, so only its address may be used here. The comparison is meaningful
  // because the new item exists before the old one is freed; otherwise the address could be used
  // again.
  EXPECT_NE(list.GetItem(0), old);
  EXPECT_EQ(list.GetString(0), u"same");
}

TEST(VelUIStringListModel, IndexesOutsideTheListThrowAndChangeNothing)
{
  VelUIStringListModel list(2);
  // Attached before the failing calls, so the empty log at the end shows that none of them sent a
  // message.
  MessageRecorder recorder(list);
  EXPECT_THROW(list.GetString(2), std::out_of_range);
  EXPECT_THROW(list.SetString(-1, u"x"), std::out_of_range);
  EXPECT_THROW(list.RemoveString(5), std::out_of_range);
  EXPECT_THROW(list.InsertString(3, u"x"), std::out_of_range);
  EXPECT_EQ(list.GetNumberOfItems(), 2);
  EXPECT_TRUE(recorder.lines.empty());
}

TEST(VelUIStringTableModel, GivesEveryRowOneTextPerColumn)
{
  VelUIStringTableModel table(4);
  table.AddRow();
  table.InsertRow(0);
  ASSERT_EQ(table.GetNumberOfItems(), 2);
  EXPECT_EQ(table.GetNumberOfSubItems(), 4);
  auto* row = static_cast<VelUIStringListModel*>(table.GetItem(1));
  EXPECT_EQ(row->GetNumberOfItems(), 4);
  // A sub item is the very text model held in the row's list, not a copy.
  EXPECT_EQ(table.GetSubItem(row, 3), row->GetItem(3));
  EXPECT_TRUE(table.GetString(1, 3).empty());

  table.RemoveRow(0);
  EXPECT_EQ(table.GetNumberOfItems(), 1);
  EXPECT_THROW(table.GetString(0, 4), std::out_of_range);
}

TEST(VelUIStringTableModel, SetStringReportsTheCellFromTheRowThenTheRowFromTheTable)
{
  VelUIStringTableModel table(3);
  table.AddRow();
  table.AddRow();
  MessageRecorder recorder(table);
  // Listening to the row as well as the table lets the recorded senders show which of them spoke
  // first.
  recorder.Listen(*table.GetItem(1));
  table.SetString(1, 2, u"cell");
  // The table also hears the row's own 'limc' as an item change; that is its update of row 1.
  ASSERT_GE(recorder.lines.size(), 2u);
  EXPECT_EQ(recorder.lines.front(), "limc 2 2-2");
  EXPECT_EQ(recorder.senders.front(), table.GetItem(1));
  EXPECT_EQ(recorder.lines.back(), "limc 2 1-1");
  EXPECT_EQ(recorder.senders.back(), &table);
  EXPECT_EQ(table.GetString(1, 2), u"cell");
}
