#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/RepeatSettings.h"
#include "Framework/StationNumberSettings.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// One layout picture and the range of stations it fills ("1-3"); neither is checked here.
const VelGen::PreferenceEntry sLayoutDescriptions[] = {
  {-1, VelGen::PreferenceEntry::kText, nullptr, FourCC("FTPc"), "Picture"},
  {-1, VelGen::PreferenceEntry::kText, nullptr, FourCC("NRan"), "Range"},
  {0, VelGen::PreferenceEntry::kEnd, nullptr, 0, nullptr},
};

constexpr int32_t kTrimBox = 4;

} // namespace

class NestedSRActivity : public ProcessorActivity {
public:
  // The graphics angle takes degrees as well as entry values, as the full step and repeat's.
  using AngleModel = RepeatSettings::AngleModel;

  NestedSRActivity() : ProcessorActivity(FourCC("SRNs"), "StepAndRepeat", 0), mOpenSettings(false)
  {
    auto& parameters = GetParameters();
    auto group = [&](const char* key) { parameters.push_back(mStationNumbers.NewParameter(FourCC(key))); };
    parameters.push_back(new ActivityParameter(9, FourCC("Ncen"), &mBox, "CenterGraphicsOnBox"));
    group("Nsta");
    group("Ndir");
    group("Nsna");
    parameters.push_back(new ActivityParameter(18, FourCC("CadF"), &mCADFile, "CADFile"));
    parameters.push_back(new ActivityParameter(18, FourCC("NLis"), &mLayoutPictures, "LayoutPictures"));
    parameters.push_back(new ActivityParameter(14, FourCC("Nimp"), &mImportCADFile, "ImportCADFile"));
    parameters.push_back(new ActivityParameter(18, FourCC("NLay"), &mLayerName, "LayerName"));
    for (const char* key : {"Nzig", "Nnu0", "Nnu1", "NnuT", "Nver", "Nhor", "Nori", "Nnum"})
      group(key);
    parameters.push_back(new ActivityParameter(14, FourCC("Nvso"), &mVerso, "Verso"));
    group("NStS");
    parameters.push_back(new ActivityParameter(14, FourCC("PGsi"), &mPlacePagoraInSingleSeparation,
                                               "PlacePagoraInSingleSeparation"));
    parameters.push_back(new ActivityParameter(9, FourCC("Nang"), &mAngle, "GraphicsAngle"));
    parameters.push_back(new ActivityParameter(14, FourCC("NMat"), &mFilenamesMustMatch, "FilenamesMustMatch"));
    parameters.push_back(new ActivityParameter(14, FourCC("KpLy"), &mKeepCADLayers, "Keep CAD Layers"));
    parameters.push_back(new ActivityParameter(14, FourCC("OlCD"), &mOnlyCADData, "Only CAD Data"));
    parameters.push_back(
      new ActivityParameter(14, FourCC("RCCL"), &mReconstructCommonCuttingLines, "Reconstruct Common Cutting Lines"));
    parameters.push_back(new ActivityParameter(14, FourCC("StOl"), &mStationsOnly, "Stations Only"));
    parameters.push_back(
      new ActivityParameter(14, FourCC("Strk"), &mAutostrokeCADLines, "Autostroke CAD lines in QRD files"));
    mOpenSettings.AddParameters(parameters);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mBox.SetSelection(kTrimBox);
    mCADFile.Reset();
    mLayoutPictures.Reinitialise();
    PWSRecord row;
    row.SetKey(FourCC("FTPc"), PWSDatum(""));
    row.SetKey(FourCC("NRan"), PWSDatum("1-3"));
    mLayoutPictures.AppendItem(row);
    mVerso = 0;
    mImportCADFile = 0;
    mStationNumbers.SetupDefaults();
    mPlacePagoraInSingleSeparation = 0;
    mAngle.SetSelection(0);
    mFilenamesMustMatch = 1;
    mLayerName.SetString(Uni16String());
    mAutostrokeCADLines = mReconstructCommonCuttingLines = mStationsOnly = mKeepCADLayers = mOnlyCADData = 0;
    mOpenSettings.SetupDefaults();
  }

private:
  StationNumberSettings mStationNumbers;
  VelGen::PopupDataModel mBox{0, kPageBoxValues, kPageBoxDescriptions};
  AngleModel mAngle;
  StepKernel::FileProperty mCADFile;
  StepKernel::ListProperty mLayoutPictures{sLayoutDescriptions};
  StepKernel::StringDataEntry mLayerName;
  int32_t mImportCADFile = 0;
  int32_t mVerso = 0;
  int32_t mPlacePagoraInSingleSeparation = 0;
  int32_t mFilenamesMustMatch = 1;
  int32_t mKeepCADLayers = 0;
  int32_t mOnlyCADData = 0;
  int32_t mReconstructCommonCuttingLines = 0;
  int32_t mStationsOnly = 0;
  int32_t mAutostrokeCADLines = 0;
  OpenPGFileSettings mOpenSettings;
};

} // namespace PagoraProcessor

void nestedSRActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::NestedSRActivity>();
}
