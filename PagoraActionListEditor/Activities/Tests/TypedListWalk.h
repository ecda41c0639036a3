#pragma once
// What the walks over the typed lists of the panes and of their dialogs share: the lists of a
// window whose "+" can be pressed, the cell field that has the keyboard, a new row typed as an
// operator types it ("+", the first cell, Tab, the second, Return) and the texts a stored step
// holds.
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/PaneListView.h"
#include "VelUI/Models/VelUIListModel.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Qt/Tests/QtTestSupport.h"
#include "VelUI/Qt/VelUIPaneQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include "VelXml/Element.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TypedLists {

// A list whose new row is typed into, named by where it is: what is typed into the first cell
// and the second (null for a list of one typed cell), and what the stored step then holds of
// each.
struct TypedListCase {
  const char* list;
  const char* first;
  const char* second;
  const char* firstStored;
  const char* secondStored;
};

inline QWidget* WidgetOfPane(const VelUI::VelUIPane* pane)
{
  return static_cast<QWidget*>(VelUI::GetPaneImp(*pane)->GetPlatformHandle());
}

// The lists shown in `root`'s window whose "+" can be pressed, in the order of its widgets.
inline std::vector<Halix::DynamicListPane*> AddableLists(QWidget* root)
{
  std::vector<Halix::DynamicListPane*> lists;
  for (QWidget* widget : root->findChildren<QWidget*>()) {
    auto* shown = dynamic_cast<VelUI::VelUIPaneWidgetQt*>(widget);
    if (auto* list = shown ? dynamic_cast<Halix::DynamicListPane*>(shown->GetPane()) : nullptr;
        list && widget->window() == root->window() && widget->isVisible() && list->GetAddButton() &&
        list->GetAddButton()->IsDeepEnabled())
      lists.push_back(list);
  }
  return lists;
}

// The field of a list's cell that has the keyboard, or null.
inline QLineEdit* TypingIn(const Halix::DynamicListPane& list)
{
  auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  QWidget* view = WidgetOfPane(list.GetListView());
  return field && view && view->isAncestorOf(field) && field->isVisible() ? field : nullptr;
}

// Whether the list itself has the keyboard (no cell's field).
inline bool KeyboardOnList(const Halix::DynamicListPane& list)
{
  QWidget* focus = QApplication::focusWidget();
  QWidget* view = WidgetOfPane(list.GetListView());
  return focus && view && view->isAncestorOf(focus) && !qobject_cast<QLineEdit*>(focus);
}

inline int RowCount(const Halix::DynamicListPane& list)
{
  return list.GetListModel() ? list.GetListModel()->GetNumberOfItems() : -1;
}

// Every text stored below an element, one a line.
inline void StoredTexts(const Xml::Element& element, std::string& texts)
{
  texts += element.getCharData() + "\n";
  for (std::size_t child = 0; child < element.getChildElementCount(); ++child)
    StoredTexts(*element.getChildElement(child), texts);
}

// The list reached by Tab alone: from its "+" Tab round the window back into it, and Shift+Tab
// from its "+"; each time the first key typed after the Tab lands in a cell of the list (the
// list opens its current row's cell), and Escape takes it back.
inline void TabIntoList(Halix::DynamicListPane& list)
{
  namespace User = VelUI::QtTests::User;
  QWidget* view = WidgetOfPane(list.GetListView());
  for (const bool backwards : {false, true}) {
    const char* how = backwards ? "Shift+Tab from the list's \"+\"" : "Tab from the list's \"+\" round the window";
    ASSERT_TRUE(User::TabTo(WidgetOfPane(list.GetAddButton()))) << how;
    ASSERT_TRUE(User::TabTo(view, backwards)) << how;
    QLineEdit* cell = TypingIn(list);
    ASSERT_NE(cell, nullptr) << how << " leaves the keyboard with no cell open: "
                             << User::Describe(QApplication::focusWidget()).toStdString();
    ASSERT_TRUE(User::Type(QStringLiteral("7")));
    EXPECT_TRUE(cell->text().contains(QLatin1Char('7'))) << how << ": the key typed next went elsewhere";
    ASSERT_TRUE(User::Press(Qt::Key_Escape));
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  }
}

// Presses "+" under the list and Escape, which must take the new row back and leave the
// keyboard on the list; then "+" again and types the case's texts into the new row: the first
// cell, Tab (which must open the row's next cell, past the row's controls between), the second,
// Return, which must commit the cell only (the window stays and the list keeps the keyboard),
// and the list must be reached by Tab alone (TabIntoList). Without a case, "+" must leave the
// keyboard where it was. `typed` says whether the row was typed. `rowKeys` false leaves out the
// checks of Escape, Return and Tab (the panes' walk, whose fixture does not route them to the list).
inline void TypeNewRow(Halix::DynamicListPane& list, const TypedListCase* typedCase, bool& typed, bool rowKeys = true)
{
  namespace User = VelUI::QtTests::User;
  typed = false;
  const int rows = RowCount(list);
  const QPointer<QWidget> shown = WidgetOfPane(&list);
  ASSERT_TRUE(User::Click(WidgetOfPane(list.GetAddButton())));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  QLineEdit* first = TypingIn(list);
  if (!typedCase) {
    EXPECT_EQ(first, nullptr) << "a list whose new row takes typing is not in the table";
    return;
  }
  ASSERT_NE(first, nullptr) << "the new row takes no typing; the focus is in "
                            << User::Describe(QApplication::focusWidget()).toStdString();
  if (rowKeys) {
    ASSERT_TRUE(User::Press(Qt::Key_Escape));
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    ASSERT_TRUE(shown && shown->isVisible()) << "Escape in the new row's cell answered its window";
    EXPECT_EQ(RowCount(list), rows) << "Escape in the new row's untyped cell keeps the row";
    EXPECT_TRUE(VelUI::QtTests::WaitUntil([&] { return KeyboardOnList(list); }))
        << "after Escape the keyboard is in " << User::Describe(QApplication::focusWidget()).toStdString();
    ASSERT_TRUE(User::Click(WidgetOfPane(list.GetAddButton())));
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    first = TypingIn(list);
    ASSERT_NE(first, nullptr) << "the new row takes no typing; the focus is in "
                              << User::Describe(QApplication::focusWidget()).toStdString();
  }
  ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
  ASSERT_TRUE(User::Type(QString::fromUtf8(typedCase->first)));
  if (typedCase->second) {
    ASSERT_TRUE(User::Press(Qt::Key_Tab));
    // A control between the row's cells (a check box) is a stop of its own, in its place.
    QWidget* view = WidgetOfPane(list.GetListView());
    for (int stop = 0; stop < 8 && !TypingIn(list); ++stop) {
      auto* control = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
      if (!control || !view || !view->isAncestorOf(control))
        break;
      ASSERT_TRUE(User::Press(Qt::Key_Tab));
    }
    ASSERT_TRUE(VelUI::QtTests::WaitUntil([&] { return TypingIn(list) && TypingIn(list) != first; }))
        << "Tab leaves the row for " << User::Describe(QApplication::focusWidget()).toStdString();
    ASSERT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(User::Type(QString::fromUtf8(typedCase->second)));
  }
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  typed = true;
  if (!rowKeys)
    return;
  ASSERT_TRUE(shown && shown->isVisible()) << "Return in the new row's cell answered its window";
  EXPECT_TRUE(VelUI::QtTests::WaitUntil([&] { return KeyboardOnList(list); }))
      << "after Return the keyboard is in " << User::Describe(QApplication::focusWidget()).toStdString();
  TabIntoList(list);
  ASSERT_TRUE(shown && shown->isVisible()) << "Escape in a cell opened by Tab answered its window";
}

} // namespace TypedLists
