/*
 * Sets up panes that have no native element and turns mouse button events on them into hits. Both
 * constructors have the factory make the pane's half and then run CreateLightweight, which must
 * find the expected half before the pane can be used. Later calls reach that half through the
 * typed pointer kept there.
 */
#include "VelUI/Controls/VelUIPaneLightweight.h"
#include "VelUI/Controls/VelUIPaneLightweightImp.h"
#include "VelUI/Controls/VelUISelfDrawnClick.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include <stdexcept>

namespace VelUI {

VelUIPaneLightweight::VelUIPaneLightweight(VelUIPane* parent, unsigned int id)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateLightweightImp(this))
{
  CreateLightweight();
}

VelUIPaneLightweight::VelUIPaneLightweight(VelUIPane* parent, const Rectangle& bounds)
    : VelUIPane(parent, bounds, VelUIImpFactory::Instance()->CreateLightweightImp(this))
{
  CreateLightweight();
}

VelUIPaneLightweight::~VelUIPaneLightweight() = default;

void VelUIPaneLightweight::CreateLightweight()
{
  // No native element to create: the half is the toolkit's own.
  mLightweightImp = dynamic_cast<VelUIPaneLightweightImp*>(GetImp());
  // Checked before InitPane and before SetDefaultStandardSize can use the pointer, which it does
  // without a null test.
  if (!mLightweightImp)
    throw std::logic_error("the half of a lightweight pane is not the toolkit's lightweight half");
  InitPane();
  EnableMouseEvents(false);
}

void VelUIPaneLightweight::SetDefaultStandardSize(unsigned int width, unsigned int height)
{
  // The rectangle's order is top, left, bottom, right, so height goes in before width.
  mLightweightImp->SetStandardSize(Rectangle(0, 0, static_cast<int>(height), static_cast<int>(width)));
}

void VelUIPaneLightweight::DoMouseButtonActionSelf(const MouseButtonActionParameters& parameters)
{
  // Press and release arrive in separate calls, so mPressed carries the state of the click between
  // them.
  if (TrackSelfDrawnClick(*this, mPressed, parameters))
    DoHitAction({0, parameters.modifiers});
}

VelUIPaneContainingLightweight::~VelUIPaneContainingLightweight() = default;

// The base declares DrawSelf pure, so this empty body is what allows the class to be instantiated.
void VelUIPaneContainingLightweight::DrawSelf(const Rectangle&) {}

} // namespace VelUI
