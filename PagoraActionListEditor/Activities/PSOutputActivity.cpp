/*
 * Builds the PostScript output step and keeps its settings in three linked forms: one profile slot
 * per device, the working copy mCurrent, and the option ints in mExtra and mClip. A device read
 * from XML or a datum goes through SetID to SwitchDevice, which saves mCurrent to its old slot,
 * loads the new one and lets UpdatePrintPS derive the ints from it. CheckUpdatedParameters goes
 * the other way and folds the ints back into the device words. The declared parameters point
 * straight at these members, so their order decides which value survives a read.
 */
#include "Activities/PSOutputActivity.h"

#include "Activities/ActivityInitializers.h"
#include "Activities/PSGeneralSettingsPane.h"
#include "Framework/ActivityRegistration.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/ParameterXML.h"
#include "StepKernel/PreferenceEntry.h"
#include "VelGenLib/Numbers.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelXml/DataHolder.h"
#include "VelXml/Element.h"

#include <string>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const StepKernel::SeparationNameProperty sPSSeparation;

// The first row keeps the address of sPSSeparation, so that property has to live as long as the
// table. The kEnd row closes the table, and new rows go before it.
const VelGen::PreferenceEntry sExcludeSeparationsDescriptions[] = {
  {-1, VelGen::PreferenceEntry::kProperty, &sPSSeparation, FourCC("PSOE"), "Name"},
  {0, VelGen::PreferenceEntry::kEnd, nullptr, 0, nullptr},
};

constexpr int32_t kDefaultImageCompression = 101;  // "Lossless Compression"
constexpr int32_t kDefaultPreviewResolution = 72;

// Skips blanks, then one optional sign, and asks for a digit. For "  -7x" the index goes 2, then
// 3, where '7' gives true. Blank text leaves i at npos and a lone "+" leaves it at the length, so
// both fail the size test before the text is indexed.
bool StartsWithNumber(const std::string& text)
{
  std::size_t i = text.find_first_not_of(" \t\r\n");
  if (i != std::string::npos && (text[i] == '+' || text[i] == '-'))
    ++i;
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

bool IsDevice(int id)
{
  return id >= 0 && id < kPSDeviceCount;
}

// Item i: value i, the display name of device i.
const VelGen::PopupDataModel& DevicePopup()
{
  // The model is built from the data pointers of both arrays, so they are static like the model
  // itself. The names have one entry more than the values, for the closing null.
  static std::array<int32_t, kPSDeviceCount> values;
  static std::array<const char*, kPSDeviceCount + 1> names;
  // The lambda runs once, at the first call; later calls return the same model.
  static const VelGen::PopupDataModel popup = [] {
    for (int i = 0; i < kPSDeviceCount; ++i) {
      values[i] = i;
      names[i] = getDeviceName(i);
    }
    names[kPSDeviceCount] = nullptr;
    return VelGen::PopupDataModel(0, values.data(), names.data());
  }();
  return popup;
}

} // namespace

void PSOutputActivity::OutputDevice::SetID(int id)
{
  // SwitchDevice indexes mSlots without a check of its own, so this test is what keeps -1, the "no
  // device" answer of ReadFromXml, away from the array.
  if (IsDevice(id))
    mOwner.SwitchDevice(id);
}

bool PSOutputActivity::OutputDevice::SaveToXml(Xml::Element& element, const StepKernel::XMLParameterFilter* filter) const
{
  BasicActionPreference::SaveToXml(element, filter);
  StepKernel::SavePopupToXML(element, mID, DevicePopup());
  return true;
}

bool PSOutputActivity::OutputDevice::ReadFromXml(const Xml::Element& element)
{
  BasicActionPreference::ReadFromXml(element);
  // The number is taken from a "Value" child if there is one, otherwise from the element's own
  // text.
  const Xml::Element* value = element.getElement("Value");
  const std::string text = value ? value->getCharData() : element.getCharData();
  // For "12abc" the strict parse fails, the text starts with a number and the lenient parse gives
  // 12. For "abc" the id becomes -1, and SetID then leaves the device as it is.
  int id = -1;
  // A text with a number in front ("12abc") still names that device; a text without one
  // names none (not device 0, which the lenient parse answers for it).
  if (VelGen::strtointmsg(text.c_str(), &id, 0) != 0)
    id = StartsWithNumber(text) ? Xml::toInt(text) : -1;
  SetID(id);
  return true;
}

StepKernel::StoredValue PSOutputActivity::OutputDevice::HoldsStoredForm(const Xml::Element& stored) const
{
  // SaveToXml writes the device as an integer, the devices' descriptions beside it.
  return StepKernel::HoldsSingleValue(stored, "Integer", std::to_string(mID));
}

void PSOutputActivity::OutputDevice::SaveToPWSDatum(PWSDatum& datum) const
{
  datum = PWSDatum(mID);
}

void PSOutputActivity::OutputDevice::ReadFromPWSDatum(const PWSDatum& datum)
{
  // A datum of another type is ignored and the current device stays selected.
  if (datum.GetDataType() == PWSDatum::kInteger)
    SetID(datum.GetInteger());
}

PSOutputActivity::PSOutputActivity()
  : ProcessorActivity(FourCC("PSOu"), "PrintToFile", 0x8000),
    mDevice(*this),
    mTemplate("<file/>.eps", false, false),
    mTitleTemplate("<file/>", false),
    mSeparationList(""),
    mExclude(sExcludeSeparationsDescriptions),
    mOpenSettings(false)
{
  mOpenSettings.mInkBooks.SetActive(false);
  // Each activity edits its own copies of the profiles, so the shared table gPSDevices stays
  // unchanged and can serve again for the defaults.
  for (int i = 0; i < kPSDeviceCount; ++i)
    mSlots[i] = gPSDevices[i];
  // Fills the working copy without SwitchDevice: mLoadedSlot stays -1, so the first switch has no
  // slot to save into and simply loads its device.
  mCurrent = mSlots[kDefaultPSDevice];
  DeclareParameters();
}

PSOutputActivity::~PSOutputActivity() = default;

VelUI::VelUIPane* PSOutputActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new Pane(parent, *this, edit);
}

void PSOutputActivity::CheckUpdatedParameters()
{
  // The options the device fixes must be put back before the words are rebuilt. The other way
  // round, an edited int of a fixed option would get into the words and then be read back as if it
  // were the device's own value.
  UpdatePrintPS(false);
  mCurrent.UpdatePsfPsgPsh(mExtra);
}

void PSOutputActivity::SetupDefaultsSelf(StepKernel::actdefaultpartyp*)
{
  mClip.manualClippingVertical = 0;
  mClip.manualClippingHorizontal = 0;
  mClip.tileVerticalCount = 1;
  mClip.tileHorizontalCount = 1;
  mClip.tilePrintVerticalPosition = 1;
  mClip.tilePrintHorizontalPosition = 1;
  mClip.clipping = kPageBoxClipping;
  mClip.clippingBox.SetSelection(0);
  mClip.lockedToRuler = 0;

  mRegmarks.SetupDefaults();
  mExclude.Clear();
  mExtra.imageCompression = kDefaultImageCompression;
  mExtra.previewResolution = kDefaultPreviewResolution;

  // The edits of the device shown so far stay in its slot; the default device starts from
  // its table row.
  SwitchDevice(kDefaultPSDevice);
  // SwitchDevice has just loaded the default device's slot, which may hold earlier edits. The
  // table row therefore replaces both the working copy and the slot, and the option ints are
  // derived a second time from the fresh values.
  mCurrent = gPSDevices[kDefaultPSDevice];
  mSlots[kDefaultPSDevice] = mCurrent;
  mLoadedSlot = kDefaultPSDevice;
  UpdatePrintPS(true);

  mIgnoreScreeningErrors = 0;
  mEnableExclude = 0;
  mSearchSeparations = 1;
  mCalibrationRoot.Reset();
  mFlatten.SetupDefaults();
  mColorManagement.SetupDefaults();
  mOpenSettings.SetupDefaults();
  mTemplate.SetupDefault();
  mTitleTemplate.SetupDefault();
  mOutputSeparations.Clear();
}

void PSOutputActivity::UpdatePrintPS(bool force)
{
  for (std::size_t i = 0; i < kPSFlagCount; ++i) {
    const PSFlag& flag = gPSFlags[i];
    // A set mask bit leaves the option to the user, so an unforced pass keeps its int. With bit 3
    // and a mask of 0x08 the shift gives 1 and the option is skipped; with a mask of 0x00 it gives
    // 0 and the int is taken from the words.
    if (!force && ((mCurrent.Mask(flag.word) >> flag.bit) & 1u))
      continue;
    SetFlagFromWords(FlagMember(i), flag, mCurrent);
  }
  // Copies of the device's values, a stored one that no item carries included.
  mExtra.paperSize.SelectChoiceValue(mCurrent.paperSize.GetValue());
  mExtra.layout.SelectChoiceValue(mCurrent.layout.GetValue());
  mExtra.orientation.SelectChoiceValue(mCurrent.orientation.GetValue());
  // These are one-way copies: a change made to such a field in mExtra is lost at the next call, so
  // the value has to be changed in mCurrent.
  mExtra.pathPointLimit = mCurrent.pathPointLimit;
  mExtra.bitmapResolution = mCurrent.bitmapResolution;
  mExtra.tileMargin = mCurrent.tileMargin;
  mExtra.tileOverlap = mCurrent.tileOverlap;
  mExtra.vectorizeText = mCurrent.vectorizeText;
  mExtra.generateMarks = mCurrent.generateMarks;
  mExtra.downsamplingResolution = mCurrent.downsamplingResolution;
  mExtra.fontSubsetThreshold = mCurrent.fontSubsetThreshold;
  mExtra.verticalDistortion = mCurrent.verticalDistortion;
  mExtra.horizontalDistortion = mCurrent.horizontalDistortion;
}

// The id must already be in range. Switching to the device that is loaded saves and reloads the
// same values, but still derives the option ints anew, so int edits not yet folded into the words
// are dropped.
void PSOutputActivity::SwitchDevice(int id)
{
  mDevice.mID = id;
  if (mLoadedSlot >= 0)
    mSlots[mLoadedSlot] = mCurrent;
  // Copies the slot's contents rather than pointing at the slot, because the declared parameters
  // hold the addresses of mCurrent's members.
  mCurrent = mSlots[id];
  mLoadedSlot = id;
  UpdatePrintPS(true);
}

void PSOutputActivity::DeclareParameters()
{
  auto& parameters = GetParameters();
  // The member's pointer type is deduced, so one helper takes ints, popup models and preferences
  // alike. The preferences are cast first, so that a pointer to their common base is what gets
  // passed on.
  auto add = [&parameters](uint16_t type, const char* key, auto* member, const char* name) {
    parameters.push_back(new ActivityParameter(type, FourCC(key), member, name));
  };
  parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
  parameters.push_back(new StepKernel::TemplateParameter(mTitleTemplate, FourCC("TiTp"), "TitleTemplate"));
  // Has to stay ahead of the mCurrent entries and of the option flags below. Reading it replaces
  // the whole working copy and derives the flags by force, which would wipe out any of them read
  // earlier.
  add(18, "Pdev", static_cast<StepKernel::BasicActionPreference*>(&mDevice), "OutputDevice");
  add(18, "Ppsl", static_cast<StepKernel::BasicActionPreference*>(&mPlateName), "PlateName");
  add(9, "PSsz", &mCurrent.paperSize, "Size");
  add(9, "Pfit", &mCurrent.layout, "Layout");
  add(9, "Pori", &mCurrent.orientation, "Orientation");
  add(0, "PTsz", &mCurrent.pathPointLimit, "TileSize");
  add(4096, "PTmg", &mCurrent.tileMargin, "TileMargin");
  add(4096, "PTov", &mCurrent.tileOverlap, "TileOverlap");
  add(3, "Disv", &mCurrent.verticalDistortion, "VerticalDistortion");
  add(3, "Dish", &mCurrent.horizontalDistortion, "HorizontalDistortion");
  // This value belongs to the step and not to a device: UpdatePrintPS does not touch it, so it
  // survives a device switch, as the preview resolution does.
  add(0, "ICmp", &mExtra.imageCompression, "ImageCompression");
  add(0, "Tivn", &mClip.tileVerticalCount, "TileVerticalCount");
  add(0, "Tihn", &mClip.tileHorizontalCount, "TileHorizontalCount");
  add(0, "Tivp", &mClip.tilePrintVerticalPosition, "TilePrintVerticalPosition");
  add(0, "Tihp", &mClip.tilePrintHorizontalPosition, "TilePrintHorizontalPosition");
  add(9, "ClBo", &mClip.clippingBox, "ClippingBox");
  add(0, "Tiau", &mClip.clipping, "Clipping");
  add(4096, "Tidv", &mClip.manualClippingVertical, "ManualClippingVertical");
  add(4096, "Tidh", &mClip.manualClippingHorizontal, "ManualClippingHorizontal");
  // FlagMember picks the target: the ruler lock lies in mClip, the other options in mExtra.flags.
  for (std::size_t i = 0; i < kPSFlagCount; ++i)
    add(14, gPSFlags[i].key, &FlagMember(i), gPSFlags[i].name);
  add(14, "SSep", &mSearchSeparations, "SearchSeparations");
  add(14, "Fnts", &mCurrent.vectorizeText, "VectorizeText");
  add(0, "Fsst", &mCurrent.fontSubsetThreshold, "FontSubsetThreshhold");
  add(14, "Mark", &mCurrent.generateMarks, "GenerateMarks");
  add(0, "PRes", &mCurrent.bitmapResolution, "RipResolution");
  add(0, "DSRe", &mCurrent.downsamplingResolution, "DownsamplingResolution");
  add(274, "Slis", static_cast<StepKernel::BasicActionPreference*>(&mSeparationList), "SeparationList");
  add(18, "DGfi", static_cast<StepKernel::BasicActionPreference*>(&mDotgainFile), "DotgainFile");
  add(14, "Ph29", &mIgnoreScreeningErrors, "Ignore Screening Errors");
  add(18, "CaRo", static_cast<StepKernel::BasicActionPreference*>(&mCalibrationRoot), "CalibrationRoot");
  add(18, "PSos", static_cast<StepKernel::BasicActionPreference*>(&mOutputSeparations), "OutputSeparations");
  add(14, "PSEE", &mEnableExclude, "EnableExclude");
  add(18, "PSOE", static_cast<StepKernel::BasicActionPreference*>(&mExclude), "ExcludeSeparations");
  mRegmarks.AddParameters(parameters);
  mColorManagement.AddParameters(parameters);
  add(0, "Prso", &mExtra.previewResolution, "PreviewResolution");
  mOpenSettings.AddParameters(parameters);
  mFlatten.AddParameters(parameters);
}

PSOutputActivity::Pane::Pane(VelUI::VelUIPane* parent, PSOutputActivity& activity,
                             const StepKernel::acteditpartyp* parameters)
  : Halix::ActivityPane(parent, activity, parameters), mPSActivity(activity)
{
  PushLocalizationSetup("PagoraProcessorUI");
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
  mGeneral = new Halix::PSGeneralSettingsPane(this, activity, parameters, true);
  box->AddItem(mGeneral, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  SetLayout(box);
  // The strings setup pushed above stays in force until the child pane is built, and is popped
  // through the window, which may be absent.
  if (VelUI::VelUIWindow* window = GetWindow())
    window->PopLocalizationSetup();
  mGeneral->StartEditParameters();
}

PSOutputActivity::Pane::~Pane() = default;

void PSOutputActivity::Pane::CommitChangesSelf()
{
  mGeneral->EndEditParameters();
}

} // namespace PagoraProcessor

void PSOutputActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::PSOutputActivity>();
}
