#pragma once
// Documents: the model side of one or more windows. A document has a title, a changed
// ("dirty") and a specified (has a location) state, knows its windows, answers the document
// commands ('save', 'saas', 'docw', 'reve'), asks whether to save before its last window closes
// and deletes itself later once its last window is gone. Every document stands in the
// process-wide document list, which also links the current document into the command chain.
// Main thread only.
#include "VelUI/Core/VelUICommander.h"
#include "VelUI/Core/VelUIIndexIterator.h"
#include "VelSys/Broadcaster.h"
#include "VelSys/FileSpec.h"
#include "VelSys/Uni16String.h"
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace VelUI {

class VelUIModalizerObject;
class VelUIWindow;

class VelUIDocument : public VelUICommander, public VelSys::Listener {
public:
  using Windows = std::vector<VelUIWindow*>;
  // Units of the title buffer, terminator included: titles hold at most 255 units.
  static constexpr std::size_t kTitleCapacity = 256;

  // Answers of the save-changes alert.
  enum SaveChangesAnswer { kAnswerYes = 0, kAnswerNo = 1, kAnswerCancel = 2, kAnswerYesToAll = 3, kAnswerNoToAll = 4 };
  // How the save-changes alert is made and read; the dialogs install theirs, a test its own.
  // `make` answers a new modal window with the layer word, modal keyword ('sacw') and window
  // identifier, naming the document; `answer` reads the answer of such a window once it closed.
  struct SaveChangesAlert {
    std::function<VelUIWindow*(unsigned int layer, unsigned int keyword, unsigned int id, const Uni16String& documentName)> make;
    std::function<int(VelUIModalizerObject& alert)> answer;
  };
  static void SetSaveChangesAlert(SaveChangesAlert alert);
  // The question used while none is installed: the toolkit's save-changes alert window, which
  // the controls put here when the library loads.
  static void SetDefaultSaveChangesAlert(SaveChangesAlert alert);

  // "<UNTITLED text> <n>", n counting up from 1 per untitled document.
  VelUIDocument();
  // A zero-terminated title, cut to 255 units; null counts as empty.
  explicit VelUIDocument(const Uni16Char* title);
  explicit VelUIDocument(const Uni16String& title);
  // Leaves the list ('pdoc'), closes its windows as DoClose does (without scheduling its own
  // deletion again) and runs the base DoCloseSelf.
  ~VelUIDocument() override;

  // Windows.
  // A new window of the document from MakeNewWindowSelf, given this document; null for none.
  virtual VelUIWindow* MakeNewWindow();
  // The document's windows in the order they joined; not owned.
  const Windows& GetWindows() const { return mWindows; }
  Windows::const_iterator GetWindowsBegin() const { return mWindows.begin(); }
  Windows::const_iterator GetWindowsEnd() const { return mWindows.end(); }
  // Appends the window (once) and retitles the windows.
  void AddWindow(VelUIWindow* window);
  // A window of this document leaves it, the titles follow, and it is deleted later; when none
  // is left and the document is set to, the document is deleted later too. Other windows are
  // ignored.
  void RemoveWindow(VelUIWindow* window);
  // A window being destroyed leaves without further ado.
  void ForgetWindow(VelUIWindow* window);
  // The front-most of the document's windows; null without windows.
  VelUIWindow* GetFrontDocumentWindow() const;
  // One window shows the title; several show "<title>:<i>", i from 1 in window order.
  void UpdateWindowTitles();
  void SetDeleteOnCloseOfLastWindow(bool deleteOnClose) { mDeleteOnCloseOfLastWindow = deleteOnClose; }
  bool GetDeleteOnCloseOfLastWindow() const { return mDeleteOnCloseOfLastWindow; }

  // State.
  bool IsDirty() const { return IsDirtySelf() || mDirty; }
  // A change is shown in every window.
  void SetDirty(bool dirty);
  bool IsSpecified() const { return IsSpecifiedSelf() || mSpecified; }
  void SetSpecified(bool specified) { mSpecified = specified; }

  // Title.
  const Uni16Char* GetTitle() const { return mTitle; }
  // Copies the title into `buffer` (at least kTitleCapacity units) and answers it.
  Uni16Char* GetTitle(Uni16Char* buffer) const;
  Uni16String GetTitleString() const { return Uni16String(mTitle); }
  void SetTitle(const Uni16Char* title);
  void SetTitle(const Uni16String& title);

  // Closing.
  // Whether the window may close: yes while other windows remain, else whether the document may.
  bool CheckIfWindowCanClose(VelUIWindow* window) { return CheckIfWindowCanCloseSelf(window); }
  // A changed document asks whether to save and answers false; the answer closes it later.
  bool CheckIfDocumentCanClose() { return CheckIfDocumentCanCloseSelf(); }
  // The hook, or the save-changes alert: a sheet on the front-most window, or application-modal
  // without windows. Without an installed alert nothing is asked and the document stays open.
  void PromptDoSave();
  // Detaches and closes every window, then DoCloseSelf.
  void DoClose();
  // Stops listening and deletes the document later from the main loop; once.
  void DelayedDelete();

  // Saving.
  // Not dirty and not specified: true, nothing done. Otherwise the before hook; without a
  // location, SelectSaveLocationSelf (which saves from there) and false; else DoSaveSelf, clean,
  // the after hook and true.
  bool DoSave();
  bool DoSaveAs();
  bool SelectSaveLocation() { return SelectSaveLocationSelf(); }

  void HandleEvent(VelUIEvent& event) override;
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

  // The number the next untitled document gets.
  static unsigned int sUntitledDocumentCounter;

protected:
  virtual bool CheckIfWindowCanCloseSelf(VelUIWindow* window);
  virtual bool CheckIfDocumentCanCloseSelf();
  virtual bool IsDirtySelf() const;
  virtual bool IsSpecifiedSelf() const;
  // True: the derived document asked itself.
  virtual bool PromptDoSaveSelf();
  virtual VelUIWindow* MakeNewWindowSelf();
  virtual void RemoveWindowSelf(VelUIWindow* window);
  virtual bool DoSaveAsSelfBefore();
  virtual bool DoSaveSelfBefore();
  virtual bool DoSaveSelf();
  virtual void DoSaveSelfAfter();
  virtual bool SelectSaveLocationSelf();
  virtual void DoCloseSelf();

  bool ExecuteMenuItemSelf(VelUIMenuItem& item) override;
  bool UpdateMenuItemSelf(VelUIMenuItem& item) override;
  bool NeedsToBeInCommandChainSelf() const override;
  void StartModalModeSelf() override;
  void EndModalModeSelf() override;
  VelUIWindow* DoShowModalWindowSelf(VelUIModalizerObject* modal) override;
  void DoCloseModalWindowSelf(VelUIModalizerObject* modal) override;
  // The alert that the application showed for a document without windows.
  void OnModalizerClosedSelf(VelUIModalizerObject* modal) override;

private:
  void CloseWindows();
  void TakeSaveChangesAnswer(VelUIModalizerObject* modal);

  Windows mWindows;
  Uni16Char mTitle[kTitleCapacity] = {};
  bool mDeleteOnCloseOfLastWindow = true;
  bool mDirty = false;
  bool mSpecified = false;
  bool mDeletePending = false;
  // A posted delete that arrives after the owner deleted the document finds it gone.
  std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};

// A document with a file location.
class VelUIDocumentOnDisk : public VelUIDocument {
public:
  VelUIDocumentOnDisk() = default;
  explicit VelUIDocumentOnDisk(const Uni16String& title) : VelUIDocument(title) {}

  // Stores the location; a valid one also titles the document with its name. The document is
  // specified from then on and every window is told the location.
  void SetSpecifiedLocation(const VelSys::FileSpec& location);
  const VelSys::FileSpec& GetSpecifiedLocation() const { return mLocation; }
  void GetSpecifiedLocation(VelSys::FileSpec& location) const { location = mLocation; }
  void PromptSelectFileSaveLocation() { SelectSaveLocationSelf(); }

  // The new window is told the location too.
  VelUIWindow* MakeNewWindow() override;

protected:
  // Base: nothing.
  virtual void PromptSelectFileSaveLocationSelf();
  void DoSaveSelfAfter() override;
  // PromptSelectFileSaveLocationSelf, then true.
  bool SelectSaveLocationSelf() override;

private:
  void TellWindowsTheLocation();

  VelSys::FileSpec mLocation;
};

class VelUIDocumentList {
public:
  // Appends and broadcasts 'adoc'; the document constructor does it.
  static void AddDocument(VelUIDocument* document);
  // When listed: broadcasts 'pdoc', then removes it.
  static void RemoveDocument(VelUIDocument* document);
  // In order of creation; null past the end.
  static VelUIDocument* GetDocument(unsigned int index);
  static unsigned int GetNrDocuments();
  class Iterator;
  static Iterator First();
  static Iterator Last();
  static void AddListener(VelSys::Listener* listener);
  static void RemoveListener(VelSys::Listener* listener);
  // Makes the document the one document of the chain's document part; null leaves it empty.
  static void UpdateDocumentCommandChain(VelUIDocument* document);
};

// An index into the document list: First() is the newest document (the last index), Last() the
// oldest (index 0); * reads null outside the list.
class VelUIDocumentList::Iterator : public VelUIIndexIterator<VelUIDocumentList::Iterator> {
public:
  explicit Iterator(int index) : VelUIIndexIterator(index) {}
  VelUIDocument* operator*() const;
};

using VelUIDocumentListIterator = VelUIDocumentList::Iterator;

} // namespace VelUI
