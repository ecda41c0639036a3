#pragma once
// Pieces shared by the views that show model items in recycled row panes under a list header
// and drive the scroll view's bars themselves: the list view frame and the tree view frame.
#include "VelSys/Broadcaster.h"
#include <memory>
#include <utility>
#include <vector>

namespace VelUI {

class VelUIDataObject;
class VelUIModelRenderer;
class VelUIPane;
class VelUIPaneListHeader;
class VelUIPaneScrollBar;

// Stores the column's strategy, deleting the one before; false when it was already set. The
// strategy is taken before the column is checked (std::out_of_range), so that it never leaks.
template <class Strategy>
bool ReplaceColumnStrategy(std::vector<std::unique_ptr<Strategy>>& strategies, int column, Strategy* strategy)
{
  std::unique_ptr<Strategy> owned(strategy);
  std::unique_ptr<Strategy>& place = strategies.at(static_cast<std::size_t>(column));
  if (place.get() == strategy) {
    owned.release();
    return false;
  }
  place = std::move(owned);
  return true;
}

// Stops `listener` hearing the broadcaster in `place`, stores `sender` there and listens to it.
template <class Sender>
void ListenInstead(Sender*& place, Sender* sender, VelSys::Listener* listener)
{
  if (place)
    place->RemoveListener(listener);
  place = sender;
  if (place)
    place->AddListener(listener);
}

// The address an in-process pointer drag carries, or null when the data holds none.
const void* DraggedPointer(const VelUIDataObject& data);

// Measures each column's renderer on a scratch pane under `parent`, gives the header its
// standard width and answers the largest standard height (0 when no pane has a height).
// `measuring` is the view's: the header's notifications of the widths come back to the view,
// whose update then answers 0 here and leaves the layout to the measure running.
int MeasureRowHeight(const std::vector<std::unique_ptr<VelUIModelRenderer>>& renderers, VelUIPane* parent,
                     VelUIPaneListHeader& header, bool& measuring);

// The first and last visible logical columns in visual order (-1 for none).
std::pair<int, int> GetVisibleColumnRange(const VelUIPaneListHeader& header);

// A scroll bar's 'scrh' or 'scrv': stores its position in `position`; true when that changed.
bool TakeScrollPosition(VelSys::BroadcastParameter* parameter, int& position);

// The rows' bars: vertical in rows (step 1, a page of the rows that fit), horizontal in pixels
// over the visible columns (step 10, a page of the frame's width). Either may be null.
struct RowScrollState {
  int itemCount;
  int firstRow;
  int rowHeight;
  int frameHeight;
  int frameWidth;
  int horizontalOffset;
};
void UpdateRowScrollBars(VelUIPaneScrollBar* vertical, VelUIPaneScrollBar* horizontal,
                         const VelUIPaneListHeader& header, int columns, const RowScrollState& state);

} // namespace VelUI
