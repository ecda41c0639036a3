#pragma once
// The PROCESSING tab of the rule-sheet editor: how colour pairs with several hits are decided,
// the optional restrictions (existing trap layers, bitmaps) and the closing of small gaps. Each
// control writes straight into the edited rule sheet.
#include "SnareUI/RuleSheetDialogParameterID.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include <memory>

namespace RuleSheets {
class RuleSheet;
}
namespace VelUI {
class VelUIPaneCheckBox;
class VelUIPaneEditEntry;
class VelUIPaneRadioButton;
class VelUIRadioButtonGroup;
} // namespace VelUI

namespace SnareUI {
class ContextualMenuPane;
class UnitModelRangeLimiter;
} // namespace SnareUI

namespace SnareUI::RuleSheetUI {

class ProcessingPane : public VelUI::VelUIPaneContaining {
public:
  // `ruleSheet` outlives the tab; `flags` choose the restriction rows, fixed from here on.
  ProcessingPane(VelUI::VelUIPane* parent, RuleSheets::RuleSheet& ruleSheet, RuleSheetDialogFlags flags,
                 ContextualMenuSetupFunction setup, ContextualMenuExecuteFunction execute);
  ~ProcessingPane() override;

  void UpdateFromTicket();
  void SetTicket(RuleSheets::RuleSheet& other);

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

  VelUI::VelUIPaneRadioButton* GetHandlingButton(int handling) const { return mHandling[handling]; }
  VelUI::VelUIPaneEditEntry* GetSmallObjectSizeField() const { return mSmallObjectField; }
  // Null unless the flags ask for the row.
  VelUI::VelUIPaneCheckBox* GetIgnoreTrapLayersBox() const { return mIgnoreTrapLayers; }
  VelUI::VelUIPaneCheckBox* GetIgnoreBitmapsBox() const { return mIgnoreBitmaps; }
  VelUI::VelUIPaneCheckBox* GetCloseSmallGapsBox() const { return mCloseSmallGaps; }
  VelUI::VelUIPaneEditEntry* GetGapSizeField() const { return mGapField; }
  // The "RESTRICTIONS:" label's pane: a contextual-menu pane when one restriction shows, a
  // plain label when both do; null when none does.
  VelUI::VelUIPane* GetRestrictionsLabel() const { return mRestrictionsLabel; }
  // The grid row of the "SMALL GAPS:" label.
  unsigned int GetSmallGapsRow() const { return mSmallGapsRow; }

private:
  RuleSheets::RuleSheet& mRuleSheet;
  std::unique_ptr<VelUI::VelUIRadioButtonGroup> mGroup;
  std::unique_ptr<UnitModelRangeLimiter> mSmallObjectModel;
  std::unique_ptr<UnitModelRangeLimiter> mGapModel;
  VelUI::VelUIPaneRadioButton* mHandling[3] = {};
  VelUI::VelUIPaneEditEntry* mSmallObjectField = nullptr;
  VelUI::VelUIPaneCheckBox* mIgnoreTrapLayers = nullptr;
  VelUI::VelUIPaneCheckBox* mIgnoreBitmaps = nullptr;
  VelUI::VelUIPaneCheckBox* mCloseSmallGaps = nullptr;
  VelUI::VelUIPaneEditEntry* mGapField = nullptr;
  VelUI::VelUIPane* mRestrictionsLabel = nullptr;
  unsigned int mSmallGapsRow = 0;
};

} // namespace SnareUI::RuleSheetUI
