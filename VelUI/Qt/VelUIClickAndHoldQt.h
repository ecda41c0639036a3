#pragma once
// The half of the click-and-hold helper: once the primary button stayed down on a pane, pops
// up the pane's contextual menu at the press.
#include "VelUI/Controls/ClickAndHoldHelper.h"
#include <memory>

namespace VelUI {

class ClickAndHoldHelperImpQt : public ClickAndHoldHelperImpBase {
public:
  using ClickAndHoldHelperImpBase::ClickAndHoldHelperImpBase;

  static std::unique_ptr<ClickAndHoldHelperImpBase> Make(ClickAndHoldHelper& helper);

  // Nothing without a held pane. When the held pane shows in a visible window and it or an
  // ancestor wants a menu on click-and-hold, the held pane fills a contextual menu; one with
  // items pops up at the press and the choice goes to the held pane. Without menu halves on
  // this platform no menu is made. The held pane is forgotten in every case.
  void Execute() override;
};

} // namespace VelUI
