#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/PreferenceEntry.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const int32_t sPrintLayoutTable[] = {FourCC("FPag"), FourCC("Cent"), FourCC("UpLf")};
const char* const sPrintLayoutDescriptions[] = {"Fit To Page", "Center On Page", "Upper Left On Page", nullptr};

// One row of the paper-size list; widths and heights in internal units.
const VelGen::PreferenceEntry sPaperSizeFields[] = {
  {-1, VelGen::PreferenceEntry::kDistance, nullptr, FourCC("Wdth"), "PaperWidth"},
  {-1, VelGen::PreferenceEntry::kDistance, nullptr, FourCC("Hght"), "PaperHeight"},
  {-1, VelGen::PreferenceEntry::kText, nullptr, FourCC("pnam"), "PaperName"},
  {0, VelGen::PreferenceEntry::kEnd, nullptr, 0, nullptr},
};

PWSRecord PaperSize(const char* name, int32_t width, int32_t height)
{
  PWSRecord record;
  record.SetKey(FourCC("pnam"), PWSDatum(name));
  record.SetKey(FourCC("Wdth"), PWSDatum(static_cast<int>(width)));
  record.SetKey(FourCC("Hght"), PWSDatum(static_cast<int>(height)));
  return record;
}

} // namespace

class FitToPaperActivity : public ProcessorActivity {
public:
  FitToPaperActivity() : ProcessorActivity(FourCC("FitP"), "FitToBorder", 0)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(9, FourCC("Box_"), &mBox, "Box"));
    parameters.push_back(new ActivityParameter(9, FourCC("Layo"), &mPrintLayout, "PrintLayout"));
    parameters.push_back(new ActivityParameter(14, FourCC("RotF"), &mRotateToFit, "RotateToFit"));
    parameters.push_back(new ActivityParameter(18, FourCC("PapL"), &mPaperSizes, "PaperSizeList"));
  }

  // A4, then A3 (whose width is the A4 height).
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mBox.SetSelection(0);
    mPrintLayout.SetSelection(FourCC("Cent"));
    mRotateToFit = 0;
    mPaperSizes.Reinitialise();
    const int32_t a4Height = MillimetresToUnits(297);
    mPaperSizes.AppendItem(PaperSize("A4", MillimetresToUnits(210), a4Height));
    mPaperSizes.AppendItem(PaperSize("A3", a4Height, MillimetresToUnits(420)));
  }

private:
  VelGen::PopupDataModel mBox{0, kPageBoxValues, kPageBoxDescriptions};
  VelGen::PopupDataModel mPrintLayout{0, sPrintLayoutTable, sPrintLayoutDescriptions};
  int32_t mRotateToFit = 0;
  StepKernel::ListProperty mPaperSizes{sPaperSizeFields};
};

} // namespace PagoraProcessor

void FitToPaperActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::FitToPaperActivity>();
}
