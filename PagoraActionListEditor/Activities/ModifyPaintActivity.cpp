#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/MatchColorSeparationModel.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/RecordRows.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "VelSys/FourCharCode.h"

#include <vector>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const StepKernel::SeparationNameProperty sModifyPaintSeparation;
const VelGen::PreferenceEntry sMatchPropertyNames[] = {
  {-1, 18, &sModifyPaintSeparation, FourCC("pnam"), "SeparationName"},
  {-1, 14, nullptr, FourCC("OvPR"), "Overprint"},
  {-1, 2, nullptr, FourCC("Valu"), "Value"},
  {0, 5, nullptr, 0, nullptr},
};

// The separations whose paint value changes. Only a row's start value is stored ("Value");
// a row read back has its end equal to its start.
class MatchSeparationList : public StepKernel::ListProperty {
public:
  MatchSeparationList() : StepKernel::ListProperty(sMatchPropertyNames) {}

  void Clear()
  {
    mRows.clear();
    PWSList::Reinitialise();
  }

  void SaveToPWSDatum(PWSDatum& datum) const override
  {
    SaveRowRecords(mRows, datum, [](const MatchColorSeparationModel& row, PWSRecord& record) {
      record.SetKey(FourCC("pnam"), PWSDatum(row.GetString()));
      record.SetKey(FourCC("OvPR"), PWSDatum(row.GetOverprint()));
      record.SetKey(FourCC("Valu"), PWSDatum(row.GetStart()));
    });
  }

  void ReadFromPWSDatum(const PWSDatum& datum) override
  {
    mRows.clear();
    ForEachStoredRecord(datum, [this](const PWSRecord& record) {
      const double start = RealOr(record, "Valu", 0.0);
      mRows.emplace_back(TextOf(record, "pnam"), start, start, FlagOr(record, "OvPR", false));
    });
  }

private:
  std::vector<MatchColorSeparationModel> mRows;
};

} // namespace

class ModifyPaintActivity : public ProcessorActivity {
public:
  ModifyPaintActivity() : ProcessorActivity(FourCC("ModP"), "ModifyPaint", 0x80)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(14, FourCC("AAll"), &mApplyOnAll, "OnAllObjects"));
    // The name keeps the spelling stored steps carry.
    parameters.push_back(new ActivityParameter(14, FourCC("GraF"), &mGradationStart, "ModiyGradationStartColor"));
    parameters.push_back(new ActivityParameter(14, FourCC("GraT"), &mGradationEnd, "ModifyGradationEndColor"));
    parameters.push_back(new ActivityParameter(18, FourCC("ValL"), &mSeparations, "SeparationList"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mApplyOnAll = 1;
    mGradationStart = 0;
    mGradationEnd = 0;
    mSeparations.Clear();
  }

private:
  MatchSeparationList mSeparations;
  int32_t mGradationStart = 0;
  int32_t mGradationEnd = 0;
  int32_t mApplyOnAll = 1;
};

} // namespace PagoraProcessor

void ModifyPaintActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ModifyPaintActivity>();
}
