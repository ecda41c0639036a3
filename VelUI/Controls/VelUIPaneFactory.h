#pragma once
// Builds a pane later, on demand: the list and tree views take one for the pane they show
// in place of their rows.
namespace VelUI {

class VelUIPane;

class VelUIPaneFactory {
public:
  virtual ~VelUIPaneFactory() = default;
  // A new pane, made a child of `parent`, which owns it.
  virtual VelUIPane* Create(VelUIPane* parent) const = 0;
};

} // namespace VelUI
