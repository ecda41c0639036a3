#include "VelUI/Controls/VelUIPaneCustom.h"
#include "VelUI/Controls/VelUIPaneCustomImp.h"
#include "VelUI/Controls/VelUISelfDrawnClick.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include <stdexcept>

namespace VelUI {

VelUIPaneCustomImp::~VelUIPaneCustomImp() = default;

VelUIPaneCustom::VelUIPaneCustom(VelUIPane* parent, unsigned int id)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateCustomImp(this))
{
  CreateCustom();
}

VelUIPaneCustom::VelUIPaneCustom(VelUIPane* parent, const Rectangle& bounds)
    : VelUIPane(parent, bounds, VelUIImpFactory::Instance()->CreateCustomImp(this))
{
  CreateCustom();
}

VelUIPaneCustom::~VelUIPaneCustom() = default;

void VelUIPaneCustom::CreateCustom()
{
  mCustomImp = dynamic_cast<VelUIPaneCustomImp*>(GetImp());
  if (!mCustomImp)
    throw std::logic_error("the half of a custom pane lacks the custom-pane interface");
  mCustomImp->Create(GetParent(), GetContentAdjustedLocalBounds());
  InitPane();
  EnableMouseEvents(false);
}

void VelUIPaneCustom::SetDefaultStandardSize(unsigned int width, unsigned int height)
{
  mCustomImp->SetStandardSize(Rectangle(0, 0, static_cast<int>(height), static_cast<int>(width)));
}

void VelUIPaneCustom::DoMouseButtonActionSelf(const MouseButtonActionParameters& parameters)
{
  if (TrackSelfDrawnClick(*this, mPressed, parameters))
    DoHitAction({0, parameters.modifiers});
}

} // namespace VelUI
