#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/MatchColorSeparationModel.h"
#include "Framework/MatchLayerModel.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/RecordRows.h"
#include "Framework/SelectorOptions.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

#include <vector>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const VelGen::PreferenceEntry sMatchPropertyNames[] = {
  {-1, 7, nullptr, FourCC("pnam"), "SeparationName"},
  {-1, 14, nullptr, FourCC("OvPR"), "Overprint"},
  {-1, 2, nullptr, FourCC("RSta"), "StartOfRange"},
  {-1, 2, nullptr, FourCC("REnd"), "EndOfRange"},
  {0, 5, nullptr, 0, nullptr},
};

const VelGen::PreferenceEntry sMatchLayerPropertyNames[] = {
  {-1, 7, nullptr, FourCC("pnam"), "LayerName"},
  {-1, 14, nullptr, FourCC("Matc"), "Matching"},
  {0, 5, nullptr, 0, nullptr},
};

const int32_t sPreSelectOptions[] = {static_cast<int32_t>(FourCC("None")), static_cast<int32_t>(FourCC("SelA")),
                                     static_cast<int32_t>(FourCC("DesA")), static_cast<int32_t>(FourCC("Invt"))};
const char* const sPreSelectDescriptions[] = {"Do Nothing", "First Select All", "First Deselect All",
                                              "Invert Selections", nullptr};

const int32_t sSelectCompareOptions[] = {static_cast<int32_t>(FourCC("Equa")), static_cast<int32_t>(FourCC("More")),
                                         static_cast<int32_t>(FourCC("Less"))};
const char* const sSelectCompareDescriptions[] = {"Equals", "IsMoreThan", "IsLessThan", nullptr};

constexpr int32_t kTrimBox = 4;

// The paint rows with a range: a record lacking its range reads as 0 to 100.
class MatchSeparationList : public StepKernel::ListProperty {
public:
  explicit MatchSeparationList(std::vector<MatchColorSeparationModel>& rows)
    : StepKernel::ListProperty(sMatchPropertyNames), mRows(rows)
  {
  }

  void SaveToPWSDatum(PWSDatum& datum) const override
  {
    SaveRowRecords(mRows, datum, [](const MatchColorSeparationModel& row, PWSRecord& record) {
      record.SetKey(FourCC("pnam"), PWSDatum(row.GetString()));
      record.SetKey(FourCC("OvPR"), PWSDatum(row.GetOverprint()));
      record.SetKey(FourCC("RSta"), PWSDatum(row.GetStart()));
      record.SetKey(FourCC("REnd"), PWSDatum(row.GetEnd()));
    });
  }

  void ReadFromPWSDatum(const PWSDatum& datum) override
  {
    mRows.clear();
    ForEachStoredRecord(datum, [this](const PWSRecord& record) {
      mRows.emplace_back(TextOf(record, "pnam"), RealOr(record, "RSta", 0.0), RealOr(record, "REnd", 100.0),
                         FlagOr(record, "OvPR", false));
    });
  }

private:
  std::vector<MatchColorSeparationModel>& mRows;
};

class MatchLayerList : public StepKernel::ListProperty {
public:
  explicit MatchLayerList(std::vector<MatchLayerModel>& rows)
    : StepKernel::ListProperty(sMatchLayerPropertyNames), mRows(rows)
  {
  }

  void SaveToPWSDatum(PWSDatum& datum) const override
  {
    SaveRowRecords(mRows, datum, [](const MatchLayerModel& row, PWSRecord& record) {
      record.SetKey(FourCC("pnam"), PWSDatum(row.GetString()));
      record.SetKey(FourCC("Matc"), PWSDatum(row.IsMatching()));
    });
  }

  // A key the record lacks reads as an empty name or as not matching.
  void ReadFromPWSDatum(const PWSDatum& datum) override
  {
    mRows.clear();
    ForEachStoredRecord(datum, [this](const PWSRecord& record) {
      mRows.emplace_back(TextOf(record, "pnam"), FlagOr(record, "Matc", false));
    });
  }

private:
  std::vector<MatchLayerModel>& mRows;
};

} // namespace

class SelectorActivity : public ProcessorActivity, public SelectorOptions {
public:
  SelectorActivity()
    : ProcessorActivity(FourCC("SelO"), "Selector", 0x100), mPaintList(mPaintRows), mLayerList(mLayerRows),
      mPreSelect(0, sPreSelectOptions, sPreSelectDescriptions),
      mCompare(0, sSelectCompareOptions, sSelectCompareDescriptions)
  {
    StepKernel::ActivityParameterList& p = GetParameters();
    auto flag = [&p](const char* key, int32_t& member, const char* name) {
      p.push_back(new ActivityParameter(14, FourCC(key), &member, name));
    };
    auto number = [&p](uint16_t type, const char* key, int32_t& member, const char* name) {
      p.push_back(new ActivityParameter(type, FourCC(key), &member, name));
    };
    auto choice = [&p](const char* key, VelGen::PopupDataModel& member, const char* name) {
      p.push_back(new ActivityParameter(9, FourCC(key), &member, name));
    };
    auto property = [&p](const char* key, StepKernel::BasicActionPreference& member, const char* name) {
      p.push_back(new ActivityParameter(18, FourCC(key), &member, name));
    };
    flag("selM", SelectAtAll, "DoSelect");
    flag("sInS", SelectInCurrentSelection, "SelectInCurrentSelection");
    flag("Link", SelectLinks, "SelectLink");
    flag("LnkN", SelectLinksByName, "SelectLinkByName");
    flag("Text", SelectText, "SelectText");
    flag("VTex", SelectVectorizedText, "SelectVectorizedText");
    number(0, "TexM", TextMode, "TextMode");
    number(0x4000, "TexU", TextSize, "TextUnit");
    flag("Font", SelectFonts, "SelectFont");
    property("FonL", mFontList, "FontList");
    flag("Scre", SelectScreens, "SelectScreen");
    property("ScNa", mScreenName, "ScreenName");
    flag("Stro", SelectStrokes, "SelectStroke");
    number(0, "StrM", StrokesMode, "StrokesMode");
    number(0x1000, "StrU", StrokeWidth, "StrokesUnit");
    flag("Trap", SelectTraps, "SelectTrap");
    flag("Barc", SelectBarcodes, "SelectBarcode");
    flag("Slic", SelectSlices, "SelectSlice");
    flag("Open", SelectOpenPaths, "SelectOpenPath");
    flag("OvPr", SelectOverprint, "SelectOverprint");
    flag("Flat", SelectFlatPaint, "SelectFlatPaint");
    flag("Regi", SelectRegistrationColor, "SelectRegistrationColor");
    flag("RegC", SelectRegistrationColorCandidates, "SelectRegistrationColorCandidate");
    flag("MatP", MatchPaint, "MatchPaint");
    property("MatL", mPaintList, "MatchPaintList");
    flag("LinG", SelectLinearGradations, "SelectLinearGradation");
    flag("CirG", SelectCircularGradations, "SelectCircularGradation");
    flag("MulG", SelectMultistepGradations, "SelectMultistepGradation");
    flag("Patt", SelectPatterns, "SelectPattern");
    flag("Pict", SelectPictures, "SelectPicture");
    flag("MapP", SelectMappedPictures, "SelectMappedPicture");
    flag("Blen", SelectBlends, "SelectBlend");
    flag("Plac", SelectPlaced, "SelectPlaced");
    number(0, "PlPi", PlacedPicture, "SelectPlacedPicture");
    flag("Imag", SelectImages, "SelectImage");
    number(0, "ImaK", ImageColorSpace, "ImageColorSpace");
    flag("SeBM", SelectByBlendMode, "BlendMode");
    number(0, "SBmK", BlendModeKind, "BlendModeKind");
    flag("SOpa", SelectByOpacity, "SelectOpacity");
    number(0, "SOpM", OpacityMode, "OpacityMode");
    number(0, "SOpU", OpacityValue, "OpacityUnit");
    flag("SSMa", SelectSoftMasks, "SelectSoftMasks");
    // The names keep the spelling stored steps carry.
    flag("STOb", SelectTransparentObjects, "SelectTransparantObjects");
    flag("STGr", SelectTransparentGroups, "SelectTransparantGroups");
    choice("PreS", mPreSelect, "PreSelectAction");
    flag("Fail", mFailOn, "FailOn");
    flag("SLay", SelectLayers, "SelectLayers");
    property("SLaL", mLayerList, "LayerList");
    choice("Comp", mCompare, "CompareOption");
    property("NumS", mNumberOfSelections, "NumberOfSelections");
    flag("SPgB", UsePageBox, "UsePageBox");
    choice("SPgM", InOrOutside, "InOrOutSide");
    choice("SPBx", PageBox, "PageBox");
    flag("SCAD", SelectCADLines, "Select CADLines");
    choice("SCAT", CADLineType, "CADLine Type");
    flag("ObNa", SelectByName, "SelectName");
    choice("ObNM", NameMatchMode, "SelectName MatchMode");
    property("ONam", mObjectName, "SelectName Name");
    flag("Thin", SelectThinPartFixes, "SelectThinPartFixes");
    mNumberOfSelections.SetMinimumValue(0);
  }

  // The transparent objects and groups flags keep their value: older steps lack them.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    for (int32_t* criterion :
         {&SelectInCurrentSelection, &SelectLinks, &SelectLinksByName, &SelectText, &SelectVectorizedText, &TextMode,
          &SelectFonts, &SelectScreens, &SelectStrokes, &StrokesMode, &SelectTraps, &SelectBarcodes, &SelectSlices,
          &SelectOpenPaths, &SelectOverprint, &SelectFlatPaint, &SelectRegistrationColor,
          &SelectRegistrationColorCandidates, &MatchPaint, &SelectLinearGradations, &SelectCircularGradations,
          &SelectMultistepGradations, &SelectPatterns, &SelectPictures, &SelectMappedPictures, &SelectBlends,
          &SelectPlaced, &SelectImages, &SelectByBlendMode, &SelectByOpacity, &OpacityMode, &OpacityValue,
          &SelectSoftMasks, &mFailOn, &SelectLayers, &UsePageBox, &SelectCADLines, &SelectByName,
          &SelectThinPartFixes})
      *criterion = 0;
    SelectAtAll = 1;
    TextSize = 12;
    StrokeWidth = 1;
    PlacedPicture = 1;
    ImageColorSpace = 1;
    BlendModeKind = 99;
    mFontList.SetValue(std::string());
    mScreenName.SetValue(std::string());
    mObjectName.SetValue(Uni16String());
    mPreSelect.SetSelection(FourCC("None"));
    mCompare.SetSelection(FourCC("Equa"));
    mNumberOfSelections.SetValue(0);
    mPaintRows.clear();
    mLayerRows.clear();
    InOrOutside.SetSelection(FourCC("SIns"));
    PageBox.SetSelection(kTrimBox);
    CADLineType.SetSelection(kAllCADLines);
    NameMatchMode.SetSelection(0);
  }

private:
  std::vector<MatchColorSeparationModel> mPaintRows;
  std::vector<MatchLayerModel> mLayerRows;
  MatchSeparationList mPaintList;
  MatchLayerList mLayerList;
  StepKernel::Uni16StringProperty mObjectName;
  StepKernel::StringProperty mFontList;  // platform 8-bit text
  StepKernel::StringProperty mScreenName;  // UTF-8
  VelGen::PopupDataModel mPreSelect;
  VelGen::PopupDataModel mCompare;
  int32_t mFailOn = 0;
  StepKernel::IntegerProperty mNumberOfSelections;
};

} // namespace PagoraProcessor

void SelectorActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::SelectorActivity>();
}
