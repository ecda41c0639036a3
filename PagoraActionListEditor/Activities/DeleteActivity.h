#pragma once
// The step that deletes objects, links, separations and layers.
#include "Framework/NameRowList.h"
#include "Framework/ProcessorActivity.h"
#include "VelGenLib/PopupDataModel.h"

#include <cstdint>

namespace PagoraProcessor {

class DeleteActivity : public ProcessorActivity {
public:
  DeleteActivity();
  ~DeleteActivity() override;

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override;
  // Reads the step, then takes an older step's separation choice (TakeSeparationsValue).
  void ReadPropertiesFromXMLSelf(const Xml::Element* element) override;

  // Older steps give the separation choice as 'Sepa' (0 leave, any other value remove; -1
  // none): a given value selects the option once and is then cleared to -1, so the option the
  // user chooses afterwards is the one stored and read back.
  void TakeSeparationsValue();

  int32_t GetSeparationOption() const { return mSeparationOption.GetValue(); }

private:
  class DeleteActivityPane;

  NameRowList mSeparationList;
  NameRowList mLayerList;
  VelGen::PopupDataModel mSeparationOption;
  int32_t mDeleteObjects = 1;
  int32_t mDeleteLinks = 0;
  int32_t mApplyOnAll = 1;
  int32_t mUnusedSeparations = 0;
  int32_t mSeparationsValue = -1;
  int32_t mTechnical = 0;
  int32_t mVarnish = 0;
  int32_t mOpaque = 0;
  int32_t mUnusedLayers = 0;
  int32_t mNonPrintingLayers = 0;
  int32_t mDeleteLayers = 0;
};

} // namespace PagoraProcessor
