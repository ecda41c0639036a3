/*
 * Draws static text without a native field and estimates its size from character counts. Model
 * messages go through the binding helpers of the native static text and end in SetText. For
 * painting, GetTextDrawing turns bounds, settings and theme options into a list of coloured
 * passes, and DrawSelf plays that list back, so a change of look belongs in GetTextDrawing.
 */
#include "VelUI/Controls/VelUIPaneStaticTextLightweight.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUITextMetrics.h"
#include "VelUI/Controls/VelUIRGBColor.h"
#include "VelUI/Core/VelUIThemeOptions.h"
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIModelFormatter.h"

namespace VelUI {

VelUIPaneStaticTextLightweight::VelUIPaneStaticTextLightweight(VelUIPane* parent, unsigned int id)
    : VelUIPaneLightweight(parent, id)
{
}

VelUIPaneStaticTextLightweight::VelUIPaneStaticTextLightweight(VelUIPane* parent, unsigned int id,
                                                               const Uni16String& text, VelUITextAlignment alignment)
    : VelUIPaneLightweight(parent, id), mAlignment(alignment)
{
  const int sizeClass = TextMetrics::GetControlSizeClass(*this);
  SetDefaultStandardSize(static_cast<unsigned int>(text.size()) * TextMetrics::GetCharacterWidth(sizeClass),
                         TextMetrics::GetLineHeight(sizeClass));
  SetText(text);
}

VelUIPaneStaticTextLightweight::~VelUIPaneStaticTextLightweight()
{
  RebindModel(*this, mModel, nullptr);
}

void VelUIPaneStaticTextLightweight::SetModel(VelUIModel* model)
{
  RebindModel(*this, mModel, model);
  Update();
}

void VelUIPaneStaticTextLightweight::SetFormatter(VelUIModelFormatter* formatter)
{
  // Resetting to the held pointer would delete the formatter in use, hence the test. Unlike in the
  // native static text, the text is re-read even then.
  if (formatter != mFormatter.get())
    mFormatter.reset(formatter);
  Update();
}

void VelUIPaneStaticTextLightweight::Update() { SetText(GetFormattedText(mModel, mFormatter.get())); }

bool VelUIPaneStaticTextLightweight::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                         VelSys::BroadcastParameter* parameter)
{
  if (ShownModelNeedsUpdate(mModel, sender, message))
    Update();
  return VelUIPaneLightweight::ListenToMessageSelf(sender, message, parameter);
}

void VelUIPaneStaticTextLightweight::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  // The height follows the control size class and the width the font size class, so a smaller font
  // does not lower the row. A prototype of 12 characters at 6 units gives a width of 72 whatever
  // the text; without a prototype the text's own length counts.
  height = TextMetrics::GetLineHeight(TextMetrics::GetControlSizeClass(*this));
  const std::size_t characters = mPrototypeText.empty() ? GetText().size() : mPrototypeText.size();
  width = static_cast<unsigned int>(characters) * TextMetrics::GetCharacterWidth(TextMetrics::GetFontSizeClass(*this));
}

int VelUIPaneStaticTextLightweight::GetHeightForWidthSelf(int width) const
{
  // A width of 0 or less counts as one line per character's worth of nothing: one line.
  const unsigned long textWidth =
      GetText().size() * TextMetrics::GetCharacterWidth(TextMetrics::GetFontSizeClass(*this));
  // An estimate from the character count that ignores word breaks: text 210 wide in a width of 100
  // gives 210 / 100 + 1 = 3 lines, and an empty text gives 1.
  const unsigned long lines = width > 0 ? textWidth / static_cast<unsigned long>(width) + 1 : 1;
  return static_cast<int>(lines * TextMetrics::GetLineHeight(TextMetrics::GetControlSizeClass(*this)));
}

VelUIPaneStaticTextLightweight::TextDrawing VelUIPaneStaticTextLightweight::GetTextDrawing() const
{
  TextDrawing drawing;
  const Rectangle& local = GetLocalBounds();
  drawing.box = Rectangle(0, 0, local.bottom - local.top, local.right - local.left);
  const int fontClass = TextMetrics::GetFontSizeClass(*this);
  const int rowInset = static_cast<int>(TextMetrics::GetLineHeight(TextMetrics::GetControlSizeClass(*this))) -
                       static_cast<int>(TextMetrics::GetLineHeight(fontClass));
  // When the font's line is lower than the row's, the box shrinks equally at top and bottom to
  // centre the text: 17 against 13 leaves an inset of 4, so 2 on each side. A difference of 1, or
  // a negative one, leaves the box as it is.
  if (rowInset >= 2) {
    drawing.box.top += rowInset / 2;
    drawing.box.bottom -= rowInset / 2;
  }
  drawing.align = mAlignment < 3 ? static_cast<int>(mAlignment) : 0;
  drawing.size = fontClass == 2 ? 1 : fontClass == 3 ? 2 : 0;
  drawing.weight = mFontWeight == kFontBold ? 1 : 0;
  drawing.truncate = mTruncateMode == kTruncateEnd ? 2 : mTruncateMode == kTruncateMiddle ? 1 : 0;

  // The shadow lies one unit below the text. It is copied after the inset, so both boxes have the
  // same height.
  Rectangle shadowBox = drawing.box;
  ++shadowBox.top;
  ++shadowBox.bottom;
  const VelUIThemeOptions& options = GetThemeOptions();
  const VelUIRGBColor black(0, 0, 0);
  const VelUIRGBColor white(1, 1, 1);
  // The order of the tests matters: selection wins over group and emphasis, and the colour getter
  // is asked only when none of these applies and a model is bound. Shadows are pushed first
  // because later passes paint over earlier ones.
  if (options.IsSelected() && options.IsEmphasized()) {
    drawing.passes.push_back({black, 0.43, shadowBox});
    drawing.passes.push_back({white, 1.0, drawing.box});
  } else if (options.IsSelected()) {
    drawing.passes.push_back({Colors::System(SystemColor::kHighlightedText), 1.0, drawing.box});
  } else if (options.IsSourceListGroup() || options.IsEmphasized()) {
    drawing.passes.push_back({white, 0.43, shadowBox});
    drawing.passes.push_back(
        {options.IsSourceListGroup() ? VelUIRGBColor(0.375f, 0.43f, 0.5f) : black, 1.0, drawing.box});
  } else {
    drawing.passes.push_back(
        {mColorGetter && mModel ? mColorGetter(*mModel) : Colors::System(SystemColor::kText), 1.0, drawing.box});
  }
  return drawing;
}

void VelUIPaneStaticTextLightweight::DrawSelf(const Rectangle&)
{
  const TextDrawing drawing = GetTextDrawing();
  VelUIDrawing context(this, VelUIDrawingBase::kOriginTopLeft);
  if (!context.Begin())
    return;
  const Uni16String text = GetText();
  for (const TextDrawing::Pass& pass : drawing.passes) {
    context.SetFillColor(pass.color, pass.alpha);
    context.ShowTextBox(text, pass.box, VelUIDrawingBase::TextAlign(drawing.align),
                        VelUIDrawingBase::TextSize(drawing.size), VelUIDrawingBase::TextWeight(drawing.weight),
                        VelUIDrawingBase::TextTruncate(drawing.truncate));
  }
  context.End();
}

} // namespace VelUI
