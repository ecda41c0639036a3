/*
 * Runs the edit cycle of a text field: the pane's text is read into mBuffer, judged, and written
 * back when a keystroke is refused. StartEditEntry records the starting text in sSavedData,
 * CheckEditEntry moves sPreviousData forward with each accepted text, and AcceptEditEntry or
 * CancelEditEntry settles on the new or the starting text. Since both texts are static,
 * StartEditEntry must run before the other steps when the edit moves to another field. Subclasses
 * take part by rewriting mBuffer in the two Self hooks and returning true.
 */
#include "VelUI/Models/VelUICheckDataEntry.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Core/VelUIPane.h"

#include <algorithm>

namespace VelUI {

using VelSys::FourCC;

Uni16String VelUICheckDataEntry::sSavedData;
Uni16String VelUICheckDataEntry::sPreviousData;
unsigned long VelUICheckDataEntry::sDataBufferSize = 0;

namespace {

// The smallest multiple of 256 above n.
unsigned long GrownSize(unsigned long n) { return (n + 256) & ~static_cast<unsigned long>(0xFF); }

} // namespace

VelUICheckDataEntry::VelUICheckDataEntry(VelUIPane* dataEntry) : mDataEntry(dataEntry) {}

VelUICheckDataEntry::~VelUICheckDataEntry() = default;

unsigned int VelUICheckDataEntry::GetClassID() const { return FourCC("basi"); }

void VelUICheckDataEntry::GetText(Uni16Char* out, unsigned long capacity) const
{
  if (!out || capacity == 0)
    return;
  const std::size_t count = std::min<std::size_t>(mBuffer.size(), capacity - 1);
  std::copy_n(mBuffer.data(), count, out);
  out[count] = 0;
}

bool VelUICheckDataEntry::SetText(const Uni16String& text)
{
  if (mMaxCharacters != 0 && text.size() > mMaxCharacters)
    return false;
  AdjustDataBuffers(text.size());
  mBuffer = text;
  ShowInPane(mBuffer);
  mState = mAllowEmptyValues && text.empty() ? 3 : 0;
  return true;
}

bool VelUICheckDataEntry::AcceptText(const Uni16String& text)
{
  if (mMaxCharacters != 0 && text.size() > mMaxCharacters)
    return false;
  AdjustDataBuffers(std::max<std::size_t>(text.size(), mBuffer.size()));
  // Another field's edit may be in progress: its texts come back afterwards.
  const Uni16String keptSaved = sSavedData;
  const Uni16String keptPrevious = sPreviousData;
  // Both shared texts hold the old buffer during the acceptance check, so a subclass that refuses
  // `text` can fall back to it.
  sSavedData = mBuffer;
  sPreviousData = mBuffer;
  mBuffer = text;
  const bool changed = AcceptEditEntrySelf();
  ShowInPane(mBuffer);
  sSavedData = keptSaved;
  sPreviousData = keptPrevious;
  return changed;
}

bool VelUICheckDataEntry::StartEditEntry()
{
  const Uni16String text = PaneText();
  AdjustDataBuffers(text.size());
  sSavedData = text;
  mBuffer = text;
  sPreviousData = text;
  return CheckEditEntry();
}

bool VelUICheckDataEntry::CheckEditEntry()
{
  mBuffer = PaneText();
  AdjustDataBuffers(mBuffer.size());
  // An allowed empty text passes without asking the subclass.
  if (mAllowEmptyValues && mBuffer.empty()) {
    mState = 3;
    sPreviousData = mBuffer;
    return false;
  }
  mState = 2;
  if (mMaxCharacters != 0 && mBuffer.size() > mMaxCharacters) {
    mBuffer = sPreviousData;
  } else if (!CheckEditEntrySelf()) {
    sPreviousData = mBuffer;
    return false;
  }
  // The keystroke is undone.
  ShowInPane(mBuffer);
  return true;
}

bool VelUICheckDataEntry::CancelEditEntry()
{
  // The restored text goes through the keystroke check again, so that a subclass can renew what it
  // derived from the text.
  ShowInPane(sSavedData);
  mBuffer = sSavedData;
  return CheckEditEntry();
}

void VelUICheckDataEntry::AcceptEditEntry()
{
  // A text refused at this point turns the acceptance into a cancel, and no message is sent.
  if (CheckEditEntry()) {
    CancelEditEntry();
    return;
  }
  if (!(mAllowEmptyValues && mBuffer.empty()))
    AcceptEditEntrySelf();
  ShowInPane(mBuffer);
  // The messages go out only for a text that differs from the saved one, which is updated first.
  if (mBuffer == sSavedData)
    return;
  AdjustDataBuffers(mBuffer.size());
  sSavedData = mBuffer;
  if (mDataEntry) {
    mDataEntry->DoSendMessage(FourCC("pvlu"));
    mDataEntry->DoSendMessage(FourCC("pval"));
  }
}

void VelUICheckDataEntry::AdjustDataBuffers(unsigned long n)
{
  // Equality grows the buffers too, leaving room beyond n: 255 gives 256, 256 gives 512.
  if (sDataBufferSize <= n) {
    sDataBufferSize = GrownSize(n);
    sSavedData.reserve(sDataBufferSize);
    sPreviousData.reserve(sDataBufferSize);
  }
  if (mCapacity <= n) {
    mCapacity = GrownSize(n);
    mBuffer.reserve(mCapacity);
  }
}

bool VelUICheckDataEntry::CheckEditEntrySelf() { return false; }
bool VelUICheckDataEntry::AcceptEditEntrySelf() { return false; }

Uni16String VelUICheckDataEntry::PaneText() const { return mDataEntry ? mDataEntry->GetText() : mBuffer; }

void VelUICheckDataEntry::ShowInPane(const Uni16String& text)
{
  if (mDataEntry)
    mDataEntry->SetText(text);
}

} // namespace VelUI
