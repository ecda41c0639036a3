#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/RecordRows.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

#include <string>
#include <string_view>
#include <vector>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const StepKernel::SeparationNameProperty sModifyScreenSeparation;
const VelGen::PreferenceEntry sScreenAngleDescriptions[] = {
  {-1, 18, &sModifyScreenSeparation, FourCC("Sepn"), "SeparationName"},
  {-1, 2, nullptr, FourCC("SAng"), "ScreeningAngle"},
  {0, 5, nullptr, 0, nullptr},
};

// "Circular 2" (13) stands before the lock shapes 7 to 12.
const int32_t sDotShapeTable[] = {0, 1, 2, 3, 4, 5, 6, 13, 7, 8, 9, 10, 11, 12, 99};
const char* const sDotShapeDescriptions[] = {
  " ",           "Circular",        "Elliptical",   "Diamond",   "Line",       "Helio",        "Helio 2", "Circular 2",
  "Circular Lock", "Elliptical Lock", "Diamond Lock", "Line Lock", "Helio Lock", "Helio 2 Lock", "Custom",  nullptr};

} // namespace

// One row of the angle list: a separation and its screen angle. The process colours are
// spelt one way and carry a swatch colour.
class ScreenAngleModel {
public:
  ScreenAngleModel(const std::string& name, float angle, int red, int green, int blue, bool hasColor)
    : mHasColor(hasColor), mRed(red), mGreen(green), mBlue(blue), mAngle(angle)
  {
    SetName(name);
  }

  // The short and lower-case forms of a process colour become its full name, which sets the
  // swatch; any other name clears the swatch flag and keeps the colour values.
  void SetName(const std::string& name)
  {
    struct ProcessColor {
      std::string_view forms[4];
      int red, green, blue;
    };
    static constexpr ProcessColor kProcessColors[] = {
      {{"Cyan", "cyan", "c", "C"}, 0, 255, 255},
      {{"Magenta", "magenta", "m", "M"}, 255, 0, 255},
      {{"Yellow", "yellow", "y", "Y"}, 255, 255, 0},
      {{"Black", "black", "b", "B"}, 0, 0, 0},
    };
    mName = name;
    mHasColor = false;
    for (const ProcessColor& color : kProcessColors) {
      for (std::string_view form : color.forms) {
        if (name == form) {
          mName = std::string(color.forms[0]);
          mHasColor = true;
          mRed = color.red;
          mGreen = color.green;
          mBlue = color.blue;
          return;
        }
      }
    }
  }

  const std::string& GetName() const { return mName; }
  Uni16String GetString() const { return VelSys::Uni16StringFromUTF8(mName); }
  void SetString(const Uni16String& text) { SetName(VelSys::UTF8FromUni16String(text)); }
  float GetAngle() const { return mAngle; }
  void SetAngle(float angle) { mAngle = angle; }
  bool HasColor() const { return mHasColor; }

private:
  std::string mName;
  bool mHasColor;
  int mRed;
  int mGreen;
  int mBlue;
  float mAngle;
};

class ModifyScreenActivity : public ProcessorActivity {
public:
  // The screen angle of each listed separation. A record lacking its name or its angle is
  // left out when read.
  class SeparationList : public StepKernel::ListProperty {
  public:
    SeparationList() : StepKernel::ListProperty(sScreenAngleDescriptions) {}

    void Clear() { mRows.clear(); }

    void SaveToPWSDatum(PWSDatum& datum) const override
    {
      SaveRowRecords(mRows, datum, [](const ScreenAngleModel& row, PWSRecord& record) {
        record.SetKey(FourCC("Sepn"), PWSDatum(row.GetName()));
        record.SetKey(FourCC("SAng"), PWSDatum(static_cast<double>(row.GetAngle())));
      });
    }

    void ReadFromPWSDatum(const PWSDatum& datum) override
    {
      mRows.clear();
      ForEachStoredRecord(datum, [this](const PWSRecord& record) {
        const PWSDatum* name = record.GetKey(FourCC("Sepn"));
        const PWSDatum* angle = record.GetKey(FourCC("SAng"));
        if (name && angle)
          mRows.emplace_back(name->GetString(), static_cast<float>(angle->GetDouble()), 0, 0, 0, false);
      });
    }

  private:
    std::vector<ScreenAngleModel> mRows;
  };

  ModifyScreenActivity()
    : ProcessorActivity(FourCC("MScr"), "ModifyScreen", 0x80), mDotShape(0, sDotShapeTable, sDotShapeDescriptions)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("ScNa"), &mScreenName, "ScreenName"));
    parameters.push_back(new ActivityParameter(9, FourCC("Psds"), &mDotShape, "DotShape"));
    parameters.push_back(new ActivityParameter(18, FourCC("Cust"), &mDotCode, "DotCode"));
    parameters.push_back(new ActivityParameter(3, FourCC("Freq"), &mRuling, "Ruling"));
    parameters.push_back(new ActivityParameter(18, FourCC("NScA"), &mAngles, "ScreeningAngles"));
    parameters.push_back(new ActivityParameter(14, FourCC("Uset"), &mUseScreeningSet, "UseScreeningSet"));
    parameters.push_back(new ActivityParameter(18, FourCC("Sset"), &mScreeningSet, "ScreeningSet"));
    parameters.push_back(new ActivityParameter(14, FourCC("AAll"), &mApplyOnAll, "OnAllObjects"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mDotCode.SetString(Uni16String());
    mDotShape.SetSelection(0);
    mRuling = 0;
    mScreenName.SetString(Uni16String());
    mUseScreeningSet = 0;
    mScreeningSet.Reset();
    mAngles.Clear();
    mApplyOnAll = 1;
  }

private:
  SeparationList mAngles;
  StepKernel::StringDataEntry mScreenName;
  StepKernel::StringDataEntry mDotCode;
  float mRuling = 0;
  VelGen::PopupDataModel mDotShape;
  int32_t mUseScreeningSet = 0;
  StepKernel::FileProperty mScreeningSet;
  int32_t mApplyOnAll = 1;
};

} // namespace PagoraProcessor

void modifyScreenActivityInitialise()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ModifyScreenActivity>();
}
