/*
 * Exercises the Qt halves of the controls in a real window: clicks, keys and wheel turns go to the
 * native widgets, and the tests then check the pane, its model, the messages a listener received
 * and the native state. The fixture makes an empty window for each test and deletes it with the
 * panes in it; each test adds its own controls and shows the window itself when it needs input or
 * a layout. Models are mostly locals of a test body, which ends before the window is deleted, so
 * they are detached from their panes at the end of the test.
 */
#include "QtTestSupport.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneComboBox.h"
#include "VelUI/Controls/VelUIPaneDisclosureButton.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneEditText.h"
#include "VelUI/Controls/VelUIPaneHyperlink.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIPanePopupListView.h"
#include "VelUI/Controls/VelUIPaneScrollView.h"
#include "VelUI/Controls/VelUIPaneSegmentedButton.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIIntModel.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelUI/Models/VelUITristateModel.h"
#include "VelUI/Qt/VelUIButtonsQt.h"
#include "VelUI/Qt/VelUIMenuQt.h"
#include "VelUI/Qt/VelUIPlatformQt.h"
#include "VelUI/Qt/VelUIPopupQt.h"
#include "VelUI/Qt/VelUIStaticTextTabsQt.h"
#include "VelUI/Qt/VelUITextEntryQt.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelSys/FourCharCode.h"
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <QThread>
#include <QToolButton>

namespace VelUI::QtTests {
namespace {

using VelSys::FourCC;
using Rect = VelSys::TemplateRectangle<int>;

// Gives the Qt side of a pane as its concrete class. The cast is to a reference, so a pane with
// another kind of half throws std::bad_cast here and the test fails at this point instead of going
// on with a null pointer.
template <typename Half>
Half& HalfOf(const VelUIPane& pane)
{
  return dynamic_cast<Half&>(*pane.GetImp());
}

class ControlsQtTest : public QtFixture {
protected:
  void SetUp() override
  {
    QtFixture::SetUp();
    window = new VelUIWindow(0x1101, FourCC("ctls"), nullptr);
    // Rectangles run top, left, bottom, right, so the window is 360 high and 460 wide. Controls
    // placed beyond that would be out of reach of a click.
    GetWindowImpQt(window)->SetWindowRectangle({100, 100, 460, 560});
    root = window->GetWindowPane();
  }
  void TearDown() override
  {
    delete window;
    QtFixture::TearDown();
  }
  // Kept out of SetUp because some tests only measure, and others want all controls in place
  // before the window appears. Clicks and focus need a visible window, hence the wait.
  void ShowWindow()
  {
    window->Show(nullptr);
    WaitUntil([&] { return GetWindowImpQt(window)->IsVisible(); });
  }

  VelUIWindow* window = nullptr;
  VelUIPane* root = nullptr;
};

// The selection model holds the chosen index.
class IndexMapper : public VelUIListModelMapper {
public:
  // The list plays no part in the mapping. The cast is unchecked, so this mapper may only be set
  // on a view whose selection model is a VelUIIntModel.
  void SetIndex(VelUIModel& selection, VelUIListModel&, int index) override
  {
    static_cast<VelUIIntModel&>(selection).SetValue(index);
  }
  int GetIndex(VelUIListModel&, VelUIModel& selection) override
  {
    return static_cast<VelUIIntModel&>(selection).GetValue();
  }
};

// Records its hits; its menus hold "Alpha" ('alph') and "Beta" ('beta').
class RecordingSegments : public VelUIPaneSegmentedButton {
public:
  RecordingSegments(VelUIPane* parent, unsigned int id) : VelUIPaneSegmentedButton(parent, id) {}
  // The part that was hit and the modifiers reported with it, in order of arrival.
  std::vector<std::pair<short, unsigned int>> hits;
  std::vector<unsigned int> executed;
  bool slowFirstHit = false; // handles its first hit past the double-click interval, as on a busy machine

protected:
  void DoHitActionSelf(const HitActionParameters& parameters) override
  {
    // Recorded before the pause below, so a size of 1 identifies the first hit. With an interval
    // of 400 ms the pause lasts 600 ms, longer than two clicks may lie apart when measured by the
    // clock at handling time.
    hits.emplace_back(parameters.part, parameters.modifiers);
    if (slowFirstHit && hits.size() == 1)
      QThread::msleep(static_cast<unsigned long>(QApplication::doubleClickInterval()) + 200);
    VelUIPaneSegmentedButton::DoHitActionSelf(parameters);
  }
  void SetupPopupMenuSelf(VelUIPopupMenu& menu, int segment) const override
  {
    (new VelUIMenuItem(Uni16String(u"Alpha"), &menu, nullptr))->SetCommandID(FourCC("alph"));
    (new VelUIMenuItem(Uni16String(u"Beta"), &menu, nullptr))->SetCommandID(FourCC("beta"));
    VelUIPaneSegmentedButton::SetupPopupMenuSelf(menu, segment);
  }
  void ExecutePopupMenuItemSelf(VelUIMenuItem& item) override
  {
    // Noted before the base class handles the item, so the list shows what reached the pane
    // whatever the base class does with it.
    executed.push_back(item.GetCommandID());
    VelUIPaneSegmentedButton::ExecutePopupMenuItemSelf(item);
  }
};

} // namespace

TEST_F(ControlsQtTest, ClickingACheckBoxWritesItsModelAndAMixedBoxBecomesOn)
{
  ShowWindow();
  auto* box = new VelUIPaneCheckBox(root, FourCC("chk1"), u"Bleed");
  box->SetLocalBounds({10, 10, 30, 150});
  VelUIPersistentTristateModel model(VelUITristateModel::kOff);
  box->SetModel(&model);
  QCheckBox* native = HalfOf<VelUIPaneCheckBoxImpQt>(*box).GetCheckBox();
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->text(), QString("Bleed"));

  // The click lands near the left edge, on the box itself. A QCheckBox reacts only over its
  // indicator and label, and the centre of a pane wider than its label could miss both.
  QTest::mouseClick(native, Qt::LeftButton, {}, QPoint(6, native->height() / 2));
  EXPECT_EQ(model.GetState(), VelUITristateModel::kOn);
  QTest::mouseClick(native, Qt::LeftButton, {}, QPoint(6, native->height() / 2));
  EXPECT_EQ(model.GetState(), VelUITristateModel::kOff);

  // The state now comes from the model's side, and both the native box and the half must show it.
  // The next click has to give a definite state; cycling through three states would let the user
  // pick "mixed".
  model.SetState(VelUITristateModel::kMixed);
  EXPECT_EQ(native->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(HalfOf<VelUIPaneCheckBoxImpQt>(*box).GetSelectionState(), VelUIPaneCheckBox::kMixed);
  QTest::mouseClick(native, Qt::LeftButton, {}, QPoint(6, native->height() / 2));
  EXPECT_EQ(model.GetState(), VelUITristateModel::kOn);

  // 7 is none of the states used here. The box was left checked by the click above, so staying
  // checked shows that the value was ignored and not taken as off.
  HalfOf<VelUIPaneCheckBoxImpQt>(*box).SetSelectionState(static_cast<VelUIPaneCheckBox::SelectionState>(7));
  EXPECT_EQ(native->checkState(), Qt::Checked) << "an unknown state changes nothing";
  // The model is a local and goes when the body returns, while the box lives until TearDown
  // deletes the window.
  box->SetModel(nullptr);
}

// A pane wider and taller than the area that shows it: a click on a control takes the focus where
// the control is; Tab scrolls only as far as shows the next control whole, or its near edge when
// it is wider than the area.
TEST_F(ControlsQtTest, AClickInAScrolledPaneScrollsNothingAndTabScrollsOnlyAsFarAsNeeded)
{
  ShowWindow();
  auto* scroller = new VelUIPaneScrollView(root, 0u);
  scroller->SetHorizontalScrollBarPolicy(VelUIPaneScrollView::kPolicyAsNeeded);
  scroller->SetVerticalScrollBarPolicy(VelUIPaneScrollView::kPolicyAsNeeded);
  auto* content = new VelUIPaneContaining(scroller, 0u);
  scroller->SetViewport(content, true);
  // The scroller is 160 high and 250 wide. SetContentSize takes the width first, so the content is
  // 500 wide and 400 high and overflows in both directions.
  scroller->SetLocalBounds({10, 10, 170, 260});
  content->SetContentSize(500, 400);
  auto* first = new VelUIPaneEditEntry(content, FourCC("frst"));
  first->SetLocalBounds({5, 5, 27, 100});
  // As wide as the content, as a row of a parameter pane is.
  auto* box = new VelUIPaneCheckBox(content, FourCC("thum"), u"Add thumbnail");
  box->SetLocalBounds({40, 5, 60, 495});
  VelUIPersistentTristateModel model(VelUITristateModel::kOff);
  box->SetModel(&model);
  auto* far = new VelUIPaneEditEntry(content, FourCC("far "));
  // Below and to the right of what is visible at the start, so reaching this field needs a scroll
  // on both axes.
  far->SetLocalBounds({300, 380, 322, 480});
  scroller->UpdateGeometry();
  // The content's origin moves to negative values as it scrolls, so the negated left and top are
  // the scroll offsets, horizontal first.
  const auto position = [&] { return std::make_pair(-content->GetContentBounds().left, -content->GetContentBounds().top); };
  // Taken once, before anything scrolls: this is the visible area in global coordinates, and the
  // later edge comparisons are made against it.
  const Rect view = content->GetGlobalBounds();
  ASSERT_LT(view.GetWidth(), 300) << "the content must not fit";
  QCheckBox* check = HalfOf<VelUIPaneCheckBoxImpQt>(*box).GetCheckBox();

  ASSERT_TRUE(User::Click(check, {8, check->height() / 2}));
  EXPECT_EQ(model.GetState(), VelUITristateModel::kOn) << "the first click ticks the box";
  EXPECT_TRUE(box->HasFocus());
  // The box runs on past the right edge of the view, so a scroll to show the focused control would
  // move the content here and pull the box away from under the pointer.
  EXPECT_EQ(position(), std::make_pair(0, 0));

  // Puts the focus back at the start of the order, so that one Tab reaches the box by keyboard
  // this time.
  ASSERT_TRUE(User::Click(static_cast<QWidget*>(GetPaneImp(*first)->GetPlatformHandle())));
  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  EXPECT_TRUE(box->HasFocus());
  // The box starts at 5 in the content, so its left edge meets the view's when the content has
  // scrolled by 5. Its 490 width cannot fit, which makes the left edge the one to show.
  EXPECT_EQ(box->GetGlobalBounds().left, view.left) << "wider than the view, it shows its near edge";
  EXPECT_EQ(position().second, 0);

  ASSERT_TRUE(User::Press(Qt::Key_Tab));
  EXPECT_TRUE(far->HasFocus());
  EXPECT_FALSE(far->IsClipped());
  // The field ends at 480 across and 322 down. Touching the view's right and bottom edges means
  // offsets of 480 less the view's width and 322 less its height, the smallest that show it whole.
  EXPECT_EQ(far->GetGlobalBounds().right, view.right) << "no further than shows the field";
  EXPECT_EQ(far->GetGlobalBounds().bottom, view.bottom);
  box->SetModel(nullptr);
}

TEST_F(ControlsQtTest, PushButtonAndCheckBoxStandardSizes)
{
  auto* ok = new VelUIPaneButton(root, FourCC("okay"), u"OK");
  auto* cancel = new VelUIPaneButton(root, FourCC("cncl"), u"Cancel");
  const Rect okSize = GetPaneImp(*ok)->GetStandardSize();
  // "OK" is short enough to be held at a fixed width, while "Cancel" is sized from its text: a
  // text 60 wide would give 87. The height follows the font, so it is only checked against limits.
  EXPECT_EQ(okSize.GetWidth(), 80) << "whatever the font";
  EXPECT_EQ(GetPaneImp(*cancel)->GetStandardSize().GetWidth(), GetTextSize(u"Cancel", 0).right + 27);
  EXPECT_GE(okSize.GetHeight(), 20);
  EXPECT_LE(okSize.GetHeight(), GetTextSize(u"OK", 0).bottom + 10);

  auto* box = new VelUIPaneCheckBox(root, FourCC("chk1"), u"Bleed");
  auto& half = HalfOf<VelUIPaneCheckBoxImpQt>(*box);
  EXPECT_EQ(half.GetStandardSize(), Rect(0, 0, 20, half.GetCheckBox()->sizeHint().width() + 4));
}

TEST_F(ControlsQtTest, ADisclosureButtonStartsAtTheOriginAndToggles)
{
  ShowWindow();
  auto* button = new VelUIPaneDisclosureButton(root, FourCC("disc"));
  auto& half = HalfOf<VelUIPaneDisclosureButtonImpQt>(*button);
  // 22 high and 16 wide, with top and left at 0.
  EXPECT_EQ(half.GetStandardSize(), Rect(0, 0, 22, 16));
  auto* native = static_cast<QToolButton*>(half.GetWidget());
  EXPECT_FALSE(half.IsDisclosed());
  QTest::mouseClick(native, Qt::LeftButton);
  EXPECT_TRUE(half.IsDisclosed());
  EXPECT_TRUE(button->IsDisclosed());
  EXPECT_EQ(native->arrowType(), Qt::DownArrow);
}

TEST_F(ControlsQtTest, TypingInAnEntryThenReturnCommitsToTheModelOnce)
{
  ShowWindow();
  auto* entry = new VelUIPaneEditEntry(root, FourCC("name"));
  entry->SetLocalBounds({10, 10, 32, 200});
  VelUIPersistentStringModel model(u"old");
  entry->SetModel(&model);
  MessageLog log;
  entry->AddListener(&log);
  auto& half = HalfOf<VelUIPaneDataEntryImpQt>(*entry);
  QLineEdit* edit = half.GetLineEdit();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), QString("old"));

  // Key_unknown stands for no closing key here: the text is replaced but not committed, so the
  // state between typing and Return can be checked.
  ASSERT_TRUE(User::Retype(edit, "new", Qt::Key_unknown));
  EXPECT_EQ(model.GetString(), u"old") << "typing alone writes nothing";
  // One 'vale' for each of the three letters typed. Replacing the old text must not add a message
  // of its own.
  EXPECT_EQ(std::count(log.messages.begin(), log.messages.end(), FourCC("vale")), 3);
  EXPECT_TRUE(half.GetPendingEdit().IsPending());

  ASSERT_TRUE(User::Press(Qt::Key_Return));
  EXPECT_EQ(model.GetString(), u"new");
  // 'vala' is the message tied to the commit. The model is written at the same step and the
  // pending edit ends, so leaving the field later has nothing more to write.
  EXPECT_GE(std::count(log.messages.begin(), log.messages.end(), FourCC("vala")), 1);
  EXPECT_FALSE(half.GetPendingEdit().IsPending());

  // Escape drops the edit and the field shows the model again.
  ASSERT_TRUE(User::Click(edit));
  ASSERT_TRUE(User::Type("x"));
  ASSERT_TRUE(User::Press(Qt::Key_Escape));
  EXPECT_FALSE(half.GetPendingEdit().IsPending());
  EXPECT_EQ(model.GetString(), u"new");
  entry->SetModel(nullptr);
}

TEST_F(ControlsQtTest, ASecureEntryHidesItsTextAndMeasuresItsWidth)
{
  auto* entry = new VelUIPaneEditEntry(root, FourCC("pass"), VelUIPaneEditEntry::kModeSecure);
  auto& half = HalfOf<VelUIPaneDataEntryImpQt>(*entry);
  EXPECT_EQ(half.GetLineEdit()->echoMode(), QLineEdit::Password);
  // The margin counts once on each side, so an empty field is exactly two margins wide.
  const int margin = half.GetEditTextWhitespace() + half.GetEditTextFrameOutset();
  EXPECT_EQ(half.GetStandardSize(), Rect(0, 0, 22, 2 * margin)) << "empty: the margins only";
  half.SetText(u"abc");
  // An end of -1 stands for the end of the text, and the getter reports it as the real position: 0
  // to 3 for "abc". Both variables start at -1, so a getter that wrote nothing would be noticed.
  half.SetSelection(0, -1);
  int start = -1, end = -1;
  half.GetSelection(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 3);
}

TEST_F(ControlsQtTest, AComboBoxListsItsStringsAndCompletesInListOrder)
{
  ShowWindow();
  auto* combo = new VelUIPaneComboBox(root, FourCC("cmbo"));
  combo->SetLocalBounds({10, 10, 36, 200});
  // Deliberately unsorted, with two entries that begin with "ab" in different case. Sorting the
  // list, or completing from a sorted copy, would change the results below.
  combo->SetStringList({u"Melon", u"About", u"abc"});
  QComboBox* native = HalfOf<VelUIPaneComboBoxImpQt>(*combo).GetComboBox();
  ASSERT_EQ(native->count(), 3);
  EXPECT_EQ(native->itemText(0), QString("Melon"));
  EXPECT_EQ(native->itemText(2), QString("abc"));
  // Case is ignored, and "About" wins over "abc" because it comes first in the list, although
  // "abc" matches the typed case.
  EXPECT_EQ(VelUIPaneComboBoxImpQt::Complete({u"Melon", u"About", u"abc"}, "ab"), QString("About"));
  EXPECT_EQ(VelUIPaneComboBoxImpQt::Complete({u"Melon", u"ab"}, "abc"), QString()) << "shorter strings never match";

  VelUIPersistentStringModel model(u"x");
  combo->SetModel(&model);
  // The typed "me" becomes "Melon", with the spelling of the list. The model takes the completed
  // text on Return.
  ASSERT_TRUE(User::Retype(native, "me", Qt::Key_unknown));
  EXPECT_EQ(native->currentText(), QString("Melon"));
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  EXPECT_EQ(model.GetString(), u"Melon");
  combo->SetModel(nullptr);
}

TEST_F(ControlsQtTest, AnEditTextReportsTheUsersChangesOnlyAndScrollsByWrapMode)
{
  ShowWindow();
  auto* unwrapped = new VelUIPaneEditText(root, FourCC("etx0"), kTextNoWrap);
  auto* wrapped = new VelUIPaneEditText(root, FourCC("etx1"), kTextWrap);
  wrapped->SetLocalBounds({10, 10, 110, 200});
  EXPECT_EQ(HalfOf<VelUIPaneEditTextImpQt>(*unwrapped).GetTextEdit()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(HalfOf<VelUIPaneEditTextImpQt>(*wrapped).GetTextEdit()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

  MessageLog log;
  wrapped->AddListener(&log);
  auto& half = HalfOf<VelUIPaneEditTextImpQt>(*wrapped);
  // Text set by code comes before the count is taken, so the growth checked below can come only
  // from the click and the keys.
  wrapped->SetText(u"abc");
  const std::size_t afterSet = log.messages.size();
  ASSERT_TRUE(User::Click(half.GetTextEdit()));
  // A click puts the caret wherever the pointer is in the text. Moving it to the end makes the
  // typed "d" land after "abc" every time.
  ASSERT_TRUE(User::Press(Qt::Key_End, Qt::ControlModifier));
  ASSERT_TRUE(User::Type("d"));
  EXPECT_GT(log.messages.size(), afterSet) << "typing is reported";
  EXPECT_EQ(half.GetText(), Uni16String(u"abcd"));

  // Selects the "b". The two inserted characters replace it, so the caret ends at 1 + 2 = 3 with
  // nothing selected.
  half.SetSelection(1, 2);
  half.InsertText(u"XY");
  EXPECT_EQ(half.GetText(), Uni16String(u"aXYcd")) << "at the insertion point, replacing the selection";
  int start = -1, end = -1;
  half.GetSelection(start, end);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 3);
}

TEST_F(ControlsQtTest, APopupChoiceUpdatesTheSelectionModel)
{
  ShowWindow();
  VelUIDefaultListModel list;
  for (int value : {10, 20, 30})
    list.InsertItem(list.GetNumberOfItems(), new VelUIPersistentIntModel(value));
  VelUIPersistentIntModel selection(0);
  auto* view = new VelUIPanePopupView(root, 8);
  view->SetLocalBounds({10, 10, 32, 150});
  view->SetFormatter(new VelUIIntModelFormatter);
  view->SetModel(&list);
  // The selection model holds an index, not a value from the list. The mapper set next does the
  // translation, so choosing "20" must store 1.
  view->SetSelectionModel(&selection);
  view->SetSelectionMapper(new IndexMapper);
  auto& half = HalfOf<VelUIPanePopupImpQt>(*view);
  QComboBox* native = half.GetComboBox();
  ASSERT_EQ(native->count(), 3);
  EXPECT_EQ(native->itemText(1), QString("20"));

  // A click opens the list; Escape closes it and leaves the focus on the popup.
  ASSERT_TRUE(User::Click(native));
  ASSERT_TRUE(User::Press(Qt::Key_Escape));
  ASSERT_TRUE(User::IsFocusIn(native));
  ASSERT_TRUE(User::Press(Qt::Key_Down)); // opens the list
  // The list opened on index 0, the initial selection, so one step highlights index 1. The model
  // follows when Return picks it.
  ASSERT_TRUE(User::Press(Qt::Key_Down));
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  EXPECT_EQ(native->currentIndex(), 1);
  EXPECT_EQ(selection.GetValue(), 1);
  native->setCurrentIndex(2); // as a pick in the open list leaves it
  // Moving the native index by code is not a pick by the user, so the half is told directly, as it
  // would be after a choice in the list.
  half.OnItemPicked(2);
  EXPECT_EQ(selection.GetValue(), 2);
  // Both models are locals, so the view must let go of them before the body returns.
  view->SetSelectionModel(nullptr);
  view->SetModel(nullptr);
}

TEST_F(ControlsQtTest, TheWheelOverAClosedPopupScrollsThePaneAroundItAndPicksNothing)
{
  auto* scroller = new VelUIPaneScrollView(root, 0u);
  scroller->SetVerticalScrollBarPolicy(VelUIPaneScrollView::kPolicyAsNeeded);
  auto* content = new VelUIPaneContaining(scroller, 0u);
  scroller->SetViewport(content, true);
  scroller->SetLocalBounds({10, 10, 170, 260});
  // 200 wide and 600 high in an area 160 high, so there is room to scroll vertically.
  content->SetContentSize(200, 600);
  content->SetMouseWheelScrollable(true); // as a step's parameter pane is
  auto* popup = new VelUIPanePopup(content, 3);
  popup->SetLocalBounds({60, 10, 82, 180});
  popup->SetStringList({u"Media box", u"Crop box", u"Bleed box"});
  // The middle item of three: a wheel step in either direction would have a neighbour to move to,
  // so a change could not go unseen at the end of the list.
  popup->SelectItem(1);
  scroller->UpdateGeometry();
  ShowWindow();
  MessageLog log;
  popup->AddListener(&log);
  QComboBox* native = HalfOf<VelUIPanePopupImpQt>(*popup).GetComboBox();
  const auto top = [&] { return -content->GetContentBounds().top; };

  // Down comes first because the content starts at the top, where turning up could not scroll. The
  // second turn then has somewhere to go back to.
  for (const int notches : {-1, 1}) {
    SCOPED_TRACE(notches < 0 ? "down" : "up");
    const int before = top();
    ASSERT_TRUE(User::Wheel(native, notches));
    EXPECT_EQ(native->currentIndex(), 1);
    EXPECT_EQ(std::count(log.messages.begin(), log.messages.end(), FourCC("pval")), 0) << "no pick is reported";
    EXPECT_NE(top(), before) << "the pane around the popup scrolls";
    EXPECT_FALSE(User::IsFocusIn(native)) << "the wheel takes no focus";
  }
}

TEST_F(ControlsQtTest, StepKeysOnAFocusedClosedPopupOpenItsListAndOnlyAPickThereChangesIt)
{
  auto* popup = new VelUIPanePopup(root, 3);
  popup->SetLocalBounds({10, 10, 32, 180});
  popup->SetStringList({u"Default", u"Narrow", u"Wide", u"Save..."});
  ShowWindow();
  MessageLog log;
  popup->AddListener(&log);
  auto& half = HalfOf<VelUIPanePopupImpQt>(*popup);
  QComboBox* native = half.GetComboBox();
  // The popup's list is the combo box's own item view, so its visibility tells whether the list is
  // open.
  const auto isOpen = [&] { return native->view()->isVisible(); };
  // The focus moving into the open list and back reports too; a pick reports 'pval'.
  const auto picked = [&] { return std::count(log.messages.begin(), log.messages.end(), FourCC("pval")); };
  // Opening by click and closing with Escape gives the popup the focus with its list closed, the
  // state each key below has to start from.
  ASSERT_TRUE(User::Click(native));
  ASSERT_TRUE(isOpen());
  ASSERT_TRUE(User::Press(Qt::Key_Escape));
  ASSERT_FALSE(isOpen());
  ASSERT_TRUE(User::IsFocusIn(native));

  // Each would step from "Narrow" on a plain combo box; "S" would find "Save...".
  for (const Qt::Key key :
       {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End, Qt::Key_S}) {
    SCOPED_TRACE(QKeySequence(key).toString().toStdString());
    // Every round starts again from "Narrow", set by code. The log is not cleared between rounds,
    // so the count staying at 0 also shows that this call reports no pick.
    half.SelectItem(1);
    ASSERT_TRUE(User::Press(key));
    EXPECT_TRUE(isOpen()) << "the key opens the list";
    EXPECT_EQ(native->currentIndex(), 1);
    EXPECT_EQ(picked(), 0) << "nothing is picked";
    ASSERT_TRUE(User::Press(Qt::Key_Escape));
    ASSERT_FALSE(isOpen());
    EXPECT_EQ(native->currentIndex(), 1) << "Escape picks nothing";
    EXPECT_EQ(picked(), 0);
  }

  // Arrows move in the open list; Return picks the highlighted item.
  ASSERT_TRUE(User::Press(Qt::Key_Down));
  ASSERT_TRUE(isOpen());
  // The first Down only opened the list on "Narrow". This one moves the highlight to index 2,
  // which becomes the current item on Return.
  ASSERT_TRUE(User::Press(Qt::Key_Down));
  EXPECT_EQ(native->currentIndex(), 1) << "moving in the list changes nothing yet";
  EXPECT_EQ(picked(), 0);
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  EXPECT_FALSE(isOpen());
  EXPECT_EQ(native->currentIndex(), 2);
  EXPECT_EQ(picked(), 1) << "the pick is reported";
}

TEST_F(ControlsQtTest, PopupItemsSeparatorsAndStandardSize)
{
  auto* popup = new VelUIPanePopup(root, 3);
  auto& half = HalfOf<VelUIPanePopupImpQt>(*popup);
  // The size of a popup without items: 22 high, 47 wide. With items it must grow beyond that
  // width.
  EXPECT_EQ(half.GetStandardSize(), Rect(0, 0, 22, 47));
  MessageLog log;
  popup->AddListener(&log);
  // The empty string in the middle makes a separator. It keeps an index of its own, so "Two" is
  // item 2.
  half.InsertStringList(0, {u"One", u"", u"Two"});
  EXPECT_EQ(half.GetSelectedItem(), 0) << "filling an empty popup selects the first item";
  EXPECT_TRUE(log.messages.empty()) << "without a report";
  EXPECT_FALSE(half.IsItemEnabled(1)) << "a separator cannot be chosen";
  // An index past the end answers false like a separator does, so callers need no range check
  // first.
  EXPECT_FALSE(half.IsItemEnabled(9));
  EXPECT_GT(half.GetStandardSize().GetWidth(), 47);

  half.OnItemPicked(0);
  EXPECT_TRUE(log.messages.empty()) << "the item picked before reports nothing";
  // The smallest int serves as "no selection" and reads back as -1. Item 0 is then no longer the
  // current one, so picking it counts as a change.
  half.SelectItem(static_cast<int>(0x80000000));
  EXPECT_EQ(half.GetSelectedItem(), -1);
  half.OnItemPicked(0);
  EXPECT_FALSE(log.messages.empty());
}

TEST_F(ControlsQtTest, TabsSwitchByClickAndByCode)
{
  ShowWindow();
  auto* tabs = new VelUIPaneTabs(root, FourCC("tabs"));
  auto& half = HalfOf<VelUIPaneTabsImpQt>(*tabs);
  // Without tabs the control falls back to 50 by 50. Once there are two, the width has to exceed
  // 64, so the titles contribute as well.
  EXPECT_EQ(half.GetStandardSize(), Rect(0, 0, 50, 50));
  tabs->SetLocalBounds({10, 10, 200, 300});
  VelUIPaneContaining* first = tabs->AppendTabPane(u"First");
  VelUIPaneContaining* second = tabs->AppendTabPane(u"Second");
  QTabBar* bar = half.GetTabBar();
  ASSERT_EQ(bar->count(), 2);
  EXPECT_EQ(tabs->GetActiveTab(), 0);
  EXPECT_GT(half.GetStandardSize().GetWidth(), 16 + 24 + 24);

  // The tab's rectangle is asked from the bar, so the click hits the second tab whatever the font
  // and style make of the widths.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
  EXPECT_EQ(tabs->GetActiveTab(), 1);
  EXPECT_TRUE(second->IsVisible());
  EXPECT_FALSE(first->IsVisible());

  // Switching by code must bring the native bar along as well as the pages, or the bar would show
  // one tab and the window the other page.
  tabs->SetActiveTab(0);
  EXPECT_EQ(bar->currentIndex(), 0);
  EXPECT_TRUE(first->IsVisible());
  EXPECT_FALSE(second->IsVisible());
  // A page sits below the tab bar.
  EXPECT_GE(first->GetLocalBounds().top, bar->height());

  auto* small = new VelUIPaneTabs(root, FourCC("tab2"));
  // Bounds of 10 by 10 are less than the control needs; its widget is kept at 50 by 50.
  small->SetLocalBounds({0, 0, 10, 10});
  EXPECT_EQ(HalfOf<VelUIPaneTabsImpQt>(*small).GetWidget()->size(), QSize(50, 50));
}

TEST_F(ControlsQtTest, AClickOnATabReportsTheUsersPickOnceAndTheActiveTabChangesNoPage)
{
  ShowWindow();
  auto* tabs = new VelUIPaneTabs(root, FourCC("tabs"));
  tabs->SetLocalBounds({10, 10, 200, 300});
  tabs->AppendTabPane(u"First");
  tabs->AppendTabPane(u"Second");
  QTabBar* bar = HalfOf<VelUIPaneTabsImpQt>(*tabs).GetTabBar();
  MessageLog log;
  tabs->AddListener(&log);
  struct Case {
    int tab;
    int active;                         // afterwards
    std::vector<unsigned int> messages; // 'pval' only when the page changes
  };
  // The cases build on each other: tab 0 is active to begin with, the second case moves to tab 1
  // and the third clicks tab 1 again. Reordering them changes which clicks switch the page. Where
  // both messages come, 'pval' is first.
  const Case cases[] = {{0, 0, {FourCC("pvlu")}},
                        {1, 1, {FourCC("pval"), FourCC("pvlu")}},
                        {1, 1, {FourCC("pvlu")}}};
  for (const Case& c : cases) {
    log.messages.clear();
    ASSERT_TRUE(User::Click(bar, bar->tabRect(c.tab).center()));
    EXPECT_EQ(tabs->GetActiveTab(), c.active) << c.tab;
    EXPECT_EQ(log.messages, c.messages) << c.tab;
  }
  tabs->RemoveListener(&log);
}

TEST_F(ControlsQtTest, StaticTextShowsItsTextAndStyle)
{
  auto* text = new VelUIPaneStaticText(root, FourCC("text"), u"Hello there", kTextAlignCenter);
  auto& half = HalfOf<VelUIPaneStaticTextImpQt>(*text);
  QLabel* label = half.GetLabel();
  EXPECT_EQ(label->text(), QString("Hello there"));
  EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);

  const Rect plain = half.GetStandardSize();
  EXPECT_EQ(plain.top, 0);
  EXPECT_GE(plain.GetHeight(), 17);
  half.SetFontWeight(kFontBold);
  EXPECT_TRUE(label->font().bold());
  const Rect bold = half.GetStandardSize();
  EXPECT_GE(bold.GetWidth(), plain.GetWidth() + 4) << "a bold text is measured again, 4 wider";
  // The label was made bold just before, so an unknown weight that fell back to regular would show
  // here.
  half.SetFontWeight(static_cast<VelUITextFontWeight>(9));
  EXPECT_TRUE(label->font().bold()) << "unknown weights change nothing";

  half.SetTextMultilined(true);
  EXPECT_TRUE(label->wordWrap());
  // Truncating overrides the multi-line setting made above, since a text cannot both wrap and be
  // cut at the end of its line.
  half.SetTextTruncateMode(kTruncateEnd);
  EXPECT_FALSE(label->wordWrap()) << "a truncating text is single-line";
  half.SetText(u"Changed");
  EXPECT_EQ(text->GetText(), u"Changed");
}

TEST_F(ControlsQtTest, AWrappedTextIsMeasuredAgainWhenItsTextFontOrWidthChanges)
{
  auto* text = new VelUIPaneStaticText(root, FourCC("text"), u"one two three", kTextAlignLeft);
  auto& half = HalfOf<VelUIPaneStaticTextImpQt>(*text);
  half.SetTextMultilined(true);
  QLabel* label = half.GetLabel();
  const int lineHeight = label->fontMetrics().lineSpacing();
  // 2000 is far wider than the three words, so this is the height of a single line, used below as
  // the reference.
  const int wide = half.GetHeightForWidth(2000);
  EXPECT_EQ(half.GetHeightForWidth(2000), wide) << "the same measure again";
  // Words on lines of their own: taller. Back at the same width, the same height.
  const int narrowWidth = label->fontMetrics().horizontalAdvance("three") + 4;
  // The width has room for "three" and 4 more, so the words go on three lines against one before:
  // at least two line heights taller.
  const int narrow = half.GetHeightForWidth(narrowWidth);
  EXPECT_GE(narrow, wide + 2 * lineHeight);
  EXPECT_EQ(half.GetHeightForWidth(2000), wide);
  // A longer text at a width measured before: measured again, not taken from the last measure.
  QString many;
  for (int word = 0; word < 40; ++word)
    many += "word ";
  half.SetText(ToUni16String(many.trimmed()));
  // Forty words now stand where three stood at the same width. Ten more lines is a loose limit
  // that leaves room for differences between fonts; a remembered height would fail it.
  EXPECT_GE(half.GetHeightForWidth(narrowWidth), narrow + 10 * lineHeight);
  const int regular = half.GetHeightForWidth(200);
  // Back to the short text: the measure must also shrink again, not just grow.
  half.SetText(u"one two three");
  EXPECT_EQ(half.GetHeightForWidth(2000), wide);
  // A bigger font at the same width and text: taller.
  half.SetText(ToUni16String(many.trimmed()));
  QFont big = label->font();
  big.setPointSizeF(big.pointSizeF() * 2);
  // The font is set on the label itself, past the half, so the half has to notice the change from
  // the label when it is next asked to measure.
  label->setFont(big);
  EXPECT_GT(half.GetHeightForWidth(200), regular);
}

TEST_F(ControlsQtTest, SegmentsReportHitsAndMenusGoToThePaneWhenTheChainDoesNot)
{
  ShowWindow();
  auto* segments = new RecordingSegments(root, FourCC("sgmt"));
  auto& half = HalfOf<VelUIPaneSegmentedButtonImpQt>(*segments);
  EXPECT_EQ(half.GetStandardSize().GetWidth(), 36);
  // Only 4 high, from 10 to 14, to show that the widget does not go below its minimum height.
  segments->SetLocalBounds({10, 10, 14, 200});
  EXPECT_EQ(half.GetWidget()->height(), 20) << "raised to 20 high";
  segments->SetNumberOfSegments(2);
  segments->SetLabel(0, u"Menu");
  segments->SetLabel(1, u"Go");
  segments->SetBehavior(0, VelUIPaneSegmentedButton::kMomentaryAttachedMenu);
  segments->SetBehavior(1, VelUIPaneSegmentedButton::kSelectOne);
  // 70 in all. The expected value is fixed although both segments have labels, so the text is not
  // part of the standard width.
  EXPECT_EQ(half.GetStandardSize().GetWidth(), 12 + 34 + 24);
  ASSERT_NE(half.GetSegmentMenu(0), nullptr);

  QTest::mouseClick(half.GetSegmentButton(1), Qt::LeftButton);
  ASSERT_EQ(segments->hits.size(), 1u);
  EXPECT_EQ(segments->hits[0].first, 1);
  EXPECT_TRUE(segments->IsSet(1));
  // A second click within the double-click interval.
  QTest::mouseClick(half.GetSegmentButton(1), Qt::LeftButton);
  ASSERT_EQ(segments->hits.size(), 2u);
  EXPECT_EQ(segments->hits.back().second, 0x800u) << "a double click reports Option alone";

  // From here on a click on segment 0 brings up its menu instead of making a hit.
  segments->SetBehavior(0, VelUIPaneSegmentedButton::kMomentaryMenu);
  // Must be set before the click: the click does not return while the menu is up, and the hook is
  // what chooses an item in the meantime. Action 1 is "Beta", the second item added in
  // SetupPopupMenuSelf.
  SetModalHook([](QWidget* modal) {
    auto* menu = qobject_cast<QMenu*>(modal);
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(1)).center());
  });
  const std::size_t hitsBefore = segments->hits.size();
  QTest::mouseClick(half.GetSegmentButton(0), Qt::LeftButton);
  ASSERT_EQ(segments->executed.size(), 1u);
  EXPECT_EQ(segments->executed[0], FourCC("beta"));
  EXPECT_EQ(segments->hits.size(), hitsBefore) << "a menu segment makes no hit";

  segments->SetEnabled(0, false);
  // No item was added to the list of executed ones, and the hook set above would have chosen
  // "Beta" had a menu come up.
  half.ShowMenu(0);
  EXPECT_EQ(segments->executed.size(), 1u) << "a disabled segment shows nothing";
}

// The second press of a double click is the second click however long the first took to handle.
TEST_F(ControlsQtTest, ASegmentsDoubleClickStaysOneHoweverLongItsFirstClickTakesToHandle)
{
  ShowWindow();
  auto* segments = new RecordingSegments(root, FourCC("sgmt"));
  auto& half = HalfOf<VelUIPaneSegmentedButtonImpQt>(*segments);
  segments->SetLocalBounds({10, 10, 30, 200});
  segments->SetNumberOfSegments(2);
  segments->SetBehavior(1, VelUIPaneSegmentedButton::kMomentary);
  // Makes the first hit outlast the double-click interval. If the second click were judged by when
  // it is handled, it would count as a separate one and lose its 0x800.
  segments->slowFirstHit = true;
  // The segments were added after the window was shown, so their buttons may need some events to
  // run before they can be clicked.
  ASSERT_TRUE(WaitUntil([&] { return half.GetSegmentButton(1)->isVisible(); }));
  ASSERT_TRUE(User::DoubleClick(half.GetSegmentButton(1)));
  ASSERT_EQ(segments->hits.size(), 2u);
  EXPECT_NE(segments->hits[0].second, 0x800u);
  EXPECT_EQ(segments->hits[1].second, 0x800u) << "the second click of a double click reports Option alone";
}

TEST_F(ControlsQtTest, ASelectOneSetCanBeLeftWithNoSegmentSetAndAClickSetsOneAgain)
{
  ShowWindow();
  auto* segments = new RecordingSegments(root, FourCC("sgmt"));
  auto& half = HalfOf<VelUIPaneSegmentedButtonImpQt>(*segments);
  segments->SetLocalBounds({10, 10, 30, 200});
  segments->SetNumberOfSegments(3);
  for (int segment = 0; segment < 3; ++segment)
    segments->SetBehavior(segment, VelUIPaneSegmentedButton::kSelectOne);
  segments->Set(2, true);
  // Setting segment 0 by code takes the mark away from segment 2, as a click would.
  segments->Set(0, true);
  EXPECT_FALSE(segments->IsSet(2)) << "one segment of a select-one set";

  // Clearing the set segment must not make another one take its place; all three stay unset until
  // the next click.
  segments->Set(0, false);
  for (int segment = 0; segment < 3; ++segment)
    EXPECT_FALSE(segments->IsSet(segment)) << segment;

  // The first click finds no segment to unset and must still set its own. The second checks that
  // the exclusion works again from there.
  QTest::mouseClick(half.GetSegmentButton(1), Qt::LeftButton);
  ASSERT_EQ(segments->hits.size(), 1u);
  EXPECT_TRUE(segments->IsSet(1));
  QTest::mouseClick(half.GetSegmentButton(2), Qt::LeftButton);
  EXPECT_TRUE(segments->IsSet(2));
  EXPECT_FALSE(segments->IsSet(1)) << "still one at a time after the set was emptied";
}

TEST_F(ControlsQtTest, AWindowWithTheControlsIsGrabbedIntoAnImage)
{
  auto* box = new VelUIPaneCheckBox(root, FourCC("chk1"), u"Overprint black");
  box->SetLocalBounds({10, 10, 30, 200});
  box->SetSelectionState(VelUIPaneCheckBox::kOn);
  auto* label = new VelUIPaneStaticText(root, FourCC("lbl1"), u"Name:", kTextAlignRight);
  label->SetLocalBounds({42, 10, 62, 70});
  auto* entry = new VelUIPaneEditEntry(root, FourCC("name"));
  entry->SetLocalBounds({40, 80, 62, 260});
  entry->SetText(u"Trapping preset");
  auto* combo = new VelUIPaneComboBox(root, FourCC("cmbo"));
  combo->SetLocalBounds({72, 10, 97, 200});
  combo->SetStringList({u"Cyan", u"Magenta", u"Yellow", u"Black"});
  combo->SetText(u"Magenta");
  auto* popup = new VelUIPanePopup(root, 3);
  popup->SetLocalBounds({72, 210, 96, 340});
  popup->SetStringList({u"Millimetres", u"Inches", u"Points"});
  auto* segments = new VelUIPaneSegmentedButton(root, FourCC("sgmt"));
  segments->SetLocalBounds({106, 10, 130, 200});
  segments->SetNumberOfSegments(3);
  segments->SetLabel(0, u"Left");
  segments->SetLabel(1, u"Centre");
  segments->SetLabel(2, u"Right");
  segments->SetBehavior(0, VelUIPaneSegmentedButton::kSelectOne);
  segments->Set(1, true);
  auto* tabs = new VelUIPaneTabs(root, FourCC("tabs"));
  tabs->SetLocalBounds({140, 10, 340, 440});
  VelUIPaneContaining* page = tabs->AppendTabPane(u"Distance");
  tabs->AppendTabPane(u"Processing");
  // A child of the first tab's page, so its bounds count from the page's corner and not from the
  // window's.
  auto* notes = new VelUIPaneEditText(page, FourCC("note"), kTextWrap);
  notes->SetLocalBounds({10, 10, 120, 300});
  notes->SetText(u"Notes for the operator\nsecond line");
  // Shown after all controls are in place. The layout is partly posted, so the events are
  // delivered before the picture is taken; otherwise it could show controls at old sizes.
  ShowWindow();
  ASSERT_TRUE(DeliverPostedEvents()); // laid out

  QWidget* client = static_cast<QWidget*>(GetWindowImpQt(window)->GetPlatformHandle());
  ASSERT_NE(client, nullptr);
  const QImage picture = client->grab().toImage();
  ASSERT_FALSE(picture.isNull());
  EXPECT_GE(picture.width(), 400);
  // Something was drawn: not every pixel has the background's colour.
  const QRgb background = picture.pixel(picture.width() - 2, picture.height() - 2);
  bool varied = false;
  // Looks at every third pixel in each direction and stops at the first that differs, which is
  // enough to tell a drawn window from a blank one.
  for (int y = 0; y < picture.height() && !varied; y += 3)
    for (int x = 0; x < picture.width() && !varied; x += 3)
      varied = picture.pixel(x, y) != background;
  EXPECT_TRUE(varied);
  KeepPicture(picture, QStringLiteral("qt-controls"));
}

TEST_F(ControlsQtTest, APaneTakenDownWhileItsFieldHasTheFocusLeavesNoWidgetAndTabStillGoesRound)
{
  // As a shown step's pane goes: deleted at once, or later from the loop.
  for (const bool later : {false, true}) {
    SCOPED_TRACE(later ? "deleted later" : "deleted at once");
    // One button above the card and one below it stay when the card goes. Tab has to get past the
    // gap in both directions of the round.
    auto* before = new VelUIPaneButton(root, FourCC("befr"), u"Before");
    before->SetLocalBounds({10, 10, 32, 100});
    auto* card = new VelUIPaneContaining(root, Rect{40, 10, 300, 400});
    auto* group = new VelUIPaneContaining(card, Rect{10, 10, 200, 380});
    auto* entry = new VelUIPaneEditEntry(group, FourCC("name"));
    entry->SetLocalBounds({10, 10, 32, 200});
    auto* box = new VelUIPaneCheckBox(group, FourCC("chk1"), u"Bleed");
    box->SetLocalBounds({50, 10, 70, 200});
    auto* after = new VelUIPaneButton(root, FourCC("aftr"), u"After");
    after->SetLocalBounds({310, 10, 332, 100});
    ShowWindow();
    // A QPointer turns null when its object is destroyed, so the widgets can be checked after the
    // deletion without touching freed memory.
    std::vector<QPointer<QWidget>> widgets;
    for (const VelUIPane* pane : {static_cast<VelUIPane*>(card), static_cast<VelUIPane*>(group),
                                  static_cast<VelUIPane*>(entry), static_cast<VelUIPane*>(box)})
      widgets.emplace_back(static_cast<QWidget*>(pane->GetImp()->GetPlatformHandle()));
    // Index 2 is the entry, two levels inside the card, so the focused widget is destroyed as a
    // descendant and not directly.
    ASSERT_TRUE(User::Click(widgets[2]));
    ASSERT_TRUE(User::IsFocusIn(widgets[2]));

    if (later) {
      card->DelayedDelete();
      // The delayed deletion happens from the event loop, so the test must let events run. The
      // card's own widget disappearing marks the end of it.
      EXPECT_TRUE(WaitUntil([&] { return widgets[0].isNull(); }));
    } else {
      delete card;
    }
    for (const QPointer<QWidget>& widget : widgets)
      EXPECT_TRUE(widget.isNull()) << "a widget outlived its pane";
    QWidget* client = static_cast<QWidget*>(GetWindowImpQt(window)->GetPlatformHandle());
    QWidget* focus = QApplication::focusWidget();
    // Some widget of the same window must have taken over the focus, or the key presses that
    // follow would go nowhere.
    ASSERT_NE(focus, nullptr) << "the window lost the keyboard";
    EXPECT_EQ(focus->window(), client->window());
    EXPECT_TRUE(User::TabTo(static_cast<QWidget*>(after->GetImp()->GetPlatformHandle())));
    EXPECT_TRUE(User::TabTo(static_cast<QWidget*>(before->GetImp()->GetPlatformHandle())));
    // The window is shared by both rounds, so the buttons are removed to let the second one start
    // without leftovers in the Tab order.
    delete before;
    delete after;
  }
}

} // namespace VelUI::QtTests
