#pragma once
// The CLIP RECTANGLE dialog of the PostScript output step: clipping to a page box, to a manual
// size or into tiles. The mode, the box, the sizes and the ruler lock are written as the user
// works; the tile counts and positions are edited in the dialog and written on OK. Any close
// but OK puts the whole clip record back.
#include "Activities/PSDevices.h"
#include "Framework/SettingsDialog.h"
#include "VelUI/Models/VelUIIntModel.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIValidator.h"

#include <array>

class BoxPopupMenu;
class HalixCheckBox;
class UnitDistanceEdit;
namespace Halix {
class PaneEditEntry;
class PaneRadioButton;
} // namespace Halix

namespace HalixUI {

class PSClipRectangleWindow : public SettingsDialog {
public:
  // A count or position: a whole number above 0. Any text may be typed; one that is not such a
  // number is refused when the field is accepted, and the dialog says why.
  class ClipValidator : public VelUI::VelUIValidator {
  public:
    int Validate(const Uni16String& text) override;
    // Out of range: at least 1.
    VelUI::VelUITextRefusal ExplainRefusal(const Uni16String& text) const override;
  };
  // An int model as decimal text; what is typed may be a calculation over whole numbers. A text
  // that is none ("7x", "2.5") changes nothing.
  class ClipConvertor : public VelUI::VelUIStringConvertor {
  public:
    Uni16String GetString(const VelUI::VelUIModel& model) const override;
    void SetString(VelUI::VelUIModel& model, const Uni16String& text) override;
    bool CanSetString(const VelUI::VelUIModel& model, const Uni16String& text) const override;
    VelUI::VelUITextRefusal ExplainRefusal(const VelUI::VelUIModel& model, const Uni16String& text) const override;
  };

  // The entries, in this order.
  enum Entry { kVerticalPosition, kHorizontalPosition, kVerticalCount, kHorizontalCount };

  PSClipRectangleWindow(PagoraProcessor::PSClipSettings& settings, StepKernel::Activity& activity);
  ~PSClipRectangleWindow() override;

  // The box popup only for page-box clipping, the sizes and the lock only for manual clipping,
  // the tiles only for automatic clipping.
  void CheckButtons();

  BoxPopupMenu* GetBoxPopup() const { return mBoxPopup; }
  Halix::PaneRadioButton* GetPageBoxRadio() const { return mPageBoxRadio; }
  Halix::PaneRadioButton* GetManualRadio() const { return mManualRadio; }
  Halix::PaneRadioButton* GetAutomaticRadio() const { return mAutomaticRadio; }
  UnitDistanceEdit* GetVerticalSizeEdit() const { return mVerticalSize; }
  UnitDistanceEdit* GetHorizontalSizeEdit() const { return mHorizontalSize; }
  HalixCheckBox* GetLockBox() const { return mLockBox; }
  Halix::PaneEditEntry* GetEntry(Entry entry) const { return mEntries[entry]; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void YesSelf() override;
  void RestoreSelf() override;

private:
  PagoraProcessor::PSClipSettings mBackup;
  PagoraProcessor::PSClipSettings* mSettings;
  StepKernel::Activity* mActivity;
  BoxPopupMenu* mBoxPopup = nullptr;
  Halix::PaneRadioButton* mPageBoxRadio = nullptr;
  Halix::PaneRadioButton* mManualRadio = nullptr;
  Halix::PaneRadioButton* mAutomaticRadio = nullptr;
  UnitDistanceEdit* mVerticalSize = nullptr;
  UnitDistanceEdit* mHorizontalSize = nullptr;
  HalixCheckBox* mLockBox = nullptr;
  std::array<Halix::PaneEditEntry*, 4> mEntries{};
  std::array<VelUI::VelUIPersistentIntModel, 4> mModels;
};

// A new dialog over the clip record (window-layer word 0x307), not shown; the caller shows it
// modally for its pane.
PSClipRectangleWindow* EditPSClipRectangle(PagoraProcessor::PSClipSettings& settings, StepKernel::Activity& activity);

} // namespace HalixUI
