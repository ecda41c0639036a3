#include "VelUI/Controls/VelUIRefusalLine.h"

#include "VelSys/FourCharCode.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIEditRefusal.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUILocalization.h"

namespace VelUI {

namespace {

Uni16String Text(const char* key)
{
  return VelUILocalization::GetString(VelSys::FourCC("pane"), VelSys::FourCC("edte"), key, "VelUIFramework");
}

unsigned long CurrentPress()
{
  const VelUIApplication* application = VelUIApplication::getGlobalApplicationHandle();
  return application ? application->GetUserPressCount() : 0;
}

} // namespace

VelUIRefusalLine::VelUIRefusalLine(VelUIPane* parent) : VelUIPaneStaticText(parent, 0, Uni16String(), kTextAlignLeft)
{
  SetTextMultilined(true);
  SetMinimumTextWidth(40);
}

VelUIRefusalLine::~VelUIRefusalLine() { Forget(); }

VelUIPane* VelUIRefusalLine::RefusedField() const
{
  // A field that went ended the listening to it.
  return mRefusedField && IsListeningTo(mRefusedField) ? mRefusedField : nullptr;
}

void VelUIRefusalLine::Forget()
{
  if (VelUIPane* field = RefusedField())
    field->RemoveListener(this);
  mRefusedField = nullptr;
  mReason.clear();
}

void VelUIRefusalLine::Refused(VelUIPane& field, const VelUIEditRefusal& refusal)
{
  Forget();
  mRefusedField = &field;
  field.AddListener(this);
  mReason = DescribeRefusal(refusal.text, refusal.why);
  mRefusedAtPress = CurrentPress();
  SetText(mReason + u' ' + Text("THE FIELD SHOWS ITS VALUE AGAIN"));
}

void VelUIRefusalLine::Clear()
{
  Forget();
  SetText(Uni16String());
}

bool VelUIRefusalLine::StopsAnswer(const Uni16String& answer)
{
  VelUIPane* field = RefusedField();
  if (!field || !VelUIApplication::getGlobalApplicationHandle() || CurrentPress() != mRefusedAtPress)
    return false;
  Uni16String stopped = Text("__ANSWER__ WAS STOPPED");
  const Uni16String placeholder = u"__ANSWER__";
  if (const std::size_t at = stopped.find(placeholder); at != Uni16String::npos)
    stopped.replace(at, placeholder.size(), answer);
  SetText(mReason + u' ' + stopped);
  field->SetFocus();
  KeepTheFocusInTheRefusedField();
  return true;
}

// Return makes a field give up the focus once its key is done, through a call queued behind the
// ones queued while the key is handled: the refused field takes the focus back a turn later.
void VelUIRefusalLine::KeepTheFocusInTheRefusedField()
{
  const std::weak_ptr<const void> alive = GetLifeToken();
  const auto refocus = [this, alive](VelUIEvent&) {
    if (alive.expired())
      return;
    gApplication->PostEvent(new VelUIEvent(VelSys::FourCC("Rfoc")), [this, alive](VelUIEvent&) {
      if (alive.expired())
        return;
      if (VelUIPane* field = RefusedField())
        field->SetFocus();
    });
  };
  gApplication->PostEvent(new VelUIEvent(VelSys::FourCC("Rfoc")), refocus);
}

bool VelUIRefusalLine::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                           VelSys::BroadcastParameter* parameter)
{
  if (message == VelSys::FourCC("vale") && sender && sender == RefusedField()) {
    // Typing in the field again: the line has been read.
    Clear();
  }
  return VelUIPaneStaticText::ListenToMessageSelf(sender, message, parameter);
}

} // namespace VelUI
