/*
 * Offers a step that sets new paint values for separations, with two gradation flags and an
 * apply-on choice. The separations live as rows in a list model inside MatchSeparationList, which
 * the match pane edits directly; that class turns the rows into stored records and back. The rest
 * are plain integer fields. The activity registers its values under codes, and where the pane asks
 * for a link it uses the same code, so the two must agree. The widgets work on the activity's own
 * values, which must therefore outlive the pane.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/MatchColorSeparationModel.h"
#include "Framework/MatchPanes.h"
#include "Framework/PositionPanes.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/RecordRows.h"
#include "Framework/RowItemIds.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIDefaultListModel.h"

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

// The separations whose paint value changes, as rows of the toolkit's list model that the match
// pane edits. Only a row's start value is stored ("Value"); a row read back has its end equal
// to its start.
class MatchSeparationList : public StepKernel::ListProperty {
public:
  MatchSeparationList() : StepKernel::ListProperty(sMatchPropertyNames) {}

  VelUI::VelUIDefaultListModel& GetRows() { return mRows; }

  // Empties both the rows and the list value this class inherits, as the two are held apart;
  // SaveToPWSDatum reads just the rows.
  void Clear()
  {
    mRows.Clear();
    PWSList::Reinitialise();
  }

  void SaveToPWSDatum(PWSDatum& datum) const override
  {
    PWSList list;
    for (int i = 0; i < mRows.GetNumberOfItems(); ++i) {
      // The cast is unchecked, so rows of another type must not be put into this model.
      const auto& row = static_cast<const MatchColorSeparationModel&>(*mRows.GetItem(i));
      PWSRecord record;
      record.SetKey(FourCC("pnam"), PWSDatum(row.GetString()));
      record.SetKey(FourCC("OvPR"), PWSDatum(row.GetOverprint()));
      record.SetKey(FourCC("Valu"), PWSDatum(row.GetStart()));
      record.SetItemId(mItemIds.Get(row));
      list.AppendItem(record);
    }
    datum = list;
  }

  void ReadFromPWSDatum(const PWSDatum& datum) override
  {
    mRows.Clear();
    ForEachStoredRecord(datum, [this](const PWSRecord& record) {
      // A record without 'Valu' gives 0.0. The one value serves as both start and end: 0.4 becomes
      // a row from 0.4 to 0.4.
      const double start = RealOr(record, "Valu", 0.0);
      auto* row = new MatchColorSeparationModel(TextOf(record, "pnam"), start, start, FlagOr(record, "OvPR", false));
      // The id is kept beside the row, not in it, and goes back into the record when the row is
      // saved.
      mItemIds.Set(*row, record.GetItemId());
      mRows.PushBackItem(row);
    });
  }

private:
  VelUI::VelUIDefaultListModel mRows;
  RowItemIds mItemIds;
};

} // namespace

class ModifyPaintActivity : public ProcessorActivity {
public:
  ModifyPaintActivity() : ProcessorActivity(FourCC("ModP"), "ModifyPaint", 0x80)
  {
    // The parameters are given the addresses of members, so later changes to the members need no
    // new registration. Here 14 goes with the integer flags and 18 with the list.
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(14, FourCC("AAll"), &mApplyOnAll, "OnAllObjects"));
    // The name keeps the spelling stored steps carry.
    parameters.push_back(new ActivityParameter(14, FourCC("GraF"), &mGradationStart, "ModiyGradationStartColor"));
    parameters.push_back(new ActivityParameter(14, FourCC("GraT"), &mGradationEnd, "ModifyGradationEndColor"));
    parameters.push_back(new ActivityParameter(18, FourCC("ValL"), &mSeparations, "SeparationList"));
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    // These repeat the member initialisers and must change together with them: apply to all on,
    // both gradation flags off, no separations.
    mApplyOnAll = 1;
    mGradationStart = 0;
    mGradationEnd = 0;
    mSeparations.Clear();
  }

private:
  class ModifyPaintActivityPane;

  MatchSeparationList mSeparations;
  int32_t mGradationStart = 0;
  int32_t mGradationEnd = 0;
  int32_t mApplyOnAll = 1;
};

// The separations with their new value and overprint flag, the two gradation flags and the
// apply-on choice; every widget writes the activity at once.
class ModifyPaintActivity::ModifyPaintActivityPane : public Halix::ActivityPane {
public:
  ModifyPaintActivityPane(VelUI::VelUIPane* parent, ModifyPaintActivity& activity,
                          const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // The setup must be in place before the first text lookup, and is popped once the last widget
    // has been created.
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    // The pane gets the rows themselves, not a copy, so its edits are already in place when the
    // step is saved.
    box->AddItem(new Halix::MatchColorPane(this, activity.mSeparations.GetRows(), GetLink(FourCC("ValL")), false), 1,
                 kSizeHintFill, kSizeHintFill);
    box->AddItem(new HalixCheckBox(this, activity.mGradationStart, text("MODIFY GRADATION START COLOR"),
                                   GetLink(FourCC("GraF"))),
                 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(new HalixCheckBox(this, activity.mGradationEnd, text("MODIFY GRADATION END COLOR"),
                                   GetLink(FourCC("GraT"))),
                 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(CreateApplyOnRow(this, activity.mApplyOnAll, 5), 0);
    SetLayout(box);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }
};

VelUI::VelUIPane* ModifyPaintActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                         const StepKernel::acteditpartyp* edit)
{
  return new ModifyPaintActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void ModifyPaintActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ModifyPaintActivity>();
}
