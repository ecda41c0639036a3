#pragma once
// Turns the raw mouse and key actions a custom pane receives into press, release, hit, drag,
// move, wheel and key calls on an InputInterface. Main thread only.
#include "VelUI/Core/VelUIInputParameters.h"
#include "VelSys/Geometry.h"
#include <cstdint>

namespace VelUI {

class VelUIKeyboardEvent;

struct DragMouseActionParameters {
  DragMouseActionParameters(const VelSys::TemplatePoint<double>& start, const VelSys::TemplatePoint<double>& current,
                            uint32_t modifiers, uint32_t button)
      : start(start), current(current), modifiers(modifiers), button(button)
  {
  }
  DragMouseActionParameters(const VelSys::TemplatePoint<double>& start, const TrackMouseActionParameters& track)
      : start(start), current(track.vertical, track.horizontal), modifiers(track.modifiers),
        button(static_cast<uint32_t>(track.button))
  {
  }

  VelSys::TemplatePoint<double> start;
  VelSys::TemplatePoint<double> current;
  uint32_t modifiers;
  uint32_t button;
};

// Every operation does nothing by default and answers false.
class InputInterface {
public:
  virtual ~InputInterface() = default;
  virtual bool MouseDragStarted(const DragMouseActionParameters&) { return false; }
  virtual void MouseDragMoved(const DragMouseActionParameters&) {}
  virtual void MouseDragEnded(const DragMouseActionParameters&) {}
  virtual bool MouseWasPressed(const MouseButtonActionParameters&) { return false; }
  virtual bool MouseWasReleased(const MouseButtonActionParameters&) { return false; }
  virtual bool MouseWasHit(const MouseButtonActionParameters&) { return false; }
  virtual bool MouseWasTracked(const TrackMouseActionParameters&) { return false; }
  virtual bool MouseWheelMoved(const MouseWheelActionParameters&) { return false; }
  virtual void KeyWasPressed(VelUIKeyboardEvent&) {}
};

class InputConvertor {
public:
  explicit InputConvertor(InputInterface& target) : mTarget(target) {}

  // Each answers whether the target handled the action.
  bool DoMouseButtonAction(const MouseButtonActionParameters& parameters);
  bool DoTrackMouseAction(const TrackMouseActionParameters& parameters);
  bool DoHandleMouseWheelEvent(const MouseWheelActionParameters& parameters);
  void DoHandleKeyEvent(VelUIKeyboardEvent& event);
  // A change of modifier keys reaches the target as a move that kept the location.
  bool DoHandleKeyModifiersPress(uint32_t modifiers);

private:
  InputInterface& mTarget;
  bool mDragging = false;
  bool mDragAccepted = false;
  VelSys::TemplatePoint<double> mStartLocation;
  VelSys::TemplatePoint<double> mLastLocation;
};

} // namespace VelUI
