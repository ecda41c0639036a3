/*
 * Declares the step that carries the PDF output options. Its members are registered as parameters
 * on construction, reset by SetupDefaultsSelf, filled from XML, and then edited in place by the
 * pane that CreateActivityPane returns.
 */
#pragma once
// The PDF output step. Most parameters are fields of its current PDFSettings record; the pane
// and the separations window edit the members below directly.
#include "Activities/PDFSettings.h"
#include "Framework/ExcludeSeparationList.h"
#include "Framework/FlattenOptions.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/OutputColorMgmtSettings.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/RegmarksSettings.h"
#include "Framework/SeparationMappings.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"

#include <cstdint>

namespace Halix {
class PDFSeparationsWindow;
}

namespace PagoraProcessor {

class PDFOutputActivityPane;

class PDFOutputActivity : public ProcessorActivity {
public:
  PDFOutputActivity();
  ~PDFOutputActivity() override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override;
  void ReadPropertiesFromXMLSelf(const Xml::Element* element) override;
  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

private:
  friend class PDFOutputActivityPane;
  friend class Halix::PDFSeparationsWindow;

  void DeclareParameters();

  // The pane copies a whole flavour record into this object when the flavour changes. The object
  // itself stays, so the addresses given to the parameters remain valid.
  PDFSettings mPDFSettings;
  RegmarksSettings mRegmarks;
  ExcludeSeparationList mExclude;
  ExcludeSeparationList mInclude;
  StepKernel::Template mTemplate;
  StepKernel::Template mCertifyInfoTemplate;
  StepKernel::FileProperty mDotGainFile;
  StepKernel::FileProperty mCertifiedOutputProfile;
  int32_t mIgnoreScreeningErrors = 0;
  int32_t mFailOnNonseparableBlendmodes = 1;
  int32_t mExportOnlyUsedSeparations = 1;
  int32_t mEnableExclude = 0;
  int32_t mEnableIncludeSeparations = 0;
  int32_t mSaveCertifyInfoInXML = 0;
  int32_t mPdfOPI = 0;
  StepKernel::StringProperty mSeparationList;
  SeparationMappings mOutputSeparations;
  FlattenOptions mFlatten;
  OutputColorMgmtSettings mColorManagement;
  OpenPGFileSettings mOpenSettings;
  VelGen::PopupDataModel mImageCompression;
  // Kept outside mPDFSettings, so copying a record does not carry it along. The pane saves it into
  // a flavour's record and selects it again by hand.
  VelGen::PopupDataModel mLinkType;
};

} // namespace PagoraProcessor
