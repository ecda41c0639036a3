#pragma once
// A scroll bar as the pane base sees it: class identifier 'scrb' and the pane it scrolls, which
// ScrollIntoView moves. The controls complete it (values, steps, the 'scrh' and 'scrv' messages).
#include "VelUI/Core/VelUIPane.h"

namespace VelUI {

class VelUIPaneScrollBar : public VelUIPane {
public:
  // A bar under `parent` with the identifier (0: generated), on the factory's scroll-bar half.
  VelUIPaneScrollBar(VelUIPane* parent, unsigned int id);
  ~VelUIPaneScrollBar() override;

  unsigned int GetClassID() const override;
  // The pane the bar scrolls; not owned, null for none.
  VelUIPane* GetSlave() const { return mSlave; }
  void SetSlave(VelUIPane* slave) { mSlave = slave; }

private:
  VelUIPane* mSlave = nullptr;
};

} // namespace VelUI
