/*
 * Builds a window with an optional application icon on the left and a progress pane in the centre,
 * and hands that pane out as the status reporter for a copy.
 */
#include "FileCopierWindow.h"

#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Controls/VelUIPaneProgressBar.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUIPaneWindowPane.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIPaneLayout.h"
#include "VelSys/FileSupport.h"
#include "VelSys/FourCharCode.h"

namespace VelUI {
namespace FileCopier {

FileCopierWindow::FileCopierWindow(bool sheet, unsigned int modalKeyword)
    : VelUIWindow(sheet ? 0x307 : 0x308, VelSys::FourCC("prog"), "VelUIExtras")
{
  SetThemeVariant(2);
  SetText(GetLocalizedStringAsUni16String("COPY FILE"));

  auto* items = new VelUIPaneContaining(GetWindowPane(), 0u);
  items->SetThemeID(VelSys::FourCC("itms"), nullptr);
  auto* layout = new VelUIBorderLayout(5, 5);
  VelSys::FileSpec application;
  // Without an application spec or an icon the left slot stays empty; the progress pane is still
  // added.
  if (VelSys::FileSupport::GetApplicationSpec(application)) {
    if (VelUIDrawingImage* icon = CreateIconImage(application)) {
      auto* image = new VelUIPaneImage(items, 0);
      image->SetImage(icon, true);
      layout->SetLeft(image, kSizeHintStandard, kSizeHintStandard);
    }
  }
  mProgress = new VelUIPaneProgress(items, 0);
  layout->SetCenter(mProgress, kSizeHintFill, kSizeHintStandard);
  items->SetLayout(layout);
  GetWindowPane()->SetLayout(new VelUIPaneLayout(items, kSizeHintFill, kSizeHintStandard));

  Pack();
  // Only the dialog is placed here, since a sheet belongs to its parent window.
  if (!sheet)
    Place(nullptr);
  SetModalModeKeyword(modalKeyword);
}

// Refers to the window's own child pane, so callers must drop the reference before the window
// goes.
VelSys::StatusReporting& FileCopierWindow::GetStatusReporting() { return *mProgress; }

} // namespace FileCopier
} // namespace VelUI
