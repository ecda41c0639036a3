#include "VelUI/Qt/VelUIFocusChainQt.h"
#include "VelUI/Qt/VelUIPaneQt.h"
#include "VelUI/Controls/VelUIListRows.h"
#include "VelUI/Core/VelUIApplication.h"
#include <QApplication>
#include <QWidget>
#include <algorithm>

namespace VelUI {

namespace {

bool IsTabStop(const QWidget* widget)
{
  return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// Two children share a row when the vertical middle of either lies within the other's height.
bool ShareARow(const QRect& a, const QRect& b)
{
  return (a.center().y() >= b.top() && a.center().y() <= b.bottom()) ||
         (b.center().y() >= a.top() && b.center().y() <= a.bottom());
}

// Whether a reader meets `a` before `b`: left of it in a shared row, else above it.
bool ReadBefore(const QRect& a, const QRect& b)
{
  if (ShareARow(a, b))
    return a.center().x() != b.center().x() ? a.center().x() < b.center().x() : a.top() < b.top();
  return a.center().y() < b.center().y();
}

// The shown child widgets in reading order. Each time the next one is the top-most, left-most of
// those no other remaining child comes before; so a control that spans two rows beside them
// comes after the rows' controls to its left and before those to its right.
std::vector<QWidget*> ChildrenInReadingOrder(const QWidget* parent)
{
  std::vector<QWidget*> children;
  for (QObject* object : parent->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (child && !child->isWindow() && child->isVisible())
      children.push_back(child);
  }
  std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
    return a->geometry().top() != b->geometry().top() ? a->geometry().top() < b->geometry().top()
                                                      : a->geometry().left() < b->geometry().left();
  });
  std::vector<QWidget*> ordered;
  ordered.reserve(children.size());
  while (!children.empty()) {
    auto next = std::find_if(children.begin(), children.end(), [&children](const QWidget* candidate) {
      return std::none_of(children.begin(), children.end(), [candidate](const QWidget* other) {
        return other != candidate && ReadBefore(other->geometry(), candidate->geometry());
      });
    });
    if (next == children.end())
      next = children.begin(); // overlapping rows that order no way round: the top-most first
    ordered.push_back(*next);
    children.erase(next);
  }
  return ordered;
}

void CollectStops(const QWidget* parent, std::vector<QWidget*>& stops)
{
  for (QWidget* child : ChildrenInReadingOrder(parent)) {
    // A group that is one stop comes where its first member comes.
    auto* pane = dynamic_cast<VelUIPaneWidgetQt*>(child);
    if (QWidget* stop = pane ? pane->GetTabStopOfItsGroup() : child; stop != child) {
      if (stop && IsTabStop(stop) && std::find(stops.begin(), stops.end(), stop) == stops.end())
        stops.push_back(stop);
      continue;
    }
    if (IsTabStop(child) && !child->focusProxy()) {
      if (std::find(stops.begin(), stops.end(), child) != stops.end())
        continue; // a group's stop, met at its first member
      stops.push_back(child);
      // A native control's inner widgets belong to it; a pane's own widget (a list whose rows
      // hold fields) is followed by the controls inside it.
      if (dynamic_cast<const VelUIPaneWidgetQt*>(child))
        CollectStops(child, stops);
    } else {
      CollectStops(child, stops);
    }
  }
}

QWidget* PlatformWidget(const VelUIPane& pane)
{
  const VelUIPaneImp* half = GetPaneImp(pane);
  return half ? static_cast<QWidget*>(half->GetPlatformHandle()) : nullptr;
}

// The stop before the innermost stop that holds `focus`, null when there is none.
QWidget* StopBefore(QWidget* window, const QWidget* focus)
{
  const std::vector<QWidget*> stops = GetTabChain(window);
  auto current = stops.end();
  for (auto stop = stops.begin(); stop != stops.end(); ++stop)
    if (*stop == focus || (*stop)->isAncestorOf(focus))
      current = stop;
  return current == stops.end() || current == stops.begin() ? nullptr : *(current - 1);
}

// After Tab (Shift+Tab) gave a list or tree itself the keyboard: it opens its current cell, so
// that what is typed next lands in a cell and not nowhere.
bool EnterFocusedList(bool next)
{
  VelUIPane* focused = gApplication ? gApplication->GetFocusedPane() : nullptr;
  auto* cells = dynamic_cast<VelUIListCells*>(focused);
  return cells && cells->EnterByTab(next);
}

// The widget of the list or tree (a VelUIListCells taking the focus by Tab) that holds `stop`
// below it, when `focus` lies outside that list; else null.
QWidget* ListEnteredAt(const QWidget* stop, const QWidget* focus)
{
  for (QWidget* up = stop ? stop->parentWidget() : nullptr; up && !up->isWindow(); up = up->parentWidget()) {
    auto* pane = dynamic_cast<VelUIPaneWidgetQt*>(up);
    if (pane && dynamic_cast<VelUIListCells*>(pane->GetPane()))
      return !IsTabStop(up) || (focus && (up == focus || up->isAncestorOf(focus))) ? nullptr : up;
  }
  return nullptr;
}

// Gives `target` the focus by Tab. A list or tree entered so opens its current cell, also when
// the stop is a field in one of its rows (Shift+Tab from the control after it): the list is one
// stop whose current row is where the typing goes.
void TabTo(QWidget* target, const QWidget* focus, bool next, bool pressed)
{
  const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
  if (QWidget* list = pressed ? ListEnteredAt(target, focus) : nullptr) {
    list->setFocus(reason);
    if (EnterFocusedList(next))
      return;
  }
  target->setFocus(reason);
  if (pressed)
    EnterFocusedList(next);
}

// Whether `widget` is the widget of a list that Tab leaves as one control, a cell of it just
// committed with Return (VelUIListCells::LeavesByTab).
bool ListLeftByTab(const QWidget* widget)
{
  const auto* pane = dynamic_cast<const VelUIPaneWidgetQt*>(widget);
  const auto* cells = pane ? dynamic_cast<const VelUIListCells*>(pane->GetPane()) : nullptr;
  return cells && cells->LeavesByTab();
}

// Gives the focus to the stop after the last stop inside `inside` (before the first one).
bool MoveFocusPast(QWidget* window, const QWidget* inside, bool next)
{
  if (!inside)
    return false;
  const std::vector<QWidget*> stops = GetTabChain(window);
  const auto within = [inside](const QWidget* stop) { return stop == inside || inside->isAncestorOf(stop); };
  const auto first = std::find_if(stops.begin(), stops.end(), within);
  if (first == stops.end())
    return false;
  const auto last = std::find_if(stops.rbegin(), stops.rend(), within).base() - 1;
  QWidget* target = nullptr;
  if (next)
    target = last + 1 == stops.end() ? stops.front() : *(last + 1);
  else
    target = first == stops.begin() ? stops.back() : *(first - 1);
  if (within(target))
    return false;
  TabTo(target, inside, next, true);
  return true;
}

} // namespace

std::vector<QWidget*> GetTabChain(QWidget* window)
{
  std::vector<QWidget*> stops;
  if (window)
    CollectStops(window, stops);
  return stops;
}

bool MoveFocusAmongListCells(QWidget* window, bool next)
{
  const QWidget* focus = window ? window->focusWidget() : nullptr;
  VelUIPane* focused = gApplication ? gApplication->GetFocusedPane() : nullptr;
  // A focus widget that is hidden (a cell's field going back to its text) moves the focus on by
  // itself: no Tab was pressed in a cell.
  if (!focus || !focus->hasFocus() || !focus->isVisible() || !focused)
    return false;
  for (VelUIPane* up = focused->GetParent(); up; up = up->GetParent())
    if (auto* cells = dynamic_cast<VelUIListCells*>(up)) {
      if (cells->MoveCellEdit(focused, next))
        return true;
      const VelUIPane* list = cells->GetPaneLeftPastTheCells(focused);
      // Shift+Tab before the first cell does not stop at the list itself, which would open the
      // cell again: the list is left as one control.
      if (!list && !next && StopBefore(window, focus) == PlatformWidget(*up))
        list = up;
      const QWidget* listWidget = list ? PlatformWidget(*list) : nullptr;
      return listWidget && MoveFocusPast(window, listWidget, next);
    }
  return false;
}

bool MoveFocusAlongTabChain(QWidget* window, bool next)
{
  const std::vector<QWidget*> stops = GetTabChain(window);
  if (stops.empty())
    return false;
  const QWidget* focus = window->focusWidget();
  // A focus widget that hides moves the focus on by itself: no Tab was pressed.
  const bool pressed = focus && focus->isVisible() && focus->hasFocus();
  // A list that holds the keyboard after Return committed a cell is left as one control: its
  // rows' fields are no stops of their own, and one of them would take the next keys.
  if (pressed && ListLeftByTab(focus) && MoveFocusPast(window, focus, next))
    return true;
  // The innermost stop that holds the focus: a pane's widget comes before the stops inside it.
  auto current = stops.end();
  for (auto stop = stops.begin(); stop != stops.end(); ++stop)
    if (focus && (*stop == focus || (*stop)->isAncestorOf(focus)))
      current = stop;
  QWidget* target = nullptr;
  if (current == stops.end())
    target = next ? stops.front() : stops.back();
  else if (next)
    target = current + 1 == stops.end() ? stops.front() : *(current + 1);
  else
    target = current == stops.begin() ? stops.back() : *(current - 1);
  TabTo(target, focus, next, pressed);
  return true;
}

} // namespace VelUI
