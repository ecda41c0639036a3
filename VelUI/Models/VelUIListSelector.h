#pragma once
// Decides how clicks, keys and the select-all commands change a list selection. The views
// pass `rows`, the model indices of the rows they show in display order, and `row`, a
// position in `rows` or -1 for none. Each operation answers whether it handled the event.
#include "VelSys/FourCharCode.h"
#include "VelUI/Core/VelUIPane.h"

#include <vector>

namespace VelUI {

class VelUIKeyboardEvent;
class VelUIMenuItem;

inline constexpr unsigned int kSelectAllCommand = VelSys::FourCC("sela");
inline constexpr unsigned int kDeselectAllCommand = VelSys::FourCC("dsla");

class VelUIListSelector {
public:
  virtual ~VelUIListSelector();
  // `row` is the shown row under the click, -1 when the click hit no row.
  virtual bool OnMouseDown(const std::vector<int>& rows, int row, const VelUIPane::ClickActionParameters& parameters) = 0;
  // `row` is the shown row the key moves to.
  virtual bool OnKeyDown(const std::vector<int>& rows, int row, VelUIKeyboardEvent& event) = 0;
  virtual bool OnUpdateMenuItem(const std::vector<int>& rows, VelUIMenuItem& item) = 0;
  virtual bool OnExecuteMenuItem(const std::vector<int>& rows, const VelUIMenuItem& item) = 0;
};

} // namespace VelUI
