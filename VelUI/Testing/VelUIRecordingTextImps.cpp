/*
 * Plays the user's part in the text fields and records what the panes send. Type leaves an edit
 * pending; EndEditing hands a pending edit to the pane and accepts it. In data entry fields and
 * combo boxes an acceptance notice from the pane also clears the edit, so a later EndEditing does
 * nothing.
 */
#include "VelUI/Testing/VelUIRecordingTextImps.h"
#include "VelUI/Core/VelUIPane.h"

namespace VelUI {

void VelUIRecordingTypingHalf::Type(const Uni16String& value)
{
  text = value;
  // Set before the pane hears of the change, so a handler that accepts the value at once can clear
  // the flag and have it stay cleared.
  pendingEdit = true;
  GetPane().DoValueFieldChanged();
}

void VelUIRecordingTypingHalf::EndEditing()
{
  if (!pendingEdit)
    return;
  // The copy keeps the value steady if SetText writes back into text, and the flag is cleared
  // first so that a nested EndEditing returns at once.
  const Uni16String edited = text;
  pendingEdit = false;
  GetPane().SetText(edited);
  GetPane().DoValueFieldAccepted();
}

bool VelUIRecordingDataEntryImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds, bool value)
{
  creates.push_back({parent, bounds});
  secure = value;
  return true;
}

void VelUIRecordingDataEntryImp::SetSelection(int start, int end)
{
  selections.emplace_back(start, end);
  selectionStart = start;
  // A negative end means the end of the text: with five characters, (0, -1) selects 0 to 5, while
  // selections keeps the -1.
  selectionEnd = end < 0 ? static_cast<int>(text.size()) : end;
}

void VelUIRecordingDataEntryImp::GetSelection(int& start, int& end) const
{
  start = selectionStart;
  end = selectionEnd;
}

void VelUIRecordingDataEntryImp::DoValueFieldAccepted()
{
  ++acceptNotices;
  pendingEdit = false;
}

bool VelUIRecordingComboBoxImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds)
{
  creates.push_back({parent, bounds});
  return true;
}

void VelUIRecordingComboBoxImp::DoValueFieldAccepted()
{
  ++acceptNotices;
  pendingEdit = false;
}

bool VelUIRecordingStaticTextImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds)
{
  creates.push_back({parent, bounds});
  return true;
}

void VelUIRecordingStaticTextImp::SetTextTruncateMode(VelUITextTruncateMode mode)
{
  if (mode <= kTruncateEnd)
    truncateMode = mode;
}

void VelUIRecordingStaticTextImp::SetFontWeight(VelUITextFontWeight weight)
{
  if (weight > kFontBoldItalic)
    return;
  bold = weight == kFontBold || weight == kFontBoldItalic;
  italic = weight == kFontItalic || weight == kFontBoldItalic;
}

int VelUIRecordingStaticTextImp::GetHeightForWidth(int width) const
{
  const_cast<VelUIRecordingStaticTextImp*>(this)->heightQueries.push_back(width);
  if (width <= 0)
    return -1;
  // Ten characters are 90 pixels; at width 40 that is 90 / 40 + 1 = 3 lines, or 54 pixels. Empty
  // text still takes one line, 18 pixels.
  const int textWidth = static_cast<int>(text.size()) * 9;
  return (textWidth / width + 1) * 18;
}

bool VelUIRecordingEditTextImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds, VelUITextWrapMode mode)
{
  creates.push_back({parent, bounds});
  wrap = mode;
  return true;
}

void VelUIRecordingEditTextImp::SetSelection(int start, int end)
{
  selectionStart = start;
  selectionEnd = end;
}

void VelUIRecordingEditTextImp::GetSelection(int& start, int& end) const
{
  start = selectionStart;
  end = selectionEnd;
}

bool VelUIRecordingSearchFieldImp::Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds)
{
  creates.push_back({parent, bounds});
  return true;
}

} // namespace VelUI
