/*
 * Lets a test follow navigation in call order without loading a page: Load, Stop, Reload, Back and
 * Forward only append to calls, whereas Create and SetStatusReporter also keep their arguments.
 */
#pragma once
// The recording half of the web view pane: each call is kept as a line of text.
#include "VelUI/Controls/VelUIPaneWebViewImp.h"
#include "VelUI/Testing/VelUIRecordingImps.h"
#include <string>
#include <vector>

namespace VelUI {

class VelUIRecordingWebViewImp : public VelUIPaneWebViewImp, public VelUIRecordingPaneImp {
public:
  explicit VelUIRecordingWebViewImp(VelUIPane& pane) : VelUIRecordingPaneImp(pane, "CreateWebViewImp", false) {}

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void SetStatusReporter(VelSys::StatusReporting* reporter) override;
  void Load(const std::string& url) override { calls.push_back("Load " + url); }
  void Stop() override { calls.push_back("Stop"); }
  void Reload() override { calls.push_back("Reload"); }
  void Back() override { calls.push_back("Back"); }
  void Forward() override { calls.push_back("Forward"); }

  VelUIPane* createParent = nullptr;
  VelSys::TemplateRectangle<int> createBounds;
  // A plain pointer that is not deleted here; null until SetStatusReporter is called.
  VelSys::StatusReporting* statusReporter = nullptr;
  std::vector<std::string> calls;
};

} // namespace VelUI
