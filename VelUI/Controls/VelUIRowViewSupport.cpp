#include "VelUI/Controls/VelUIRowViewSupport.h"
#include "VelUI/Controls/VelUIPaneListHeader.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIMimeData.h"
#include "VelUI/Core/VelUIPaneScrollBar.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include <algorithm>
#include <cstring>

namespace VelUI {

const void* DraggedPointer(const VelUIDataObject& data)
{
  const VelUIMimeData* mime = data.GetMimeData(kMimeTypePointer);
  if (!mime)
    return nullptr;
  const std::vector<unsigned char> bytes = mime->GetData();
  const void* pointer = nullptr;
  if (bytes.size() != sizeof pointer)
    return nullptr;
  std::memcpy(&pointer, bytes.data(), sizeof pointer);
  return pointer;
}

int MeasureRowHeight(const std::vector<std::unique_ptr<VelUIModelRenderer>>& renderers, VelUIPane* parent,
                     VelUIPaneListHeader& header, bool& measuring)
{
  if (measuring)
    return 0;
  measuring = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{measuring};
  int rowHeight = 0;
  for (std::size_t column = 0; column < renderers.size(); ++column) {
    std::unique_ptr<VelUIPane> scratch(renderers[column]->CreatePane(parent));
    unsigned int width = 0, height = 0;
    scratch->GetStandardSize(width, height);
    scratch.reset();
    header.SetColumnStandardWidth(static_cast<int>(column), static_cast<int>(width));
    rowHeight = std::max(rowHeight, static_cast<int>(height));
  }
  return rowHeight;
}

std::pair<int, int> GetVisibleColumnRange(const VelUIPaneListHeader& header)
{
  int first = -1, last = -1;
  for (int visual = 0; visual < header.GetNumberOfColumns(); ++visual) {
    const int logical = header.GetLogicalIndex(visual);
    if (header.IsColumnVisible(logical)) {
      if (first < 0)
        first = logical;
      last = logical;
    }
  }
  return {first, last};
}

bool TakeScrollPosition(VelSys::BroadcastParameter* parameter, int& position)
{
  const auto* value = dynamic_cast<VelSys::BroadcastSingleParameter<unsigned int>*>(parameter);
  if (!value || static_cast<int>(value->GetValue()) == position)
    return false;
  position = static_cast<int>(value->GetValue());
  return true;
}

void UpdateRowScrollBars(VelUIPaneScrollBar* vertical, VelUIPaneScrollBar* horizontal,
                         const VelUIPaneListHeader& header, int columns, const RowScrollState& state)
{
  const int page = state.rowHeight > 0 ? state.frameHeight / state.rowHeight : 0;
  if (vertical) {
    vertical->SetScrollBarStep(1);
    vertical->SetScrollBarPage(static_cast<uint32_t>(std::max(page, 0)));
    vertical->SetScrollBarInfo(state.itemCount, page, state.firstRow);
  }
  if (horizontal) {
    int total = 0;
    for (int column = 0; column < columns; ++column)
      total += header.IsColumnVisible(column) ? header.GetColumnWidth(column) : 0;
    horizontal->SetScrollBarStep(10);
    horizontal->SetScrollBarPage(static_cast<uint32_t>(std::max(state.frameWidth, 0)));
    horizontal->SetScrollBarInfo(total, state.frameWidth, state.horizontalOffset);
  }
}

} // namespace VelUI
