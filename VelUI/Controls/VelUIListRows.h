#pragma once
// Small rules shared by the views that recycle a few row panes over many items.
#include "VelUI/Core/VelUIPane.h"

namespace VelUI {

// The first row to show so that the row at `position` is in view, `page` (at least 1) rows
// being fully shown from `first`: unchanged when it is, else the row becomes the top or the
// bottom row.
inline int FirstRowShowing(int position, int first, int page)
{
  if (position < first)
    return position;
  if (position > first + page - 1)
    return position - page + 1;
  return first;
}

// Whether `pane` is `ancestor` or lies inside it.
inline bool IsPaneInside(const VelUIPane* pane, const VelUIPane* ancestor)
{
  for (; pane; pane = pane->GetParent())
    if (pane == ancestor)
      return true;
  return false;
}

} // namespace VelUI
