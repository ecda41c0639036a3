#pragma once
// A pane that shows a web page through the platform's web engine ('webv'). The neutral pane
// forwards loading and the browser actions to its half and answers the browser commands 'brba',
// 'brfw', 'brre' and 'brst'. Before a page changes, a half that reports navigation hands a
// VelUIWebViewNavigateEvent ('nava') to the pane's HandleEvent; an event that comes back handled
// cancels the navigation.
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIPane.h"
#include <string>

namespace VelSys {
class StatusReporting;
}

namespace VelUI {

class VelUIPaneWebViewImp;

class VelUIWebViewNavigateEvent : public VelUIEvent {
public:
  // `target` names the frame of a new-window request; empty for an ordinary navigation.
  VelUIWebViewNavigateEvent(std::string url, std::string target);
  std::string GetURL() const { return mURL; }
  std::string GetTarget() const { return mTarget; }

private:
  std::string mURL;
  std::string mTarget;
};

class VelUIPaneWebView : public VelUIPane {
public:
  enum Action { kBack = 0, kForward = 1, kReload = 2, kStop = 3 };

  // Throws std::logic_error when the factory's half lacks the web view interface.
  VelUIPaneWebView(VelUIPane* parent, unsigned int id);
  ~VelUIPaneWebView() override;

  unsigned int GetClassID() const override;
  // The size layouts give the pane; 100 x 100 at first.
  void SetViewportStandardSize(unsigned int width, unsigned int height);
  void SetStatusReporter(VelSys::StatusReporting* reporter);
  void Load(const std::string& url);
  // Any value other than the four actions does nothing.
  void DoAction(Action action);
  void DoAction(int action) { DoAction(static_cast<Action>(action)); }
  // Asks the pane about a navigation: true when it may go ahead (nobody handled the event).
  bool AllowNavigation(const std::string& url, const std::string& target);

protected:
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override;
  bool ExecuteMenuItemSelf(VelUIMenuItem& item) override;
  bool UpdateMenuItemSelf(VelUIMenuItem& item) override;

private:
  VelUIPaneWebViewImp* mWebViewImp; // the pane's own half, seen through the web view interface
  unsigned int mViewportWidth = 100;
  unsigned int mViewportHeight = 100;
};

} // namespace VelUI
