#pragma once
// A document as the windows see it: a link of the command chain that makes its windows, knows
// them, may refuse a window's close, has a changed state and deletes itself later once its
// last window left. The documents complete it (titles, saving, the save-changes question).
#include "VelUI/Core/VelUICommander.h"
#include "VelSys/Broadcaster.h"
#include <memory>
#include <vector>

namespace VelUI {

class VelUIWindow;

class VelUIDocument : public VelUICommander, public VelSys::Listener {
public:
  VelUIDocument() = default;
  ~VelUIDocument() override;

  // A new window of the document from MakeNewWindowSelf, given this document; null for none.
  virtual VelUIWindow* MakeNewWindow();

  // The document's windows in the order they joined; not owned.
  const std::vector<VelUIWindow*>& GetWindows() const { return mWindows; }
  void AddWindow(VelUIWindow* window);
  // A window of this document leaves it and is deleted later; when none is left and the
  // document is set to, the document is deleted later too. Other windows are ignored.
  void RemoveWindow(VelUIWindow* window);
  // A window being destroyed leaves without further ado.
  void ForgetWindow(VelUIWindow* window);
  void SetDeleteOnCloseOfLastWindow(bool deleteOnClose) { mDeleteOnCloseOfLastWindow = deleteOnClose; }
  bool GetDeleteOnCloseOfLastWindow() const { return mDeleteOnCloseOfLastWindow; }

  // Whether the window may close; asks the hook (base: yes).
  bool CheckIfWindowCanClose(VelUIWindow* window) { return CheckIfWindowCanCloseSelf(window); }
  // A change is shown in every window.
  void SetDirty(bool dirty);
  bool IsDirty() const { return mDirty; }

  // Stops listening and deletes the document later from the main loop; once.
  void DelayedDelete();
  void HandleEvent(VelUIEvent& event) override;

protected:
  virtual VelUIWindow* MakeNewWindowSelf();
  virtual bool CheckIfWindowCanCloseSelf(VelUIWindow* window);
  virtual void RemoveWindowSelf(VelUIWindow* window);
  bool NeedsToBeInCommandChainSelf() const override;

private:
  std::vector<VelUIWindow*> mWindows;
  bool mDeleteOnCloseOfLastWindow = true;
  bool mDirty = false;
  bool mDeletePending = false;
  // A posted delete that arrives after the owner deleted the document finds it gone.
  std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};

class VelUIDocumentList {
public:
  // Makes the document the one document of the chain's document part; null leaves it empty.
  static void UpdateDocumentCommandChain(VelUIDocument* document);
};

} // namespace VelUI
