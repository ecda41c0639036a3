#pragma once
// The PostScript and PDF import step ('PSIN'). Its pane, the cards of that pane, the colour
// list pane and the preflight controls window edit the members directly, so they are public.
#include "Activities/PSImportColorList.h"
#include "PanelKitLib/TouchedListModel.h"
#include "Framework/FontSettings.h"
#include "Framework/ImportSettings.h"
#include "Framework/InputColorMgmtSettings.h"
#include "Framework/PictureFolderMappingList.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/RowItemIds.h"
#include "Framework/VexoInkBooksSettings.h"
#include "StepKernel/ItemTouches.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace PagoraProcessor {

// Imports a PostScript, EPS or PDF file into the document.
class PSImportActivity : public ProcessorActivity {
public:
  // The preflight controls run on the import, one record per control ('Crfi', 'Crle', 'Crva',
  // 'Crst'); the preflight controls window writes and reads the records.
  // The controls are held here, not in the list part the class inherits, so that every change
  // of them goes through these members and touches (StepKernel::ListProperty::TakeTouches).
  class CruiseList : public StepKernel::ListProperty {
  public:
    CruiseList();
    ~CruiseList() override;

    int32_t CountControls() const { return static_cast<int32_t>(mControls.size()); }
    // From 0; throws std::out_of_range outside the controls.
    const PWSRecord& GetControl(int32_t index) const { return mControls.at(static_cast<std::size_t>(index)); }
    // Replaces the controls. When their number stays, only the controls that changed (their
    // record or the stored item they stand for) are touched; otherwise the whole.
    void SetControls(std::vector<PWSRecord> controls);
    // No controls; touches the whole.
    void Reinitialise() override;

    void SaveToPWSDatum(PWSDatum& datum) const override;
    // Replaces the controls by the items of the list, each as a record.
    void ReadFromPWSDatum(const PWSDatum& datum) override;
    bool KnowsTouches() const override { return true; }
    Touches TakeTouches() override;
    void WriteItemToXml(int32_t position, Xml::Element& item) const override;

  private:
    std::vector<PWSRecord> mControls;
    StepKernel::ItemTouches mTouches;
  };

  // The separations the user renamed, recoloured, converted or kept out of conversion: the
  // stored parameter and the colour list the colours pane shows. Its touches are those of its
  // rows (TouchedRows), told as positions among the stored entries.
  class SeparationList : public StepKernel::ListProperty, public Halix::TouchedRows<PSImportColorList> {
  public:
    SeparationList();
    ~SeparationList() override;
    // Only the user-defined entries are stored; those only found in an imported file are not.
    void SaveToPWSDatum(PWSDatum& datum) const override;
    // Replaces the entries by the stored records, merged and filtered as AddColorMapping does.
    void ReadFromPWSDatum(const PWSDatum& datum) override;
    bool KnowsTouches() const override { return true; }
    // An entry that became or ceased to be user-defined touches the whole.
    Touches TakeTouches() override;
    void WriteItemToXml(int32_t position, Xml::Element& item) const override;

  private:
    PWSRecord RecordOf(const PSImportColor& color) const;

    // The stored item each entry was read as; one merged into another is the one it joined.
    RowItemIds mItemIds;
    // As the rows stood when last asked for touches: the stored position of each row (-1 for
    // one not stored) and the row of each stored position.
    std::vector<int32_t> mStoredPositions;
    std::vector<int32_t> mStoredRows;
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
