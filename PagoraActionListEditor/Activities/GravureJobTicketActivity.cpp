/*
 * Holds the settings of a gravure step that takes a ticket folder, together with the pane that
 * edits them, and registers the step. The constructor ties members to four-character codes, and
 * the pane uses the same codes to link its labels and fields. The pane hands the members
 * themselves to its fields and has no commit code of its own. The oversampling and unit choices
 * come from tables shared with the other gravure step.
 */
#include "Activities/ActivityInitializers.h"
#include "Activities/GravureChoices.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "VelSys/Localization.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

using namespace Gravure;

} // namespace

// Gravure TIFF output driven by a job ticket from a folder on the server.
class GravureJobTicketActivity : public ProcessorActivity {
public:
  // Each code listed here is used again in the pane, so the two must change together. For example,
  // TSal joins mSampleAllObjects to the check box beside the oversampling popup.
  GravureJobTicketActivity() : ProcessorActivity(FourCC("JTic"), "GravureJobTicket", 0), mResolution(kDefaultResolution)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("Reso"), &mResolution, "Resolution"));
    parameters.push_back(new ActivityParameter(14, FourCC("TCom"), &mCompressTIFF, "Compress TIFF"));
    parameters.push_back(new ActivityParameter(14, FourCC("TPbH"), &mPackBitsForHiRes, "PackBitsForHiRes"));
    parameters.push_back(new ActivityParameter(9, FourCC("Tsam"), &mSample, "Sample"));
    parameters.push_back(new ActivityParameter(14, FourCC("TSal"), &mSampleAllObjects, "SampleAllObjects"));
    parameters.push_back(new ActivityParameter(14, FourCC("SepM"), &mSeparationCountMustMatch, "SeparationCountMustMatch"));
    parameters.push_back(new ActivityParameter(14, FourCC("SizM"), &mErrorOnJobSizesMisMatch, "Error On JobSizes MisMatch"));
    parameters.push_back(new ActivityParameter(9, FourCC("Tuni"), &mUnit, "Unit"));
    parameters.push_back(new ActivityParameter(18, FourCC("TFol"), &mTicketFolder, "TicketFolder"));
    // Resolutions start at 1, which rules out zero and negative values. The limit applies to the
    // number itself, whichever unit is selected.
    mResolution.SetMinimumValue(1);
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  // A newly inserted step checks the job size against the ticket; a stored step that lacks the
  // parameter keeps the check off.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override
  {
    mResolution.SetValue(kDefaultResolution);
    mCompressTIFF = 1;
    mPackBitsForHiRes = 0;
    // The argument is the factor, not the position in the table: 4 is the fourth entry, at index
    // 3.
    mSample.SetSelection(4);
    mSampleAllObjects = 0;
    mSeparationCountMustMatch = 0;
    // The null test comes first, so a call without defaults data gives 0, just as a step that is
    // not new does.
    mErrorOnJobSizesMisMatch = defaults && defaults->newStep ? 1 : 0;
    // Selects 1, pixels per centimetre, so the default resolution of 140 is counted per
    // centimetre.
    mUnit.SetSelection(1);
    mTicketFolder.Reset();
  }

private:
  // Being nested gives the pane access to the private settings below.
  class GravureJobTicketActivityPane;

  StepKernel::IntegerProperty mResolution;
  int32_t mCompressTIFF = 1;
  int32_t mPackBitsForHiRes = 0;
  int32_t mSampleAllObjects = 0;
  int32_t mSeparationCountMustMatch = 0;
  int32_t mErrorOnJobSizesMisMatch = 0;
  // Entry 3 of sSampleTable is 4, the factor that SetupDefaultsSelf selects.
  VelGen::PopupDataModel mSample{3, sSampleTable, sSampleDescriptions};
  VelGen::PopupDataModel mUnit{1, sUnitTable, sUnitDescriptions};
  StepKernel::FileProperty mTicketFolder;
};


// The gravure settings and the checks against the ticket, then the ticket folder on the server.
class GravureJobTicketActivity::GravureJobTicketActivityPane : public Halix::ActivityPane {
public:
  // Titles are looked up between the push and the pop of the localization setup, so a new row with
  // a title has to be added before the pop.
  GravureJobTicketActivityPane(VelUI::VelUIPane* parent, GravureJobTicketActivity& activity,
                               const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    // Three columns for label, field and extra, and seven rows from 0 to 6. The ticket folder
    // takes the last row, so a further row needs a larger count.
    auto* grid = new VelUI::VelUIGridLayout(3, 7, 0, 10);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 1);
    grid->SetColumnProportion(2, 0);
    auto cell = [&](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    // Spans columns 1 and 2, for rows that have nothing in the third column.
    auto wide = [&](unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItemOnRange(1, 2, row, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    // Takes the member by reference so that the check box works on the step's own flag. The
    // parameter is an int&, so a flag declared as bool would not bind.
    auto check = [&](int& member, const char* title, const char* key) {
      return new HalixCheckBox(this, member, text(title), GetLink(FourCC(key)));
    };
    cell(0, 0, new Halix::Label(this, text("RESOLUTION"), GetLink(FourCC("Reso"))));
    auto* resolution = new Halix::IntegerEditEntry(this, activity.mResolution, GetLink(FourCC("Reso")));
    resolution->SetPrototypeText(std::string("123456"));
    cell(1, 0, resolution);
    cell(2, 0, new HalixPopup(this, activity.mUnit, GetLink(FourCC("Tuni"))));
    cell(0, 1, new Halix::Label(this, text("OVERSAMPLING"), GetLink(FourCC("Tsam"))));
    // The titles are built from the table's values, so factor 1 shows the NONE text and factor 4
    // shows a 4, a blank and the TIMES text.
    cell(1, 1,
         new HalixPopup(this, activity.mSample, SampleTitles(activity.mSample, text("NONE"), text("TIMES")),
                        GetLink(FourCC("Tsam"))));
    cell(2, 1, check(activity.mSampleAllObjects, "ALL", "TSal"));
    // No link here, because the label heads four check boxes, each with its own parameter.
    cell(0, 2, new Halix::Label(this, text("FILE_OPTIONS"), nullptr));
    wide(2, check(activity.mCompressTIFF, "COMPRESS TIFF", "TCom"));
    wide(3, check(activity.mPackBitsForHiRes, "PACKBITS_FOR_HIRES", "TPbH"));
    wide(4, check(activity.mSeparationCountMustMatch, "SEPARATION COUNT IN PAGORA AND TICKET FOLDER MUST MATCH", "SepM"));
    wide(5, check(activity.mErrorOnJobSizesMisMatch, "ERROR WHEN PAGORA JOB AND JOBTICKET SIZE DONT MATCH", "SizM"));
    cell(0, 6, new Halix::Label(this, text("TICKET_FOLDER"), GetLink(FourCC("TFol"))));
    auto* folder = new HalixRemoteEditPath(this, activity.mTicketFolder, GetLink(FourCC("TFol")), kSelectFolder);
    folder->SetMessage(VelSys::Localization::GetString("JTic/wind/TICKET_FOLDER", "PagoraProcessorUI", std::string()));
    folder->SetPathFormat(VelUI::VelUIPaneStaticPath::kFormatName);
    wide(6, folder);
    SetLayout(grid);
    // Matches the push at the top of the constructor; a pane without a window has nothing to call
    // the pop on.
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }
};

VelUI::VelUIPane* GravureJobTicketActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new GravureJobTicketActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

// Registers the class from the source that defines it, since the template needs the complete type.
void gravureJobTicketActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::GravureJobTicketActivity>();
}
