/*
 * Lets the user mix a CMYK colour in a dialog of four slider rows and a patch showing the result.
 * The percentages live in mPercentages, and each row holds a pointer to its own element. A change
 * in a row is stored there and announced as 'pvlu'; the window then recomputes every gradient and
 * the patch, because each ink's strip depends on the other three. The caller's colour is read when
 * the window is built and written only when the dialog is accepted.
 */
#include "PanelKitLib/ColorChooserWindow.h"

#include "PanelKitLib/ColorSliderPane.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "VelGenLib/Colors.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneIndicators.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIRGBColor.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Models/VelUIGridLayout.h"

namespace PanelKitLib {

namespace {

constexpr unsigned long kValueMessage = VelSys::FourCC("pvlu");
constexpr unsigned long kModelChangedMessage = VelSys::FourCC("modc");
constexpr unsigned int kChooserCode = VelSys::FourCC("CoEd");

Uni16String GetUIString(const char* name)
{
  return VelSys::Localization::GetString(std::string("COLORCHOOSER/") + name, "PagoraProcessorUI", std::string());
}

Uni16String GetButtonString(const char* name)
{
  return VelSys::Localization::GetString(name, std::string(), std::string());
}

} // namespace

// Keeps a pointer to the caller's int, which must outlive the view. The slider and the number
// field both report to this view, which keeps them in step.
ColorSliderView::ColorSliderView(VelUI::VelUIPane* parent, int& value, bool percent)
    : VelUI::VelUIPaneContaining(parent, 0), mValue(&value)
{
  mProperty.SetValue(value);
  mProperty.SetMinimumValue(0);
  mProperty.SetMaximumValue(100);

  auto* grid = new VelUI::VelUIGridLayout(3, 1, 2, 5);
  grid->SetColumnProportion(0, 1);
  grid->SetColumnProportion(1, 0);
  grid->SetColumnProportion(2, 0);

  mSliderPane = new ColorSliderPane(this);
  mSliderPane->SetDefaultStandardSize(138, 34);
  mSliderPane->AddListener(this);
  grid->SetItem(0, 0, mSliderPane, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);

  auto* entry = new Halix::IntegerEditEntry(this, mProperty, nullptr);
  entry->SetPrototypeText(std::string("1234"));
  entry->AddListener(this);
  mEntry = entry;
  grid->SetItem(1, 0, entry, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);

  if (percent) {
    auto* sign = new VelUI::VelUIPaneStaticText(this, 0, u"%", VelUI::kTextAlignLeft);
    grid->SetItem(2, 0, sign, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  }
  SetLayout(grid);
  // Comes last, so the values set on mProperty above do not reach ListenToMessageSelf.
  mProperty.AddListener(this);
}

ColorSliderView::~ColorSliderView() { StopListening(); }

void ColorSliderView::SetCmyk(int c0, int m0, int y0, int k0, int c1, int m1, int y1, int k1)
{
  mSliderPane->SetColorLimits(c0, m0, y0, k0, c1, m1, y1, k1);
}

// Copies the stored value into both controls, for changes made outside them; setting mProperty can
// send 'modc' back to this view.
void ColorSliderView::Update()
{
  mProperty.SetValue(*mValue);
  mSliderPane->SetPosition(*mValue);
  mSliderPane->Invalidate();
}

void ColorSliderView::Announce()
{
  ValueChangedParameter parameter(*mValue);
  DoSendMessage(kValueMessage, &parameter);
}

bool ColorSliderView::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                          VelSys::BroadcastParameter* parameter)
{
  // A typed number arrives through the property model and moves the slider.
  if (sender == &mProperty && message == kModelChangedMessage) {
    *mValue = mProperty.GetValue();
    mSliderPane->SetPosition(*mValue);
    mSliderPane->Invalidate();
    Announce();
  } else if (sender == mSliderPane && parameter != nullptr) {
    // A moved slider arrives from the pane and is passed on to the number field. The parameter's
    // type is tested first, since only a ValueChangedParameter carries a value to take over.
    if (const auto* changed = dynamic_cast<const ValueChangedParameter*>(parameter)) {
      *mValue = changed->GetValue();
      mProperty.SetValue(*mValue);
      Announce();
    }
  }
  return VelUI::VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

// Keeps a pointer to the caller's colour, which must stay alive until the dialog is accepted or
// dropped.
ColorChooserWindow::ColorChooserWindow(unsigned int windowLayer, CMYKColor& colour)
    : VelUI::VelUIYesNoWindow(windowLayer, kChooserCode, kChooserCode, nullptr), mColor(&colour)
{
  SetText(GetUIString("SELECT COLOR"));
  VelUI::VelUIPane* content = GetWindowPane();

  auto* grid = new VelUI::VelUIGridLayout(2, 6, 5, 5);
  grid->SetColumnProportion(0, 0);
  grid->SetColumnProportion(1, 1);

  auto* patchLabel = new VelUI::VelUIPaneStaticText(content, 0, GetUIString("RESULTING COLOR"), VelUI::kTextAlignLeft);
  grid->SetItem(0, 0, patchLabel, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  mResultPatch = new VelUI::VelUIPaneColorPatch(content, 0);
  mResultPatch->SetDefaultStandardSize(48, 16);
  grid->SetItem(1, 0, mResultPatch, VelUI::kSizeHintCurrent, VelUI::kSizeHintStandard);

  const char* const inkNames[4] = {"CYAN", "MAGENTA", "YELLOW", "BLACK"};
  for (unsigned int ink = 0; ink < 4; ++ink) {
    auto* label = new VelUI::VelUIPaneStaticText(content, 0, GetUIString(inkNames[ink]), VelUI::kTextAlignLeft);
    grid->SetItem(0, ink + 1, label, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    mSliders[ink] = new ColorSliderView(content, mPercentages[ink], true);
    grid->SetItem(1, ink + 1, mSliders[ink], VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    mSliders[ink]->AddListener(this);
  }

  SetContent(grid);
  content->UpdateGeometry();
  SetYesButton(GetButtonString("OK"), true);
  SetCancelButton(GetButtonString("CANCEL"), true);
  Pack();
  Place(nullptr);

  // Opens at whole percentages: a cyan of 0.5 starts at 50. The rows already point at these
  // elements, so SetColors has to run afterwards to show them.
  const double fractions[4] = {colour.cyan, colour.magenta, colour.yellow, colour.black};
  for (int ink = 0; ink < 4; ++ink)
    mPercentages[ink] = ColorFractionToPercent(fractions[ink]);
  SetColors();
}

void ColorChooserWindow::SetColors()
{
  // Updating a row can bring its 'pvlu' back here; the outer call finishes the work.
  if (mSettingColors)
    return;
  mSettingColors = true;
  const int c = mPercentages[0], m = mPercentages[1], y = mPercentages[2], k = mPercentages[3];
  // Each strip runs its own ink from 0 to 100 with the other three held at their present values.
  // With 20, 40, 60, 10 the magenta strip goes from 20, 0, 60, 10 to 20, 100, 60, 10.
  mSliders[0]->SetCmyk(0, m, y, k, 100, m, y, k);
  mSliders[1]->SetCmyk(c, 0, y, k, c, 100, y, k);
  mSliders[2]->SetCmyk(c, m, 0, k, c, m, 100, k);
  mSliders[3]->SetCmyk(c, m, y, 0, c, m, y, 100);
  for (ColorSliderView* slider : mSliders)
    slider->Update();
  int red = 0, green = 0, blue = 0;
  VelGen::cmykrgb(c, m, y, k, red, green, blue);
  // The channels are divided by 255 because the patch takes fractions: 51 becomes 0.2.
  mResultPatch->SetColor(VelUI::VelUIRGBColor(red / 255.0f, green / 255.0f, blue / 255.0f));
  mSettingColors = false;
}

void ColorChooserWindow::EditColor()
{
  // Showing runs the dialog's own application-modal loop, which ends when the dialog closes.
  if (VelUI::gApplication != nullptr)
    VelUI::gApplication->DoShowModalWindow(this);
  else
    Reveal();
}

// Writes back whole percentages, so 0.125, opened as 13, returns as 0.13 even if no slider was
// moved. The colour is stored before the base class handles the acceptance.
void ColorChooserWindow::YesSelf()
{
  mColor->cyan = mPercentages[0] / 100.0;
  mColor->magenta = mPercentages[1] / 100.0;
  mColor->yellow = mPercentages[2] / 100.0;
  mColor->black = mPercentages[3] / 100.0;
  VelUI::VelUIYesNoWindow::YesSelf();
}

bool ColorChooserWindow::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                             VelSys::BroadcastParameter* parameter)
{
  if (message == kValueMessage && parameter != nullptr) {
    for (int ink = 0; ink < 4; ++ink) {
      const auto* changed = dynamic_cast<const ValueChangedParameter*>(parameter);
      if (sender == mSliders[ink] && changed != nullptr) {
        // The row has already stored the value through its pointer, so this writes the same number
        // again; SetColors is what brings the other rows up to date.
        mPercentages[ink] = changed->GetValue();
        SetColors();
      }
    }
  }
  return VelUI::VelUIYesNoWindow::ListenToMessageSelf(sender, message, parameter);
}

} // namespace PanelKitLib
