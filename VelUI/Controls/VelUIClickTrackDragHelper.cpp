#include "VelUI/Controls/VelUIClickTrackDragHelper.h"
#include <cmath>

namespace VelUI {

bool NoopClickFunction(const MouseButtonActionParameters&) { return false; }
bool NoopHitFunction(const MouseButtonActionParameters&) { return false; }
bool NoopDragFunction(const TrackMouseActionParameters&) { return false; }
bool NoopTrackFunction(const TrackMouseActionParameters&) { return false; }

VelUIClickTrackDragObject::VelUIClickTrackDragObject(const VelSys::TemplateRectangle<int>& rectangle)
    : rectangle(rectangle), clickFunction(NoopClickFunction), hitFunction(NoopHitFunction),
      dragStartedFunction(NoopDragFunction), dragMovedFunction(NoopDragFunction), dragEndedFunction(NoopDragFunction),
      trackFunction(NoopTrackFunction)
{
}

VelUIClickTrackDragObject::~VelUIClickTrackDragObject() = default;

void VelUIClickTrackDragHelper::PushBack(std::unique_ptr<VelUIClickTrackDragObject> object)
{
  if (object)
    mObjects.push_back(std::move(object));
}

void VelUIClickTrackDragHelper::Clear()
{
  mActiveObject = nullptr;
  mDragging = false;
  mObjects.clear();
}

namespace {

// Halves away from zero.
int Round(double value) { return static_cast<int>(value >= 0 ? value + 0.5 : value - 0.5); }

} // namespace

VelUIClickTrackDragObject* VelUIClickTrackDragHelper::FindActiveObject(const VelSys::TemplatePoint<double>& point) const
{
  const int vertical = Round(point.v);
  const int horizontal = Round(point.h);
  for (const auto& object : mObjects) {
    const auto& r = object->rectangle;
    if (r.top <= vertical && vertical <= r.bottom && r.left <= horizontal && horizontal <= r.right)
      return object.get();
  }
  return nullptr;
}

bool VelUIClickTrackDragHelper::DoMouseButtonAction(const MouseButtonActionParameters& parameters)
{
  if (parameters.button != 0)
    return false;
  if (parameters.down) {
    mActiveObject = FindActiveObject({parameters.vertical, parameters.horizontal});
    return mActiveObject ? mActiveObject->DoClick(parameters) : false;
  }
  VelUIClickTrackDragObject* active = mActiveObject;
  mActiveObject = nullptr;
  if (mDragging) {
    mDragging = false;
    if (!active)
      return false;
    TrackMouseActionParameters ended;
    ended.dragging = true;
    ended.vertical = parameters.vertical;
    ended.horizontal = parameters.horizontal;
    ended.modifiers = parameters.modifiers;
    ended.button = 1;
    return active->DoDragEnded(ended);
  }
  return active ? active->DoHit(parameters) : false;
}

bool VelUIClickTrackDragHelper::DoTrackMouseAction(const TrackMouseActionParameters& parameters)
{
  if (parameters.dragging) {
    if (!mDragging) {
      mDragging = true;
      return mActiveObject ? mActiveObject->DoDragStarted(parameters) : false;
    }
    return mActiveObject ? mActiveObject->DoDragMoved(parameters) : false;
  }
  VelUIClickTrackDragObject* hovered = FindActiveObject({parameters.vertical, parameters.horizontal});
  return hovered ? hovered->DoTrack(parameters) : false;
}

} // namespace VelUI
