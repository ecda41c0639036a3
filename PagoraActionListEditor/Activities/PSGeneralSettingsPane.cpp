/*
 * Builds and runs the pane that edits the general settings of a PostScript output step. The paper
 * popups, tile distances and marks box work on the activity's device record, four check boxes on
 * its option ints, and the distortion fields on two copies held by the pane. StartEditParameters
 * therefore has to fill those copies before EndEditParameters writes them back. Picking another
 * device stores the edits, switches the record and then refreshes the option settings and widgets
 * from it. The buttons open windows for the remaining settings, and the one for more settings is
 * committed when it closes with yes.
 */
#include "Activities/PSGeneralSettingsPane.h"

#include "Activities/PSClipRectangleWindow.h"
#include "Activities/PSMoreSettingsWindow.h"
#include "Activities/PSOutputActivity.h"
#include "Activities/PSSeparationsWindow.h"
#include "Framework/FlattenOptionsWindow.h"
#include "Framework/OpenPagoraFileWindow.h"
#include "Framework/OutputColorManagementWindow.h"
#include "Framework/RegistrationMarksPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/ParameterLinkModel.h"
#include "PanelKitLib/TemplateButton.h"
#include "PanelKitLib/UnitEdits.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Controls/VelUIYesNoWindow.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <string>
#include <type_traits>

namespace Halix {

namespace {

using VelSys::FourCC;
using VelUI::kSizeHintFill;
using VelUI::kSizeHintStandard;

// Rows 0 to 15 of the two-column form; a row added in the constructor needs this raised too.
constexpr int kRows = 16;
// An upper bound for the fill loop, not a device count: the loop ends sooner, at the first index
// whose name is empty.
constexpr int kLastDeviceIndex = 100;
// A device that can be stored but is not offered.
constexpr int kHiddenDevice = 25;

// Bits of psf that the general pane shows.
constexpr int kDotGainBit = 9;
// The number in an option's key is one above its bit here: 'Pf19' is bit 18, just as 'Pf10' is bit
// 9.
constexpr int kTileJobBit = 18;
constexpr int kMirrorBit = 19;
constexpr int kNegativeBit = 20;

// Changes ASCII letters only, without regard to the locale, so the bytes of a multi-byte UTF-8
// character pass through unaltered. The result serves as a localization key.
std::string UpperCase(std::string text)
{
  for (char& c : text)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return text;
}

} // namespace

// The pane keeps a reference and plain pointers into the activity, and widgets are bound to its
// fields, so the activity must outlive the pane.
PSGeneralSettingsPane::PSGeneralSettingsPane(VelUI::VelUIPane* parent, PagoraProcessor::PSOutputActivity& activity,
                                             const StepKernel::acteditpartyp* parameters, bool twoColumns)
  : VelUI::VelUIPaneContaining(parent, 0),
    mActivity(activity),
    mEditParameters(parameters),
    mExtra(&activity.GetExtraSettings()),
    mDeviceSettings(&activity.GetDeviceSettings())
{
  // Both distortions are percentages and get the same limits, -1000 to 1000, before the entries
  // that edit them are built.
  for (StepKernel::DoubleProperty* distortion : {&mVerticalDistortion, &mHorizontalDistortion}) {
    distortion->SetMinimumValue(-1000);
    distortion->SetMaximumValue(1000);
    distortion->mPercent = true;
  }
  auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };

  // With one column each label takes the row above its widget.
  const unsigned int columns = twoColumns ? 2 : 1;
  auto* grid = new VelUI::VelUIGridLayout(columns, twoColumns ? kRows : 2 * kRows, 5, 5);
  if (twoColumns)
    grid->SetColumnProportion(0, 0);
  // Places an item by its two-column position. With one column, the pair of a row is stacked:
  // put(1, 4, ...) goes to column 0, row 2 * 4 + 1 = 9, right below its label in row 8.
  auto put = [grid, twoColumns](int column, int row, auto* item) {
    const unsigned int x = twoColumns ? column : 0;
    const unsigned int y = twoColumns ? row : 2 * row + column;
    // Decided at compile time because the two SetItem overloads differ: a nested layout is passed
    // without size hints, a pane with them.
    if constexpr (std::is_base_of_v<VelUI::VelUILayout, std::remove_pointer_t<decltype(item)>>)
      grid->SetItem(x, y, item);
    else
      grid->SetItem(x, y, item, kSizeHintFill, kSizeHintStandard);
  };
  auto label = [this, &text](const char* key, const char* link) {
    return new Halix::Label(this, text(key), GetLink(FourCC(link)));
  };
  auto row = [] { return new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5); };
  // Takes the int by reference because the box is bound to it: UpdatePS writes the int and then
  // calls UpdateCheck without handing over a value.
  auto check = [this, &text](int32_t& value, const char* title, const char* link) {
    auto* box = new HalixCheckBox(this, value, text(title), GetLink(FourCC(link)));
    box->AddListener(this);
    return box;
  };
  auto button = [this](const Uni16String& title) {
    auto* pushButton = new VelUI::VelUIPaneButton(this, 0, title);
    pushButton->AddListener(this);
    return pushButton;
  };

  put(0, 0, label("DEVICE TYPE", "Pdev"));
  mDevice = new HalixPopup(this, GetLink(FourCC("Pdev")));
  FillDevicePopup();
  // Listening starts after the popup is filled, so selecting the stored device cannot run
  // ChangeDevice while the widgets below do not exist yet.
  mDevice->AddListener(this);
  put(1, 0, mDevice);

  put(0, 1, label("PAPER SIZE", "PSsz"));
  mPaperSize = new HalixPopup(this, mDeviceSettings->paperSize, GetLink(FourCC("PSsz")));
  put(1, 1, mPaperSize);
  put(0, 2, label("LAYOUT", "Pfit"));
  mLayout = new HalixPopup(this, mDeviceSettings->layout, GetLink(FourCC("Pfit")));
  put(1, 2, mLayout);
  put(0, 3, label("ORIENTATION", "Pori"));
  mOrientation = new HalixPopup(this, mDeviceSettings->orientation, GetLink(FourCC("Pori")));
  put(1, 3, mOrientation);

  auto* mirrorRow = row();
  // This box edits the option int, not the word in the device record; the words catch up when
  // ChangeDevice calls UpdatePsfPsgPsh.
  mMirror = check(activity.FlagValue("Pf20"), "MIRROR", "Pf20");
  mNegative = check(activity.FlagValue("Pf21"), "NEGATIVE", "Pf21");
  mirrorRow->AddItem(mMirror, 1, kSizeHintFill, kSizeHintStandard);
  mirrorRow->AddItem(mNegative, 1, kSizeHintFill, kSizeHintStandard);
  put(1, 4, mirrorRow);

  put(0, 5,
      new Halix::Label(this, VelSys::Localization::GetString("OUTPUT", std::string(), std::string()),
                       GetLink(FourCC("Tmpl"))));
  mOutputTemplate = new Halix::TemplateButton(this, activity.GetTemplate(), GetLink(FourCC("Tmpl")));
  put(1, 5, new VelUI::VelUIAlignLayout(mOutputTemplate, VelUI::kAlignLeft, 0, kSizeHintStandard, kSizeHintStandard));
  put(0, 6, label("TITLE", "TiTp"));
  activity.GetTitleTemplate().SetNameLabel(text("TITLE"));
  mTitleTemplate = new Halix::TemplateButton(this, activity.GetTitleTemplate(), GetLink(FourCC("TiTp")));
  put(1, 6, new VelUI::VelUIAlignLayout(mTitleTemplate, VelUI::kAlignLeft, 0, kSizeHintStandard, kSizeHintStandard));

  // The distance fields carry their links too, so that an edit marks the step changed.
  put(0, 7, label("TILE MARGIN", "PTmg"));
  mTileMargin = new UnitDistanceEdit(this, mDeviceSettings->tileMargin, GetLink(FourCC("PTmg")), false);
  put(1, 7, mTileMargin);
  put(0, 8, label("TILE OVERLAP", "PTov"));
  mTileOverlap = new UnitDistanceEdit(this, mDeviceSettings->tileOverlap, GetLink(FourCC("PTov")), false);
  put(1, 8, mTileOverlap);

  put(0, 9, label("DISTORTION", "Disv"));
  auto* distortionRow = row();
  distortionRow->AddItem(new VelUI::VelUIPaneImage(this, 0, "VerticalDistortion", "HXP"), 0, kSizeHintFill,
                         kSizeHintStandard);
  // The entry edits a double while the record holds a float, hence the separate copy that
  // StartEditParameters and UpdatePS load.
  mVerticalEntry = new Halix::DoubleEditEntry(this, mVerticalDistortion, GetLink(FourCC("Disv")), 3);
  distortionRow->AddItem(mVerticalEntry, 1, kSizeHintFill, kSizeHintStandard);
  distortionRow->AddItem(new VelUI::VelUIPaneImage(this, 0, "HorizontalDistortion", "HXP"), 0, kSizeHintFill,
                         kSizeHintStandard);
  mHorizontalEntry = new Halix::DoubleEditEntry(this, mHorizontalDistortion, GetLink(FourCC("Dish")), 3);
  distortionRow->AddItem(mHorizontalEntry, 1, kSizeHintFill, kSizeHintStandard);
  put(1, 9, distortionRow);

  mClipButton = button(text("CLIP RECTANGLE"));
  put(0, 10, mClipButton);
  mClip = check(activity.FlagValue("Pf19"), "CLIP", "Pf19");
  put(1, 10, mClip);
  mMarksButton = button(text("MARKS"));
  put(0, 11, mMarksButton);
  // Marks are an int of the device record, not an option bit, so this box is left out of the bit
  // and mask loop in UpdatePS.
  mMarks = check(mDeviceSettings->generateMarks, "AUTOMATIC", "Mark");
  put(1, 11, mMarks);

  auto* separationsRow = row();
  Uni16String separations = text("SEPARATIONS");
  separations += VelSys::Uni16StringFromUTF8("...");
  mSeparationsButton = button(separations);
  separationsRow->AddItem(mSeparationsButton, 1, kSizeHintFill, kSizeHintStandard);
  put(0, 12, separationsRow);
  auto* dotGainRow = row();
  mDotGain = check(activity.FlagValue("Pf10"), "DOT GAIN COMPENSATION", "Pf10");
  dotGainRow->AddItem(mDotGain, 1, kSizeHintFill, kSizeHintStandard);
  put(1, 12, dotGainRow);

  put(0, 13, label("DOT GAIN FILE", "DGfi"));
  mDotGainFile = new HalixRemoteEditPath(this, activity.GetDotgainFile(), GetLink(FourCC("DGfi")), kSelectFile);
  mDotGainFile->SetMessage(VelSys::Localization::GetString("SELECT DOT GAIN FILE", "PagoraProcessorUI", std::string()));
  mDotGainFile->SetPathFormat(VelUI::VelUIPaneStaticPath::kFormatName);
  put(1, 13, mDotGainFile);

  mColorButton = button(text("COLOR MANAGEMENT"));
  put(0, 14, mColorButton);
  mFlattenButton = button(text("FLATTENING OPTIONS"));
  put(1, 14, mFlattenButton);
  mFileButton = button(text("FILE AND FONTS SETTINGS"));
  put(0, 15, mFileButton);
  mMoreButton = button(text("MORE SETTINGS"));
  put(1, 15, mMoreButton);

  SetLayout(grid);
}

PSGeneralSettingsPane::~PSGeneralSettingsPane()
{
  // Done first, while the members still exist, so that no message arrives at a pane that is partly
  // destroyed.
  StopListening();
}

// Allocates a new model on each call. A label and its widget pass the same key and so refer to the
// same parameter through separate models.
ParameterLinkModel* PSGeneralSettingsPane::GetLink(int key) const
{
  return new ParameterLinkModel{&mActivity, static_cast<uint32_t>(key), 0};
}

// Stores the device index as the command ID because item positions shift after the hidden device:
// device 26 is item 25. Code that needs the device must go through the ID.
void PSGeneralSettingsPane::FillDevicePopup()
{
  for (int i = 0; i < kLastDeviceIndex; ++i) {
    if (i == kHiddenDevice)
      continue;
    const std::string name = PagoraProcessor::getDeviceName(i);
    // getDeviceName gives "" from index 28 on, which ends the list after 27 offered devices.
    if (name.empty())
      break;
    mDevice->AddString(GetLocalizedStringAsUni16String(UpperCase(name).c_str()), static_cast<unsigned int>(i));
  }
  // A stored device that is not offered selects nothing new.
  const int item = mDevice->GetItem(static_cast<unsigned int>(mActivity.GetOutputDevice().GetID()));
  // GetItem is negative for an ID not in the list, as with the hidden device 25.
  if (item >= 0)
    mDevice->SelectItem(item);
}

void PSGeneralSettingsPane::StartEditParameters()
{
  mVerticalDistortion.SetValue(mDeviceSettings->verticalDistortion);
  mHorizontalDistortion.SetValue(mDeviceSettings->horizontalDistortion);
}

// Writes the distortion copies back to the device record, then brings the extra settings in line.
// The tile distances need just the second step, as their fields edit the record directly.
void PSGeneralSettingsPane::EndEditParameters()
{
  mDeviceSettings->verticalDistortion = static_cast<float>(mVerticalDistortion.GetValue());
  mExtra->verticalDistortion = mDeviceSettings->verticalDistortion;
  mDeviceSettings->horizontalDistortion = static_cast<float>(mHorizontalDistortion.GetValue());
  mExtra->horizontalDistortion = mDeviceSettings->horizontalDistortion;
  mExtra->tileMargin = mDeviceSettings->tileMargin;
  mExtra->tileOverlap = mDeviceSettings->tileOverlap;
}

// Carries the current device record over to the extra settings and the widgets. It must follow a
// device switch, since the extra settings still hold the previous device's values until then.
void PSGeneralSettingsPane::UpdatePS()
{
  // Paper size is carried over by value, which leaves the target's own item list in place; layout
  // and orientation are assigned as whole models.
  mExtra->paperSize.SelectChoiceValue(mDeviceSettings->paperSize.GetValue());
  mPaperSize->Update();
  mExtra->layout = mDeviceSettings->layout;
  mLayout->Update();
  mExtra->orientation = mDeviceSettings->orientation;
  mOrientation->Update();

  mExtra->tileMargin = mDeviceSettings->tileMargin;
  mExtra->tileOverlap = mDeviceSettings->tileOverlap;
  mExtra->vectorizeText = mDeviceSettings->vectorizeText;
  mExtra->generateMarks = mDeviceSettings->generateMarks;
  mExtra->verticalDistortion = mDeviceSettings->verticalDistortion;
  // The copies have to follow the record, or the next EndEditParameters would write the previous
  // device's distortions into the new one.
  mVerticalDistortion.SetValue(mDeviceSettings->verticalDistortion);
  mExtra->horizontalDistortion = mDeviceSettings->horizontalDistortion;
  mHorizontalDistortion.SetValue(mDeviceSettings->horizontalDistortion);
  // The fields over the device settings show the loaded device's values.
  mTileMargin->UpdateString();
  mTileOverlap->UpdateString();
  mMarks->UpdateCheck();

  struct Shown {
    HalixCheckBox* box;
    const char* key;
    int bit;
  };
  for (const Shown& shown : {Shown{mDotGain, "Pf10", kDotGainBit}, Shown{mClip, "Pf19", kTileJobBit},
                             Shown{mMirror, "Pf20", kMirrorBit}, Shown{mNegative, "Pf21", kNegativeBit}}) {
    // Gives 0 or 1: with psf 0x00080000 only bit 19 is set, so MIRROR gets 1 and the other three
    // get 0. The int is set before UpdateCheck so that the box shows the new state.
    mActivity.FlagValue(shown.key) = static_cast<int32_t>((mDeviceSettings->psf >> shown.bit) & 1u);
    shown.box->UpdateCheck();
    // A clear mask bit means the device fixes the option: the box still shows the value but cannot
    // be changed.
    shown.box->SetEnabled(((mDeviceSettings->psfMask >> shown.bit) & 1u) != 0);
  }
}

void PSGeneralSettingsPane::ChangeDevice()
{
  const int item = mDevice->GetSelectedItem();
  // Without a valid selection the current device and its edits stay as they are.
  if (item < 0 || item >= mDevice->GetNumberOfItems())
    return;
  // What was edited for the device shown so far goes into its slot with it: the distortions
  // from their copies, the options from their ints.
  EndEditParameters();
  // Has to run before SetID, while the record and the option ints still belong to the same device.
  mDeviceSettings->UpdatePsfPsgPsh(*mExtra);
  // Uses the command ID, not the position: item 25 sets device 26. UpdatePS then reads through the
  // same pointer, so it relies on the record being refilled in place.
  mActivity.GetOutputDevice().SetID(static_cast<int>(mDevice->GetCommandID(item)));
  UpdatePS();
}

// Device changes and button hits are handled here; messages from the check boxes match no branch.
// Handled or not, each message goes on to the base class.
bool PSGeneralSettingsPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                VelSys::BroadcastParameter* parameter)
{
  if (sender == mDevice && message == FourCC("pvlu")) {
    ChangeDevice();
  } else if (message == FourCC("phit")) {
    if (sender == mFileButton) {
      EditOpenPagoraFileSettings(mActivity.GetOpenSettings(), mActivity);
    } else if (sender == mColorButton) {
      EditOutputColorMgmtSettings(mActivity.GetColorManagement(), mActivity)->Open(this);
    } else if (sender == mFlattenButton) {
      CreateFlattenOptionsWindow(mActivity.GetFlattenOptions(), mActivity)->Open(this);
    } else if (sender == mClipButton) {
      DoShowModalWindow(HalixUI::EditPSClipRectangle(mActivity.GetClipSettings(), mActivity));
    } else if (sender == mMarksButton) {
      CreateRegistrationMarksWindow(mEditParameters, mActivity.GetRegmarksSettings(), mActivity.GetOpenSettings(),
                                    mActivity, false)
        ->Open(this);
    } else if (sender == mSeparationsButton) {
      auto* window = new PSSeparationsWindow(mActivity);
      window->SetSeparationMappingsModel(&mActivity.GetOutputSeparations());
      // The null test keeps a second window from being opened, and its pointer overwritten, while
      // one is still up.
      DoShowModalWindow(window, this);
    } else if (sender == mMoreButton && mMoreSettings == nullptr) {
      mMoreSettings = new PSMoreSettingsWindow(mActivity);
      // Loads the window's pane before it is shown; the matching EndEditParameters runs in
      // OnModalizerClosedSelf.
      mMoreSettings->GetPane()->StartEditParameters();
      DoShowModalWindow(mMoreSettings, this);
    }
  }
  return VelUI::VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

void PSGeneralSettingsPane::OnModalizerClosedSelf(VelUI::VelUIModalizerObject* modalizer)
{
  // Other windows can close through here too, so the pointer is compared first, cast to the base
  // type the callback receives.
  if (mMoreSettings != nullptr && modalizer == static_cast<VelUI::VelUIModalizerObject*>(mMoreSettings)) {
    if (mMoreSettings->GetAnswer() == VelUI::kAnswerYes)
      mMoreSettings->GetPane()->EndEditParameters();
    // Cleared after either answer, once the pane has been read; otherwise the button would stay
    // without effect and the pointer could dangle.
    mMoreSettings = nullptr;
  }
  VelUI::VelUIPaneContaining::OnModalizerClosedSelf(modalizer);
}

} // namespace Halix
