#pragma once
// The FLATTENING OPTIONS dialog of the steps that flatten transparency. Resolutions are shown
// in the unit chosen ("ppi" or "ppcm") and always stored in pixels per inch. The working values
// reach the block on OK; Cancel puts back the unit and the no-noise flag too, which their
// controls change at once.
#include "Framework/FlattenOptions.h"
#include "Framework/SettingsDialog.h"
#include "StepKernel/Properties.h"

class HalixCheckBox;
class HalixPopup;
namespace Halix {
class DoubleEditEntry;
class IntegerEditEntry;
} // namespace Halix

class FlattenOptionsWindow : public SettingsDialog {
public:
  FlattenOptionsWindow(unsigned int layer, PagoraProcessor::FlattenOptions& options, StepKernel::Activity& activity);

  // The factor of both resolutions follows the unit (2.54 for "ppcm").
  void UpdateResolutions();
  // Without the no-noise range, its start and end are 0 and cannot be edited.
  void UpdateNoiseRange();

  HalixPopup* GetUnitPopup(int index) const { return mUnitPopups[index]; }
  Halix::DoubleEditEntry* GetResolutionEntry(int index) const { return mResolutionEntries[index]; }
  Halix::IntegerEditEntry* GetNoiseEntry() const { return mNoiseEntry; }
  Halix::IntegerEditEntry* GetStartEntry() const { return mStartEntry; }
  Halix::IntegerEditEntry* GetEndEntry() const { return mEndEntry; }
  HalixCheckBox* GetNoNoiseBox() const { return mNoNoiseBox; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void YesSelf() override;
  void RestoreSelf() override;

private:
  PagoraProcessor::FlattenOptions& mOptions;
  PagoraProcessor::FlattenerSettings mAtOpening;
  StepKernel::DoubleProperty mResolution;
  StepKernel::DoubleProperty mMaxResolution;
  StepKernel::IntegerProperty mNoise;
  StepKernel::IntegerProperty mStart;
  StepKernel::IntegerProperty mEnd;
  int32_t mVectorize;
  HalixPopup* mUnitPopups[2] = {};
  Halix::DoubleEditEntry* mResolutionEntries[2] = {};
  Halix::IntegerEditEntry* mNoiseEntry = nullptr;
  Halix::IntegerEditEntry* mStartEntry = nullptr;
  Halix::IntegerEditEntry* mEndEntry = nullptr;
  HalixCheckBox* mNoNoiseBox = nullptr;
};

// A new dialog of window-layer word 0x307, not shown; the caller opens it as a sheet of its
// pane.
FlattenOptionsWindow* CreateFlattenOptionsWindow(PagoraProcessor::FlattenOptions& options, StepKernel::Activity& activity);
