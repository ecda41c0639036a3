#include "PanelKitLib/DynamicListPane.h"

#include "PanelKitLib/FolderMappingListPane.h"
#include "PanelKitLib/PaneListView.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Controls/VelUIPaneStringView.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "WidgetTestSupport.h"

using namespace PanelKitWidgetTest;
using VelSys::FourCC;

namespace {

class ListPaneTest : public WidgetTest {
protected:
  static std::vector<int> Selected(const Halix::DynamicListPane& pane)
  {
    const VelUI::VelUIListSelection& selection = *pane.GetListView()->GetSelection();
    return std::vector<int>(selection.Begin(), selection.End());
  }
  static void Select(const Halix::DynamicListPane& pane, std::initializer_list<int> rows)
  {
    VelUI::VelUIListSelection& selection = *pane.GetListView()->GetSelection();
    selection.Clear();
    for (int row : rows)
      selection.SetSelected(row, true);
  }
  static bool Key(Halix::DynamicListPane& pane, unsigned int key, Uni16Char character)
  {
    VelUI::VelUIKeyboardEvent event(FourCC("keyd"), key, 0x100, character, Uni16String(1, character));
    pane.HandleEvent(event);
    return event.IsHandled();
  }
  static void AddPairs(FolderMappingList& list, int count)
  {
    for (int i = 0; i < count; ++i)
      list.PushBackItem(new FolderMapping(u"/c" + VelSys::SInt32ToUni16String(i), u"/s"));
  }
  static Uni16String ClientOf(const FolderMappingList& list, int row) { return list.GetMapping(row)->mClientPath; }
};

} // namespace

TEST_F(ListPaneTest, AddAppendsAnEmptyPairAndSelectsIt)
{
  FolderMappingList list;
  AddPairs(list, 2);
  FolderMappingListPane pane(root.get(), list, u"Client", u"Server");
  ASSERT_NE(pane.GetRemoveButton(), nullptr);
  EXPECT_FALSE(pane.GetRemoveButton()->IsEnabled());
  VelUIControlsTest::MessageLog log;
  pane.AddListener(&log);

  pane.HandleAdd();
  ASSERT_EQ(list.GetNumberOfItems(), 3);
  EXPECT_EQ(ClientOf(list, 2), u"");
  EXPECT_EQ(Selected(pane), std::vector<int>{2});
  EXPECT_TRUE(pane.GetRemoveButton()->IsEnabled());
  EXPECT_EQ(log.Count(FourCC("Dy++")), 1);

  // Command-= adds through the keyboard too.
  EXPECT_TRUE(Key(pane, 24, u'='));
  EXPECT_EQ(list.GetNumberOfItems(), 4);
}

// A folder cell takes every key, a text that is no path yet included; accepting a text that is
// no absolute, generic path stores nothing, says why and shows the folder again.
TEST_F(ListPaneTest, AFolderCellTakesEveryKeyAndRefusesWhatIsNoPathWhenAccepted)
{
  FolderMappingList list;
  AddPairs(list, 1);
  RefusalWindow window; // after the list, so that its rows go first
  auto* pane = new FolderMappingListPane(window.GetWindowPane(), list, u"Client", u"Server");
  pane->SetLocalBounds({0, 0, 200, 400});
  pane->UpdateGeometry();
  VelUI::VelUIPaneListViewFrame& frame = *pane->GetListView()->GetFrame();
  struct Case {
    int column;
    const char16_t* typed;
    const char16_t* said;
  };
  for (const Case& c : {Case{0, u"x", u"Not an absolute path: x."}, Case{0, u"", u"Empty: a folder is needed."},
                        Case{1, u"/Jobs\\a", u"Not a folder path: /Jobs\\a (folders are separated by /; \\ and : are not taken)."}}) {
    SCOPED_TRACE(VelSys::UTF8FromUni16String(c.typed));
    ASSERT_TRUE(frame.EditCell(0, c.column));
    auto* cell = dynamic_cast<VelUI::VelUIPaneStringView*>(frame.GetPaneCache().at(0).at(static_cast<std::size_t>(c.column)));
    ASSERT_NE(cell, nullptr);
    VelUI::VelUIPaneEditEntry& field = *cell->GetEditField();
    window.said.clear();
    HalfOf(field).Type(c.typed);
    EXPECT_EQ(field.GetText(), c.typed) << "the key is typed";
    HalfOf(field).EndEditing();
    EXPECT_EQ(window.said, c.said);
    EXPECT_EQ(ClientOf(list, 0), u"/c0");
    EXPECT_EQ(list.GetMapping(0)->mServerPath, u"/s");
    EXPECT_EQ(field.GetText(), c.column == 0 ? u"/c0" : u"/s");
  }
  ASSERT_TRUE(frame.EditCell(0, 0));
  auto* cell = dynamic_cast<VelUI::VelUIPaneStringView*>(frame.GetPaneCache().at(0).at(0));
  window.said.clear();
  TypeAndAccept(*cell->GetEditField(), u"/Volumes/Jobs");
  EXPECT_EQ(ClientOf(list, 0), u"/Volumes/Jobs");
  EXPECT_TRUE(window.said.empty());
}

TEST_F(ListPaneTest, RemoveSelectsTheRowThatTookThePlaceOrTheNewLastRow)
{
  FolderMappingList list;
  AddPairs(list, 5);
  FolderMappingListPane pane(root.get(), list, u"Client", u"Server");

  Select(pane, {1, 3});
  pane.HandleRemove();
  ASSERT_EQ(list.GetNumberOfItems(), 3);
  EXPECT_EQ(ClientOf(list, 0), u"/c0");
  EXPECT_EQ(ClientOf(list, 1), u"/c2");
  EXPECT_EQ(ClientOf(list, 2), u"/c4");
  EXPECT_EQ(Selected(pane), std::vector<int>{1});

  Select(pane, {2});
  EXPECT_TRUE(Key(pane, 51, 0));
  ASSERT_EQ(list.GetNumberOfItems(), 2);
  EXPECT_EQ(Selected(pane), std::vector<int>{1});

  // Nothing selected: nothing happens.
  Select(pane, {});
  pane.HandleRemove();
  EXPECT_EQ(list.GetNumberOfItems(), 2);
}

TEST_F(ListPaneTest, AnOwnerThatDeletesItselfHearsDyMinusAndTheActivityIsMarked)
{
  FolderMappingList list;
  AddPairs(list, 3);
  Halix::DynamicListPane pane(root.get(), true, NewLink());
  pane.mDeleteInModel = false;
  pane.SetListModel(&list);
  struct Owner : VelSys::Listener {
    FolderMappingList* list = nullptr;
    int removes = 0;
    bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter*) override
    {
      if (message == FourCC("Dy--")) {
        ++removes;
        delete list->ExtractItem(0);
      }
      return false;
    }
  } owner;
  owner.list = &list;
  pane.AddListener(&owner);

  Select(pane, {0});
  activity.SetActivityDirty(false);
  pane.HandleRemove();
  EXPECT_EQ(owner.removes, 1);
  EXPECT_EQ(list.GetNumberOfItems(), 2);
  EXPECT_EQ(Selected(pane), std::vector<int>{0});
  EXPECT_TRUE(activity.IsActivityDirty());

  // A change of the list made by the program marks the activity too.
  activity.SetActivityDirty(false);
  list.PushBackItem(new FolderMapping());
  EXPECT_TRUE(activity.IsActivityDirty());
}

TEST_F(ListPaneTest, WithoutButtonsTheShortCutsDoNothingButAreConsumed)
{
  FolderMappingList list;
  AddPairs(list, 2);
  Halix::DynamicListPane pane(root.get(), false, nullptr);
  pane.SetListModel(&list);
  EXPECT_EQ(pane.GetAddButton(), nullptr);
  EXPECT_TRUE(Key(pane, 51, 0));
  EXPECT_TRUE(Key(pane, 24, u'='));
  EXPECT_EQ(list.GetNumberOfItems(), 2);
}

TEST_F(ListPaneTest, AddOnAListThatStaysEmptySelectsNothing)
{
  FolderMappingList list;
  Halix::DynamicListPane pane(root.get(), true, nullptr);
  pane.SetListModel(&list);
  pane.HandleAdd();
  EXPECT_TRUE(Selected(pane).empty());
}
