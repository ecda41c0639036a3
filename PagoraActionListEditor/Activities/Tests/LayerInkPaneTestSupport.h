#pragma once
// What the layer, separation, ink and selection pane tests share: reading the shown state of
// check boxes, popups, tabs and list rows from their Qt halves, editing a row in place as a
// user does, and building or reading back stored steps.
#include "ActivityPaneTestSupport.h"
#include "GeometryActivityTestSupport.h"

#include "Framework/Tests/FrameworkTestSupport.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/PaneListView.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ChoiceModel.h"
#include "StepKernel/PWSDatum.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneStringView.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Models/VelUIListSelection.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace LayerInkPaneTest {

using ActivityPaneTest::PanesOf;
using ActivityPaneTest::WidgetOf;
using GeometryTest::Code;

inline bool Enabled(const VelUI::VelUIPane* pane) { return WidgetOf(pane)->isEnabled(); }

inline bool Checked(const VelUI::VelUIPane* pane)
{
  QWidget* widget = WidgetOf(pane);
  auto* button = qobject_cast<QAbstractButton*>(widget);
  if (button == nullptr && widget != nullptr)
    button = widget->findChild<QAbstractButton*>();
  return button != nullptr && button->isChecked();
}

inline QComboBox* ComboOf(const VelUI::VelUIPane* popup)
{
  QWidget* widget = WidgetOf(popup);
  auto* box = qobject_cast<QComboBox*>(widget);
  return box != nullptr || widget == nullptr ? box : widget->findChild<QComboBox*>();
}

inline std::string Shown(const VelUI::VelUIPane* popup) { return ComboOf(popup)->currentText().toStdString(); }

inline std::vector<std::string> Items(const VelUI::VelUIPane* popup)
{
  std::vector<std::string> items;
  QComboBox* box = ComboOf(popup);
  for (int i = 0; i < box->count(); ++i)
    items.push_back(box->itemText(i).toStdString());
  return items;
}

inline QTabBar* TabBarOf(const VelUI::VelUIPaneTabs* tabs)
{
  QWidget* widget = WidgetOf(tabs);
  auto* bar = qobject_cast<QTabBar*>(widget);
  return bar != nullptr ? bar : widget->findChild<QTabBar*>();
}

inline std::vector<std::string> TabTitles(const VelUI::VelUIPaneTabs* tabs)
{
  std::vector<std::string> titles;
  QTabBar* bar = TabBarOf(tabs);
  for (int i = 0; i < bar->count(); ++i)
    titles.push_back(bar->tabText(i).toStdString());
  return titles;
}

// Clicks the tab as a user does.
inline void ShowTab(const VelUI::VelUIPaneTabs* tabs, int index)
{
  QTabBar* bar = TabBarOf(tabs);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  ASSERT_TRUE(VelUI::QtTests::WaitUntil([bar, index] { return bar->currentIndex() == index; }));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the page's layout
}

// The visible panes of class T in a list view, top to bottom, then left to right.
template <typename T>
std::vector<T*> CellsOf(const Halix::DynamicListPane& list)
{
  std::vector<T*> cells;
  for (T* cell : PanesOf<T>(list.GetListView()))
    if (cell->IsDeepVisible() && WidgetOf(cell) != nullptr && WidgetOf(cell)->isVisible())
      cells.push_back(cell);
  std::sort(cells.begin(), cells.end(), [](T* a, T* b) {
    const QPoint pa = WidgetOf(a)->mapToGlobal(QPoint()), pb = WidgetOf(b)->mapToGlobal(QPoint());
    return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
  });
  return cells;
}

// The texts of the string cells of a one-column list, as shown.
inline std::vector<std::string> Rows(const Halix::DynamicListPane& list)
{
  EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the rows' layout
  std::vector<std::string> rows;
  for (auto* cell : CellsOf<VelUI::VelUIPaneStringView>(list))
    rows.push_back(VelSys::UTF8FromUni16String(cell->GetStaticText()->GetText()));
  return rows;
}

inline std::vector<int> SelectedRows(const Halix::DynamicListPane& list)
{
  const VelUI::VelUIListSelection* selection = list.GetListView()->GetSelection();
  return std::vector<int>(selection->Begin(), selection->End());
}

// Clicks the row's first cell, as a user selects a row.
inline void SelectRow(const Halix::DynamicListPane& list, std::size_t row)
{
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the rows' layout
  auto cells = CellsOf<VelUI::VelUIPaneStringView>(list);
  ASSERT_LT(row, cells.size());
  // A cell already typed into (a new row's) shows its field in place of its text.
  if (cells[row]->IsEditModeActive())
    ActivityPaneTest::Click(cells[row]->GetEditField());
  else
    ActivityPaneTest::Click(cells[row]->GetStaticText());
}

// Clicks the row's text until it turns into an edit field (a click on a selected row does),
// types and presses Return.
inline void EditRow(const Halix::DynamicListPane& list, std::size_t row, const char* text)
{
  SelectRow(list, row);
  auto cells = CellsOf<VelUI::VelUIPaneStringView>(list);
  ASSERT_LT(row, cells.size());
  if (!cells[row]->IsEditModeActive()) {
    // A pause first, or the two clicks make a double click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    ActivityPaneTest::Click(cells[row]->GetStaticText());
  }
  ASSERT_TRUE(cells[row]->IsEditModeActive());
  QLineEdit* edit = WidgetOf(cells[row])->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(VelUI::QtTests::User::IsFocusIn(edit)) << "the cell's field has no focus";
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_A, Qt::ControlModifier));
  ASSERT_TRUE(VelUI::QtTests::User::Type(QString::fromUtf8(text)));
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
}

inline PWSList Texts(std::initializer_list<const char*> texts)
{
  PWSList list;
  for (const char* text : texts)
    list.AppendItem(PWSDatum(VelSys::Uni16StringFromUTF8(text)));
  return list;
}

inline int32_t* Integer(StepKernel::Activity& step, const char* key)
{
  return StepKernel::FindParameter(step.GetParameters(), VelSys::FourCC(key))->GetInteger();
}

inline StepKernel::ChoiceModel* Choice(StepKernel::Activity& step, const char* key)
{
  return StepKernel::FindParameter(step.GetParameters(), VelSys::FourCC(key))->GetChoice();
}

// A stored step of the kind with its defaults, changed by `change`.
inline std::unique_ptr<Xml::Element> StoredWith(const char* id,
                                                const std::function<void(StepKernel::Activity&)>& change)
{
  auto step = GeometryTest::NewStep(id);
  change(*step);
  return FrameworkTest::StoredStep(*step);
}

class LayerInkPaneHost : public ActivityPaneTest::PaneHost {
protected:
  // The value tree of the stored list parameter `key`, as a step of the shown kind reads it.
  PWSDatum StoredList(const Xml::Element& stored, const char* key)
  {
    std::unique_ptr<StepKernel::Activity> step(StepKernel::Activity::CreateActivity(activity->GetActivityID()));
    step->SetupDefaults(nullptr);
    step->ReadPropertiesFromXML(&stored);
    PWSDatum rows;
    StepKernel::FindParameter(step->GetParameters(), VelSys::FourCC(key))->GetProperty()->SaveToPWSDatum(rows);
    return rows;
  }

  // Committing the shown step without an edit stores it as it was, and marks nothing.
  void ExpectCommitKeepsTheStoredStep()
  {
    std::string before, after;
    FrameworkTest::StoredStep(*activity, &before);
    Commit();
    FrameworkTest::StoredStep(*activity, &after);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(activity->IsActivityDirty());
  }
};

} // namespace LayerInkPaneTest
