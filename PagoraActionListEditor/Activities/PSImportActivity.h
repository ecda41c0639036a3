#pragma once
// The PostScript and PDF import step ('PSIN'). Its pane, the cards of that pane, the colour
// list pane and the preflight controls window edit the members directly, so they are public.
#include "Activities/PSImportColorList.h"
#include "Framework/FontSettings.h"
#include "Framework/ImportSettings.h"
#include "Framework/InputColorMgmtSettings.h"
#include "Framework/PictureFolderMappingList.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/RowItemIds.h"
#include "Framework/VexoInkBooksSettings.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"

#include <cstdint>

namespace PagoraProcessor {

// Imports a PostScript, EPS or PDF file into the document.
class PSImportActivity : public ProcessorActivity {
public:
  // The preflight controls run on the import, one record per control ('Crfi', 'Crle', 'Crva',
  // 'Crst'); the preflight controls window writes and reads the records.
  class CruiseList : public StepKernel::ListProperty {
  public:
    CruiseList();
  };

  // The separations the user renamed, recoloured, converted or kept out of conversion: the
  // stored parameter and the colour list the colours pane shows.
  class SeparationList : public StepKernel::ListProperty, public PSImportColorList {
  public:
    SeparationList();
    // Only the user-defined entries are stored; those only found in an imported file are not.
    void SaveToPWSDatum(PWSDatum& datum) const override;
    // Replaces the entries by the stored records, merged and filtered as AddColorMapping does.
    void ReadFromPWSDatum(const PWSDatum& datum) override;

  private:
    // The stored item each entry was read as; one merged into another is the one it joined.
    RowItemIds mItemIds;
  };

  PSImportActivity();

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;
  // The separations, the OPI root folder and the folder mappings are left as they are.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override;

  SeparationList mSeparations;
  CruiseList mCruiseSettings;
  PictureFolderMappingList mFolderMappings;
  StepKernel::Template mTemplate;
  StepKernel::Template mReportTemplate;
  StepKernel::Template mRePreflightTemplate;
  int32_t mFailOnNonseparableBlendmodes = 1;
  int32_t mFailOnTransIncompatibleCS = 1;
  int32_t mFailIfTransOnExistingJob = 1;
  int32_t mSaveCruiseReport = 0;
  StepKernel::FileProperty mInkBook;
  StepKernel::FileProperty mColorBook;
  StepKernel::FileProperty mOPIRootFolder;
  StepKernel::FileProperty mCertifiedInputProfile;
  int32_t mImportOnOff = 0;
  int32_t mRePreflight = 0;
  int32_t mOverwrite = 0;
  int32_t mReportBBox = 0;
  FontSettings mFontSettings;
  InputColorMgmtSettings mColorManagement;
  ImportSettings mImportSettings;
  int32_t mUseRealText = 0;
  VexoInkBooksSettings mInkBooks;
};

} // namespace PagoraProcessor
