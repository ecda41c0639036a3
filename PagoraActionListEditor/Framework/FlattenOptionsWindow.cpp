#include "Framework/FlattenOptionsWindow.h"

#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneStaticText.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

namespace {

using VelSys::FourCC;

Halix::ParameterLinkModel* NewLink(StepKernel::Activity& activity, const char* key)
{
  auto* link = new Halix::ParameterLinkModel;
  link->mActivity = &activity;
  link->mKey = FourCC(key);
  return link;
}

void SetPercentRange(StepKernel::IntegerProperty& property)
{
  property.SetMinimumValue(0);
  property.SetMaximumValue(100);
}

} // namespace

FlattenOptionsWindow::FlattenOptionsWindow(unsigned int layer, PagoraProcessor::FlattenOptions& options,
                                           StepKernel::Activity& activity)
    : SettingsDialog(layer, FourCC("FlaO"), &activity), mOptions(options), mAtOpening(options),
      mVectorize(options.mVectorizeOpacityChannels)
{
  for (StepKernel::DoubleProperty* resolution : {&mResolution, &mMaxResolution}) {
    resolution->SetMinimumValue(0.0);
    resolution->SetMaximumValue(1e9);
  }
  SetPercentRange(mNoise);
  SetPercentRange(mStart);
  SetPercentRange(mEnd);

  BeginContent(FourCC("FLAT"), "FLATTENING OPTIONS");
  VelUI::VelUIPane* root = GetWindowPane();
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
  if (layer == 0x307) {
    auto* heading = new VelUI::VelUIPaneStaticText(root, 0, Text("FLATTENING OPTIONS"), VelUI::kTextAlignLeft);
    heading->SetFontWeight(VelUI::kFontBold);
    box->AddItem(heading, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  }
  auto* grid = new VelUI::VelUIGridLayout(3, 5, 5, 5);
  grid->SetColumnProportion(0, 2);
  grid->SetColumnProportion(1, 1);
  grid->SetColumnProportion(2, 0);
  auto put = [grid](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
    grid->SetItem(column, row, pane, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  };
  const char* const resolutionKeys[2] = {"RESOLUTION FOR GRADIENTS", "MAXIMUM RESOLUTION FOR IMAGES"};
  const char* const resolutionLinks[2] = {"FlRe", "FlMR"};
  StepKernel::DoubleProperty* resolutions[2] = {&mResolution, &mMaxResolution};
  for (int i = 0; i < 2; ++i) {
    const auto row = static_cast<unsigned int>(i);
    put(0, row, new Halix::Label(root, Text(resolutionKeys[i]), NewLink(activity, resolutionLinks[i])));
    mResolutionEntries[i] = new Halix::DoubleEditEntry(root, *resolutions[i], NewLink(activity, resolutionLinks[i]), 2);
    put(1, row, mResolutionEntries[i]);
    mUnitPopups[i] = new HalixPopup(root, options.mResolutionUnit, NewLink(activity, "FlUn"));
    mUnitPopups[i]->AddListener(this);
    put(2, row, mUnitPopups[i]);
  }
  put(0, 2, new Halix::Label(root, Text("NOISE FOR GRADIENTS"), NewLink(activity, "FlNo")));
  mNoiseEntry = new Halix::IntegerEditEntry(root, mNoise, NewLink(activity, "FlNo"));
  mNoiseEntry->SetPrototypeText(std::string("123456"));
  put(1, 2, mNoiseEntry);
  mNoNoiseBox = new HalixCheckBox(root, options.mNoNoiseRange, Text("NO NOISE FROM"), NewLink(activity, "FlNr"));
  mNoNoiseBox->AddListener(this);
  put(0, 3, mNoNoiseBox);
  mStartEntry = new Halix::IntegerEditEntry(root, mStart, NewLink(activity, "FlNs"));
  mStartEntry->AddListener(this);
  put(1, 3, mStartEntry);
  auto* to = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
  to->AddItem(new Halix::PaneStaticText(root, Text("TO"), NewLink(activity, "FlNe")), 0, VelUI::kSizeHintStandard,
              VelUI::kSizeHintStandard);
  mEndEntry = new Halix::IntegerEditEntry(root, mEnd, NewLink(activity, "FlNe"));
  to->AddItem(mEndEntry, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  grid->SetItem(2, 3, to);
  grid->SetItemOnRange(0, 2, 4, 4,
                       new HalixCheckBox(root, mVectorize, Text("VECTORIZE OPACITY CHANNELS"), NewLink(activity, "FVCT")),
                       VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  box->AddItem(grid, 1);
  SetContent(box);
  EndContent();

  mNoise.SetValue(options.mNoise);
  mStart.SetValue(static_cast<int32_t>(options.mNoNoiseStart));
  mEnd.SetValue(static_cast<int32_t>(options.mNoNoiseEnd));
  mResolution.SetValue(options.mResolution);
  mMaxResolution.SetValue(options.mMaxResolution);
  UpdateResolutions();
  UpdateNoiseRange();
}

void FlattenOptionsWindow::UpdateResolutions()
{
  const double factor = mOptions.mResolutionUnit.GetValue() != 0 ? 2.54 : 1.0;
  for (StepKernel::DoubleProperty* resolution : {&mResolution, &mMaxResolution}) {
    resolution->mFactor = factor;
    resolution->DoSendMessage(FourCC("modc"));
  }
}

void FlattenOptionsWindow::UpdateNoiseRange()
{
  const bool on = mOptions.mNoNoiseRange != 0;
  if (!on) {
    mStart.SetValue(0);
    mEnd.SetValue(0);
  }
  mStartEntry->SetEnabled(on);
  mEndEntry->SetEnabled(on);
}

bool FlattenOptionsWindow::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                               VelSys::BroadcastParameter* parameter)
{
  if (message == FourCC("pvlu") && (sender == mUnitPopups[0] || sender == mUnitPopups[1]))
    UpdateResolutions();
  else if (message == FourCC("phit") && sender == mNoNoiseBox)
    UpdateNoiseRange();
  return SettingsDialog::ListenToMessageSelf(sender, message, parameter);
}

void FlattenOptionsWindow::YesSelf()
{
  mOptions.mVectorizeOpacityChannels = mVectorize;
  mOptions.mNoise = mNoise.GetValue();
  mOptions.mNoNoiseStart = mStart.GetValue();
  mOptions.mNoNoiseEnd = mEnd.GetValue();
  mOptions.mResolution = mResolution.GetValue();
  mOptions.mMaxResolution = mMaxResolution.GetValue();
  SettingsDialog::YesSelf();
}

void FlattenOptionsWindow::RestoreSelf() { static_cast<PagoraProcessor::FlattenerSettings&>(mOptions) = mAtOpening; }

FlattenOptionsWindow* CreateFlattenOptionsWindow(PagoraProcessor::FlattenOptions& options, StepKernel::Activity& activity)
{
  return new FlattenOptionsWindow(0x307, options, activity);
}
