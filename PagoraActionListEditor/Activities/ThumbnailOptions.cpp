/*
 * Holds the raster image settings shared by several activities, and supplies both their stored
 * parameters and the rows that edit them. An activity registers the parameters first, and its pane
 * then builds the rows, linking each control to a parameter by its four-character code. The file
 * format is optional in both steps, so both must be given the same flag.
 */
#include "Activities/ThumbnailOptions.h"

#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/BoxPopupMenu.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/TemplateButton.h"
#include "StepKernel/ActivityParameter.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Models/VelUIGridLayout.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// Used by the constructor and by SetupDefaults, so a new step and a reset one agree.
constexpr int32_t kDefaultResolution = 80;
constexpr int32_t kDefaultNoise = 3;

} // namespace

// Each value table matches its descriptions by position, and only the descriptions end with a null
// entry. A new choice goes into both at the same place.
const int32_t ThumbnailOptions::sCompressionTable[] = {0, 1, 2, 3};
const char* const ThumbnailOptions::sCompressionDescriptions[] = {"Tiff", "High Quality JPEG", "Medium Quality JPEG",
                                                                  "High Compression JPEG", nullptr};
const int32_t ThumbnailOptions::sFileFormatTable[] = {0, 1};
const char* const ThumbnailOptions::sFileFormatDescriptions[] = {"Tiff or JPEG", "EPS", nullptr};
// The fourth entry, "TrimBox", carries the value 4 and the fifth, "ArtBox", the value 3, so a list
// position must not be used as the value.
const int32_t ThumbnailOptions::sBoxTable[] = {0, 1, 2, 4, 3};
const char* const ThumbnailOptions::sBoxDescriptions[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox",
                                                          nullptr};

ThumbnailOptions::ThumbnailOptions()
  : mCompression(0, sCompressionTable, sCompressionDescriptions),
    mOutputFileFormat(0, sFileFormatTable, sFileFormatDescriptions),
    mUseBox(0, sBoxTable, sBoxDescriptions),
    mResolution(kDefaultResolution),
    mNoise(kDefaultNoise),
    mTemplate("<file/>.tif", false, false)
{
  // The limits are set once here; SetupDefaults changes only the values, and both defaults lie
  // within them.
  mResolution.SetMinimumValue(2);
  mNoise.SetMinimumValue(0);
  mNoise.SetMaximumValue(100);
  mNoise.mPercent = true;
}

// The vector owns the new parameter objects, but these point at this object's members, so the
// options must outlive them.
void ThumbnailOptions::AddParameters(boost::ptr_vector<ActivityParameter>& parameters, bool withFileFormat)
{
  parameters.push_back(new ActivityParameter(18, FourCC("Reso"), &mResolution, "Resolution"));
  parameters.push_back(new ActivityParameter(18, FourCC("Nois"), &mNoise, "Noise"));
  parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
  parameters.push_back(new ActivityParameter(9, FourCC("TCom"), &mCompression, "Compression"));
  if (withFileFormat)
    parameters.push_back(new ActivityParameter(9, FourCC("FFmt"), &mOutputFileFormat, "OutputFileFormat"));
  parameters.push_back(new ActivityParameter(9, FourCC("ABox"), &mUseBox, "UseBox"));
}

void ThumbnailOptions::SetupDefaults()
{
  mResolution.SetValue(kDefaultResolution);
  mCompression.SetSelection(0);
  // Reset even where the format is not a parameter, so the member is defined in both uses.
  mOutputFileFormat.SetSelection(0);
  mUseBox.SetSelection(0);
  mNoise.SetValue(kDefaultNoise);
  mTemplate.SetupDefault();
}

VelUI::VelUILayout* ThumbnailOptions::CreatePaneLayout(Halix::ActivityPane& pane, bool withFileFormat)
{
  using VelUI::kSizeHintFill;
  using VelUI::kSizeHintStandard;
  auto text = [&pane](const char* key) { return pane.GetLocalizedStringAsUni16String(key); };
  auto link = [&pane](const char* key) { return pane.GetLink(FourCC(key)); };
  // The row count must equal the number of calls to `add` below: five, or six with the format row.
  auto* grid = new VelUI::VelUIGridLayout(3, withFileFormat ? 6 : 5, 5, 5);
  grid->SetColumnProportion(0, 0);
  grid->SetColumnProportion(2, 0);
  unsigned int row = 0;
  // Puts a label and its control in the next row; `row` is captured by reference, so the order of
  // the calls is the order on screen.
  auto add = [&](const Uni16String& label, const char* key, VelUI::VelUIPane* control) {
    grid->SetItem(0, row, new Halix::Label(&pane, label, link(key)), kSizeHintFill, kSizeHintStandard);
    grid->SetItem(1, row, control, kSizeHintFill, kSizeHintStandard);
    ++row;
  };
  add(text("RESOLUTION"), "Reso", new Halix::IntegerEditEntry(&pane, mResolution, link("Reso")));
  // Placed in row 0 by number, so the resolution has to stay the first row added.
  grid->SetItem(2, 0, new VelUI::VelUIPaneStaticText(&pane, 0, text("DPI"), VelUI::kTextAlignLeft), kSizeHintFill,
                kSizeHintStandard);
  add(text("NOISE_FOR_GRADATION"), "Nois", new Halix::IntegerEditEntry(&pane, mNoise, link("Nois")));
  add(text("COMPRESSION"), "TCom", new HalixPopup(&pane, mCompression, link("TCom")));
  if (withFileFormat)
    add(text("FORMAT"), "FFmt", new HalixPopup(&pane, mOutputFileFormat, link("FFmt")));
  add(text("BOX"), "ABox", new BoxPopupMenu(&pane, mUseBox, link("ABox"), 0));
  add(VelSys::Localization::GetString("OUTPUT", std::string(), std::string()), "Tmpl",
      new Halix::TemplateButton(&pane, mTemplate, link("Tmpl")));
  return grid;
}

} // namespace PagoraProcessor
