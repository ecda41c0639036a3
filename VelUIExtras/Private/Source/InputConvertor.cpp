/*
 * Keeps the state that tells clicks from drags. A press records the start location, the first
 * dragging move asks the target whether it wants the drag, and later moves and the release follow
 * that answer. Button, track and wheel actions also record the last location, which a modifier
 * change reuses.
 */
#include "InputConvertor.h"

#include "VelUI/Core/VelUIApplication.h"

namespace VelUI {

namespace {

constexpr uint32_t kSpaceBarBit = 0x80000000u;

// Adds the space bar bit from the application's current modifiers to a copy; masking keeps the
// application's other bits out.
template <class Parameters>
Parameters WithSpaceBar(const Parameters& parameters)
{
  Parameters copy = parameters;
  copy.modifiers |= VelUIApplication::sKeyModifiers & kSpaceBarBit;
  return copy;
}

} // namespace

bool InputConvertor::DoMouseButtonAction(const MouseButtonActionParameters& parameters)
{
  const VelSys::TemplatePoint<double> location(parameters.vertical, parameters.horizontal);
  mLastLocation = location;
  const MouseButtonActionParameters copy = WithSpaceBar(parameters);
  if (copy.down) {
    const bool handled = mTarget.MouseWasPressed(copy);
    // Stays fixed until the next press and is the start point of each drag call.
    mStartLocation = location;
    return handled;
  }
  if (mDragging) {
    // Clears the drag state before calling the target, so a nested action finds no drag in
    // progress. A refused drag ends without a hit or release call.
    const bool accepted = mDragAccepted;
    mDragging = false;
    mDragAccepted = false;
    if (!accepted)
      return false;
    mTarget.MouseDragEnded(
        DragMouseActionParameters(mStartLocation, location, copy.modifiers, static_cast<uint32_t>(copy.button)));
    return true;
  }
  // Separate statements, because a short-circuiting || would skip the release whenever the hit was
  // handled.
  const bool hit = mTarget.MouseWasHit(copy);
  const bool released = mTarget.MouseWasReleased(copy);
  return hit || released;
}

bool InputConvertor::DoTrackMouseAction(const TrackMouseActionParameters& parameters)
{
  mLastLocation = VelSys::TemplatePoint<double>(parameters.vertical, parameters.horizontal);
  const TrackMouseActionParameters copy = WithSpaceBar(parameters);
  if (!copy.dragging)
    return mTarget.MouseWasTracked(copy);
  if (!mDragging) {
    mDragging = true;
    mDragAccepted = mTarget.MouseDragStarted(DragMouseActionParameters(mStartLocation, copy));
    return mDragAccepted;
  }
  if (!mDragAccepted)
    return false;
  mTarget.MouseDragMoved(DragMouseActionParameters(mStartLocation, copy));
  return true;
}

bool InputConvertor::DoHandleMouseWheelEvent(const MouseWheelActionParameters& parameters)
{
  mLastLocation = VelSys::TemplatePoint<double>(parameters.vertical, parameters.horizontal);
  return mTarget.MouseWheelMoved(parameters);
}

void InputConvertor::DoHandleKeyEvent(VelUIKeyboardEvent& event) { mTarget.KeyWasPressed(event); }

bool InputConvertor::DoHandleKeyModifiersPress(uint32_t modifiers)
{
  TrackMouseActionParameters move;
  move.dragging = false;
  move.vertical = mLastLocation.v;
  move.horizontal = mLastLocation.h;
  move.modifiers = modifiers;
  move.button = 0;
  return mTarget.MouseWasTracked(move);
}

} // namespace VelUI
