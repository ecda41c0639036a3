#include "VelUI/Core/VelUIModalizableObject.h"
#include "VelUI/Core/VelUIMenuBar.h"
#include "VelUI/Core/VelUIModalizerObject.h"
#include "VelUI/Core/VelUIWindow.h"

namespace VelUI {

namespace {

void UpdateMainMenuBar()
{
  if (VelUIMenuBar* bar = VelUIMenuBar::GetMainMenuBar())
    bar->Update();
}

} // namespace

VelUIModalizableObject::~VelUIModalizableObject() = default;

void VelUIModalizableObject::StartModalMode()
{
  if (++mModalModeCounter == 1) {
    StartModalModeSelf();
    UpdateMainMenuBar();
  }
}

void VelUIModalizableObject::EndModalMode()
{
  if (--mModalModeCounter == 0) {
    EndModalModeSelf();
    UpdateMainMenuBar();
  }
}

void VelUIModalizableObject::DoShowModalWindow(VelUIModalizerObject* modal, VelUIModalizableObjectNotifier* notifier)
{
  mNotifiers.push_back(notifier ? notifier : this);
  VelUIWindow* parent = DoShowModalWindowSelf(modal);
  modal->SetModalModeHandler(this, parent);
  StartModalMode();
  // Starting our modal mode may have put the modal window itself into modal mode (the
  // application does so with every window); take it out again so that it stays usable.
  if (auto* modalizable = dynamic_cast<VelUIModalizableObject*>(modal); modalizable && modalizable->IsModalModeActive())
    modalizable->EndModalMode();
  if (auto* window = dynamic_cast<VelUIWindow*>(modal))
    window->Show(parent);
}

void VelUIModalizableObject::DoCloseModalWindow(VelUIModalizerObject* modal)
{
  if (auto* window = dynamic_cast<VelUIWindow*>(modal))
    window->Hide();
  EndModalMode();
  // A close without a matching show has no notifier to tell.
  if (!mNotifiers.empty()) {
    VelUIModalizableObjectNotifier* notifier = mNotifiers.back();
    mNotifiers.pop_back();
    notifier->OnModalizerClosed(modal);
  }
  DoCloseModalWindowSelf(modal);
}

void VelUIModalizableObject::StartModalModeSelf() {}

void VelUIModalizableObject::EndModalModeSelf() {}

VelUIWindow* VelUIModalizableObject::DoShowModalWindowSelf(VelUIModalizerObject*) { return nullptr; }

void VelUIModalizableObject::DoCloseModalWindowSelf(VelUIModalizerObject*) {}

} // namespace VelUI
