#pragma once
// The classic vector trapping step: its trapping values, the trapping-pair definitions, the
// opaque-trap output template and the flattening options.
#include "Activities/TrappingPairs.h"
#include "Framework/FlattenOptions.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ItemTouches.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"

#include <cstdint>

namespace VelUI {
class VelUIPane;
}

namespace PagoraProcessor {

class TrappingActivity : public ProcessorActivity {
public:
  // Trapper versions, the values of the version popup.
  enum TrapperVersion : int32_t { kPackaging = 0, kCommercial = 1, kFourStage = 2 };

  // The trapping values. Distances are internal units; flags are 0 or 1.
  struct TrapParameters {
    TrapParameters() { SetupDefaults(); }

    // Every field and every old-value slot to its default.
    void SetupDefaults();
    // Keeps the user's value of each field that a version may force in its old-value slot.
    void SaveParameters();
    // Makes `version` the working version and forces or gives back the fields that it rules.
    void ApplyTrapperVersion(int32_t version);

    int32_t DistanceIntoColor;
    int32_t DistanceIntoBlack;
    int32_t DistanceIntoCT;
    int32_t ColorCenterError;  // 0 "OFF", 1 "15 %", 2 "8 %", 3 "4 %", 4 "2 %", 5 "1 %", 6 "0.5 %"
    int32_t BlackCenterError;
    int32_t Corners;           // 0 mitered, 1 rounded, 3 square
    float MitreRatio;
    int32_t SplitGradation;
    int32_t SpreadGradationIntoFlat;  // 0 step into gradations, 1 always toward flat
    int32_t TrapCT;
    int32_t WhiteFrame;
    int32_t WhiteFrameMaxSize;
    int32_t ClipChokes;
    int32_t Intensity;
    int32_t Threshold;
    int32_t CTAllSeparations;
    int32_t BlackMargin;
    int32_t TrapperVersionValue;
    int32_t KeepAwayRichBlack;
    int32_t HandleAsOne;
    int32_t TrapCTToCT;
    int32_t TrapCTMode;        // 0 step into images, 1 always toward image
    int32_t OutputTrapsOpaque; // 0 blended, 1 opaque
    int32_t RemoveTraps;
    int32_t DetectSmallGaps;
    int32_t VectorizeOpacityMasks;

    int32_t OldClipChokes;
    int32_t OldCorners;
    int32_t OldTrapCT;
    int32_t OldCTAllSeparations;
    int32_t OldTrapCTToCT;
    int32_t OldTrapCTMode;
    int32_t OldSplitGradation;
    int32_t OldSpreadGradationIntoFlat;
    int32_t OldWhiteFrame;
    int32_t OldHandleAsOne;
  };

  // The trapping pairs, stored as a list of pairs, each a list of one record per separation.
  // What of it was touched (StepKernel::ListProperty::TakeTouches): the whole for clearing,
  // reading and a reference to the pairs handed out, the pairs that ModifyPair changes.
  class TrappingPairListProperty : public StepKernel::ListProperty {
  public:
    TrappingPairListProperty();
    ~TrappingPairListProperty() override;

    // An empty stored value and no pairs.
    void Clear();
    const TrappingPairs::TrappingPairList& GetPairs() const { return mPairList; }
    TrappingPairs::TrappingPairList& GetPairs()
    {
      mTouches.TouchWhole();
      return mPairList;
    }
    // TrappingPairList::modifyEntry (every pair takes the separations of the new one), answering
    // as it does; touches the pairs it changes.
    int ModifyPair(unsigned long index, const TrappingPairs::TrappingPair& pair);

    void SaveToPWSDatum(PWSDatum& datum) const override;
    // Replaces the pairs. A separation that is not valid stops the reading (told to the
    // user): the pairs before its pair stay, its pair and the later ones are dropped.
    void ReadFromPWSDatum(const PWSDatum& datum) override;

    bool KnowsTouches() const override { return true; }
    Touches TakeTouches() override;
    void WriteItemToXml(int32_t position, Xml::Element& item) const override;

  private:
    TrappingPairs::TrappingPairList mPairList;
    StepKernel::ItemTouches mTouches;
  };

  TrappingActivity();
  ~TrappingActivity() override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override;
  // The trapping pane (TrappingActivityPane.cpp); the caller owns it.
  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  VelGen::PopupDataModel& GetVersionModel() { return mVersion; }
  TrapParameters& GetTrapParameters() { return mTrapParameters; }
  TrappingPairListProperty& GetTrappingPairs() { return mTrappingPairs; }
  StepKernel::Template& GetOpaqueTrapTemplate() { return mOpaqueTrapTemplate; }
  FlattenOptions& GetFlattenOptions() { return mFlattenOptions; }
  int32_t& GetApplyOn() { return mApplyOn; }

private:
  VelGen::PopupDataModel mVersion;
  TrapParameters mTrapParameters;
  TrappingPairListProperty mTrappingPairs;
  StepKernel::Template mOpaqueTrapTemplate;
  FlattenOptions mFlattenOptions;
  int32_t mApplyOn = 1;
};

} // namespace PagoraProcessor
