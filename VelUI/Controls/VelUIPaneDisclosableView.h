#pragma once
// A disclosable pane filled from a model: the image from an imager, the title from formatters
// (one for the open and, optionally, one for the closed state) and the view made and refreshed
// by a model renderer. It passes the pane's 'pval' and 'pvlu' on. The model is not owned; the
// strategy objects are.
#include "VelUI/Core/VelUIPaneContaining.h"
#include <memory>

namespace VelUI {

class VelUIModel;
class VelUIModelFormatter;
class VelUIModelImager;
class VelUIModelRenderer;
class VelUIPaneDisclosablePane;

class VelUIPaneDisclosableView : public VelUIPaneContaining {
public:
  VelUIPaneDisclosableView(VelUIPane* parent, unsigned int id, bool fullWidthView);
  // The strategies go before the children.
  ~VelUIPaneDisclosableView() override;

  // Listens to the model until another is set or it dies ('modd').
  void SetModel(VelUIModel* model);
  VelUIModel* GetModel() const { return mModel; }
  void SetImager(VelUIModelImager* imager);
  void SetTitleFormatter(VelUIModelFormatter* formatter);
  void SetUndisclosedTitleFormatter(VelUIModelFormatter* formatter);
  void SetTitle(const Uni16String& title);
  // The old view is deleted later; the renderer makes the new one.
  void SetViewRenderer(VelUIModelRenderer* renderer);
  void UpdateView();
  void UpdateTitle();
  void SetDisclosed(bool disclosed);
  bool IsDisclosed() const;
  void SetBusy(bool busy);
  VelUIPaneDisclosablePane* GetDisclosablePane() const { return mPane; }
  VelUIPane* GetView() const;

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  VelUIPaneDisclosablePane* mPane = nullptr;
  VelUIModel* mModel = nullptr;
  std::unique_ptr<VelUIModelImager> mImager;
  Uni16String mTitle;
  std::unique_ptr<VelUIModelFormatter> mTitleFormatter;
  std::unique_ptr<VelUIModelFormatter> mUndisclosedTitleFormatter;
  std::unique_ptr<VelUIModelRenderer> mRenderer;
};

} // namespace VelUI
