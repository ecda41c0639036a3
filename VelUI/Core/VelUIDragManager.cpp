/*
 * Carries the platform's native drag to panes. TrackDragOver finds the pane under the mouse and
 * remembers it as the hover target; TrackDrop acts on that remembered pane without searching
 * again, so a drop needs a preceding TrackDragOver. Both turn window points into the pane's
 * content coordinates and let ChooseDropAction pick one operation from what the pane left allowed.
 * Pane pointers are borrowed, and ForgetPane must clear them when a pane goes away, since pane
 * hooks may delete panes in the middle of a call.
 */
#include "VelUI/Core/VelUIDragManager.h"
#include "VelUI/Core/VelUIDragManagerImp.h"
#include "VelUI/Core/VelUIDragParameters.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPane.h"

namespace VelUI {

namespace {
VelUIDragManager* sExisting = nullptr;
constexpr unsigned int kCommandKey = 0x100;
constexpr unsigned int kOptionKey = 0x800;

VelUIPane* DropTargetFrom(VelUIPane* hit)
{
  for (VelUIPane* pane = hit; pane; pane = pane->GetParent())
    if (pane->IsAcceptingDrops() && pane->IsEnabled() && pane->IsDeepVisible())
      return pane;
  return nullptr;
}

VelSys::TemplatePoint<double> ContentLocation(const VelUIPane& pane, const VelSys::TemplatePoint<int>& windowPoint)
{
  VelSys::TemplatePoint<double> location(windowPoint.v, windowPoint.h);
  pane.WindowToContentCoordinates(location);
  return location;
}
} // namespace

VelUIDragManager* VelUIDragManager::Instance()
{
  // Never destroyed: the platform half may outlive the platform's own objects at exit.
  static VelUIDragManager* instance = new VelUIDragManager;
  return instance;
}

VelUIDragManager* VelUIDragManager::ExistingInstance() { return sExisting; }

// The factory may give no half; registration then does nothing, while tracking still works because
// it never uses the half.
VelUIDragManager::VelUIDragManager() : mImp(VelUIImpFactory::Instance()->CreateDragManagerImp()) { sExisting = this; }

VelUIDragManager::~VelUIDragManager() { sExisting = nullptr; }

void VelUIDragManager::RegisterDropTarget(VelUIPane* pane)
{
  if (mImp)
    mImp->RegisterDropTarget(pane);
}

void VelUIDragManager::UnregisterDropTarget(VelUIPane* pane)
{
  if (mImp)
    mImp->UnregisterDropTarget(pane);
}

// Compares addresses only and sends no DragLeave, so the pane need not be usable any more. One
// pane may hold several roles, hence three separate tests.
void VelUIDragManager::ForgetPane(const VelUIPane* pane)
{
  if (mSource == pane)
    mSource = nullptr;
  if (mTarget == pane)
    mTarget = nullptr;
  if (mHoverTarget == pane)
    mHoverTarget = nullptr;
}

TransferAction VelUIDragManager::TrackDragOver(VelUIPane* root, const VelSys::TemplatePoint<int>& windowPoint,
                                               const VelUIDataObject* data, TransferAction sourceActions,
                                               unsigned int modifiers)
{
  VelUIPane* target = root ? DropTargetFrom(root->GetPaneHitBy(windowPoint)) : nullptr;
  if (target != mHoverTarget) {
    // Must come before the assignment: TrackDragLeave notifies whatever mHoverTarget holds and
    // clears it, so the other order would send DragLeave to the new pane.
    TrackDragLeave();
    mHoverTarget = target;
    if (!target)
      return kTransferNone;
    VelUIDragParameter parameter(data, ContentLocation(*target, windowPoint), mSource, kTransferCopy);
    return target->DragEnter(parameter) ? kTransferCopy : kTransferNone;
  }
  if (!target)
    return kTransferNone;
  const VelSys::TemplatePoint<double> location = ContentLocation(*target, windowPoint);
  VelUIDragParameter parameter(data, location, mSource, sourceActions);
  // The hook may narrow the actions through SetSupportedActions, so the choice reads the parameter
  // and not sourceActions. If the source allows move and copy and the pane supports only copy, a
  // drag without modifiers gives copy.
  const TransferAction action =
    target->DragHover(parameter) ? ChooseDropAction(parameter.GetAllowedActions(), modifiers) : kTransferNone;
  // The hover may have deleted the pane; auto-scroll only what is still under the drag.
  if (mHoverTarget == target) {
    AutoScrollParameters scroll;
    scroll.vertical = location.v;
    scroll.horizontal = location.h;
    target->OnAutoScroll(scroll);
  }
  return action;
}

void VelUIDragManager::TrackDragLeave()
{
  // Cleared before the hook runs, so a nested call finds no pane and cannot send DragLeave twice.
  VelUIPane* former = mHoverTarget;
  mHoverTarget = nullptr;
  if (former)
    former->DragLeave();
}

TransferAction VelUIDragManager::TrackDrop(const VelSys::TemplatePoint<int>& windowPoint, const VelUIDataObject* data,
                                           TransferAction sourceActions, unsigned int modifiers)
{
  TransferAction performed = kTransferNone;
  if (VelUIPane* target = mHoverTarget) {
    const VelSys::TemplatePoint<double> location = ContentLocation(*target, windowPoint);
    VelUIDragParameter parameter(data, location, mSource, sourceActions);
    const TransferAction action =
      target->DragHover(parameter) ? ChooseDropAction(parameter.GetAllowedActions(), modifiers) : kTransferNone;
    // DragHover may have led to ForgetPane for this pane; the comparison keeps Drop from reaching
    // a pane that is gone.
    if (action != kTransferNone && mHoverTarget == target) {
      VelUIDropParameter drop(data, location, action, mSource);
      // Set before Drop so that GetTarget already answers this pane while the hook runs.
      mTarget = target;
      if (target->Drop(drop))
        performed = action;
    }
  }
  TrackDragLeave();
  mSource = nullptr;
  return performed;
}

TransferAction ChooseDropAction(TransferAction allowed, unsigned int modifiers)
{
  const bool option = (modifiers & kOptionKey) != 0;
  if (option && (modifiers & kCommandKey) && (allowed & kTransferLink))
    return kTransferLink;
  if (option && (allowed & kTransferCopy))
    return kTransferCopy;
  // The list order is the preference. Command alone (0x100) changes nothing: with copy and link
  // allowed it still gives copy. Option with Command (0x900) gives copy when link is not allowed
  // but copy is.
  for (TransferAction action : {kTransferMove, kTransferCopy, kTransferLink, kTransferDelete})
    if (allowed & action)
      return action;
  return kTransferNone;
}

} // namespace VelUI
