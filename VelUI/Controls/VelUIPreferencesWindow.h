#pragma once
// A window of pages: the half shows one button per page in a bar at the top and the selected
// page below it; an optional answer row closes the window with an answer as a yes/no window
// does. Kind 8 runs an application-modal loop inside Show.
#include "VelUI/Controls/VelUIPaneYesNo.h"
#include "VelUI/Core/VelUIWindow.h"
#include <memory>
#include <string>
#include <vector>

namespace VelUI {

class VelUIApplicationModalLoop;
class VelUIPaneButton;
class VelUIPaneContaining;
class VelUIPreferencesWindowImp;

class VelUIPreferencesWindow : public VelUIWindow {
public:
  // The half comes from the factory's CreatePreferencesWindowImp.
  VelUIPreferencesWindow(unsigned int layer, unsigned int id, const char* table);
  ~VelUIPreferencesWindow() override;

  // The new page's container (the caller fills it), or null when the half made none. The first
  // page added is selected.
  VelUIPaneContaining* AppendTabPane(const Uni16String& label, const std::string& imageName, const std::string& imagePrefix);
  // Position 0 .. count; null for any other.
  VelUIPaneContaining* InsertTabPane(int position, const Uni16String& label, const std::string& imageName,
                                     const std::string& imagePrefix);
  int GetNumberOfTabs() const { return static_cast<int>(mPages.size()); }
  VelUIPaneContaining* GetTabPane(int index) const;
  // The caller owns the container returned; null out of range.
  std::unique_ptr<VelUIPaneContaining> ExtractTabPane(int index);
  // Deletes the page; nothing out of range.
  void RemoveTabPane(int index);
  void SetActiveTab(int index);
  int GetActiveTab() const;

  void SetYesButton(const Uni16String& title, bool accept);
  void SetYesToAllButton(const Uni16String& title);
  void SetNoButton(const Uni16String& title);
  void SetCancelButton(const Uni16String& title, bool reject);
  void SetApplyButton(const Uni16String& title);
  VelUIPaneButton* AddButton(const Uni16String& title, VelUIPaneYesNo::ButtonType type);
  // Null while there is no answer row.
  VelUIPaneButton* GetYesButton() const;
  VelUIPaneButton* GetYesToAllButton() const;
  VelUIPaneButton* GetNoButton() const;
  VelUIPaneButton* GetCancelButton() const;
  VelUIPaneButton* GetApplyButton() const;
  VelUIPaneYesNo* GetYesNoPane() const { return mButtonRow; }

  // Cancel (2) until an answer is given.
  int GetAnswer() const { return mAnswer; }
  void Yes() { YesSelf(); }
  void YesToAll() { YesToAllSelf(); }
  void No() { NoSelf(); }
  void Cancel() { CancelSelf(); }
  VelUIPreferencesWindowImp* GetPreferencesImp() const { return mPreferencesImp; }
  VelUIApplicationModalLoop* GetModalLoop() const { return mModalLoop.get(); }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;
  // Escape closes the window unless a reject pane (a Cancel) takes it.
  void HandleEvent(VelUIEvent& event) override;

protected:
  // Each stores its answer, closes and deletes the window later when the close was taken.
  virtual void YesSelf();
  virtual void YesToAllSelf();
  virtual void NoSelf();
  virtual void CancelSelf();
  // Base: nothing; derived windows apply their settings here.
  virtual void ApplySelf();
  void ShowSelfAfter() override;
  bool DoCloseSelf() override;

private:
  VelUIPaneYesNo& ButtonRow();
  void Answer(int answer);
  std::unique_ptr<VelUIPaneContaining> TakePage(int index);

  VelUIPreferencesWindowImp* mPreferencesImp = nullptr; // the window's half
  std::vector<VelUIPaneContaining*> mPages;             // in the window's pane tree
  VelUIPaneYesNo* mButtonRow = nullptr;
  std::unique_ptr<VelUIApplicationModalLoop> mModalLoop;
  int mAnswer = kAnswerCancel;
};

} // namespace VelUI
