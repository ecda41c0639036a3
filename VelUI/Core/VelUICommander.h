#pragma once
// A link of the command chain, which carries keys, text input, routed events and menu
// commands from the application down to the focused pane and asks the lowest link first.
#include "VelUI/Core/VelUIModalizableObject.h"
#include <memory>

namespace VelUI {

class VelUIEvent;
class VelUIMenuItem;
class KeyboardActionParameters;
struct UnicodeTextInputParameters;

// Each link has a super-commander (towards the application), at most one sub-commander
// (towards the focused pane) and an optional sub-chain: a head that the link owns, with the
// members hanging below it; the sub-chain is asked after the sub-commander and before the
// link itself. Main thread only.
class VelUICommander : public VelUIModalizableObject {
public:
  VelUICommander();
  // Takes itself out of the chain, closing the gap, and drops its sub-chain.
  ~VelUICommander() override;

  VelUICommander* GetSuperCommander() const { return mSuperCommander; }
  VelUICommander* GetSubCommander() const { return mSubCommander; }
  VelUICommander* GetSubChain() const { return mSubChain.get(); }
  bool IsInCommandChain() const;
  // The chain above this link ends at the application.
  bool IsOnDuty() const;
  // `other` hangs below this link, directly or through sub-commanders and sub-chains.
  bool IsSubCommander(const VelUICommander* other) const;

  // Linking; each ends with a change notice (see CommandChainHasChanged). The caller detaches
  // a commander linked elsewhere first; a newcomer still held as another link's sub-commander
  // is only let go by that link, without a notice.
  void SetSubCommander(VelUICommander* commander);
  void AppendSubCommander(VelUICommander* commander);
  void InsertSubCommander(VelUICommander* commander);
  void InitializeSubChain();
  void InsertSubChainCommander(VelUICommander* commander);
  void DisconnectSubChain();
  void ReplaceSubChainCommander(VelUICommander* commander);
  // Detaches this link from its super-commander; the links below stay with it.
  void DisconnectFromCommandChain();
  // Takes this link out and joins its super- and sub-commander.
  void RemoveFromCommandChain();
  void DeactivateCommander();
  void ReactivateCommander();
  bool IsDeactivated() const { return mDeactivated; }

  // Notices given while suspended collapse into one, given on the link of the outermost resume.
  void SuspendChangeNotifications();
  void ResumeChangeNotifications();
  // The change notice: updates the main menu bar when the chain ends at the application, lets
  // the application synchronise text input, then calls CommandChainHasChangedSelf.
  void CommandChainHasChanged();

  void BeginTextInputMode();
  void EndTextInputMode();
  bool IsInTextInputMode() const { return mTextInputMode; }
  bool IsInTextInputModeRecursive() const;

  // Routing; each answers whether a link handled it. The sub-commander is asked first.
  bool HandleRawKeyDown(const KeyboardActionParameters& parameters);
  bool HandleUnicodeTextInput(const UnicodeTextInputParameters& parameters);
  bool ExecuteMenuItem(VelUIMenuItem& item);
  // A link in modal mode disables every item that it or a link below it enables.
  bool UpdateMenuItem(VelUIMenuItem& item);
  // Asks only this link's own hook.
  bool HandleMenuItemUpdate(VelUIMenuItem& item) { return UpdateMenuItemSelf(item); }
  virtual void HandleEvent(VelUIEvent& event);
  // Passes the event along the chain until a link marks it handled.
  virtual void RouteEvent(VelUIEvent& event);

  bool NeedsToBeInCommandChain() const { return NeedsToBeInCommandChainSelf(); }
  void AssertCheckSelfConsistency() const {}

  // Process-wide notice state.
  static int GetNotifyChangeCounter() { return mNotifyChangeCounter; }

protected:
  virtual void CommandChainHasChangedSelf();
  virtual bool HandleRawKeyDownSelf(const KeyboardActionParameters& parameters);
  virtual bool HandleUnicodeTextInputSelf(const UnicodeTextInputParameters& parameters);
  virtual bool ExecuteMenuItemSelf(VelUIMenuItem& item);
  virtual bool ExecuteMenuItemDelegate(VelUIMenuItem& item);
  virtual bool UpdateMenuItemSelf(VelUIMenuItem& item);
  virtual bool UpdateMenuItemDelegate(VelUIMenuItem& item);
  virtual bool NeedsToBeInCommandChainSelf() const;
  virtual void RemovedFromCommandChainSelf();
  virtual void AddedToCommandChainSelf();

private:
  // The notice on `link`, walking upwards from `walkStart` to find the top of the chain.
  static void NotifyChange(VelUICommander* link, VelUICommander* walkStart);
  VelUICommander* GetLastSubCommander();
  void LeaveFormerSuperCommander();

  VelUICommander* mSuperCommander = nullptr;
  VelUICommander* mSubCommander = nullptr;
  std::unique_ptr<VelUICommander> mSubChain;
  bool mDeactivated = false;
  bool mTextInputMode = false;

  static int mNotifyChangeCounter;
  static bool mNotifyChange;
};

} // namespace VelUI
