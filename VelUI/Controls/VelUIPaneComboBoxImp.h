#pragma once
// The kind interface of a combo box's platform half: an editable native combo box. Text and
// natural size go through the generic half.
//
// What the half does for the pane: after every change of the text by the user it calls the
// pane's DoValueFieldChanged(); picking a string makes it the field's text; when editing ends
// with a text changed since the last accept it sets the pane's text and calls
// DoValueFieldAccepted(); while the user types it completes the text with the first string, in
// list order, that begins with the typed text, case ignored.
#include "VelSys/Geometry.h"
#include "VelSys/Uni16String.h"
#include <vector>

namespace VelUI {

class VelUIPane;

class VelUIPaneComboBoxImp {
public:
  virtual ~VelUIPaneComboBoxImp();
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) = 0;
  // Replaces the drop-down strings with a copy of the list, in its order.
  virtual void SetStringList(const std::vector<Uni16String>& strings) = 0;
  // How many strings the open drop-down shows at once. Base: nothing.
  virtual void SetVisibleItemCount(int count);
  // The current text has been accepted (see VelUIPaneDataEntryImp). Base: nothing.
  virtual void DoValueFieldAccepted();
};

} // namespace VelUI
