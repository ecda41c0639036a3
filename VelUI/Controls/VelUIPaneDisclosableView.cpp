/*
 * Fills a disclosable pane from a model through exchangeable strategy objects. A changed model,
 * strategy or open state leads to UpdateTitle, which sets image and title, and a model change also
 * to UpdateView, which has the renderer refresh the view. Messages from the inner pane are passed
 * on under this pane's own name once the title fits the new state.
 */
#include "VelUI/Controls/VelUIPaneDisclosableView.h"
#include "VelUI/Controls/VelUIControlSupport.h"
#include "VelUI/Controls/VelUIPaneDisclosablePane.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelUI/Models/VelUIModelImager.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include "VelSys/FourCharCode.h"

namespace VelUI {

VelUIPaneDisclosableView::VelUIPaneDisclosableView(VelUIPane* parent, unsigned int id, bool fullWidthView)
    : VelUIPaneContaining(parent, id)
{
  mPane = new VelUIPaneDisclosablePane(this, fullWidthView);
  mPane->AddListener(this);
  auto* layout = new VelUIBorderLayout(0, 0);
  layout->SetCenter(mPane, kSizeHintFill, kSizeHintStandard);
  SetLayout(layout);
}

VelUIPaneDisclosableView::~VelUIPaneDisclosableView()
{
  mRenderer.reset();
  mTitleFormatter.reset();
  mUndisclosedTitleFormatter.reset();
  mImager.reset();
}

void VelUIPaneDisclosableView::SetModel(VelUIModel* model)
{
  // The same model is left alone; a changed one announces itself by message. Null is allowed: the
  // title falls back to mTitle and the renderer is given a null model.
  if (model == mModel)
    return;
  RebindModel(*this, mModel, model);
  mModel = model;
  UpdateTitle();
  UpdateView();
}

void VelUIPaneDisclosableView::SetImager(VelUIModelImager* imager)
{
  if (ReplaceOwned(mImager, imager))
    UpdateTitle();
}

void VelUIPaneDisclosableView::SetTitleFormatter(VelUIModelFormatter* formatter)
{
  if (ReplaceOwned(mTitleFormatter, formatter))
    UpdateTitle();
}

void VelUIPaneDisclosableView::SetUndisclosedTitleFormatter(VelUIModelFormatter* formatter)
{
  if (ReplaceOwned(mUndisclosedTitleFormatter, formatter))
    UpdateTitle();
}

void VelUIPaneDisclosableView::SetTitle(const Uni16String& title)
{
  mTitle = title;
  UpdateTitle();
}

void VelUIPaneDisclosableView::SetViewRenderer(VelUIModelRenderer* renderer)
{
  VelUIPane* old = mPane->GetView();
  // The pane lets go of the old view before its deletion is arranged, so that its layout does not
  // keep a pane about to go.
  mPane->SetView(nullptr);
  if (old)
    old->DelayedDelete();
  // Passing the renderer already held makes a new view with it; resetting to the same pointer
  // would delete it just before use. A null renderer leaves the section without a view.
  if (renderer != mRenderer.get())
    mRenderer.reset(renderer);
  if (!mRenderer)
    return;
  VelUIPane* view = mRenderer->CreatePane(mPane);
  mPane->SetView(view);
  UpdateView();
}

void VelUIPaneDisclosableView::UpdateView()
{
  if (!mRenderer)
    return;
  if (VelUIPane* view = mPane->GetView())
    mRenderer->UpdatePane(*view, mModel, VelUIModelRenderer::Options(false, -1));
}

void VelUIPaneDisclosableView::UpdateTitle()
{
  mPane->SetImage(mModel && mImager ? mImager->GetImage(*mModel) : nullptr, false);
  // The plain title is the fallback. With a model, an open section uses mTitleFormatter; a closed
  // one prefers mUndisclosedTitleFormatter and, if there is none, uses mTitleFormatter as well.
  Uni16String title = mTitle;
  if (mModel) {
    if (mPane->IsDisclosed()) {
      if (mTitleFormatter)
        title = mTitleFormatter->GetString(*mModel);
    } else if (mUndisclosedTitleFormatter) {
      title = mUndisclosedTitleFormatter->GetString(*mModel);
    } else if (mTitleFormatter) {
      title = mTitleFormatter->GetString(*mModel);
    }
  }
  mPane->SetTitle(title);
}

void VelUIPaneDisclosableView::SetDisclosed(bool disclosed) { mPane->SetDisclosed(disclosed); }

bool VelUIPaneDisclosableView::IsDisclosed() const { return mPane->IsDisclosed(); }

void VelUIPaneDisclosableView::SetBusy(bool busy) { mPane->SetBusy(busy); }

VelUIPane* VelUIPaneDisclosableView::GetView() const { return mPane->GetView(); }

bool VelUIPaneDisclosableView::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                   VelSys::BroadcastParameter* parameter)
{
  if (sender == mPane && (message == VelSys::FourCC("pvlu") || message == VelSys::FourCC("pval"))) {
    // The title depends on the open state, so it is brought up to date before the message goes on
    // to this pane's listeners.
    UpdateTitle();
    DoSendMessage(message, parameter);
  } else if (mModel && sender == mModel) {
    if (message == kModelDestroyedMessage) {
      // Dropped without a refresh, since an update must not ask a dying model for its values;
      // title and view keep what they show until the next update.
      mModel = nullptr;
    } else if (message == kModelChangedMessage) {
      UpdateTitle();
      UpdateView();
    }
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

} // namespace VelUI
