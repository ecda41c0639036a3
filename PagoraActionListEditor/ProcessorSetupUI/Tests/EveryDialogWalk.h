#pragma once
// What the walks over the dialogs and sheets of the panes share: how an operator opens a dialog
// (a button, a button a box or popup enables, a list's first row), the dialogs along a path
// reached and answered, and what an opener needs done on the step beforehand.
#include "EveryControlWalk.h"

#include "Activities/Tests/TypedListWalk.h"

#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <string>
#include <vector>

namespace EveryDialog {

using namespace EveryControl;
using TypedLists::AddableLists;
using TypedLists::TypingIn;
using TypedLists::WidgetOfPane;

inline constexpr std::size_t kDeepest = 3; // dialogs within dialogs

// How an operator opens a dialog from a page of a pane or of a dialog: a button pressed; a
// button of a pane pressed once a box or popup (its next item) enables it; the first row of a
// list double-clicked, added first when the list has none; a button that shows an image pressed.
// What an opener needs beforehand is done on the step before the walk reaches it (see `Prepare`).
struct Opener {
  enum Way { kButton, kButtonAfterControl, kRow, kImageButton } way;
  int page;
  std::size_t index; // the button (counted once enabled), or the list
  std::size_t control = 0;
};
// The openers pressed: of the pane first, then of each dialog it opened.
using Path = std::vector<Opener>;

inline QPushButton* ButtonNamed(QWidget* dialog, const char* text)
{
  for (QPushButton* button : dialog->findChildren<QPushButton*>())
    if (button->window() == dialog && button->isVisible() && button->text().remove('&') == QLatin1String(text))
      return button;
  return nullptr;
}

// Whether the opener needs something done on the step before it opens its dialog.
inline bool NeedsPreparing(const Opener& opener)
{
  return opener.way == Opener::kButtonAfterControl || opener.way == Opener::kRow;
}

// The buttons showing an image that an operator can press in `root`'s window, in the order of its
// widgets; a list's own "+" and "-" (they add and remove rows) are left out.
inline std::vector<QWidget*> ImageButtons(QWidget* root)
{
  std::vector<QWidget*> found;
  for (QWidget* widget : root->findChildren<QWidget*>()) {
    auto* shown = dynamic_cast<VelUI::VelUIPaneWidgetQt*>(widget);
    const VelUI::VelUIPane* pane = shown ? shown->GetPane() : nullptr;
    if (!dynamic_cast<const VelUI::VelUIPaneImagePushButton*>(pane) || widget->window() != root->window() ||
        !widget->isVisibleTo(root->window()) || !widget->isEnabled())
      continue;
    bool ofList = false;
    for (const VelUI::VelUIPane* up = pane->GetParent(); up && !ofList; up = up->GetParent())
      ofList = dynamic_cast<const Halix::DynamicListPane*>(up) != nullptr;
    if (!ofList)
      found.push_back(widget);
  }
  return found;
}

// The image buttons of each page of `root` as openers.
inline std::vector<Opener> ImageButtonOpeners(QWidget* root)
{
  std::vector<Opener> openers;
  for (int page = 0; page < PageCount(root); ++page) {
    EXPECT_TRUE(ShowPage(root, page));
    for (std::size_t button = 0; button < ImageButtons(root).size(); ++button)
      openers.push_back({Opener::kImageButton, page, button});
  }
  return openers;
}

// The buttons of a dialog that do not answer it.
inline std::vector<QAbstractButton*> InnerButtons(QWidget* dialog)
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
inline bool IsSettingsDialog(QWidget* dialog)
{
  return !qobject_cast<QFileDialog*>(dialog) && ButtonNamed(dialog, "OK");
}

// The first row of a list, where an operator double-clicks it, or null when it has none.
inline QWidget* FirstRowOf(const Halix::DynamicListPane& list)
{
  const VelUI::VelUIListModel* rows = list.GetListModel();
  const auto& cells = list.GetListView()->GetFrame()->GetPaneCache();
  if (!rows || rows->GetNumberOfItems() == 0 || cells.empty() || cells.front().empty())
    return nullptr;
  return WidgetOfPane(cells.front().front());
}

// The controls of a page that may enable a button: boxes not ticked and popups, in the order of
// the widget tree.
inline std::vector<QWidget*> Enablers(QWidget* root)
{
  std::vector<QWidget*> found;
  for (QWidget* control : Controls(root)) {
    auto* combo = qobject_cast<QComboBox*>(control);
    if (qobject_cast<QCheckBox*>(control) || (combo && !combo->isEditable()))
      found.push_back(control);
  }
  return found;
}

// Answers the dialog as an operator does, with its button, and waits until it is gone. A dialog
// without Cancel (its options count as the operator goes) is answered with OK. A dialog that a
// field's Return already answered is left alone.
inline ::testing::AssertionResult Answer(QWidget* dialog, const char* answer)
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

// Opens with `open` (a click, a double click) and hands what it opens to `inside` while it is
// up: an application-modal dialog from the modal hook (its loop runs inside the click), a sheet
// after the click. What `inside` leaves open is cancelled. Answers whether a dialog came.
inline bool WithDialogOf(const std::function<::testing::AssertionResult()>& open,
                  const std::function<void(QWidget*)>& inside)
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
  EXPECT_TRUE(open());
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
inline bool Reach(QWidget* root, const Path& path, std::size_t at, const std::function<void(QWidget*)>& inside,
           const char* outer)
{
  const Opener& opener = path[at];
  if (!ShowPage(root, opener.page))
    return false;
  QWidget* target = nullptr;
  std::string rows;
  if (opener.way == Opener::kRow) {
    const std::vector<Halix::DynamicListPane*> lists = AddableLists(root);
    target = opener.index < lists.size() ? FirstRowOf(*lists[opener.index]) : nullptr;
    // Whether the list's model lost the row or its cells were not made yet.
    if (!target && opener.index < lists.size()) {
      const VelUI::VelUIListModel* model = lists[opener.index]->GetListModel();
      rows = " (" + std::to_string(model ? model->GetNumberOfItems() : -1) + " rows in its model, " +
             std::to_string(lists[opener.index]->GetListView()->GetFrame()->GetPaneCache().size()) + " rows of cells)";
    }
  } else if (opener.way == Opener::kImageButton) {
    const std::vector<QWidget*> buttons = ImageButtons(root);
    target = opener.index < buttons.size() ? buttons[opener.index] : nullptr;
  } else {
    const std::vector<QAbstractButton*> buttons = at == 0 ? PushButtons(root) : InnerButtons(root);
    target = opener.index < buttons.size() ? buttons[opener.index] : nullptr;
  }
  // A new step shows the same: an opener missing is one that its preparing did not give.
  EXPECT_NE(target, nullptr) << root->windowTitle().toStdString() << " page " << opener.page << (opener.way == Opener::kRow ? ": no row in list " : ": no button ")
                             << opener.index << rows;
  if (!target)
    return false;
  const auto open = [&] { return opener.way == Opener::kRow ? User::DoubleClick(target) : User::Click(target); };
  bool reached = false;
  const bool came = WithDialogOf(open, [&](QWidget* dialog) {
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

// Does on the page of `root` what `opener` needs beforehand: ticks its box or picks its popup's
// next item, or adds a row to its list when it has none. False when "+" gives no row by itself
// (it asks for a folder, say): that list has no row to open.
inline bool PrepareOn(QWidget* root, const Opener& opener)
{
  EXPECT_TRUE(ShowPage(root, opener.page));
  if (opener.way == Opener::kButtonAfterControl) {
    const std::vector<QWidget*> enablers = Enablers(root);
    EXPECT_LT(opener.control, enablers.size());
    if (opener.control < enablers.size()) {
      EXPECT_EQ(Operate(enablers[opener.control]), "") << Describe(enablers[opener.control]);
    }
  } else if (opener.way == Opener::kRow) {
    const std::vector<Halix::DynamicListPane*> lists = AddableLists(root);
    EXPECT_LT(opener.index, lists.size());
    if (opener.index >= lists.size())
      return false;
    if (!FirstRowOf(*lists[opener.index])) {
      const QPointer<QWidget> guarded(root);
      EXPECT_TRUE(User::Click(WidgetOfPane(lists[opener.index]->GetAddButton())));
      DeliverPostedEvents();
      // A new row that opened a cell for typing keeps its text; Return may answer a sheet too.
      if (guarded && TypingIn(*lists[opener.index])) {
        EXPECT_TRUE(User::Press(Qt::Key_Return));
        DeliverPostedEvents();
      }
      if (!guarded || !guarded->isVisible())
        return true;
      const std::vector<Halix::DynamicListPane*> shown = AddableLists(root);
      return opener.index < shown.size() && FirstRowOf(*shown[opener.index]) != nullptr;
    }
  }
  return true;
}

// The openers of each page of a dialog: its buttons, then the first rows of its lists.
inline std::vector<Opener> DialogOpeners(QWidget* dialog)
{
  std::vector<Opener> openers;
  for (int page = 0; page < PageCount(dialog); ++page) {
    EXPECT_TRUE(ShowPage(dialog, page));
    for (std::size_t button = 0; button < InnerButtons(dialog).size(); ++button)
      openers.push_back({Opener::kButton, page, button});
    for (std::size_t list = 0; list < AddableLists(dialog).size(); ++list)
      openers.push_back({Opener::kRow, page, list});
  }
  return openers;
}

} // namespace EveryDialog
