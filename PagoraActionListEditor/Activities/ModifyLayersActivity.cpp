#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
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

const StepKernel::LayerNameProperty sModifyLayer;
const VelGen::PreferenceEntry sModifyLayerDescriptions[] = {
  {-1, 18, &sModifyLayer, FourCC("Form"), "Name"},
  {-1, 14, nullptr, FourCC("Matc"), "Match"},
  {-1, 14, nullptr, FourCC("Show"), "Show"},
  {-1, 14, nullptr, FourCC("Hide"), "Hide"},
  {-1, 14, nullptr, FourCC("LOCK"), "Lock"},
  {-1, 14, nullptr, FourCC("UNLO"), "Unlock"},
  {-1, 14, nullptr, FourCC("Prin"), "Printable"},
  {-1, 14, nullptr, FourCC("NoPr"), "NonPrintable"},
  {-1, 14, nullptr, FourCC("Fail"), "FailIfMismatch"},
  {0, 5, nullptr, 0, nullptr},
};

// One layer change. Each pair (show/hide, lock/unlock, printable/non-printable) is meant to
// hold at most one set flag; rows read from a step are taken as stored.
struct LayerModificationModel {
  explicit LayerModificationModel(const PWSRecord& record)
  {
    name = TextOf(record, "Form");
    match = FlagOr(record, "Matc", true);
    show = FlagOr(record, "Show", false);
    hide = FlagOr(record, "Hide", false);
    lock = FlagOr(record, "LOCK", false);
    unlock = FlagOr(record, "UNLO", false);
    printable = FlagOr(record, "Prin", false);
    nonPrintable = FlagOr(record, "NoPr", false);
    failIfMismatch = FlagOr(record, "Fail", false);
  }

  void SaveInRecord(PWSRecord& record) const
  {
    record.SetKey(FourCC("Form"), PWSDatum(name));
    record.SetKey(FourCC("Matc"), PWSDatum(match));
    record.SetKey(FourCC("Show"), PWSDatum(show));
    record.SetKey(FourCC("Hide"), PWSDatum(hide));
    record.SetKey(FourCC("LOCK"), PWSDatum(lock));
    record.SetKey(FourCC("UNLO"), PWSDatum(unlock));
    record.SetKey(FourCC("Prin"), PWSDatum(printable));
    record.SetKey(FourCC("NoPr"), PWSDatum(nonPrintable));
    record.SetKey(FourCC("Fail"), PWSDatum(failIfMismatch));
  }

  Uni16String name;
  bool failIfMismatch = false;
  bool match = true;
  bool lock = false;
  bool unlock = false;
  bool hide = false;
  bool show = false;
  bool printable = false;
  bool nonPrintable = false;
};

} // namespace

class ModifyLayersActivity : public ProcessorActivity {
public:
  class ModifyLayerList : public StepKernel::ListProperty {
  public:
    ModifyLayerList() : StepKernel::ListProperty(sModifyLayerDescriptions) {}

    void Clear() { mRows.clear(); }

    void SaveToPWSDatum(PWSDatum& datum) const override
    {
      SaveRowRecords(mRows, datum,
                     [](const LayerModificationModel& row, PWSRecord& record) { row.SaveInRecord(record); });
    }

    void ReadFromPWSDatum(const PWSDatum& datum) override
    {
      mRows.clear();
      ForEachStoredRecord(datum, [this](const PWSRecord& record) { mRows.emplace_back(record); });
    }

  private:
    std::vector<LayerModificationModel> mRows;
  };

  ModifyLayersActivity() : ProcessorActivity(FourCC("MoLa"), "CreateLayer", 0)
  {
    GetParameters().push_back(new ActivityParameter(18, FourCC("Llis"), &mLayers, "LayersList"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override { mLayers.Clear(); }

private:
  ModifyLayerList mLayers;
};

} // namespace PagoraProcessor

void ModifyLayersActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ModifyLayersActivity>();
}
