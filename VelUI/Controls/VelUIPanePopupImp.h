#pragma once
// The kind interface shared by the halves of the three popup panes. When the user picks an item
// other than the one picked before (or any item, once asked to report repeated choices), the
// half calls the pane's DoValueFieldChanged.
#include "VelSys/Geometry.h"
#include "VelSys/Uni16String.h"
#include <vector>

namespace VelUI {

class VelUIDrawingImage;
class VelUIPane;

class VelUIPanePopupImp {
public:
  virtual ~VelUIPanePopupImp();
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) = 0;
  virtual void SetBordered(bool bordered) = 0;
  virtual void Clear() = 0;
  // Inserts before `index`; an empty string is a separator. A popup without items selects item 0.
  virtual void InsertStringList(int index, const std::vector<Uni16String>& strings) = 0;
  virtual std::vector<Uni16String> GetStringList() const = 0;
  virtual void SetImage(int index, const VelUIDrawingImage* image) = 0;
  virtual void SetItemEnabled(int index, bool enabled) = 0;
  // False for an index of no item.
  virtual bool IsItemEnabled(int index) const = 0;
  // -1 and any value below it select nothing.
  virtual void SelectItem(int index) = 0;
  // -1 for none.
  virtual int GetSelectedItem() const = 0;
  // Whether picking the item already picked reports a change too; off by default.
  virtual void SetReportsRepeatedChoice(bool reports) = 0;
};

} // namespace VelUI
