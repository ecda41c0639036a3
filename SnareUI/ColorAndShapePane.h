#pragma once
// The COLOR & SHAPE tab of the rule-sheet editor: trap colour intensity, image trap colour,
// truncation, end caps, corners with their miter limit and, in a foldable advanced section,
// the truncation of traps into black. Every control writes straight into the edited rule
// sheet through its setters; the sheet's change callback makes the editor refresh the tab.
#include "SnareUI/RuleSheetDialogParameterID.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include <functional>
#include <memory>

namespace RuleSheets {
class RuleSheet;
}
namespace VelUI {
class VelUIPaneCheckBox;
class VelUIPaneDisclosablePane;
class VelUIPaneEditEntry;
class VelUIPanePopup;
class VelUIPaneSegmentedButton;
} // namespace VelUI

namespace SnareUI {
class DoubleModelRangeLimiter;
class UnitModelRangeLimiter;
} // namespace SnareUI

namespace SnareUI::RuleSheetUI {

class ColorAndShapePane : public VelUI::VelUIPaneContaining {
public:
  // `ruleSheet` outlives the tab. `relayout` must be set: the tab calls it whenever its height
  // may have changed. The two menu functions go unchanged to every contextual-menu pane.
  ColorAndShapePane(VelUI::VelUIPane* parent, RuleSheets::RuleSheet& ruleSheet, std::function<void()> relayout,
                    ContextualMenuSetupFunction setup, ContextualMenuExecuteFunction execute);
  ~ColorAndShapePane() override;

  // Copies `other` into the edited sheet (callback, name, rules, parameters), then refreshes.
  void SetTicket(RuleSheets::RuleSheet& other);
  void UpdateFromTicket();
  void UpdateEnabledStates();
  void UpdateAdvancedSectionTitle();

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

  // The controls, for the editor and for tests.
  VelUI::VelUIPaneEditEntry* GetIntensityField() const { return mIntensityField; }
  VelUI::VelUIPanePopup* GetImageTrapColorPopup() const { return mImageTrapPopup; }
  VelUI::VelUIPaneSegmentedButton* GetTruncationButtons() const { return mTruncation; }
  VelUI::VelUIPaneSegmentedButton* GetEndCapsButtons() const { return mCaps; }
  VelUI::VelUIPaneSegmentedButton* GetCornersButtons() const { return mCorners; }
  VelUI::VelUIPaneEditEntry* GetMiterLimitField() const { return mMiterField; }
  VelUI::VelUIPaneDisclosablePane* GetAdvancedSection() const { return mAdvanced; }
  VelUI::VelUIPaneCheckBox* GetIntoBlackCheckBox() const { return mIntoBlack; }
  VelUI::VelUIPaneSegmentedButton* GetBlackTruncationButtons() const { return mBlackTruncation; }

private:
  RuleSheets::RuleSheet& mRuleSheet;
  std::function<void()> mRelayout;
  // Deleted first by the destructor, miter limit before intensity.
  std::unique_ptr<UnitModelRangeLimiter> mIntensityModel;
  std::unique_ptr<DoubleModelRangeLimiter> mMiterModel;
  VelUI::VelUIPaneEditEntry* mIntensityField = nullptr;
  VelUI::VelUIPanePopup* mImageTrapPopup = nullptr;
  VelUI::VelUIPaneSegmentedButton* mTruncation = nullptr;
  VelUI::VelUIPaneSegmentedButton* mCaps = nullptr;
  VelUI::VelUIPaneSegmentedButton* mCorners = nullptr;
  VelUI::VelUIPaneEditEntry* mMiterField = nullptr;
  VelUI::VelUIPaneDisclosablePane* mAdvanced = nullptr;
  VelUI::VelUIPaneCheckBox* mIntoBlack = nullptr;
  VelUI::VelUIPaneSegmentedButton* mBlackTruncation = nullptr;
};

} // namespace SnareUI::RuleSheetUI
