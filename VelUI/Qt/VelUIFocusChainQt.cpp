#include "VelUI/Qt/VelUIFocusChainQt.h"
#include "VelUI/Qt/VelUIPaneQt.h"
#include <QApplication>
#include <QWidget>
#include <algorithm>

namespace VelUI {

namespace {

bool IsTabStop(const QWidget* widget)
{
  return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// The shown child widgets in reading order: a child joins the row of the first child of that
// row when its vertical middle lies within that child's height.
std::vector<QWidget*> ChildrenInReadingOrder(const QWidget* parent)
{
  std::vector<QWidget*> children;
  for (QObject* object : parent->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (child && !child->isWindow() && child->isVisible())
      children.push_back(child);
  }
  std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
    return a->geometry().top() < b->geometry().top();
  });
  std::vector<QWidget*> ordered;
  ordered.reserve(children.size());
  for (std::size_t first = 0; first < children.size();) {
    const QRect row = children[first]->geometry();
    std::size_t end = first + 1;
    while (end < children.size() && children[end]->geometry().center().y() <= row.bottom())
      ++end;
    std::stable_sort(children.begin() + static_cast<std::ptrdiff_t>(first),
                     children.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const QWidget* a, const QWidget* b) { return a->geometry().left() < b->geometry().left(); });
    ordered.insert(ordered.end(), children.begin() + static_cast<std::ptrdiff_t>(first),
                   children.begin() + static_cast<std::ptrdiff_t>(end));
    first = end;
  }
  return ordered;
}

void CollectStops(const QWidget* parent, std::vector<QWidget*>& stops)
{
  for (QWidget* child : ChildrenInReadingOrder(parent)) {
    if (IsTabStop(child) && !child->focusProxy()) {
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

} // namespace

std::vector<QWidget*> GetTabChain(QWidget* window)
{
  std::vector<QWidget*> stops;
  if (window)
    CollectStops(window, stops);
  return stops;
}

bool MoveFocusAlongTabChain(QWidget* window, bool next)
{
  const std::vector<QWidget*> stops = GetTabChain(window);
  if (stops.empty())
    return false;
  const QWidget* focus = window->focusWidget();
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
  target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

} // namespace VelUI
