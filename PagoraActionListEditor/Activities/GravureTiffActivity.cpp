/*
 * Holds the settings of a gravure TIFF step together with the pane that edits them, and registers
 * the step. Members are tied to four-character codes in the constructor, which also sets the
 * allowed ranges, and the pane links its labels and fields through the same codes. Two name
 * templates are kept, one for the TIFF output and one for the fast-forward data, each with its own
 * button. The pane passes the members straight to its fields and adds no commit code. Resolution,
 * oversampling and unit use the choices shared with the other gravure step.
 */
#include "Activities/ActivityInitializers.h"
#include "Activities/GravureChoices.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/SeparationMappings.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/TemplateButton.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

using namespace Gravure;
// In percent: the constructor marks the noise property as such and limits it to 0 to 100.
constexpr int32_t kDefaultNoise = 3;
constexpr int32_t kDefaultMinimumFastForward = 280;  // lines

} // namespace

// One TIFF file per separation for gravure printing, optionally with fast-forward data.
class GravureTiffActivity : public ProcessorActivity {
public:
  // The two templates use the same tags and differ in their endings, .tif and _FFW, which keeps
  // the names for one file and separation apart. The properties get their start values in the
  // initializer list and their limits at the end of the body.
  GravureTiffActivity()
    : ProcessorActivity(FourCC("TIFO"), "GravureTIFF", 0),
      mResolution(kDefaultResolution),
      mNoise(kDefaultNoise),
      mMinimumFastForward(1),
      mTemplate("<file/><pagora:separationname/>.tif", false, false),
      mFastForwardTemplate("<file/><pagora:separationname/>_FFW", false, false)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("Reso"), &mResolution, "Resolution"));
    parameters.push_back(new ActivityParameter(14, FourCC("TCom"), &mCompressTIFF, "Compress TIFF"));
    parameters.push_back(new ActivityParameter(14, FourCC("TPbH"), &mPackBitsForHiRes, "PackBits For HiRes"));
    parameters.push_back(new ActivityParameter(14, FourCC("1Bit"), &mOneBit, "1 Bit"));
    parameters.push_back(new ActivityParameter(18, FourCC("Nois"), &mNoise, "Noise"));
    parameters.push_back(new ActivityParameter(9, FourCC("Tsam"), &mSample, "Sample"));
    parameters.push_back(new ActivityParameter(14, FourCC("TSal"), &mSampleAllObjects, "Sample All Objects"));
    parameters.push_back(new ActivityParameter(9, FourCC("Tuni"), &mUnit, "Unit"));
    parameters.push_back(new ActivityParameter(14, FourCC("Tpco"), &mIBMPCByteOrder, "IBM PC Byte Order"));
    parameters.push_back(new ActivityParameter(14, FourCC("TFFW"), &mSaveFastForwardData, "Save FastForward Data"));
    parameters.push_back(new ActivityParameter(18, FourCC("TfwM"), &mMinimumFastForward, "Minimum FastForward"));
    parameters.push_back(new ActivityParameter(0x200E, FourCC("Tdvn"), &mDeviceNTIFF, "DeviceN TIFF"));
    parameters.push_back(new ActivityParameter(14, FourCC("TOne"), &mOnOneCylinder, "OnOneCylinder"));
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
    parameters.push_back(new StepKernel::TemplateParameter(mFastForwardTemplate, FourCC("TFFT"), "FastForward Template"));
    parameters.push_back(new ActivityParameter(18, FourCC("PSos"), &mOutputSeparations, "Output Separations"));
    // A minimum of 0 is allowed here, unlike for the resolution below, which starts at 10. The
    // defaults of 280 lines, 3 percent and 140 all lie within their ranges.
    mMinimumFastForward.SetMinimumValue(0);
    mNoise.mPercent = true;
    mNoise.SetMinimumValue(0);
    mNoise.SetMaximumValue(100);
    mResolution.SetMinimumValue(10);
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  // Resets every setting that the constructor registers, so a setting added there needs a line
  // here too. The defaults data is not used, so new and existing steps get the same values.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mResolution.SetValue(kDefaultResolution);
    // Selected by value: this is factor 4, found at index 3 of the table.
    mSample.SetSelection(4);
    mSampleAllObjects = 0;
    mUnit.SetSelection(1);
    mNoise.SetValue(kDefaultNoise);
    mIBMPCByteOrder = 1;
    mCompressTIFF = 1;
    mPackBitsForHiRes = 0;
    mOneBit = 0;
    mSaveFastForwardData = 0;
    // Replaces the 1 given in the constructor with 280 lines.
    mMinimumFastForward.SetValue(kDefaultMinimumFastForward);
    mDeviceNTIFF = 0;
    mOnOneCylinder = 0;
    mTemplate.SetupDefault();
    mFastForwardTemplate.SetupDefault();
    // Defaults leave the separation list empty.
    mOutputSeparations.Clear();
  }

private:
  // Declared inside the step so that the pane can use the private members below.
  class GravureTiffActivityPane;

  StepKernel::IntegerProperty mResolution;
  // Index 3 holds factor 4, so this agrees with the selection made in SetupDefaultsSelf.
  VelGen::PopupDataModel mSample{3, sSampleTable, sSampleDescriptions};
  int32_t mSampleAllObjects = 0;
  VelGen::PopupDataModel mUnit{1, sUnitTable, sUnitDescriptions};
  StepKernel::IntegerProperty mNoise;
  int32_t mCompressTIFF = 1;
  int32_t mPackBitsForHiRes = 0;
  int32_t mOneBit = 0;
  int32_t mSaveFastForwardData = 0;
  int32_t mIBMPCByteOrder = 1;
  StepKernel::IntegerProperty mMinimumFastForward;
  int32_t mDeviceNTIFF = 0;
  int32_t mOnOneCylinder = 0;
  StepKernel::Template mTemplate;
  StepKernel::Template mFastForwardTemplate;
  SeparationMappings mOutputSeparations;
};


// One grid of labels, fields and file options; the output separations have no widget here.
class GravureTiffActivity::GravureTiffActivityPane : public Halix::ActivityPane {
public:
  // Fills the grid row by row while the localization setup is pushed, then attaches the finished
  // layout and pops the setup. Titles fetched with text() have to come before that pop.
  GravureTiffActivityPane(VelUI::VelUIPane* parent, GravureTiffActivity& activity,
                          const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    // The grid is placed inside a vertical box, and the box is what SetLayout receives at the end.
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    // Twelve rows, 0 to 11, with the output template in the last one. A new row needs this count
    // raised and the rows after it renumbered.
    auto* grid = new VelUI::VelUIGridLayout(3, 12, 0, 10);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 1);
    grid->SetColumnProportion(2, 0);
    box->AddItem(grid, 0);
    auto cell = [&](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    // A null key gives a label without a link, as used for the heading of the file options. The
    // test is needed because FourCC must not be called on a null key.
    auto label = [&](unsigned int row, const Uni16String& title, const char* key) {
      cell(0, row, new Halix::Label(this, title, key != nullptr ? GetLink(FourCC(key)) : nullptr));
    };
    // Takes the column as well, because the ALL box sits in column 2 beside the oversampling popup
    // while the file options stand in column 1. The member is passed by reference, so the box
    // works on the step itself.
    auto check = [&](unsigned int column, unsigned int row, int& member, const Uni16String& title, const char* key) {
      cell(column, row, new HalixCheckBox(this, member, title, GetLink(FourCC(key))));
    };
    label(0, text("RESOLUTION"), "Reso");
    auto* resolution = new Halix::IntegerEditEntry(this, activity.mResolution, GetLink(FourCC("Reso")));
    resolution->SetPrototypeText(std::string("123456"));
    cell(1, 0, resolution);
    cell(2, 0, new HalixPopup(this, activity.mUnit, GetLink(FourCC("Tuni"))));
    label(1, text("OVERSAMPLING"), "Tsam");
    // Oversampling items are made from the table values: factor 1 gives the NONE text, and factor
    // 8 gives an 8, a blank and the TIMES text.
    cell(1, 1,
         new HalixPopup(this, activity.mSample, SampleTitles(activity.mSample, text("NONE"), text("TIMES")),
                        GetLink(FourCC("Tsam"))));
    check(2, 1, activity.mSampleAllObjects, text("ALL"), "TSal");
    label(2, text("NOISE_GRADATION"), "Nois");
    cell(1, 2, new Halix::IntegerEditEntry(this, activity.mNoise, GetLink(FourCC("Nois"))));
    // One heading for the check boxes in rows 3 to 8; those rows get no label of their own.
    label(3, text("FILE_OPTIONS"), nullptr);
    check(1, 3, activity.mOnOneCylinder, text("ALL SEPARATIONS ON ONE CYLINDER"), "TOne");
    check(1, 4, activity.mCompressTIFF, text("COMPRESS TIFF"), "TCom");
    check(1, 5, activity.mPackBitsForHiRes, text("PACKBITS_FOR_HIRES"), "TPbH");
    check(1, 6, activity.mIBMPCByteOrder, text("IBM_PC_BYTE_ORDER"), "Tpco");
    check(1, 7, activity.mOneBit, text("1_BIT"), "1Bit");
    check(1, 8, activity.mSaveFastForwardData, text("SAVE_FAST_FORWARD_DATA"), "TFFW");
    // Shares row 8 with the box that turns the fast-forward data on. The button is linked to TFFT
    // and the box to TFFW, so they are separate parameters.
    cell(2, 8, new Halix::TemplateButton(this, activity.mFastForwardTemplate, GetLink(FourCC("TFFT"))));
    label(9, text("MINIMUM_FAST_FORWARD"), "TfwM");
    auto* minimum = new Halix::IntegerEditEntry(this, activity.mMinimumFastForward, GetLink(FourCC("TfwM")));
    // The sample text has six digits, more than the default of 280 needs.
    minimum->SetPrototypeText(std::string("123456"));
    cell(1, 9, minimum);
    cell(2, 9, new VelUI::VelUIPaneStaticText(this, 0, text("LINES"), VelUI::kTextAlignLeft));
    // The title is fixed text and is not looked up, so it reads the same in every language.
    check(1, 10, activity.mDeviceNTIFF, VelSys::Uni16StringFromUTF8("DeviceN"), "Tdvn");
    label(11, VelSys::Localization::GetString("OUTPUT", std::string(), std::string()), "Tmpl");
    cell(1, 11, new Halix::TemplateButton(this, activity.mTemplate, GetLink(FourCC("Tmpl"))));
    SetLayout(box);
    // Undoes the push from the start of the constructor, provided the pane has a window.
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }
};

VelUI::VelUIPane* GravureTiffActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new GravureTiffActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

// Registration is instantiated here because the class is defined in this source.
void gravureTiffActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::GravureTiffActivity>();
}
