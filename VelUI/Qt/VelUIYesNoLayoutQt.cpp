/*
 * Plugs the Qt style's answer order and icons into the toolkit's yes/no row and alert windows. A
 * static initialiser registers two makers, which return null while no QApplication or Qt factory
 * is in use. A row takes its order from the style hint once, at construction. Its setters all go
 * through Place(), which marks an alert's button for its mnemonic and then hands the pane to the
 * base-class setter that fills the wanted column.
 */
#include "VelUI/Qt/VelUIYesNoLayoutQt.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Qt/VelUIDefaultImpFactory.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Qt/VelUIDrawingQt.h"
#include "VelUI/Qt/VelUIPaneKindsQt.h"
#include <QApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QPushButton>
#include <QStyle>
#include <iterator>

namespace VelUI {

namespace {

// Asked at every request rather than once at load, when an application may not exist yet. A plain
// QCoreApplication fails the first cast, and both casts give null for a null pointer.
bool QtHalvesInUse()
{
  return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
         dynamic_cast<VelUIDefaultImpFactory*>(VelUIImpFactory::Instance());
}

// Its value is never read: the variable exists so that the lambda, called at once, registers both
// makers during static initialisation.
[[maybe_unused]] const bool sInstalled = [] {
  VelUIYesNoLayout::SetImpMaker([]() -> std::unique_ptr<VelUIYesNoLayoutImp> {
    if (!QtHalvesInUse())
      return nullptr; // the toolkit's own row
    return std::make_unique<VelUIYesNoLayoutImpQt>(QApplication::style()->styleHint(QStyle::SH_DialogButtonLayout));
  });
  VelUIAlertWindow::SetIconMaker([](IconType icon) -> VelUIDrawingImage* {
    return QtHalvesInUse() ? CreateAlertIconQt(icon) : nullptr;
  });
  return true;
}();

} // namespace

VelUIYesNoLayoutImpQt::Order VelUIYesNoLayoutImpQt::GetOrder(int buttonLayout)
{
  switch (buttonLayout) {
  case QDialogButtonBox::WinLayout:
    return {kForAll, kYes, kYesToAll, kNo, kCancel, kApply};
  case QDialogButtonBox::KdeLayout:
    return {kForAll, kYes, kYesToAll, kNo, kApply, kCancel};
  default: // GNOME, macOS, Android: the accepting answer at the right end
    return {kForAll, kNo, kYesToAll, kApply, kCancel, kYes};
  }
}

void VelUIYesNoLayoutImpQt::Place(Answer answer, VelUIPane* pane)
{
  MarkAnswer(answer, pane);
  // The toolkit's row has one column per answer, left to right: for-all box, No, Yes to all,
  // Apply, Cancel, Yes. Its setters fill those columns.
  using Base = VelUIStandardYesNoLayoutImp;
  // Each order names an answer once, so one setter runs. With WinLayout kNo is at index 3, so the
  // No button goes through SetApplyButton() into the fourth column. The Base:: prefix matters: an
  // unqualified call would reach the overrides and come back into Place().
  for (unsigned int column = 0; column < kNumberOfAnswers; ++column) {
    if (mOrder[column] != answer)
      continue;
    switch (column) {
    case 0: Base::SetForAllCheckBox(pane); break;
    case 1: Base::SetNoButton(pane); break;
    case 2: Base::SetYesToAllButton(pane); break;
    case 3: Base::SetApplyButton(pane); break;
    case 4: Base::SetCancelButton(pane); break;
    default: Base::SetYesButton(pane); break;
    }
  }
}

void VelUIYesNoLayoutImpQt::MarkAnswer(Answer answer, VelUIPane* pane)
{
  // An alert's answers take their mnemonics in this order, whatever order the style shows them in.
  static constexpr Answer kRanks[] = {kYes, kNo, kCancel, kYesToAll, kApply};
  if (!pane || !dynamic_cast<VelUIAlertWindow*>(pane->GetWindow()))
    return;
  const VelUIPaneImp* half = GetPaneImp(*pane);
  // The cast back from void* holds only while the handle is a QWidget pointer. A pane without a
  // half, or one that is not a push button, stays unmarked.
  auto* button = half ? qobject_cast<QPushButton*>(static_cast<QWidget*>(half->GetPlatformHandle())) : nullptr;
  if (!button)
    return;
  // The index in kRanks is the rank, so kCancel gets 2. kForAll is not listed and gets no
  // mnemonic.
  for (int rank = 0; rank < static_cast<int>(std::size(kRanks)); ++rank)
    if (kRanks[rank] == answer)
      MakeAnswerButton(*button, rank);
}

VelUIDrawingImage* CreateAlertIconQt(IconType icon)
{
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    return nullptr;
  QStyle::StandardPixmap pixmap;
  switch (icon) {
  case kIconStop:
    pixmap = QStyle::SP_MessageBoxCritical;
    break;
  case kIconCaution:
    pixmap = QStyle::SP_MessageBoxWarning;
    break;
  case kIconNote:
    pixmap = QStyle::SP_MessageBoxInformation;
    break;
  case kIconQuestion:
    pixmap = QStyle::SP_MessageBoxQuestion;
    break;
  default:
    return nullptr;
  }
  // pixmap() may return less than the size asked for, so the picture is scaled as well: 32 by 32
  // becomes 64 by 64, while a picture that is not square keeps its proportions and fills only one
  // side. A missing icon ends as a null image, caught below.
  const QImage picture = QApplication::style()->standardIcon(pixmap).pixmap(64, 64).toImage().scaled(
      64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  if (picture.isNull())
    return nullptr;
  return CreateDrawingImage(picture, VelUIDrawingImage::kFormatPremultipliedARGB);
}

} // namespace VelUI
