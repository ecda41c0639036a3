#include "SnareUI/PaneStringView.h"
#include "VelUI/Controls/VelUIPaneStaticTextLightweight.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUICardLayout.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIStringViewProxies.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>

namespace SnareUI {

using VelSys::FourCC;
using VelUI::StringViewProxies::ConvertorProxy;
using VelUI::StringViewProxies::FormatterAdaptor;
using VelUI::StringViewProxies::FormatterProxy;

namespace {
constexpr int kEditCard = static_cast<int>(FourCC("etxt"));
constexpr int kStaticCard = static_cast<int>(FourCC("stxt"));
} // namespace

void PaneStringView::EditField::HandleEvent(VelUI::VelUIEvent& event)
{
  VelUIPaneEditEntry::HandleEvent(event);
  if (event.GetType() == FourCC("keyd")) {
    if (auto* key = dynamic_cast<VelUI::VelUIKeyboardEvent*>(&event)) {
      // Return, keypad Enter and Escape end the cell's edit, not the window around the list.
      if (key->GetKey() == 36 || key->GetKey() == 76 || key->GetKey() == 53)
        event.Handled();
    }
  }
}

void PaneStringView::EditField::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  GetDefaultStandardSize(width, height);
  width += 16;
  if (const VelUI::VelUIPane* container = GetParent())
    width = std::min(width, static_cast<unsigned int>(std::max(0, container->GetLocalBounds().GetWidth())));
}

PaneStringView::PaneStringView(VelUI::VelUIPane* parent, unsigned int id) : VelUIPaneContaining(parent, id)
{
  mEditContainer = new VelUI::VelUIPaneContaining(this, 0u);
  mStaticContainer = new VelUI::VelUIPaneContaining(this, 0u);
  mStaticText = new VelUI::VelUIPaneStaticTextLightweight(mStaticContainer, 0u);
  mStaticText->SetTruncateMode(VelUI::kTruncateEnd);
  auto* staticLayout = new VelUI::VelUIBorderLayout(2, 0);
  staticLayout->SetCenter(mStaticText, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  mStaticContainer->SetLayout(staticLayout);
  mEditField = new EditField(mEditContainer);
  auto* editLayout = new VelUI::VelUIBorderLayout(2, 0);
  editLayout->SetLeft(mEditField, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  mEditContainer->SetLayout(editLayout);
  mCards = new VelUI::VelUICardLayout();
  mCards->AddCard(kEditCard, mEditContainer);
  mCards->AddCard(kStaticCard, mStaticContainer);
  SetLayout(mCards);
  ShowStaticText();
  SetConvertor(new VelUI::VelUIDefaultStringConvertor());
  EnableMouseEvents(true);
  mEditField->AddListener(this);
}

// The children's forwarders refer to the convertor and the formatter, which go before the
// children: take them away first (an edit field that still has the focus accepts as it goes).
PaneStringView::~PaneStringView()
{
  mEditField->RemoveListener(this);
  mEditField->SetConvertor(nullptr);
  mStaticText->SetFormatter(nullptr);
}

void PaneStringView::GiveStaticTextItsFormatter()
{
  if (mFormatter)
    mStaticText->SetFormatter(new FormatterProxy(*mFormatter));
  else
    mStaticText->SetFormatter(mConvertor ? new FormatterAdaptor(*mConvertor) : nullptr);
}

void PaneStringView::SetConvertor(VelUI::VelUIStringConvertor* convertor)
{
  if (convertor == mConvertor.get())
    return;
  // The old one stays alive until its forwarders are replaced.
  std::unique_ptr<VelUI::VelUIStringConvertor> old = std::move(mConvertor);
  mConvertor.reset(convertor);
  if (!mFormatter)
    GiveStaticTextItsFormatter();
  mEditField->SetConvertor(convertor ? new ConvertorProxy(*convertor) : nullptr);
}

void PaneStringView::SetFormatter(VelUI::VelUIModelFormatter* formatter)
{
  if (formatter == mFormatter.get())
    return;
  std::unique_ptr<VelUI::VelUIModelFormatter> old = std::move(mFormatter);
  mFormatter.reset(formatter);
  GiveStaticTextItsFormatter();
}

void PaneStringView::SetModel(VelUI::VelUIModel* model)
{
  mEditField->SetModel(model);
  mStaticText->SetModel(model);
  mEditing = false;
  ShowStaticText();
}

void PaneStringView::SetTextAlignment(VelUI::VelUITextAlignment alignment) { mStaticText->SetTextAlignment(alignment); }

void PaneStringView::SetPrototypeText(const Uni16String& text) { mStaticText->SetPrototypeText(text); }

void PaneStringView::ShowStaticText() { mCards->ShowCard(kStaticCard); }

void PaneStringView::DoClickActionSelf(const ClickActionParameters& parameters)
{
  if (GetThemeOptions().IsSelected() && mEditable && parameters.GetClickCount() == 1 &&
      parameters.GetModifiers() == 0 && !mEditing)
    ShowEditField();
  VelUIPaneContaining::DoClickActionSelf(parameters);
}

void PaneStringView::OpenForTyping()
{
  if (mEditing)
    mEditField->SetFocus();
  else
    ShowEditField();
}

void PaneStringView::ShowEditField()
{
  mEditing = true;
  mCards->ShowCard(kEditCard);
  mEditContainer->UpdateGeometry();
  mEditField->SetFocus();
}

bool PaneStringView::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                         VelSys::BroadcastParameter* parameter)
{
  if (sender == static_cast<const VelSys::Broadcaster*>(mEditField)) {
    if ((message == FourCC("vala") || message == FourCC("valc")) && mEditing) {
      mEditing = false;
      ShowStaticText();
    } else if (message == FourCC("vale")) {
      mEditContainer->UpdateGeometry();
    }
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

} // namespace SnareUI
