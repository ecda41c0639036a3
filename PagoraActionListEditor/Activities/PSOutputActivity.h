#pragma once
// The PostScript output step. Its pane (PSOutputActivity::Pane), the general settings pane and
// the settings windows live in files beside it and edit its members through the accessors.
#include "Activities/PSDevices.h"
#include "Framework/ExcludeSeparationList.h"
#include "Framework/FlattenOptions.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/OutputColorMgmtSettings.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/RegmarksSettings.h"
#include "Framework/SeparationMappings.h"
#include "PanelKitLib/ActivityPane.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"

#include <array>
#include <cstdint>

namespace Halix {
class PSGeneralSettingsPane;
}

namespace PagoraProcessor {

// PostScript or EPS for one of the 28 output devices. The activity keeps a working copy of every
// device profile while it lives and stores only the selected device and the current values: the
// device parameter comes before every device value, so reading it loads the device and the
// stored values read after it overwrite what the device gave.
class PSOutputActivity : public ProcessorActivity {
public:
  // The device parameter: reading it switches devices.
  class OutputDevice final : public StepKernel::BasicActionPreference {
  public:
    explicit OutputDevice(PSOutputActivity& owner) : mOwner(owner) {}

    int GetID() const { return mID; }
    // Switches to a device in 0 to 27; any other value changes nothing.
    void SetID(int id);

    bool SaveToXml(Xml::Element& element, const StepKernel::XMLParameterFilter* filter) const override;
    // Whatever the stored text, only a device number in 0 to 27 changes the device; the
    // answer is success in every case.
    bool ReadFromXml(const Xml::Element& element) override;
    StepKernel::StoredValue HoldsStoredForm(const Xml::Element& stored) const override;
    void SaveToPWSDatum(PWSDatum& datum) const override;
    void ReadFromPWSDatum(const PWSDatum& datum) override;

  private:
    friend class PSOutputActivity;

    PSOutputActivity& mOwner;
    int32_t mID = kDefaultPSDevice;
  };

  // The step's parameter pane: the general settings pane, started when built and ended on
  // commit.
  class Pane : public Halix::ActivityPane {
  public:
    Pane(VelUI::VelUIPane* parent, PSOutputActivity& activity, const StepKernel::acteditpartyp* parameters);
    ~Pane() override;

    Halix::PSGeneralSettingsPane* GetGeneralSettingsPane() const { return mGeneral; }

  protected:
    void CommitChangesSelf() override;

  private:
    PSOutputActivity& mPSActivity;
    Halix::PSGeneralSettingsPane* mGeneral = nullptr;
  };

  PSOutputActivity();
  ~PSOutputActivity() override;

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;
  // A clear mask bit lets the device fix an option: its int goes back to the device's value.
  // Then the words are rebuilt from the ints.
  void CheckUpdatedParameters() override;
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override;
  // Derives the option ints from the current words: every option when forced (a device
  // switch), else only those the device fixes. The copies of the device values are always
  // refreshed.
  void UpdatePrintPS(bool force);

  OutputDevice& GetOutputDevice() { return mDevice; }
  ExtraPSSettings& GetExtraSettings() { return mExtra; }
  PSSettings& GetDeviceSettings() { return mCurrent; }
  PSClipSettings& GetClipSettings() { return mClip; }
  // The int of an option of the catalogue ('Pg26': the clip record's ruler lock).
  int32_t& FlagValue(const char* key) { return FlagMember(PSFlagIndex(key)); }
  RegmarksSettings& GetRegmarksSettings() { return mRegmarks; }
  OpenPGFileSettings& GetOpenSettings() { return mOpenSettings; }
  FlattenOptions& GetFlattenOptions() { return mFlatten; }
  OutputColorMgmtSettings& GetColorManagement() { return mColorManagement; }
  SeparationMappings& GetOutputSeparations() { return mOutputSeparations; }
  ExcludeSeparationList& GetExcludeSeparations() { return mExclude; }
  StepKernel::Template& GetTemplate() { return mTemplate; }
  StepKernel::NameTemplate& GetTitleTemplate() { return mTitleTemplate; }
  StepKernel::FileProperty& GetDotgainFile() { return mDotgainFile; }
  StepKernel::FileProperty& GetCalibrationRoot() { return mCalibrationRoot; }
  StepKernel::StringDataEntry& GetPlateName() { return mPlateName; }
  int32_t& IgnoreScreeningErrors() { return mIgnoreScreeningErrors; }
  int32_t& SearchSeparations() { return mSearchSeparations; }
  int32_t& EnableExclude() { return mEnableExclude; }

private:
  // Stores the current settings into their slot and loads the device's slot.
  void SwitchDevice(int id);
  int32_t& FlagMember(std::size_t index) { return index == kClipRulerFlag ? mClip.lockedToRuler : mExtra.flags.at(index); }
  void DeclareParameters();

  ExtraPSSettings mExtra;
  PSSettings mCurrent;
  PSClipSettings mClip;
  RegmarksSettings mRegmarks;
  OutputDevice mDevice;
  int32_t mLoadedSlot = -1;
  StepKernel::Template mTemplate;
  StepKernel::NameTemplate mTitleTemplate;
  int32_t mIgnoreScreeningErrors = 0;
  int32_t mSearchSeparations = 1;
  StepKernel::FileProperty mCalibrationRoot;
  StepKernel::FileProperty mDotgainFile;
  StepKernel::StringDataEntry mPlateName;
  FlattenOptions mFlatten;
  OutputColorMgmtSettings mColorManagement;
  StepKernel::StringProperty mSeparationList;
  SeparationMappings mOutputSeparations;
  ExcludeSeparationList mExclude;
  int32_t mEnableExclude = 0;
  std::array<PSSettings, kPSDeviceCount> mSlots;
  OpenPGFileSettings mOpenSettings;
};

} // namespace PagoraProcessor
