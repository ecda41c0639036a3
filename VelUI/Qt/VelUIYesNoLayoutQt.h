#pragma once
// The Qt layer's yes/no button row and alert icons. Installed when the VelUI library loads;
// both apply only while the Qt factory makes the halves and a QApplication exists, so the
// neutral toolkit's tests keep the toolkit's own row and no icons.
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIYesNoLayout.h"
#include <array>

namespace VelUI {

class VelUIDrawingImage;

// The toolkit's row (added buttons at the left, free room, then the answers), with the answers
// in the order of the style's dialog button layout (QStyle::SH_DialogButtonLayout): Windows and
// KDE put the accepting answer first, GNOME, macOS and the rest last.
class VelUIYesNoLayoutImpQt : public VelUIStandardYesNoLayoutImp {
public:
  enum Answer : unsigned int { kForAll, kYes, kYesToAll, kNo, kApply, kCancel, kNumberOfAnswers };
  using Order = std::array<Answer, kNumberOfAnswers>;

  explicit VelUIYesNoLayoutImpQt(int buttonLayout) : mOrder(GetOrder(buttonLayout)) {}
  // The answers left to right for a QDialogButtonBox::ButtonLayout value.
  static Order GetOrder(int buttonLayout);

  void SetYesButton(VelUIPane* button) override { Place(kYes, button); }
  void SetYesToAllButton(VelUIPane* button) override { Place(kYesToAll, button); }
  void SetNoButton(VelUIPane* button) override { Place(kNo, button); }
  void SetCancelButton(VelUIPane* button) override { Place(kCancel, button); }
  void SetApplyButton(VelUIPane* button) override { Place(kApply, button); }
  void SetForAllCheckBox(VelUIPane* checkBox) override { Place(kForAll, checkBox); }

private:
  // Puts the pane into the row's column where the order wants the answer.
  void Place(Answer answer, VelUIPane* pane);
  // The answer's button takes an Alt mnemonic among the row's answers.
  static void MarkAnswer(Answer answer, VelUIPane* pane);

  Order mOrder;
};

// The style's message-box icon at 64 by 64 (0 stop, 1 caution, 2 note); caller owns it. Null
// without a QApplication or for another type.
VelUIDrawingImage* CreateAlertIconQt(IconType icon);

} // namespace VelUI
