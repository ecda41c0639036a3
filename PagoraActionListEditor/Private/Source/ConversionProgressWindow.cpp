/*
 * Shows a running conversion in a modal window and turns a request to close it into a request to
 * stop. SetProgress refreshes the bar and the texts as lists get done. DoCloseSelf asks the
 * owner's callback to stop and either lets the window go or keeps it up, its status text frozen,
 * until Finish. The state is shared with the owner, who can still test it once the window is gone.
 */
#include "Private/Source/ConversionProgressWindow.h"

#include "VelSys/FileSpec.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneProgressBar.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Models/VelUIBoxLayout.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kTable = "ProcessorSetupUI";

Uni16String Text(const char* key) { return VelSys::Localization::GetString(key, kTable); }

Uni16String Number(std::size_t value) { return VelSys::Uni16StringFromUTF8(std::to_string(value)); }

} // namespace

ConversionProgressWindow::ConversionProgressWindow(std::size_t found)
    : VelUIYesNoWindow(0x308, VelSys::FourCC("Conv"), VelSys::FourCC("Conv"), nullptr), mFound(found)
{
  SetText(Text("CONVERTING ACTIONLISTS"));
  VelUI::VelUIPane* root = GetWindowPane();
  mStatus = new VelUI::VelUIPaneStaticText(root, 0u, Uni16String(), VelUI::kTextAlignLeft);
  mBar = new VelUI::VelUIPaneProgressBar(root, 0u);
  // A hundredth of a list a unit, so that the bar moves during a large one.
  mBar->SetProgressRange(static_cast<float>(found * 100));
  mCurrent = new VelUI::VelUIPaneStaticText(root, 0u, Uni16String(), VelUI::kTextAlignLeft);
  mCurrent->SetTruncateMode(VelUI::kTruncateMiddle);
  // Long paths are cut in the middle rather than widening the window.
  mCurrent->SetPrototypeText(std::string(64, 'x'));
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 8);
  box->AddItem(mStatus, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  box->AddItem(mBar, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  box->AddItem(mCurrent, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  SetContent(box);
  SetCancelButton(VelSys::Localization::GetString("CANCEL"), true);
  // Needs the three panes made above, since it writes to them without a check.
  SetProgress(0, nullptr);
  Pack();
  Place(nullptr);
}

ConversionProgressWindow::~ConversionProgressWindow() = default;

void ConversionProgressWindow::SetProgress(std::size_t done, const VelSys::FileSpec* current, double part)
{
  // Scaled to 99, not 100, so that a list fills its last unit only once it counts as done: with 3
  // done, a part of 0.5 gives 349 and a part of 1 gives 399; 400 needs a fourth done.
  const auto hundredths = static_cast<std::size_t>(std::clamp(part, 0.0, 1.0) * 99.0);
  mBar->SetProgressValue(static_cast<float>(done * 100 + (current ? hundredths : 0)));
  if (mStopping)
    return; // the status says so until the window closes
  Uni16String status = Text("CONVERT PROGRESS __DONE__ OF __FOUND__");
  VelSys::ReplaceAllSubstrings(status, u"__DONE__", Number(done));
  VelSys::ReplaceAllSubstrings(status, u"__FOUND__", Number(mFound));
  mStatus->SetText(status);
  // Kept for the stopping message, which DoCloseSelf writes when no file is at hand.
  mCurrentName = current ? current->GetName() : Uni16String();
  mCurrent->SetText(current ? VelSys::Uni16StringFromUTF8(current->GetPath()) : Uni16String());
}

Uni16String ConversionProgressWindow::GetStatusText() const
{
  return mStatus->GetText();
}

void ConversionProgressWindow::Finish()
{
  // Set before closing, so that DoCloseSelf does not ask a conversion that has ended to stop.
  mState->finished = true;
  Yes();
}

bool ConversionProgressWindow::DoCloseSelf()
{
  if (!mState->finished) {
    // Cancel, Escape or the close box: heard at once, the window staying until the list being
    // read or written is left whole or done.
    if (mStopping)
      return false;
    // With no callback, or one that answers true, the close goes ahead below.
    if (mStop && !mStop()) {
      mStopping = true;
      Uni16String stopping = Text(mCurrentName.empty() ? "CONVERT STOPPING" : "CONVERT STOPPING __FILE__");
      VelSys::ReplaceAllSubstrings(stopping, u"__FILE__", mCurrentName);
      mStatus->SetText(stopping);
      if (VelUI::VelUIPaneButton* cancel = GetCancelButton())
        cancel->Disable();
      return false;
    }
  }
  // The base class may refuse, so closed is set only after it agrees.
  const bool closes = VelUIYesNoWindow::DoCloseSelf();
  if (closes)
    mState->closed = true;
  return closes;
}
