#pragma once
// The DISTANCE & DIRECTION tab of the rule-sheet editor: trapping mode, distance, minimum ink
// difference, directions and pull back, and in a foldable advanced section the optional
// per-ink distances, image and pull-back options, ink sequence and overshoot mode. Every control
// writes straight into the edited rule sheet; the sheet's change callback makes the editor
// refresh the tab.
#include "SnareUI/RuleSheetDialogParameterID.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include <functional>
#include <map>
#include <memory>

namespace RuleSheets {
class RuleSheet;
}
namespace VelUI {
class VelUIAreaLayout;
class VelUIPaneCheckBox;
class VelUIPaneDisclosablePane;
class VelUIPaneEditEntry;
class VelUIPaneLayout;
class VelUIPanePopup;
} // namespace VelUI

namespace SnareUI {
class UnitModelRangeLimiter;
}

namespace SnareUI::RuleSheetUI {

class DistanceAndDirectionPane : public VelUI::VelUIPaneContaining {
public:
  // Distances are refused outside 0 to 500 mm.
  static constexpr double kMaximumDistance = 500.0;

  // `ruleSheet` outlives the tab; `sizeChanged` must be set.
  DistanceAndDirectionPane(VelUI::VelUIPane* parent, RuleSheets::RuleSheet& ruleSheet, std::function<void()> sizeChanged,
                           ContextualMenuSetupFunction setup, ContextualMenuExecuteFunction execute);
  ~DistanceAndDirectionPane() override;

  void UpdateFromTicket();
  void SetTicket(RuleSheets::RuleSheet& other);
  void UpdateEnabledStates();
  void UpdateAdvancedSectionTitle();

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

  // The controls, for the editor and for tests.
  VelUI::VelUIPanePopup* GetTrappingPopup() const { return mTrapping; }
  VelUI::VelUIPaneEditEntry* GetTrapDistanceField() const { return mDistanceFields[kTrap]; }
  VelUI::VelUIPaneEditEntry* GetMinimumInkDifferenceField() const { return mInkDifferenceField; }
  VelUI::VelUIPanePopup* GetReverseDirectionPopup() const { return mReverseDirection; }
  VelUI::VelUIPanePopup* GetImageTrappingPopup() const { return mImageTrapping; }
  VelUI::VelUIPanePopup* GetPullbackPopup() const { return mPullback; }
  VelUI::VelUIPaneDisclosablePane* GetAdvancedSection() const { return mAdvanced; }
  VelUI::VelUIPaneCheckBox* GetIntoBlackBox() const { return mHasBoxes[kBlack]; }
  VelUI::VelUIPaneCheckBox* GetIntoSpotBox() const { return mHasBoxes[kSpot]; }
  VelUI::VelUIPaneCheckBox* GetIntoImageBox() const { return mHasBoxes[kImage]; }
  VelUI::VelUIPaneCheckBox* GetPullbackBox() const { return mHasBoxes[kPullback]; }
  VelUI::VelUIPaneEditEntry* GetBlackDistanceField() const { return mDistanceFields[kBlack]; }
  VelUI::VelUIPaneEditEntry* GetSpotDistanceField() const { return mDistanceFields[kSpot]; }
  VelUI::VelUIPaneEditEntry* GetImageDistanceField() const { return mDistanceFields[kImage]; }
  VelUI::VelUIPaneEditEntry* GetPullbackDistanceField() const { return mDistanceFields[kPullback]; }
  VelUI::VelUIPaneCheckBox* GetTrapImagesToImagesBox() const { return mTrapImagesToImages; }
  VelUI::VelUIPaneCheckBox* GetAlsoPullbackLightInksBox() const { return mAlsoPullbackLightInks; }
  VelUI::VelUIPaneCheckBox* GetPullbackImagesAndGradientsBox() const { return mPullbackVariable; }
  VelUI::VelUIPanePopup* GetInkSequencePopup() const { return mInkSequence; }
  VelUI::VelUIPanePopup* GetOvershootPopup() const { return mOvershoot; }
  // Whether the cell of a control (or its label) is shown.
  bool IsCellShown(const VelUI::VelUIPane* pane) const;

private:
  // The distances, in the order the tab reads and writes them.
  enum Distance { kTrap, kBlack, kSpot, kImage, kPullback, kDistanceCount };

  bool HasDistance(int distance) const;
  void SetHasDistance(int distance, bool value);
  double GetDistance(int distance) const;
  void SetDistance(int distance, double value);
  void ShowCell(VelUI::VelUIPane* pane, bool shown);

  RuleSheets::RuleSheet& mRuleSheet;
  bool mUpdating = false;
  std::function<void()> mSizeChanged;
  std::unique_ptr<UnitModelRangeLimiter> mDistanceModels[kDistanceCount];
  std::unique_ptr<UnitModelRangeLimiter> mInkDifferenceModel;
  // The grid cells of the controls and of their labels, by control; neither owned.
  std::map<const VelUI::VelUIPane*, VelUI::VelUIPaneLayout*> mCells;
  std::map<const VelUI::VelUIPane*, VelUI::VelUIPaneLayout*> mLabelCells;
  VelUI::VelUIPaneLayout* mPullbackLabelCell = nullptr;
  VelUI::VelUIPanePopup* mTrapping = nullptr;
  VelUI::VelUIPaneEditEntry* mDistanceFields[kDistanceCount] = {};
  VelUI::VelUIPaneEditEntry* mInkDifferenceField = nullptr;
  VelUI::VelUIPanePopup* mReverseDirection = nullptr;
  VelUI::VelUIPanePopup* mImageTrapping = nullptr;
  VelUI::VelUIPanePopup* mPullback = nullptr;
  VelUI::VelUIPaneDisclosablePane* mAdvanced = nullptr;
  VelUI::VelUIPaneCheckBox* mHasBoxes[kDistanceCount] = {};
  VelUI::VelUIPaneCheckBox* mTrapImagesToImages = nullptr;
  VelUI::VelUIPaneCheckBox* mAlsoPullbackLightInks = nullptr;
  VelUI::VelUIPaneCheckBox* mPullbackVariable = nullptr;
  VelUI::VelUIPanePopup* mInkSequence = nullptr;
  VelUI::VelUIPanePopup* mOvershoot = nullptr;
  VelUI::VelUIAreaLayout* mPullbackSpacer = nullptr; // owned by the advanced grid
};

} // namespace SnareUI::RuleSheetUI
