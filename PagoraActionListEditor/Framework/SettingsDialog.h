#pragma once
// Base of the settings dialogs: a yes/no window whose controls may write the edited block as
// the user works, but whose answer decides: OK keeps the edits (and writes back what the
// dialog holds apart), while Cancel, Escape or the close box put back the block as it was
// when the dialog opened, and the activity's dirty state with it.
#include "VelUI/Controls/VelUIYesNoWindow.h"

namespace StepKernel {
class Activity;
}
namespace VelUI {
class VelUIModalizableObject;
}

class SettingsDialog : public VelUI::VelUIYesNoWindow {
public:
  // Kind 8 (0x308, 0x1308) runs the dialog's own application-modal loop: Open returns after
  // it closed. Kind 7 (0x307) opens as a sheet on the window of `host` and returns at once.
  void Open(VelUI::VelUIModalizableObject* host = nullptr);

protected:
  // `code`: modal-mode keyword and window identifier.
  SettingsDialog(unsigned int layer, unsigned int code, StepKernel::Activity* activity);
  // The module code and table of the dialog's texts; the title from `titleKey`.
  void BeginContent(unsigned int module, const char* titleKey);
  // Cancel and OK buttons, geometry, packing, placing; pops the localisation setup.
  void EndContent();
  // The dialog's text of `key`, under the module pushed by BeginContent.
  Uni16String Text(const char* key) const;

  // Puts back what the dialog changed in the block; called once, for any close but OK.
  virtual void RestoreSelf() = 0;
  bool DoCloseSelf() override;

private:
  StepKernel::Activity* mActivity;
  bool mWasDirty = false;
  bool mRestored = false;
};

// The OK and CANCEL texts of every dialog.
Uni16String ButtonText(const char* key);
