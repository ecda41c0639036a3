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

#include <vector>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const StepKernel::SeparationNameProperty sModifySeparation;
const VelGen::PreferenceEntry sModifySeparationsDescriptions[] = {
  {-1, 14, nullptr, FourCC("Opaq"), "Opaque"},
  {-1, 14, nullptr, FourCC("DieL"), "Technical"},
  {-1, 14, nullptr, FourCC("Tran"), "Varnish"},
  {-1, 14, nullptr, FourCC("Rena"), "Rename"},
  {-1, 14, nullptr, FourCC("Scre"), "Create"},
  {-1, 18, &sModifySeparation, FourCC("Form"), "Name"},
  {-1, 7, nullptr, FourCC("MapT"), "SetTo"},
  {0, 5, nullptr, 0, nullptr},
};

const int32_t sConvertToTable[] = {static_cast<int32_t>(FourCC("CVC_")), static_cast<int32_t>(FourCC("CV__")),
                                   static_cast<int32_t>(FourCC("C___")), static_cast<int32_t>(FourCC("HC__"))};
const char* const sConvertToDescriptions[] = {"CVC", "CV", "C", "HC", nullptr};

// What to do with one separation (or every separation, for the name "*").
struct SeparationModification {
  Uni16String name;
  Uni16String setTo;
  bool opaque = false;
  bool technical = false;
  bool varnish = false;
  bool rename = false;
  bool create = false;
};

} // namespace

class ModifySeparationsActivity : public ProcessorActivity {
public:
  class SeparationModificationList : public StepKernel::ListProperty {
  public:
    SeparationModificationList() : StepKernel::ListProperty(sModifySeparationsDescriptions) {}

    void Clear() { mRows.clear(); }

    void SaveToPWSDatum(PWSDatum& datum) const override
    {
      SaveRowRecords(mRows, datum, [](const SeparationModification& row, PWSRecord& record) {
        record.SetKey(FourCC("Form"), PWSDatum(row.name));
        record.SetKey(FourCC("Opaq"), PWSDatum(row.opaque));
        record.SetKey(FourCC("DieL"), PWSDatum(row.technical));
        record.SetKey(FourCC("Tran"), PWSDatum(row.varnish));
        record.SetKey(FourCC("Rena"), PWSDatum(row.rename));
        record.SetKey(FourCC("Scre"), PWSDatum(row.create));
        record.SetKey(FourCC("MapT"), PWSDatum(row.setTo));
      });
    }

    // Every record gives a row; a key it lacks gives an empty text or an unset flag, so steps
    // stored before renaming and creating existed load unchanged.
    void ReadFromPWSDatum(const PWSDatum& datum) override
    {
      mRows.clear();
      ForEachStoredRecord(datum, [this](const PWSRecord& record) {
        SeparationModification row;
        row.opaque = FlagOr(record, "Opaq", false);
        row.technical = FlagOr(record, "DieL", false);
        row.varnish = FlagOr(record, "Tran", false);
        row.name = TextOf(record, "Form");
        row.setTo = TextOf(record, "MapT");
        row.create = FlagOr(record, "Scre", false);
        row.rename = FlagOr(record, "Rena", false);
        mRows.push_back(row);
      });
    }

  private:
    std::vector<SeparationModification> mRows;
  };

  ModifySeparationsActivity()
    : ProcessorActivity(FourCC("MoSp"), "ModifySeparations", 0x80),
      mConvertTo(0, sConvertToTable, sConvertToDescriptions)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(14, FourCC("Ccvc"), &mConvertCVC, "ConvertCVC"));
    parameters.push_back(new ActivityParameter(14, FourCC("Dcmy"), &mDeleteCMYKFlags, "DeleteCMYKFlags"));
    parameters.push_back(new ActivityParameter(9, FourCC("CvTo"), &mConvertTo, "ConvertTo"));
    parameters.push_back(new ActivityParameter(18, FourCC("Slis"), &mList, "SeparationList"));
    parameters.push_back(new ActivityParameter(18, FourCC("InkB"), &mInkBook, "InkBook"));
    parameters.push_back(new ActivityParameter(14, FourCC("AAll"), &mApplyOnAll, "OnAllObjects"));
    parameters.push_back(new ActivityParameter(14, FourCC("UpSp"), &mUpdateSeparations, "UpdateSeparations"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mList.Clear();
    mConvertCVC = 0;
    mDeleteCMYKFlags = 0;
    mApplyOnAll = 1;
    mUpdateSeparations = 0;
    mConvertTo.SetSelection(FourCC("CVC_"));
    mInkBook.Reset();
  }

private:
  int32_t mConvertCVC = 0;
  int32_t mDeleteCMYKFlags = 0;
  int32_t mApplyOnAll = 1;
  int32_t mUpdateSeparations = 0;
  VelGen::PopupDataModel mConvertTo;
  StepKernel::FileProperty mInkBook;
  SeparationModificationList mList;
};

} // namespace PagoraProcessor

void modifySeparationsActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ModifySeparationsActivity>();
}
