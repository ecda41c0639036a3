#pragma once
// Mouse handling for a self-drawn pane with several hot rectangles (split-view dividers, column
// headers): the owner adds one object per rectangle with the functions to call, and forwards
// its mouse-button and mouse-move actions (in its own coordinates). The helper finds the object
// under the pointer, remembers the pressed one and calls its click, hit, drag and hover
// functions. It draws nothing and knows no pane.
#include "VelUI/Core/VelUIInputParameters.h"
#include "VelSys/GenericParams.h"
#include "VelSys/Geometry.h"
#include <functional>
#include <memory>
#include <vector>

namespace VelUI {

// The default functions: each ignores its argument and answers false.
bool NoopClickFunction(const MouseButtonActionParameters& parameters);
bool NoopHitFunction(const MouseButtonActionParameters& parameters);
bool NoopDragFunction(const TrackMouseActionParameters& parameters);
bool NoopTrackFunction(const TrackMouseActionParameters& parameters);

class VelUIClickTrackDragObject {
public:
  using ButtonFunction = std::function<bool(const MouseButtonActionParameters&)>;
  using TrackFunction = std::function<bool(const TrackMouseActionParameters&)>;

  explicit VelUIClickTrackDragObject(const VelSys::TemplateRectangle<int>& rectangle);
  virtual ~VelUIClickTrackDragObject();

  // Each calls the function of its name; an empty function throws std::bad_function_call.
  bool DoClick(const MouseButtonActionParameters& parameters) const { return clickFunction(parameters); }
  bool DoHit(const MouseButtonActionParameters& parameters) const { return hitFunction(parameters); }
  bool DoDragStarted(const TrackMouseActionParameters& parameters) const { return dragStartedFunction(parameters); }
  bool DoDragMoved(const TrackMouseActionParameters& parameters) const { return dragMovedFunction(parameters); }
  bool DoDragEnded(const TrackMouseActionParameters& parameters) const { return dragEndedFunction(parameters); }
  bool DoTrack(const TrackMouseActionParameters& parameters) const { return trackFunction(parameters); }

  // In the owning pane's coordinates, all four edges inclusive.
  VelSys::TemplateRectangle<int> rectangle;
  ButtonFunction clickFunction;
  ButtonFunction hitFunction;
  TrackFunction dragStartedFunction;
  TrackFunction dragMovedFunction;
  TrackFunction dragEndedFunction;
  TrackFunction trackFunction;
  // The owner's own data about the object, under four-character keys.
  VelSys::GenericParams parameters;
};

class VelUIClickTrackDragHelper {
public:
  using Objects = std::vector<std::unique_ptr<VelUIClickTrackDragObject>>;

  VelUIClickTrackDragHelper() = default;
  VelUIClickTrackDragHelper(const VelUIClickTrackDragHelper&) = delete;
  VelUIClickTrackDragHelper& operator=(const VelUIClickTrackDragHelper&) = delete;

  // Takes ownership; a null object is ignored.
  void PushBack(std::unique_ptr<VelUIClickTrackDragObject> object);
  // Deletes every object and forgets the gesture under way.
  void Clear();
  Objects::iterator Begin() { return mObjects.begin(); }
  Objects::iterator End() { return mObjects.end(); }
  Objects::const_iterator Begin() const { return mObjects.begin(); }
  Objects::const_iterator End() const { return mObjects.end(); }
  bool IsEmpty() const { return mObjects.empty(); }

  // The first object, in the order added, whose rectangle holds the point rounded to whole
  // numbers (halves away from zero); null for none.
  VelUIClickTrackDragObject* FindActiveObject(const VelSys::TemplatePoint<double>& point) const;

  // Each answers what the one function it ran answered; false when none ran.
  bool DoMouseButtonAction(const MouseButtonActionParameters& parameters);
  bool DoTrackMouseAction(const TrackMouseActionParameters& parameters);

  bool IsDragging() const { return mDragging; }
  VelUIClickTrackDragObject* GetActiveObject() const { return mActiveObject; }

private:
  bool mDragging = false;
  Objects mObjects;
  VelUIClickTrackDragObject* mActiveObject = nullptr; // one of mObjects
};

} // namespace VelUI
