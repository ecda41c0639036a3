#pragma once
// A window as the core sees it: a modal window candidate and a link of the command chain, listed
// in the window list from its construction to its destruction, with its root pane, the panes
// that matter to focus and mouse input, and its document. The windows complete it.
#include "VelUI/Core/VelUICommander.h"
#include "VelUI/Core/VelUIModalizerObject.h"
#include "VelSys/Broadcaster.h"
#include "VelSys/Geometry.h"
#include <memory>

namespace VelUI {

class VelUIDocument;
class VelUIPane;

class VelUIWindow : public VelSys::Listener,
                    public VelSys::Broadcaster,
                    public VelUIModalizerObject,
                    public VelUICommander {
public:
  // Joins the window list at the front.
  explicit VelUIWindow(unsigned int modalKeyword = 0);
  // Leaves the window list, stops being the window under the mouse and deletes the root pane.
  ~VelUIWindow() override;

  // Shows the window, as a sheet on `parent` when its kind opens as one, and brings it to the front.
  virtual void Show(VelUIWindow* parent) = 0;
  virtual void Hide() = 0;
  virtual bool IsVisible() const = 0;
  // The layer bits (0xF00): 0x100 normal, 0x200 floating. Base: normal.
  virtual unsigned int GetWindowLayer() const;

  unsigned int GetID() const { return mID; }
  void SetID(unsigned int id) { mID = id; }
  // 1 for the application's active window.
  int GetActiveState() const;

  // The root pane, owned; it takes this window.
  VelUIPane* GetWindowPane() const { return mWindowPane.get(); }
  void SetWindowPane(std::unique_ptr<VelUIPane> pane);
  // Not owned.
  VelUIPane* GetDefaultFocusedPane() const { return mDefaultFocusedPane; }
  void SetDefaultFocusedPane(VelUIPane* pane) { mDefaultFocusedPane = pane; }
  // The pane hit by the last primary-button press; null after the release.
  VelUIPane* GetDragStartPane() const { return mDragStartPane; }
  void SetDragStartPane(VelUIPane* pane) { mDragStartPane = pane; }
  // Not owned.
  VelUIDocument* GetDocument() const { return mDocument; }
  void SetDocument(VelUIDocument* document) { mDocument = document; }

  // The content area on the screen: the root pane's global bounds (empty without one).
  virtual void GetContentBoundingBox(VelSys::TemplateRectangle<int>& box) const;
  // Screen point to window coordinates, in place.
  void GlobalToWindowLocation(VelSys::TemplatePoint<int>& point) const;

  void MouseEntered(bool dragging, unsigned int modifiers) { MouseEnteredSelf(dragging, modifiers); }
  void MouseExited(bool dragging, unsigned int modifiers) { MouseExitedSelf(dragging, modifiers); }
  // No cursor of its own yet: passes on to the application.
  void SetCursor(unsigned int modifiers);

protected:
  virtual void MouseEnteredSelf(bool dragging, unsigned int modifiers);
  virtual void MouseExitedSelf(bool dragging, unsigned int modifiers);
  bool NeedsToBeInCommandChainSelf() const override;

private:
  unsigned int mID = 0;
  std::unique_ptr<VelUIPane> mWindowPane;
  VelUIPane* mDefaultFocusedPane = nullptr;
  VelUIPane* mDragStartPane = nullptr;
  VelUIDocument* mDocument = nullptr;
};

} // namespace VelUI
