#pragma once
// A dialog window: content above a row of answer buttons (VelUIPaneYesNo). A pressed button
// becomes the answer, and the base hooks store it, close the window and delete it later. A
// dialog of kind 8 runs an application-modal loop inside Show, so the caller continues after
// the answer; the answer stays readable until the delayed deletion runs. Tests answer through
// the modal loop's half (the recording factory's runs `whileRunning` inside the loop).
// A field that refuses a typed text is said on a line above the buttons, which comes with the
// first refusal (placed once no mouse button is down, so that nothing moves under a press); an
// answer that takes the values (Yes, Yes to all, Apply) given by the press that made the field
// refuse is stopped there (VelUIRefusalLine).
#include "VelUI/Controls/VelUIPaneYesNo.h"
#include "VelUI/Core/VelUIEditRefusal.h"
#include "VelUI/Core/VelUIWindow.h"
#include <memory>

namespace VelUI {

class VelUIApplicationModalLoop;
class VelUIBorderLayout;
class VelUIRefusalLine;

class VelUIYesNoWindow : public VelUIWindow, public VelUIEditRefusalListener {
public:
  // `keyword` becomes the modal mode keyword by which the showing object recognises the dialog.
  VelUIYesNoWindow(unsigned int layer, unsigned int keyword, unsigned int id, const char* table);
  ~VelUIYesNoWindow() override;

  // In the centre of the root pane's layout, above the buttons; lays the root pane out again.
  void SetContent(VelUILayout* content);
  void SetContent(VelUIPane* content, SizeHint horizontal, SizeHint vertical);

  // With `accept`, Return and keypad Enter press Yes; with `reject`, Escape and Command-period
  // press Cancel.
  void SetYesButton(const Uni16String& title, bool accept);
  void SetCancelButton(const Uni16String& title, bool reject);
  void SetYesToAllButton(const Uni16String& title);
  void SetNoButton(const Uni16String& title);
  void SetApplyButton(const Uni16String& title);
  void ShowForAllCheckBox();
  VelUIPaneButton* AddButton(const Uni16String& title, VelUIPaneYesNo::ButtonType type);
  VelUIPaneButton* GetYesButton() const { return mYesNo->GetYesButton(); }
  VelUIPaneButton* GetYesToAllButton() const { return mYesNo->GetYesToAllButton(); }
  VelUIPaneButton* GetNoButton() const { return mYesNo->GetNoButton(); }
  VelUIPaneButton* GetCancelButton() const { return mYesNo->GetCancelButton(); }
  VelUIPaneButton* GetApplyButton() const { return mYesNo->GetApplyButton(); }
  VelUIPaneYesNo* GetYesNoPane() const { return mYesNo; }
  VelUIApplicationModalLoop* GetModalLoop() const { return mModalLoop.get(); }

  // Cancel until an answer is given.
  ExtendedYesNoAnswers GetAnswer() const { return mAnswer; }
  void Yes() { YesSelf(); }
  void YesToAll() { YesToAllSelf(); }
  void No() { NoSelf(); }
  void NoToAll() { NoToAllSelf(); }
  void Cancel() { CancelSelf(); }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;
  // Escape closes a dialog whose one answer is Yes (an OK-only dialog) as Yes does; a dialog
  // with a reject pane or a second answer keeps the window's own handling.
  void HandleEvent(VelUIEvent& event) override;

  // The line says why until the field is typed in again; null before the first refusal.
  void EditRefused(VelUIPane& field, const VelUIEditRefusal& refusal) override;
  VelUIRefusalLine* GetRefusalLine() const { return mRefusalLine; }

protected:
  // Each stores its answer, closes and, when the close was taken, deletes the window later.
  virtual void YesSelf();
  virtual void YesToAllSelf();
  virtual void NoSelf();
  virtual void NoToAllSelf();
  virtual void CancelSelf();
  // Base: nothing.
  virtual void ApplySelf();
  // Kind 8 runs the modal loop here.
  void ShowSelfAfter() override;
  // Ends the loop of a kind 8 dialog when the close is taken.
  bool DoCloseSelf() override;
  // Stores the answer, closes and deletes later when the close was taken.
  void Answer(ExtendedYesNoAnswers answer);

private:
  // True when the press that gave the answer of `button` made a field refuse its text.
  bool AnswerStopped(const VelUIPaneButton* button);
  // The window grows to show the line whole, once no mouse button is down.
  void FitRefusalLine();
  void StopWaitingForTheRelease();

  std::unique_ptr<VelUIApplicationModalLoop> mModalLoop;
  VelUIRefusalLine* mRefusalLine = nullptr; // owned by the root pane
  bool mRefusalLinePlaced = false;           // in the layout, above the buttons
  bool mWaitsForTheRelease = false;          // listens to the operator's input until then
  VelUIBorderLayout* mLayout = nullptr; // owned by the root pane
  VelUIPaneYesNo* mYesNo = nullptr;
  ExtendedYesNoAnswers mAnswer = kAnswerCancel;
};

} // namespace VelUI
