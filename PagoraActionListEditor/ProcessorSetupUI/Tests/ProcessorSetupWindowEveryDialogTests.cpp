// Every dialog and sheet that the activity panes open, nested ones included, found by pressing
// every button of every pane and dialog as an operator does. In each: opened and cancelled, it
// marks nothing; each of its controls operated and the dialog answered with OK (the dialogs it
// was reached through too) marks the step changed, and the saved step differs from the one saved
// before; all its controls operated and Cancel leaves the step as it was. A button that opens
// nothing marks its step exactly when the saved step differs. Each operation has a step of its
// own, so one lost change shows as one step. And in each: OK given while a field holds a text
// it refuses keeps the dialog up, says why and gives the field the focus back.
#include "EveryControlWalk.h"

#include "KVF/KVFFramework.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/PaneListView.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Qt/VelUIPaneQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"

#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

#include <functional>
#include <set>
#include <sstream>

namespace {

using namespace EveryControl;

constexpr std::size_t kDeepest = 3; // dialogs within dialogs

// A button pressed on its page: of the pane first, then of each dialog it opened.
struct ButtonPress {
  int page;
  std::size_t button;
};
using Path = std::vector<ButtonPress>;

QPushButton* ButtonNamed(QWidget* dialog, const char* text)
{
  for (QPushButton* button : dialog->findChildren<QPushButton*>())
    if (button->window() == dialog && button->isVisible() && button->text().remove('&') == QLatin1String(text))
      return button;
  return nullptr;
}

// The buttons of a dialog that do not answer it.
std::vector<QAbstractButton*> InnerButtons(QWidget* dialog)
{
  std::vector<QAbstractButton*> found;
  for (QAbstractButton* button : PushButtons(dialog)) {
    const QString text = button->text().remove('&');
    if (text != QLatin1String("OK") && text != QLatin1String("Cancel"))
      found.push_back(button);
  }
  return found;
}

// A dialog whose controls set what the step stores: answered by OK (some, whose options count
// as the operator goes, have no Cancel). A file dialog only names a file, into a field that the
// walk of the pane operates.
bool IsSettingsDialog(QWidget* dialog)
{
  return !qobject_cast<QFileDialog*>(dialog) && ButtonNamed(dialog, "OK");
}

// Every list of a dialog whose rows are typed into, named by the dialog's title, its page and the
// list's place on it: what is typed into a new row's first cell and its second (null for a list
// of one typed cell), both then found among the saved step's texts. The other lists (root
// folders, font folders, trapping pairs) have no cell typed into: "+" leaves the focus alone.
struct TypedListCase {
  const char* list;
  const char* first;
  const char* second;
};

const std::vector<TypedListCase>& TypedListCases()
{
  static const std::vector<TypedListCase> cases = {
    {"Document opening 0.1", "/Vol/Two", "smbtwo"}, // folder mapping
    {"Separations 0.0", "Spot 9", "Cyan"},          // separation mappings
    {"Separations 0.1", "Spot 8", nullptr},         // excluded separations
  };
  return cases;
}

// Every text stored below an element, one a line.
void StoredTexts(const Xml::Element& element, std::string& texts)
{
  texts += element.getCharData() + "\n";
  for (std::size_t child = 0; child < element.getChildElementCount(); ++child)
    StoredTexts(*element.getChildElement(child), texts);
}

bool Stored(const Xml::Element& step, const std::string& text)
{
  std::string texts = "\n";
  StoredTexts(step, texts);
  return texts.find("\n" + text + "\n") != std::string::npos;
}

// The typed lists shown in a dialog, in the order of its widgets.
std::vector<Halix::DynamicListPane*> TypedLists(QWidget* dialog)
{
  std::vector<Halix::DynamicListPane*> lists;
  for (QWidget* widget : dialog->findChildren<QWidget*>()) {
    auto* shown = dynamic_cast<VelUI::VelUIPaneWidgetQt*>(widget);
    if (auto* list = shown ? dynamic_cast<Halix::DynamicListPane*>(shown->GetPane()) : nullptr;
        list && widget->window() == dialog && widget->isVisible() && list->GetAddButton() &&
        list->GetAddButton()->IsDeepEnabled())
      lists.push_back(list);
  }
  return lists;
}

QWidget* WidgetOfPane(const VelUI::VelUIPane* pane)
{
  return static_cast<QWidget*>(VelUI::GetPaneImp(*pane)->GetPlatformHandle());
}

// The field of a list's cell that has the keyboard, or null.
QLineEdit* TypingIn(const Halix::DynamicListPane& list)
{
  auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  QWidget* view = WidgetOfPane(list.GetListView());
  return field && view && view->isAncestorOf(field) && field->isVisible() ? field : nullptr;
}

// Answers the dialog as an operator does, with its button, and waits until it is gone. A dialog
// without Cancel (its options count as the operator goes) is answered with OK. A dialog that a
// field's Return already answered is left alone.
::testing::AssertionResult Answer(QWidget* dialog, const char* answer)
{
  const QPointer<QWidget> guarded(dialog);
  if (!guarded || !guarded->isVisible())
    return ::testing::AssertionSuccess();
  QPushButton* button = ButtonNamed(dialog, answer);
  if (!button && std::string(answer) == "Cancel")
    button = ButtonNamed(dialog, "OK");
  if (!button)
    return ::testing::AssertionFailure() << "no " << answer << " button";
  if (auto clicked = User::Click(button); !clicked)
    return clicked;
  if (!WaitUntil([&] { return !guarded || !guarded->isVisible(); }))
    return ::testing::AssertionFailure() << answer << " does not close it";
  return ::testing::AssertionSuccess();
}

// Presses `opener` and hands what it opens to `inside` while it is up: an application-modal
// dialog from the modal hook (its loop runs inside the click), a sheet after the click. What
// `inside` leaves open is cancelled. Answers whether a dialog came.
bool WithDialogOf(QAbstractButton* opener, const std::function<void(QWidget*)>& inside)
{
  bool came = false;
  const QPointer<QWidget> before = VelUI::TopModalWindow();
  const auto take = [&](QWidget* modal) {
    came = true;
    VelUI::SetModalHook(&CancelEveryDialog);
    const QPointer<QWidget> guarded(modal);
    inside(modal);
    if (guarded && guarded->isVisible())
      CancelEveryDialog(guarded);
  };
  VelUI::SetModalHook([&](QWidget* modal) {
    // A button's menu is no dialog.
    if (qobject_cast<QMenu*>(modal) || came)
      CancelEveryDialog(modal);
    else
      take(modal);
  });
  EXPECT_TRUE(User::Click(opener));
  DeliverPostedEvents();
  if (!came)
    if (QWidget* sheet = VelUI::TopModalWindow(); sheet && sheet != before)
      take(sheet);
  VelUI::SetModalHook(&CancelEveryDialog);
  DeliverPostedEvents();
  return came;
}

// Opens the dialogs along `path` from `root` (the pane), hands the innermost to `inside` and
// answers each one it was reached through with `outer`. Answers whether the innermost came.
bool Reach(QWidget* root, const Path& path, std::size_t at, const std::function<void(QWidget*)>& inside,
           const char* outer)
{
  if (!ShowPage(root, path[at].page))
    return false;
  const std::vector<QAbstractButton*> buttons = at == 0 ? PushButtons(root) : InnerButtons(root);
  if (path[at].button >= buttons.size())
    return false;
  bool reached = false;
  const bool came = WithDialogOf(buttons[path[at].button], [&](QWidget* dialog) {
    if (at + 1 == path.size()) {
      reached = true;
      inside(dialog);
      return;
    }
    reached = Reach(dialog, path, at + 1, inside, outer);
    EXPECT_TRUE(Answer(dialog, outer));
  });
  return came && reached;
}

// What the saved step of a row must be, compared with a new step's.
struct Expected {
  enum Kind { kUnchanged, kChanged, kChangedWhenMarked } kind;
  std::string where;
  bool marked = false;
};

class EveryDialogTest : public WindowFixture {
protected:
  // Walks the kind's panes and dialogs in a window of its own; answers the dialogs walked.
  int WalkKind(unsigned id, const VelSys::FileSpec& file)
  {
    OpenWindowFor(id);
    mExpected.clear();
    mDialogs = 0;
    QWidget* pane = Fresh();
    if (!pane) {
      delete mWindow;
      return 0;
    }
    EXPECT_TRUE(mWindow->SaveWorkflowSteps(file)) << mName;
    const auto asNew = SavedSteps(file);
    EXPECT_EQ(asNew.size(), 1u) << mName;
    mExpected.push_back({Expected::kUnchanged, mName + " shown"});

    for (const auto& [page, button] : ButtonsOf(pane))
      WalkButton({{page, button}});

    EXPECT_TRUE(mWindow->SaveWorkflowSteps(file)) << mName;
    delete mWindow;
    mWindow = nullptr;
    DeliverPostedEvents();
    const auto saved = SavedSteps(file);
    EXPECT_EQ(saved.size(), mExpected.size()) << mName;
    for (std::size_t row = 0; row < saved.size() && row < mExpected.size() && !asNew.empty(); ++row) {
      const Expected& expected = mExpected[row];
      const bool differs = !saved[row]->equals(*asNew.front());
      if (expected.kind == Expected::kChanged)
        EXPECT_TRUE(differs) << expected.where << ": the saved step is as before";
      else if (expected.kind == Expected::kUnchanged)
        EXPECT_FALSE(differs) << expected.where << ": the saved step changed";
      else
        EXPECT_EQ(differs, expected.marked)
            << expected.where << (expected.marked ? ": marked changed, saved as before" : ": changed, not marked");
    }
    return mDialogs;
  }

private:
  // A window of its own for the kind's steps.
  void OpenWindowFor(unsigned id)
  {
    mKind = Kind(id);
    mName = KVFFramework::KeyTypeToString(id);
    mWindow = new ProcessorSetupWindow;
    Show(mWindow);
    // Tall enough that no pane scrolls: every control can be clicked where it is.
    Widget(mWindow)->resize(1600, 2400);
    DeliverPostedEvents();
  }

  // Every button of every page of the pane.
  std::vector<std::pair<int, std::size_t>> ButtonsOf(QWidget* pane)
  {
    std::vector<std::pair<int, std::size_t>> buttons;
    for (int page = 0; page < PageCount(pane); ++page) {
      EXPECT_TRUE(ShowPage(pane, page)) << mName;
      for (std::size_t button = 0; button < PushButtons(pane).size(); ++button)
        buttons.emplace_back(page, button);
    }
    return buttons;
  }

  // A new step of the kind, shown alone; the list counts as saved. Answers its pane.
  QWidget* Fresh()
  {
    mWindow->InsertWorkflowStep(mWindow->GetNumberOfWorkflowSteps(), mKind);
    DeliverPostedEvents();
    mWindow->SetDirty(false);
    return Widget(mWindow->GetShownPane());
  }

  std::string Where(const Path& path, const std::string& what = {}) const
  {
    std::ostringstream where;
    where << mName;
    for (const ButtonPress& press : path)
      where << " > page " << press.page << " button " << press.button;
    if (!mTitle.empty())
      where << " (" << mTitle << ")";
    if (!what.empty())
      where << ": " << what;
    return where.str();
  }

  bool Marked()
  {
    DeliverPostedEvents();
    return mWindow->IsDirty();
  }

  // Presses the button at the end of `path` on a step of its own; walks the dialog it opens.
  void WalkButton(const Path& path)
  {
    QWidget* pane = Fresh();
    struct Found {
      bool settings = false;
      bool cancellable = false;
      std::string title;
      std::vector<std::size_t> controls; // on each page
      std::vector<std::pair<int, std::size_t>> buttons;
    } found;
    mTitle.clear();
    const bool came = Reach(
        pane, path, 0,
        [&](QWidget* dialog) {
          found.title = dialog->windowTitle().remove(QStringLiteral("[*]")).toStdString();
          found.settings = IsSettingsDialog(dialog);
          found.cancellable = ButtonNamed(dialog, "Cancel") != nullptr;
          if (!found.settings)
            return;
          for (int page = 0; page < PageCount(dialog); ++page) {
            EXPECT_TRUE(ShowPage(dialog, page));
            found.controls.push_back(Controls(dialog).size());
            for (std::size_t button = 0; button < InnerButtons(dialog).size(); ++button)
              found.buttons.emplace_back(page, button);
          }
          EXPECT_TRUE(Answer(dialog, found.cancellable ? "Cancel" : "OK"));
        },
        "Cancel");
    mTitle = found.title;
    if (!came) {
      // A button that opens nothing acts on the step: marked exactly when it changed it.
      mExpected.push_back({Expected::kChangedWhenMarked, Where(path, "pressed"), Marked()});
      return;
    }
    if (!found.settings) {
      EXPECT_FALSE(Marked()) << Where(path, "opened and closed");
      mExpected.push_back({Expected::kUnchanged, Where(path, "opened and closed")});
      return;
    }
    ++mDialogs;
    EXPECT_FALSE(Marked()) << Where(path, "opened and answered unchanged marks the step changed");
    mExpected.push_back({Expected::kUnchanged, Where(path, "opened and answered unchanged")});

    // Each control, on a step of its own, answered with OK all the way.
    for (int page = 0; page < static_cast<int>(found.controls.size()); ++page)
      for (std::size_t index = 0; index < found.controls[static_cast<std::size_t>(page)]; ++index)
        OperateOne(path, page, index, found.controls[static_cast<std::size_t>(page)]);

    // Every control, then Cancel all the way: the step stays as it was.
    if (!found.cancellable) {
      WalkDeeper(path, found.buttons);
      mTitle = found.title;
      return;
    }
    Fresh();
    const std::string cancelled = Where(path, "every control operated, then Cancel");
    EXPECT_TRUE(Reach(
        Widget(mWindow->GetShownPane()), path, 0,
        [&](QWidget* dialog) {
          for (int page = 0; page < PageCount(dialog); ++page) {
            EXPECT_TRUE(ShowPage(dialog, page));
            const std::size_t count = Controls(dialog).size();
            for (std::size_t index = 0; index < count; ++index) {
              const std::vector<QWidget*> controls = Controls(dialog);
              if (index < controls.size())
                Operate(controls[index], Qt::Key_Tab);
            }
          }
          EXPECT_TRUE(Answer(dialog, "Cancel"));
        },
        "Cancel"))
        << cancelled;
    CloseDialogs();
    EXPECT_FALSE(Marked()) << cancelled;
    mExpected.push_back({Expected::kUnchanged, cancelled});

    WalkDeeper(path, found.buttons);
    mTitle = found.title;
  }

  // Hands `walk` the path to each of the buttons, when dialogs may go deeper.
  static void WalkDeeper(const Path& path, const std::vector<std::pair<int, std::size_t>>& buttons,
                         const std::function<void(const Path&)>& walk)
  {
    if (path.size() >= kDeepest)
      return;
    for (const auto& [page, button] : buttons) {
      Path deeper = path;
      deeper.push_back({page, button});
      walk(deeper);
    }
  }
  void WalkDeeper(const Path& path, const std::vector<std::pair<int, std::size_t>>& buttons)
  {
    WalkDeeper(path, buttons, [this](const Path& deeper) { WalkButton(deeper); });
  }

  void OperateOne(const Path& path, int page, std::size_t index, std::size_t count)
  {
    Fresh();
    std::ostringstream what;
    what << "page " << page << " control " << index;
    std::string failed = "not reached";
    Reach(
        Widget(mWindow->GetShownPane()), path, 0,
        [&](QWidget* dialog) {
          if (!ShowPage(dialog, page)) {
            failed = "its page does not show";
            return;
          }
          const std::vector<QWidget*> controls = Controls(dialog);
          if (controls.size() != count) {
            failed = "a new step's dialog shows other controls";
            return;
          }
          what << " (" << Describe(controls[index]) << ")";
          // Tab, not Return: Return would answer the dialog.
          failed = Operate(controls[index], Qt::Key_Tab);
          if (failed.empty()) {
            EXPECT_TRUE(Answer(dialog, "OK")) << what.str();
          }
        },
        "OK");
    CloseDialogs();
    if (!Widget(mWindow)->isActiveWindow())
      Activate(mWindow);
    const std::string where = Where(path, what.str());
    if (failed == kNothingToOperate) {
      mExpected.push_back({Expected::kChangedWhenMarked, where, Marked()});
      return;
    }
    ++mOperated;
    if (!failed.empty()) {
      ADD_FAILURE() << where << ": " << failed;
      mExpected.push_back({Expected::kChangedWhenMarked, where, Marked()});
      return;
    }
    EXPECT_TRUE(WaitUntil([this] { return mWindow->IsDirty(); })) << where << ": the step is not marked changed";
    mExpected.push_back({Expected::kChanged, where});
  }

public:
  // Walks the kind's dialogs for fields that refuse a text; answers the fields checked.
  int WalkRefusals(unsigned id)
  {
    OpenWindowFor(id);
    mRefusing = 0;
    if (QWidget* pane = Fresh())
      for (const auto& [page, button] : ButtonsOf(pane))
        RefusalsAt({{page, button}});
    delete mWindow;
    mWindow = nullptr;
    DeliverPostedEvents();
    return mRefusing;
  }

private:
  // The fields of a dialog's page that take typing: line edits and editable combo boxes.
  static std::vector<QWidget*> TypedFields(QWidget* dialog)
  {
    std::vector<QWidget*> fields;
    for (QWidget* control : Controls(dialog)) {
      auto* combo = qobject_cast<QComboBox*>(control);
      if (qobject_cast<QLineEdit*>(control) || (combo && combo->isEditable()))
        fields.push_back(control);
    }
    return fields;
  }

  // Ticks the boxes of the dialog's page, so that the fields they govern take typing too.
  static void TickEveryBox(QWidget* dialog)
  {
    for (QWidget* control : Controls(dialog)) {
      if (auto* box = qobject_cast<QCheckBox*>(control); box && !box->isChecked()) {
        EXPECT_EQ(Operate(box), "") << Describe(box);
      }
    }
  }

  static QLineEdit* EditOf(QWidget* field)
  {
    auto* combo = qobject_cast<QComboBox*>(field);
    return combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(field);
  }

  // The dialog's lines that say something.
  static QString Said(QWidget* dialog)
  {
    QString said;
    for (QLabel* label : dialog->findChildren<QLabel*>())
      if (label->window() == dialog && label->isVisible())
        said += label->text() + QLatin1Char('\n');
    return said;
  }

  // A field found refusing "abc": on its page, among the fields shown with the boxes ticked or not.
  struct RefusingField {
    int page;
    bool ticked;
    std::size_t index;
    std::string where;
  };

  // Opens the dialog at the end of `path` on a step of its own and finds its fields that refuse
  // "abc"; checks each in the dialog opened afresh, where its refusal is the first (the line that
  // says why is not there yet), then the dialogs it opens.
  void RefusalsAt(const Path& path)
  {
    std::vector<std::pair<int, std::size_t>> deeper;
    std::vector<RefusingField> refusing;
    Fresh();
    Reach(
        Widget(mWindow->GetShownPane()), path, 0,
        [&](QWidget* dialog) {
          mTitle = dialog->windowTitle().remove(QStringLiteral("[*]")).toStdString();
          if (!IsSettingsDialog(dialog))
            return;
          const QPointer<QWidget> guarded(dialog);
          for (int page = 0; page < PageCount(dialog) && guarded && guarded->isVisible(); ++page) {
            EXPECT_TRUE(ShowPage(dialog, page));
            for (std::size_t button = 0; button < InnerButtons(dialog).size(); ++button)
              deeper.emplace_back(page, button);
            // The fields as a new step shows them, then those its boxes enable.
            std::set<QWidget*> probed;
            for (const bool ticked : {false, true}) {
              if (ticked && guarded && guarded->isVisible())
                TickEveryBox(dialog);
              for (std::size_t index = 0; guarded && guarded->isVisible(); ++index) {
                const std::vector<QWidget*> fields = TypedFields(dialog);
                if (index >= fields.size())
                  break;
                if (probed.insert(fields[index]).second && Refuses(fields[index]))
                  refusing.push_back({page, ticked, index,
                                      Where(path, "page " + std::to_string(page) + " field " + std::to_string(index) +
                                                      " (" + Describe(fields[index]) + ")")});
              }
            }
          }
        },
        "Cancel");
    CloseDialogs();
    if (!Widget(mWindow)->isActiveWindow())
      Activate(mWindow);
    for (const RefusingField& target : refusing) {
      ++mRefusing;
      Fresh();
      const bool reached = Reach(
          Widget(mWindow->GetShownPane()), path, 0,
          [&](QWidget* dialog) {
            ASSERT_TRUE(ShowPage(dialog, target.page)) << target.where;
            if (target.ticked)
              TickEveryBox(dialog);
            const std::vector<QWidget*> fields = TypedFields(dialog);
            ASSERT_LT(target.index, fields.size()) << target.where;
            CheckRefusal(dialog, fields[target.index], target.where);
          },
          "Cancel");
      EXPECT_TRUE(reached) << target.where;
      CloseDialogs();
      if (!Widget(mWindow)->isActiveWindow())
        Activate(mWindow);
    }
    WalkDeeper(path, deeper, [this](const Path& next) { RefusalsAt(next); });
  }

  // A field that shows a number and has "abc" as typed, but not after Tab, refuses it.
  static bool Refuses(QWidget* field)
  {
    QLineEdit* edit = EditOf(field);
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d|\\.\\d)"));
    if (!number.match(edit->text()).hasMatch())
      return false; // a name, a path: no number to refuse
    const QString typed = QStringLiteral("abc");
    EXPECT_TRUE(User::Retype(field, typed, Qt::Key_unknown)) << Describe(field);
    if (edit->text() != typed)
      return false; // the keystrokes themselves are refused as they are typed
    EXPECT_TRUE(User::Press(Qt::Key_Tab)) << Describe(field);
    DeliverPostedEvents();
    return edit->text() != typed;
  }

  // OK given by a click as an operator gives it (the button held down a moment, so that what the
  // press does has happened before the release) and by Return in the field must keep the
  // dialog, say why and give the field the keyboard again with its text selected: the next key
  // typed replaces it.
  void CheckRefusal(QWidget* dialog, QWidget* field, const std::string& where)
  {
    QLineEdit* edit = EditOf(field);
    const QString typed = QStringLiteral("abc");
    const QPointer<QWidget> guarded(dialog);
    for (const bool byReturn : {false, true}) {
      const std::string how = where + (byReturn ? ", Return" : ", OK clicked");
      ASSERT_TRUE(User::Retype(field, typed, Qt::Key_unknown)) << how;
      const auto answered = byReturn ? User::Press(Qt::Key_Return) : User::HeldClick(ButtonNamed(dialog, "OK"));
      ASSERT_TRUE(answered) << how;
      DeliverPostedEvents();
      if (!guarded || !guarded->isVisible()) {
        ADD_FAILURE() << how << ": the dialog closed, the typing dropped without a word";
        return;
      }
      EXPECT_TRUE(WaitUntil([&] { return Said(dialog).contains(QStringLiteral("Not a number: abc.")); }))
          << how << ": says " << Said(dialog).toStdString();
      if (!Said(dialog).contains(QStringLiteral("OK was stopped"))) {
        ADD_FAILURE() << how << ": says " << Said(dialog).toStdString();
        return;
      }
      EXPECT_TRUE(WaitUntil([field] { return User::IsFocusIn(field); }))
          << how << ": the focus is in " << Describe(QApplication::focusWidget());
      DeliverPostedEvents();
      ASSERT_TRUE(User::Type(QStringLiteral("7"))) << how;
      DeliverPostedEvents();
      EXPECT_EQ(edit->text().toStdString(), "7") << how << ": the focus is in " << Describe(QApplication::focusWidget());
      // The typing taken back: the dialog is answered as it was.
      ASSERT_TRUE(User::Press(Qt::Key_Escape)) << how;
    }
  }

  int mRefusing = 0;

public:
  // Walks the kind's dialogs for lists typed into; answers the lists checked.
  int WalkLists(unsigned id, const VelSys::FileSpec& file)
  {
    OpenWindowFor(id);
    mLists = 0;
    mListFile = file;
    if (QWidget* pane = Fresh())
      for (const auto& [page, button] : ButtonsOf(pane))
        ListsAt({{page, button}});
    delete mWindow;
    mWindow = nullptr;
    DeliverPostedEvents();
    return mLists;
  }
  std::set<std::string> mListsMet;

private:
  // Opens the dialog at the end of `path` and finds its typed lists; types into each in the
  // dialog opened afresh on a step of its own: "+", the new row's first cell, Tab, its second,
  // Return, OK all the way; the saved step holds both. Then the dialogs it opens.
  void ListsAt(const Path& path)
  {
    std::vector<std::pair<int, std::size_t>> deeper;
    std::vector<std::pair<int, std::size_t>> lists; // page, index
    Fresh();
    Reach(
        Widget(mWindow->GetShownPane()), path, 0,
        [&](QWidget* dialog) {
          mTitle = dialog->windowTitle().remove(QStringLiteral("[*]")).toStdString();
          if (!IsSettingsDialog(dialog))
            return;
          for (int page = 0; page < PageCount(dialog); ++page) {
            EXPECT_TRUE(ShowPage(dialog, page));
            for (std::size_t button = 0; button < InnerButtons(dialog).size(); ++button)
              deeper.emplace_back(page, button);
            for (std::size_t list = 0; list < TypedLists(dialog).size(); ++list)
              lists.emplace_back(page, list);
          }
        },
        "Cancel");
    CloseDialogs();
    if (!Widget(mWindow)->isActiveWindow())
      Activate(mWindow);
    for (const auto& [page, index] : lists) {
      const std::string name = mTitle + " " + std::to_string(page) + "." + std::to_string(index);
      Fresh();
      SCOPED_TRACE(Where(path, name));
      const auto found = std::find_if(TypedListCases().begin(), TypedListCases().end(),
                                      [&](const TypedListCase& c) { return name == c.list; });
      bool typed = false;
      const bool reached = Reach(
          Widget(mWindow->GetShownPane()), path, 0,
          [&](QWidget* dialog) {
            ASSERT_TRUE(ShowPage(dialog, page));
            const std::vector<Halix::DynamicListPane*> shown = TypedLists(dialog);
            ASSERT_LT(index, shown.size());
            Halix::DynamicListPane& list = *shown[index];
            ASSERT_TRUE(User::Click(WidgetOfPane(list.GetAddButton())));
            DeliverPostedEvents();
            QLineEdit* first = TypingIn(list);
            if (found == TypedListCases().end()) {
              EXPECT_EQ(first, nullptr) << name << ": a list whose new row takes typing is not in the table";
              return;
            }
            mListsMet.insert(name);
            ASSERT_NE(first, nullptr) << "the new row takes no typing; the focus is in "
                                      << User::Describe(QApplication::focusWidget()).toStdString();
            ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
            ASSERT_TRUE(User::Type(QString::fromUtf8(found->first)));
            if (found->second) {
              ASSERT_TRUE(User::Press(Qt::Key_Tab));
              ASSERT_TRUE(WaitUntil([&] { return TypingIn(list) && TypingIn(list) != first; }))
                  << "Tab leaves the row for " << User::Describe(QApplication::focusWidget()).toStdString();
              ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
              ASSERT_TRUE(User::Type(QString::fromUtf8(found->second)));
            }
            ASSERT_TRUE(User::Press(Qt::Key_Return));
            DeliverPostedEvents();
            typed = true;
            EXPECT_TRUE(Answer(dialog, "OK"));
          },
          "OK");
      EXPECT_TRUE(reached);
      CloseDialogs();
      if (!Widget(mWindow)->isActiveWindow())
        Activate(mWindow);
      if (!typed)
        continue;
      ++mLists;
      ASSERT_TRUE(mWindow->SaveWorkflowSteps(mListFile));
      const auto saved = SavedSteps(mListFile);
      ASSERT_FALSE(saved.empty());
      for (const char* text : {found->first, found->second}) {
        if (text) {
          EXPECT_TRUE(Stored(*saved.back(), text)) << text << " is not in the saved step";
        }
      }
    }
    WalkDeeper(path, deeper, [this](const Path& next) { ListsAt(next); });
  }

  int mLists = 0;
  VelSys::FileSpec mListFile;


  StepKernel::Activity* mKind = nullptr;
  std::string mName;
  std::string mTitle;
  ProcessorSetupWindow* mWindow = nullptr;
  std::vector<Expected> mExpected; // one for each step of the window, in order
  int mDialogs = 0;

public:
  int mOperated = 0;
};

TEST_F(EveryDialogTest, EachControlOfEachDialogChangesItsStepOnOkOnlyAndReachesTheFile)
{
  VelUI::SetModalHook(&CancelEveryDialog);
  TempFolder folder;
  int dialogs = 0;
  for (unsigned id : EveryProgramKind()) {
    ASSERT_NE(Kind(id), nullptr);
    dialogs += WalkKind(id, folder.File(KVFFramework::KeyTypeToString(id) + ".pal"));
  }
  // The walk found the dialogs: the PostScript and PDF settings, the marks, colour management.
  EXPECT_GT(dialogs, 40);
  EXPECT_GT(mOperated, 150);
  VelUI::SetModalHook(nullptr);
}

TEST_F(EveryDialogTest, OkWithATextAFieldRefusesKeepsTheDialogSaysWhyAndGivesTheFieldTheFocus)
{
  VelUI::SetModalHook(&CancelEveryDialog);
  int fields = 0;
  for (unsigned id : EveryProgramKind()) {
    ASSERT_NE(Kind(id), nullptr);
    fields += WalkRefusals(id);
  }
  // The flattening options of three kinds, the marks and the more PostScript settings.
  EXPECT_GE(fields, 20);
  VelUI::SetModalHook(nullptr);
}

// "+" under each typed list of each dialog opens the new row's first cell: what is typed lands
// there; Tab commits it and opens the next; Return ends the row; after OK the step holds both.
TEST_F(EveryDialogTest, EveryListsNewRowTakesTheTypingAndTabGoesOnToItsNextCell)
{
  VelUI::SetModalHook(&CancelEveryDialog);
  TempFolder folder;
  int lists = 0;
  for (unsigned id : EveryProgramKind()) {
    ASSERT_NE(Kind(id), nullptr);
    lists += WalkLists(id, folder.File(KVFFramework::KeyTypeToString(id) + ".pal"));
  }
  EXPECT_GE(lists, static_cast<int>(TypedListCases().size()));
  for (const TypedListCase& c : TypedListCases())
    EXPECT_TRUE(mListsMet.count(c.list)) << c.list << " was not met";
  VelUI::SetModalHook(nullptr);
}

} // namespace
