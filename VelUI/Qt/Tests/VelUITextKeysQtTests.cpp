// Escape and Return in the text controls, typed on a real dialog: Escape in a field with typing
// puts its model's text back and does no more; without typing it presses the dialog's Cancel.
// An in-place cell editor only cancels.
#include "QtTestSupport.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneComboBox.h"
#include "VelUI/Controls/VelUIPaneDataEntry.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneEditText.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneStringView.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUICardLayout.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelUI/Models/VelUIValidator.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelSys/FourCharCode.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>

namespace VelUI::QtTests {
namespace {

using VelSys::FourCC;

int Count(const MessageLog& log, const char* message)
{
  return static_cast<int>(std::count(log.messages.begin(), log.messages.end(), FourCC(message)));
}

QWidget* WidgetOf(const VelUIPane& pane) { return static_cast<QWidget*>(GetPaneImp(pane)->GetPlatformHandle()); }

// A dialog with OK as its accept pane and Cancel as its reject pane, active, with the window
// linked into the command chain as the running loop has it.
class TextKeysQtTest : public QtWindowFixture {
protected:
  void SetUp() override
  {
    QtWindowFixture::SetUp();
    MakeWindow(0x1307, FourCC("keys"), {100, 100, 420, 520});
    ok = new VelUIPaneButton(root, FourCC("okay"), u"OK");
    ok->SetLocalBounds({280, 300, 300, 380});
    cancel = new VelUIPaneButton(root, FourCC("cncl"), u"Cancel");
    cancel->SetLocalBounds({280, 200, 300, 280});
    window->SetAcceptPaneID(FourCC("okay"));
    window->SetRejectPaneID(FourCC("cncl"));
    ok->AddListener(&okLog);
    cancel->AddListener(&cancelLog);
  }
  // Focuses the widget as a click would, the toolkit hearing of it.
  static void Focus(VelUIApplication& application, QWidget* widget, const VelUIPane& pane)
  {
    ASSERT_TRUE(User::Click(widget));
    ASSERT_TRUE(WaitUntil([&] { return application.GetFocusedPane() == &pane; }));
  }

  VelUIPaneButton* ok = nullptr;
  VelUIPaneButton* cancel = nullptr;
  MessageLog okLog;
  MessageLog cancelLog;
};

// The single-line fields: the edit entry re-reads its model, the data entry takes back the text
// of the start of the edit; both select it all. Escape presses Cancel only when nothing was typed.
TEST_F(TextKeysQtTest, EscapeInASingleLineFieldPutsTheTextBackSelectedAndCancelsOnlyWithoutTyping)
{
  VelUIPersistentStringModel model(u"Plate 1");
  auto* entry = new VelUIPaneEditEntry(root, FourCC("entr"));
  entry->SetLocalBounds({10, 10, 32, 200});
  entry->SetModel(&model);
  auto* data = new VelUIPaneDataEntry(root, FourCC("data"));
  data->SetLocalBounds({50, 10, 72, 200});
  data->SetText(u"Plate 1");
  ShowWindow();

  struct Case {
    const char* name;
    VelUIPane* field;
    bool typeFirst;
  };
  const Case cases[] = {{"edit entry, typed", entry, true},
                        {"edit entry, nothing typed", entry, false},
                        {"data entry, typed", data, true},
                        {"data entry, nothing typed", data, false}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    MessageLog log;
    test.field->AddListener(&log);
    okLog.messages.clear();
    cancelLog.messages.clear();
    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(*test.field));
    ASSERT_NE(edit, nullptr);
    Focus(*application, edit, *test.field);
    if (test.typeFirst) {
      ASSERT_TRUE(User::Press(Qt::Key_End));
      ASSERT_TRUE(User::Type("0"));
      ASSERT_EQ(edit->text(), QString("Plate 10"));
    }
    ASSERT_TRUE(User::Press(Qt::Key_Escape));
    EXPECT_EQ(edit->text(), QString("Plate 1"));
    EXPECT_EQ(edit->selectedText(), QString("Plate 1")) << "the whole text selected";
    EXPECT_EQ(Count(log, "valc"), 1);
    EXPECT_EQ(Count(cancelLog, "phit"), test.typeFirst ? 0 : 1) << "Escape goes on to Cancel only without typing";
    EXPECT_EQ(Count(okLog, "phit"), 0);
    EXPECT_TRUE(User::IsFocusIn(edit)) << "the field keeps the focus";
    // The typed text is gone for good: leaving the field accepts what it shows.
    edit->clearFocus();
    ASSERT_TRUE(DeliverPostedEvents());
    EXPECT_EQ(edit->text(), QString("Plate 1"));
    EXPECT_EQ(model.GetString(), u"Plate 1");
    test.field->RemoveListener(&log);
  }
  entry->SetModel(nullptr);
}

// The combo box re-reads its model without selecting, and a second Escape cancels; the
// multi-line editor keeps its text and leaves Escape to the dialog (it keeps Return as text).
TEST_F(TextKeysQtTest, EscapeInAComboBoxRestoresItsModelAndEscapeInAnEditTextOnlyPressesCancel)
{
  VelUIPersistentStringModel model(u"Cyan");
  auto* combo = new VelUIPaneComboBox(root, FourCC("cbox"));
  combo->SetLocalBounds({10, 10, 35, 200});
  combo->SetModel(&model);
  auto* text = new VelUIPaneEditText(root, FourCC("etxt"), kTextWrap);
  text->SetLocalBounds({50, 10, 200, 300});
  ShowWindow();

  MessageLog comboLog;
  combo->AddListener(&comboLog);
  auto* box = qobject_cast<QComboBox*>(WidgetOf(*combo));
  ASSERT_NE(box, nullptr);
  Focus(*application, box, *combo);
  ASSERT_TRUE(User::Press(Qt::Key_End));
  ASSERT_TRUE(User::Type("X"));
  ASSERT_EQ(box->currentText(), QString("CyanX"));
  ASSERT_TRUE(User::Press(Qt::Key_Escape));
  EXPECT_EQ(box->currentText(), QString("Cyan"));
  EXPECT_EQ(Count(comboLog, "valc"), 1);
  EXPECT_EQ(Count(cancelLog, "phit"), 0);
  ASSERT_TRUE(User::Press(Qt::Key_Escape));
  EXPECT_EQ(Count(cancelLog, "phit"), 1);
  box->clearFocus();
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_EQ(model.GetString(), u"Cyan");
  combo->RemoveListener(&comboLog);
  combo->SetModel(nullptr);

  cancelLog.messages.clear();
  auto* editor = qobject_cast<QPlainTextEdit*>(WidgetOf(*text));
  ASSERT_NE(editor, nullptr);
  Focus(*application, editor->viewport(), *text);
  ASSERT_TRUE(User::Type("one"));
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  ASSERT_TRUE(User::Type("two"));
  EXPECT_EQ(Count(okLog, "phit"), 0) << "Return is text here";
  ASSERT_TRUE(User::Press(Qt::Key_Escape));
  EXPECT_EQ(editor->toPlainText(), QString("one\ntwo"));
  EXPECT_EQ(Count(cancelLog, "phit"), 1);
}

// String cells: each a string view on its item.
class StringViewRenderer : public VelUIModelRenderer {
public:
  VelUIPane* CreatePane(VelUIPane* parent) override { return new VelUIPaneStringView(parent); }
  void UpdatePane(VelUIPane& pane, VelUIModel* model, const Options&) override
  {
    static_cast<VelUIPaneStringView&>(pane).SetModel(model);
  }
};

class StringCellsQtTest : public TextKeysQtTest {
protected:
  void SetUp() override
  {
    TextKeysQtTest::SetUp();
    for (const char16_t* name : {u"Cyan", u"Magenta", u"Yellow"})
      items.PushBackItem(new VelUIPersistentStringModel(name));
    list = new VelUIPaneListView(root, FourCC("list"));
    list->SetLocalBounds({10, 10, 200, 300});
    list->SetRenderer(0, new StringViewRenderer);
    list->SetSelectionMode(VelUIPaneListView::kSelectionSingle);
    list->SetModel(&items);
    list->UpdateGeometry();
    ShowWindow();
    ASSERT_TRUE(DeliverPostedEvents());
  }
  void TearDown() override
  {
    list->SetModel(nullptr);
    TextKeysQtTest::TearDown();
  }
  // The visible cell of the item.
  VelUIPaneStringView* Cell(int item)
  {
    for (const std::vector<VelUIPane*>& row : list->GetFrame()->GetPaneCache()) {
      auto* view = dynamic_cast<VelUIPaneStringView*>(row.at(0));
      if (view && view->IsDeepVisible() && view->GetStaticText()->GetText() == ItemText(item))
        return view;
    }
    return nullptr;
  }
  Uni16String ItemText(int item) const { return static_cast<VelUIStringModel*>(items.GetItem(item))->GetString(); }
  // A click that selects the row, then, after the double-click time, one that starts the edit.
  QLineEdit* StartEdit(VelUIPaneStringView& cell)
  {
    QWidget* text = WidgetOf(*cell.GetStaticText());
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(8, text->height() / 2));
    QTest::qWait(QApplication::doubleClickInterval() + 50); // at least: the next click is a click of its own
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(8, text->height() / 2));
    if (!WaitUntil([&] { return cell.IsEditModeActive(); }))
      return nullptr;
    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(*cell.GetEditField()));
    return edit && WaitUntil([&] { return edit->hasFocus(); }) ? edit : nullptr;
  }
  bool ShowsStaticCard(const VelUIPaneStringView& cell) const
  {
    return cell.GetCardLayout()->GetVisibleCard() == static_cast<int>(FourCC("stxt"));
  }

  VelUIDefaultListModel items;
  VelUIPaneListView* list = nullptr;
};

TEST_F(StringCellsQtTest, EscapeCancelsAnInPlaceEditAndReturnAcceptsIt)
{
  VelUIPaneStringView* cell = Cell(1);
  ASSERT_NE(cell, nullptr);
  QLineEdit* edit = StartEdit(*cell);
  ASSERT_NE(edit, nullptr);
  ASSERT_FALSE(ShowsStaticCard(*cell));
  ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
  ASSERT_TRUE(User::Type("Black"));
  ASSERT_TRUE(User::Press(Qt::Key_Escape));
  EXPECT_TRUE(WaitUntil([&] { return !cell->IsEditModeActive(); }));
  EXPECT_TRUE(ShowsStaticCard(*cell));
  EXPECT_EQ(ItemText(1), u"Magenta") << "the model is unchanged";
  EXPECT_EQ(cell->GetStaticText()->GetText(), u"Magenta");
  EXPECT_EQ(Count(cancelLog, "phit"), 0) << "the Escape that cancels the cell stops there";

  // The row is still selected: a click edits again, and Return writes the text.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  QWidget* text = WidgetOf(*cell->GetStaticText());
  QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(8, text->height() / 2));
  ASSERT_TRUE(WaitUntil([&] { return cell->IsEditModeActive(); }));
  ASSERT_TRUE(WaitUntil([&] { return edit->hasFocus(); }));
  ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
  ASSERT_TRUE(User::Type("Black"));
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  EXPECT_TRUE(WaitUntil([&] { return !cell->IsEditModeActive(); }));
  EXPECT_TRUE(ShowsStaticCard(*cell));
  EXPECT_EQ(ItemText(1), u"Black");
  EXPECT_EQ(Count(okLog, "phit"), 0) << "Return stays with the cell";

  // Out of edit mode, Escape is the dialog's again.
  list->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return User::IsFocusIn(WidgetOf(*list)); }));
  ASSERT_TRUE(User::Press(Qt::Key_Escape));
  EXPECT_EQ(Count(cancelLog, "phit"), 1);
}

// A text the cell's validator takes only once it is whole: every key is typed; Return on a text
// it refuses keeps the cell open, its field with the keyboard and the stored text selected, and
// stores nothing; the next keys replace the text, and Return on a text taken stores it.
TEST_F(StringCellsQtTest, ReturnOnATextTheCellRefusesKeepsTheCellAndItsKeyboard)
{
  class StartsWithSlash : public VelUIValidator {
  public:
    int Validate(const Uni16String& text) override { return !text.empty() && text[0] == u'/' ? kAcceptable : kIncomplete; }
  };
  VelUIPaneStringView* cell = Cell(1);
  ASSERT_NE(cell, nullptr);
  cell->SetValidator(new StartsWithSlash);
  QLineEdit* edit = StartEdit(*cell);
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
  ASSERT_TRUE(User::Type("x"));
  EXPECT_EQ(edit->text(), "x") << "the key is typed";
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  ASSERT_TRUE(DeliverPostedEvents()); // what the key left for the next turn of the loop
  EXPECT_EQ(ItemText(1), u"Magenta") << "nothing stored";
  EXPECT_TRUE(cell->IsEditModeActive());
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->text(), "Magenta");
  EXPECT_EQ(edit->selectedText(), "Magenta");
  EXPECT_EQ(Count(okLog, "phit"), 0);

  ASSERT_TRUE(User::Type("/Black"));
  EXPECT_EQ(edit->text(), "/Black");
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  EXPECT_TRUE(WaitUntil([&] { return !cell->IsEditModeActive(); }));
  EXPECT_EQ(ItemText(1), u"/Black");
}

// The operator's presses are counted as they reach the window, once each, before a click moves
// the focus: the field that a click on OK makes give up the focus, and OK's hit at the release,
// see the same count, one more than before the click; each key typed is one press.
TEST_F(TextKeysQtTest, EachPressIsCountedOnceAndWhatItCausesSeesItsCount)
{
  VelUIPersistentStringModel model(u"Plate 1");
  auto* entry = new VelUIPaneEditEntry(root, FourCC("entr"));
  entry->SetLocalBounds({10, 10, 32, 200});
  entry->SetModel(&model);
  ShowWindow();
  Focus(*application, WidgetOf(*entry), *entry);
  const unsigned long focused = application->GetUserPressCount();
  ASSERT_TRUE(User::Type("ab"));
  EXPECT_EQ(application->GetUserPressCount(), focused + 2);

  struct Counts : VelSys::Listener {
    explicit Counts(const VelUIApplication& application) : application(application) {}
    bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter*) override
    {
      if (message == FourCC("vala"))
        atAccept = application.GetUserPressCount();
      if (message == FourCC("phit"))
        atHit = application.GetUserPressCount();
      return false;
    }
    const VelUIApplication& application;
    unsigned long atAccept = 0;
    unsigned long atHit = 0;
  } counts(*application);
  entry->AddListener(&counts);
  ok->AddListener(&counts);
  ASSERT_TRUE(User::Click(WidgetOf(*ok)));
  ASSERT_TRUE(WaitUntil([&] { return counts.atHit != 0; }));
  EXPECT_EQ(counts.atAccept, focused + 3) << "the field left as the click began";
  EXPECT_EQ(counts.atHit, focused + 3);
  entry->RemoveListener(&counts);
  ok->RemoveListener(&counts);
  entry->SetModel(nullptr);
}

} // namespace
} // namespace VelUI::QtTests
