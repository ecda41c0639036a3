#pragma once
// The rule-based trapping step: a whole rule sheet kept as one parameter per setting, with the
// sheet's rules as a rules text archive, so that the action list needs no rule-sheet file.
#include "Framework/ProcessorActivity.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"

#include <cstdint>

namespace RuleSheets {
class RuleSheet;
}
namespace VelUI {
class VelUIPane;
}

namespace PagoraProcessor {

class SnaremasterActivity : public ProcessorActivity {
public:
  SnaremasterActivity();
  ~SnaremasterActivity() override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override;
  // The rule-sheet editor over the step's sheet; the caller owns the pane.
  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  // Sets every value of `sheet` that a parameter holds, distances in millimetres, then, when
  // the rule text is not empty, its rules; the name and the rest keep what `sheet` held.
  // False when the rule text cannot be read (the sheet's rules are then left as they were).
  bool GetRuleSheet(RuleSheets::RuleSheet& sheet) const;
  // The way back, as the editor commits an edited sheet: distances rounded to whole units,
  // the rules written as the rule text.
  void SetRuleSheet(const RuleSheets::RuleSheet& sheet);
  // Says that the stored rules cannot be read, when they cannot.
  void SayStoredValuesNotRead() const override;

  VelGen::PopupDataModel TrappingMode;
  int32_t TrapDistance;
  StepKernel::DoubleProperty MinimumInkDifference;
  VelGen::PopupDataModel ImageTrapDirection;
  VelGen::PopupDataModel ReverseTrapDirection;
  StepKernel::DoubleProperty Opacity;
  VelGen::PopupDataModel ImageTrapType;
  VelGen::PopupDataModel Truncation;
  VelGen::PopupDataModel Caps;
  VelGen::PopupDataModel Corners;
  StepKernel::DoubleProperty MiterLimit;
  VelGen::PopupDataModel ColorPairHandling;
  int32_t SmallObjectSize;
  int32_t IgnoreTrapLayers;
  int32_t IgnoreBitmaps;
  int32_t CloseSmallGaps;
  int32_t SmallGapSize;
  int32_t HasBlackDistance;
  int32_t BlackDistance;
  int32_t HasSpotDistance;
  int32_t SpotDistance;
  int32_t HasImageDistance;
  int32_t ImageDistance;
  int32_t HasPullbackDistance;
  int32_t PullbackDistance;
  int32_t DontTrapImageToImage;
  VelGen::PopupDataModel PullbackMode;
  int32_t AlsoPullbackLightInks;
  int32_t DontPullbackVariable;
  int32_t HasBlackTruncation;
  VelGen::PopupDataModel BlackTruncation;
  VelGen::PopupDataModel OvershootMode;
  VelGen::PopupDataModel TrapInksToInkSequence;
  StepKernel::StringProperty TrapRules;
  int32_t OnAllObjects;
};

} // namespace PagoraProcessor
