/*
 * Checks popups at three levels: a plain popup of strings and command codes, a popup that shows
 * the rows of a list model, and a popup view that also keeps a separate selection model in step. A
 * test drives the pane through its public methods or plays the user through the recording half,
 * then compares the pane's state, what the half was given and the messages in the log. The small
 * int models, filter, grouper and mapper in the middle supply predictable data for the later
 * tests. Message counts accumulate until a test clears the log, so the order of steps within a
 * test matters.
 */
#include "ControlsTestSupport.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIPanePopupListView.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Models/VelUIIntModel.h"
#include "VelUI/Models/VelUIListModel.h"
#include "VelUI/Models/VelUIModelFilter.h"
#include "VelUI/Models/VelUIModelGrouper.h"
#include "VelUI/Testing/VelUIRecordingButtonImps.h"
#include <memory>

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

class PopupTest : public ControlsTest {
protected:
  PopupTest()
  {
    popup = new VelUIPanePopup(root.get(), 3);
    popup->AddListener(&log);
  }
  // The cast to a reference throws std::bad_cast if the pane was given another kind of half, so a
  // wrong setup fails here rather than in a later check.
  VelUIRecordingPopupImp& Half() const { return dynamic_cast<VelUIRecordingPopupImp&>(*popup->GetImp()); }

  VelUIPanePopup* popup = nullptr;
  MessageLog log;
};

} // namespace

TEST_F(PopupTest, FillingAnEmptyPopupSelectsTheFirstItem)
{
  EXPECT_EQ(popup->GetClassID(), FourCC("popp"));
  popup->SetStringList({u"One", u"Two"});
  EXPECT_EQ(popup->GetSelectedItem(), 0);
  EXPECT_EQ(log.Count(FourCC("pval")), 0) << "the half selected item 0 itself";
  // Adding to a popup that already has items leaves its selection alone.
  popup->AddStringList({u"Three"});
  EXPECT_EQ(popup->GetSelectedItem(), 0);
  EXPECT_EQ(popup->GetNumberOfItems(), 3);

  popup->Clear();
  // With this off the half no longer picks item 0 by itself, so the pane must do it and broadcast.
  // The popup has to be emptied first, as the rule applies to the first item added.
  Half().selectsFirstItem = false;
  popup->AddString(u"Only", 'only');
  EXPECT_EQ(popup->GetSelectedItem(), 0);
  EXPECT_EQ(log.Count(FourCC("pval")), 1) << "the pane selected item 0";
  EXPECT_EQ(popup->GetCommandID(0), static_cast<unsigned int>('only'));
}

TEST_F(PopupTest, SelectionFollowsTheRules)
{
  popup->SetStringList({u"A", u"B", u"C", u"D"});
  popup->SelectItem(2);
  EXPECT_EQ(log.Count(FourCC("pval")), 1);
  popup->SelectItem(2);
  EXPECT_EQ(log.Count(FourCC("pval")), 1) << "the selected index again changes nothing";

  popup->SetItemEnabled(2, false);
  EXPECT_EQ(popup->GetSelectedItem(), 0) << "disabling the selected item selects the lowest enabled one";
  EXPECT_FALSE(popup->IsItemEnabled(2));
  popup->SelectItem(2);
  EXPECT_EQ(popup->GetSelectedItem(), 0) << "a disabled item is not selected";

  // With 2 already disabled, this leaves 0 as the sole enabled item, so disabling 0 next finds no
  // replacement.
  popup->SetItemEnabled(1, false);
  popup->SetItemEnabled(3, false);
  // Emptied so that the checks below see just the messages sent from here on.
  log.messages.clear();
  popup->SetItemEnabled(0, false);
  EXPECT_EQ(popup->GetSelectedItem(), 0) << "no other enabled item: the selection stays";
  EXPECT_TRUE(log.messages.empty());

  // A plain -1 is ignored, although it is also what GetSelectedItem returns when nothing is
  // selected; clearing takes kNoSelection.
  popup->SelectItem(-1);
  EXPECT_EQ(popup->GetSelectedItem(), 0);
  popup->SelectItem(VelUIPanePopup::kNoSelection);
  EXPECT_EQ(popup->GetSelectedItem(), -1);
  popup->SelectItem(VelUIPanePopup::kNoSelection);
  EXPECT_EQ(log.Count(FourCC("pval")), 2) << "clearing broadcasts even when nothing was selected";
}

TEST_F(PopupTest, UserChoiceSendsUserValueThenValue)
{
  popup->SetStringList({u"A", u"B"});
  log.messages.clear();
  Half().Choose(1);
  // An assertion rather than an expectation, because the next lines index the messages and must
  // not run on a shorter list.
  ASSERT_EQ(log.messages.size(), 2u);
  EXPECT_EQ(log.messages[0].code, FourCC("pvlu"));
  EXPECT_EQ(log.messages[1].code, FourCC("pval"));
}

TEST_F(PopupTest, CommandCodesImagesAndBadIndices)
{
  popup->AddString(u"A", 7);
  popup->AddString(u"", 0);
  // Inserting at 0 shifts A to index 1, so code 7 now belongs to indices 0 and 1.
  popup->InsertString(0, u"Z", 7);
  EXPECT_EQ(popup->GetStringList(), (std::vector<Uni16String>{u"Z", u"A", u""}));
  EXPECT_EQ(popup->GetItem(7), 0) << "the lower index of a code used twice";
  EXPECT_EQ(popup->GetItem(8), -1);
  EXPECT_THROW(popup->GetString(3), std::out_of_range);
  EXPECT_THROW(popup->SetCommandID(-1, 1), std::out_of_range);
  // Three items exist, so position 5 is beyond the end; the call throws and the count stays at 3.
  EXPECT_THROW(popup->InsertString(5, u"X"), std::out_of_range);
  EXPECT_EQ(popup->GetNumberOfItems(), 3);

  auto* adopted = new VelUIDrawingImage(VelUIDrawingImage::kFormatARGB, 2, 2);
  // Passing true hands the image to the popup, which then has to delete it; the test must not.
  popup->SetImage(1, adopted, true);
  EXPECT_EQ(Half().images[1], adopted);
  popup->SetImage(1, nullptr, false); // deletes the adopted image (the sanitiser checks it)
  auto* another = new VelUIDrawingImage(VelUIDrawingImage::kFormatARGB, 2, 2);
  popup->SetImage(2, another, true); // deleted with the popup
}

// A value read from a step that no item carries shows as an extra item of its number, so that the
// code read back is the value; a later value replaces that item, a listed one removes it.
TEST_F(PopupTest, AStoredValueNoItemCarriesShowsAsAnExtraItem)
{
  constexpr unsigned int base = 'mod0';
  popup->AddString(u"Normal", base);
  popup->AddString(u"Reverse", base + 1);
  popup->SetItemEnabled(1, false);
  // Value 1 does match an item, so no extra item appears, but the item is disabled and the
  // selection stays at 0.
  popup->SelectStoredValue(base, 1);
  EXPECT_EQ(popup->GetSelectedItem(), 0) << "a disabled item is not selected";
  popup->SetItemEnabled(1, true);
  popup->SelectStoredValue(base, 1);
  EXPECT_EQ(popup->GetSelectedItem(), 1);
  EXPECT_EQ(popup->GetNumberOfItems(), 2);

  // An item's code is base plus its value. No item carries base + 5, so one titled "5" is appended
  // at index 2 and selected.
  popup->SelectStoredValue(base, 5);
  ASSERT_EQ(popup->GetNumberOfItems(), 3);
  EXPECT_EQ(popup->GetString(2), u"5");
  EXPECT_EQ(popup->GetSelectedItem(), 2);
  EXPECT_EQ(popup->GetCommandID(popup->GetSelectedItem()), base + 5);
  // The extra item now carries this value, so it is found again instead of a second one being
  // added.
  popup->SelectStoredValue(base, 5);
  EXPECT_EQ(popup->GetNumberOfItems(), 3);

  // The extra item for 5 is replaced, not kept beside the new one, so the count stays at 3.
  popup->SelectStoredValue(base, -3);
  EXPECT_EQ(popup->GetStringList(), (std::vector<Uni16String>{u"Normal", u"Reverse", u"-3"}));
  EXPECT_EQ(popup->GetCommandID(2), base - 3);
  EXPECT_EQ(popup->GetSelectedItem(), 2);

  // Value 0 belongs to a listed item, so the extra item is dropped and the listed one selected.
  popup->SelectStoredValue(base, 0);
  EXPECT_EQ(popup->GetStringList(), (std::vector<Uni16String>{u"Normal", u"Reverse"}));
  EXPECT_EQ(popup->GetSelectedItem(), 0);
  EXPECT_TRUE(popup->IsItemEnabled(1));
}

// Among items whose values are four-character codes, the extra item of a code is titled with its
// four characters; a value with a byte outside printable ASCII, or among other values, keeps its
// number. Separators and the extra item already shown do not count as values.
TEST_F(PopupTest, AStoredCodeAmongCodesIsTitledWithItsFourCharacters)
{
  // With a base of 0 the stored value and the command code are the same number.
  constexpr unsigned int base = 0;
  popup->AddString(u"PDF", VelSys::FourCC("PDF "));
  // An empty title makes a separator. Its code 0 is not a four-character code and would spoil the
  // test for codes if it counted as a value.
  popup->AddString(u"", 0);
  popup->AddString(u"EPS", VelSys::FourCC("EPSF"));
  popup->SelectStoredValue(base, static_cast<int32_t>(VelSys::FourCC("TIFF")));
  EXPECT_EQ(popup->GetString(3), u"TIFF");
  EXPECT_EQ(popup->GetCommandID(popup->GetSelectedItem()), VelSys::FourCC("TIFF"));
  popup->SelectStoredValue(base, static_cast<int32_t>(VelSys::FourCC("JPG ")));
  EXPECT_EQ(popup->GetString(3), u"JPG ");
  // 977 is 0x000003D1, whose upper bytes are zero and not printable, so the title is the number.
  popup->SelectStoredValue(base, 977);
  EXPECT_EQ(popup->GetString(3), u"977");
  popup->SelectStoredValue(base, static_cast<int32_t>(0x54494600u)); // "TIF" and a zero byte
  EXPECT_EQ(popup->GetString(3), u"1414088192");

  // Values 0, 1: a value that happens to be printable is still a number among them.
  popup->Clear();
  // The listed values are the codes less this base, 0 and 1. The codes themselves look like four
  // characters, so judging them without subtracting the base would give the wrong title.
  constexpr unsigned int modes = 'mod0';
  popup->AddString(u"Normal", modes);
  popup->AddString(u"Reverse", modes + 1);
  popup->SelectStoredValue(modes, static_cast<int32_t>(VelSys::FourCC("TIFF")));
  EXPECT_EQ(popup->GetString(2), u"1414088262");
}

namespace {

// A list of int models that announces its changes only when told.
class IntListModel : public VelUIListModel {
public:
  explicit IntListModel(std::vector<int> values)
  {
    for (int value : values)
      items.push_back(std::make_unique<VelUIPersistentIntModel>(value));
  }
  int GetNumberOfItems() const override { return static_cast<int>(items.size()); }
  // The bounds-checked access throws std::out_of_range for a bad index, negative ones included.
  // The list keeps ownership of the returned model.
  VelUIModel* GetItem(int index) const override { return items.at(static_cast<std::size_t>(index)).get(); }
  // Both ends are inclusive: Remove(3, 5) erases three items, hence the + 1 for the end iterator.
  // The items go before the notification, so a listener that reads the list sees its new state.
  void Remove(int first, int last)
  {
    items.erase(items.begin() + first, items.begin() + last + 1);
    NotifyItemsRemoved(first, last);
  }

  // Public so that a test can change the contents without a notification and send it separately.
  // Holding pointers keeps the models at fixed addresses while the vector grows.
  std::vector<std::unique_ptr<VelUIPersistentIntModel>> items;
};

// The cast is unchecked, so the model passed in must really be a VelUIIntModel.
int ValueOf(const VelUIModel& model) { return static_cast<const VelUIIntModel&>(model).GetValue(); }

class OddFilter : public VelUIModelFilter {
public:
  // Comparing with != 0 also accepts negative odd values, for which % gives -1.
  bool Accept(const VelUIModel& model) override { return ValueOf(model) % 2 != 0; }
};

// Groups by tens.
class TensGrouper : public VelUIModelGrouper {
public:
  // Integer division puts 11 and 12 together under 1 and 21 under 2. It truncates towards zero, so
  // -5 and 5 would also share a group.
  bool Group(const VelUIModel& a, const VelUIModel& b) const override { return ValueOf(a) / 10 == ValueOf(b) / 10; }
};

// Stores the chosen index itself as the value of an int model, so the selection model can be read
// directly as an index.
class IndexMapper : public VelUIListModelMapper {
public:
  void SetIndex(VelUIModel& selection, VelUIListModel&, int index) override
  {
    ++writes;
    static_cast<VelUIIntModel&>(selection).SetValue(index);
  }
  int GetIndex(VelUIListModel&, VelUIModel& selection) override { return ValueOf(selection); }
  int writes = 0;
};

class PopupListTest : public ControlsTest {
protected:
  PopupListTest()
  {
    popup = new VelUIPanePopupListView(root.get(), 4);
    popup->AddListener(&log);
  }
  ~PopupListTest() override { popup->SetModel(nullptr); }
  VelUIRecordingPopupImp& Half() const { return dynamic_cast<VelUIRecordingPopupImp&>(*popup->GetImp()); }

  VelUIPanePopupListView* popup = nullptr;
  MessageLog log;
};

} // namespace

TEST_F(PopupListTest, NothingToChooseShowsTheInformationText)
{
  IntListModel empty({});
  popup->SetFormatter(new VelUIIntModelFormatter);
  popup->SetInfoString(u"Nothing");
  popup->SetModel(&empty);
  // The text takes up an item in the half but is no row of the model, so the selection stays -1.
  EXPECT_EQ(Half().items, std::vector<Uni16String>{u"Nothing"});
  EXPECT_EQ(popup->GetSelection(), -1);

  IntListModel evens({2, 4});
  popup->SetModel(&evens);
  // Set after the model, the filter takes effect at once: 2 and 4 are both rejected, and a list
  // with items is treated like an empty one.
  popup->SetFilter(new OddFilter);
  EXPECT_EQ(Half().items, std::vector<Uni16String>{u"Nothing"});
  EXPECT_EQ(popup->GetSelection(), -1);
}

TEST_F(PopupListTest, RowsAreFormattedAndTheFirstIsSelected)
{
  IntListModel model({5, 6, 7});
  popup->SetFormatter(new VelUIIntModelFormatter);
  popup->SetModel(&model);
  EXPECT_EQ(Half().items, (std::vector<Uni16String>{u"5", u"6", u"7"}));
  EXPECT_EQ(popup->GetSelection(), 0);
  EXPECT_EQ(log.Count(FourCC("lslc")), 1);

  popup->SetSelection(2);
  EXPECT_EQ(Half().selected, 2);
  // The pane's selection and the half's row may differ: the pane reports -1 while the half still
  // shows row 2.
  popup->SetSelection(9);
  EXPECT_EQ(popup->GetSelection(), -1) << "an index no row shows";
  EXPECT_EQ(Half().selected, 2) << "the half keeps its row";

  // A user's choice changes the selection here without sending the plain popup's user value
  // message.
  Half().Choose(1);
  EXPECT_EQ(popup->GetSelection(), 1);
  EXPECT_EQ(log.Count(FourCC("pvlu")), 0);
}

TEST_F(PopupListTest, RemovalsMoveTheSelection)
{
  struct Case {
    int selection;
    int expected;
  };
  // Items 3 to 5 are removed. Selection 7 lies after them and moves up by three to 4, selection 4
  // is itself removed and falls back to 0, and selection 2 lies before them and stays.
  for (const Case c : {Case{7, 4}, Case{4, 0}, Case{2, 2}}) {
    IntListModel model({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    popup->SetFormatter(new VelUIIntModelFormatter);
    popup->SetModel(&model);
    popup->SetSelection(c.selection);
    model.Remove(3, 5);
    EXPECT_EQ(popup->GetSelection(), c.expected) << c.selection;
    EXPECT_EQ(Half().items.size(), 7u);
    // The model is local to the loop body, so it is detached before it goes out of scope.
    popup->SetModel(nullptr);
  }
  IntListModel model({0, 1, 2});
  popup->SetModel(&model);
  popup->SetSelection(1);
  // Removing all the items leaves no row to fall back to, so the selection becomes -1 rather than
  // 0.
  model.Remove(0, 2);
  EXPECT_EQ(popup->GetSelection(), -1);
}

TEST_F(PopupListTest, GroupsBecomeContiguousWithSeparators)
{
  IntListModel model({11, 21, 12, 22, 13, 31});
  popup->SetFormatter(new VelUIIntModelFormatter);
  popup->SetGrouper(new TensGrouper);
  popup->SetModel(&model);
  // Groups appear in the order of their first members, and members keep their model order. An
  // empty string separates neighbouring groups, which makes 3 + 1 + 2 + 1 + 1 = 8 rows.
  EXPECT_EQ(Half().items, (std::vector<Uni16String>{u"11", u"12", u"13", u"", u"21", u"22", u"", u"31"}));
  ASSERT_EQ(popup->GetRows().size(), 8u);
  // The second value of a row is its index in the model. The separator has -1, and row 4 shows 21,
  // which is item 1 of the model although it is displayed after 13.
  EXPECT_EQ(popup->GetRows()[3].second, -1);
  EXPECT_EQ(popup->GetRows()[4].second, 1);
}

TEST_F(PopupListTest, BatchesUpdateOnce)
{
  IntListModel model({1, 2});
  popup->SetFormatter(new VelUIIntModelFormatter);
  popup->SetModel(&model);
  // Setup has already cleared the half, so the checks compare with this count instead of an
  // absolute number.
  const int clears = Half().clearCount;
  model.NotifyBeginAction();
  // The item is added before its notification, as the indices announced must already exist in the
  // model.
  model.items.push_back(std::make_unique<VelUIPersistentIntModel>(3));
  model.NotifyItemsInserted(2, 2);
  model.items.push_back(std::make_unique<VelUIPersistentIntModel>(4));
  model.NotifyItemsInserted(3, 3);
  EXPECT_EQ(Half().clearCount, clears);
  // Ending the batch brings one rebuild for both insertions, which picks up all four items.
  model.NotifyEndAction();
  EXPECT_EQ(Half().clearCount, clears + 1);
  EXPECT_EQ(Half().items.size(), 4u);
}

TEST_F(ControlsTest, PopupViewKeepsTheSelectionModelInStep)
{
  IntListModel model({10, 20, 30});
  VelUIPersistentIntModel selection(2);
  auto* view = new VelUIPanePopupView(root.get(), 8);
  auto* mapper = new IndexMapper;
  view->SetFormatter(new VelUIIntModelFormatter);
  view->SetModel(&model);
  EXPECT_EQ(view->GetClassID(), FourCC("popv"));
  view->SetSelectionModel(&selection);
  EXPECT_EQ(view->GetSelection(), 0) << "no mapper: the selection model is ignored";
  view->SetSelectionMapper(mapper);
  // Setting the mapper pulls the index from the selection model. The next check makes sure that
  // the view's earlier selection of 0 was not written over the stored 2.
  EXPECT_EQ(view->GetSelection(), 2);
  EXPECT_EQ(selection.GetValue(), 2);

  // From here both directions are tested: a user's choice is written to the selection model, and a
  // change of that model moves the view's selection.
  dynamic_cast<VelUIRecordingPopupImp&>(*view->GetImp()).Choose(1);
  EXPECT_EQ(selection.GetValue(), 1);
  selection.SetValue(0);
  EXPECT_EQ(view->GetSelection(), 0);
  // Both models are locals of this test while the view hangs under the fixture's root, so they are
  // detached before they are destroyed.
  view->SetSelectionModel(nullptr);
  view->SetModel(nullptr);
}
