/*
 * Shows read-only text in a native field and keeps it in step with a bound model. A change message
 * from the model reaches ListenToMessageSelf, which has the text formatted again and set on the
 * pane. The free functions at the top carry this binding and also serve the lightweight static
 * text. Size requests are answered from character counts or, for wrapped text, by the native half,
 * and a selectable text can put its content on the clipboard.
 */
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUITextMetrics.h"
#include "VelUI/Core/VelUIClipboard.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUILocalization.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelUI/Models/VelUIStringMimeData.h"
#include "VelSys/FourCharCode.h"
#include <stdexcept>

namespace VelUI {

VelUIPaneStaticTextImp::~VelUIPaneStaticTextImp() = default;
void VelUIPaneStaticTextImp::SetFieldLook(bool, const Uni16String&) {}

// Takes the listener off the old model before the new one is stored, so a listener hangs on one
// model at a time; the same model again returns early and is not registered twice. `bound` is the
// caller's own member, changed in place. No text is read here: callers that want it call Update.
void RebindModel(VelSys::Listener& listener, VelUIModel*& bound, VelUIModel* model)
{
  if (model == bound)
    return;
  if (bound)
    bound->RemoveListener(&listener);
  bound = model;
  if (bound)
    bound->AddListener(&listener);
}

bool ShownModelNeedsUpdate(VelUIModel*& bound, const VelSys::Broadcaster* sender, unsigned long message)
{
  if (!bound)
    return false;
  // Settings messages count from whatever sender, so this test stands before the sender check.
  if (message == kSystemSettingsChangedMessage)
    return true;
  if (sender != bound)
    return false;
  // The pointer is cleared without RemoveListener because the model is going away; left in place,
  // it would be used again by RebindModel in the destructor. The result is false for this message,
  // so no Update runs to blank the text.
  if (message == kModelDestroyedMessage)
    bound = nullptr;
  return message == kModelChangedMessage;
}

Uni16String GetFormattedText(const VelUIModel* model, const VelUIModelFormatter* formatter)
{
  return model && formatter ? formatter->GetString(*model) : Uni16String();
}

namespace {
constexpr unsigned int kCopyCommand = VelSys::FourCC("copy");
}

VelUIPaneStaticText::VelUIPaneStaticText(VelUIPane* parent, unsigned int id)
    : VelUIPaneStaticText(parent, id, Uni16String(), kTextAlignLeft)
{
}

VelUIPaneStaticText::VelUIPaneStaticText(VelUIPane* parent, unsigned int id, const Uni16String& text,
                                         TextAlignment alignment)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateStaticTextImp(this))
{
  // The cast looks for the static-text interface on the half the factory made. A missing one stops
  // construction here, since the setters use the pointer unchecked.
  mStaticTextImp = dynamic_cast<VelUIPaneStaticTextImp*>(GetImp());
  if (!mStaticTextImp)
    throw std::logic_error("the half of a static text lacks the static-text interface");
  mStaticTextImp->Create(parent, GetContentAdjustedLocalBounds());
  mStaticTextImp->SetTextMultilined(false);
  mStaticTextImp->SetTextAlignment(kTextAlignLeft);
  InitPane();
  SetText(text);
  mStaticTextImp->SetTextAlignment(alignment);
}

VelUIPaneStaticText::~VelUIPaneStaticText()
{
  RebindModel(*this, mModel, nullptr);
}

unsigned int VelUIPaneStaticText::GetClassID() const { return VelSys::FourCC("text"); }

void VelUIPaneStaticText::SetTextAlignment(TextAlignment alignment) { mStaticTextImp->SetTextAlignment(alignment); }

void VelUIPaneStaticText::SetTruncateMode(TruncateMode mode) { mStaticTextImp->SetTextTruncateMode(mode); }

void VelUIPaneStaticText::SetTextMultilined(bool multilined)
{
  mMultilined = multilined;
  mStaticTextImp->SetTextMultilined(multilined);
}

void VelUIPaneStaticText::SetTextSelectable(bool selectable)
{
  mSelectable = selectable;
  mStaticTextImp->SetTextSelectable(selectable);
}

void VelUIPaneStaticText::SetFieldLook(bool field, const Uni16String& placeholder)
{
  mStaticTextImp->SetFieldLook(field, placeholder);
  Invalidate();
}

void VelUIPaneStaticText::SetFontWeight(FontWeight weight)
{
  if (weight == mFontWeight)
    return;
  mFontWeight = weight;
  mStaticTextImp->SetFontWeight(weight);
  Invalidate();
}

void VelUIPaneStaticText::SetMinimumTextWidth(int characters) { mMinimumTextWidth = characters < 0 ? 0 : characters; }

void VelUIPaneStaticText::SetPrototypeText(const std::string& utf8)
{
  mPrototypeText = VelSys::Uni16StringFromUTF8(utf8);
}

void VelUIPaneStaticText::SetModel(VelUIModel* model)
{
  RebindModel(*this, mModel, model);
  Update();
}

void VelUIPaneStaticText::SetFormatter(VelUIModelFormatter* formatter)
{
  // Handing the held pointer to reset would delete the formatter and leave the member dangling.
  if (formatter == mFormatter.get())
    return;
  mFormatter.reset(formatter);
  Update();
}

void VelUIPaneStaticText::Update() { SetText(GetFormattedText(mModel, mFormatter.get())); }

bool VelUIPaneStaticText::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                              VelSys::BroadcastParameter* parameter)
{
  if (ShownModelNeedsUpdate(mModel, sender, message))
    Update();
  return VelUIPane::ListenToMessageSelf(sender, message, parameter);
}

void VelUIPaneStaticText::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  const unsigned int characterWidth = TextMetrics::GetCharacterWidth(TextMetrics::GetControlSizeClass(*this));
  // A wrapped text settles its width first, then asks the native half for the height at that
  // width. With a minimum of 30 characters at 7 units each it is 210 wide; the default height is
  // fetched only to be replaced.
  if (mMultilined) {
    if (mMinimumTextWidth != 0)
      width = static_cast<unsigned int>(mMinimumTextWidth) * characterWidth;
    else
      GetDefaultStandardSize(width, height);
    const int needed = mStaticTextImp->GetHeightForWidth(static_cast<int>(width));
    height = needed > 0 ? static_cast<unsigned int>(needed) : 0;
    return;
  }
  // For a single line the prototype's length gives the width and the default gives the height, so
  // this size does not follow the shown text.
  if (!mPrototypeText.empty()) {
    GetDefaultStandardSize(width, height);
    width = static_cast<unsigned int>(mPrototypeText.size()) * characterWidth;
    return;
  }
  VelUIPane::GetStandardSizeSelf(width, height);
}

bool VelUIPaneStaticText::HasHeightForWidthSelf() const { return mMultilined; }

int VelUIPaneStaticText::GetHeightForWidthSelf(int width) const { return mStaticTextImp->GetHeightForWidth(width); }

void VelUIPaneStaticText::DoSetupContextualMenuSelf(VelUIMenu* menu, const VelSys::TemplatePoint<int>& point)
{
  if (mSelectable && menu) {
    const Uni16String title =
        VelUILocalization::GetString(VelSys::FourCC("menu"), VelSys::FourCC("stdm"), "COPY", "VelUIFramework");
    // The command ID is how DoExecuteContextualMenuSelf recognises this item when it is chosen.
    auto* item = new VelUIMenuItem(title, menu, nullptr);
    item->SetCommandID(kCopyCommand);
  }
  VelUIPane::DoSetupContextualMenuSelf(menu, point);
}

void VelUIPaneStaticText::DoExecuteContextualMenuSelf(VelUIMenuItem* item)
{
  // Copies the whole text, not just a selected part, and copies nothing when there is no clipboard
  // instance.
  if (item && item->GetCommandID() == kCopyCommand) {
    if (VelUIClipboard* clipboard = VelUIClipboard::Instance()) {
      auto* data = new VelUIDataObject();
      data->AddMimeData(new VelUIStringMimeData(GetText()));
      clipboard->SetData(data);
    }
  }
  VelUIPane::DoExecuteContextualMenuSelf(item);
}

} // namespace VelUI
