#pragma once
// The kind interface of a single-line text field's platform half, shared by the edit entry and
// the data entry. Text, enabling, focus and natural size go through the generic half.
//
// What the half calls back, on the main thread: the pane's DoValueFieldChanged() after every
// change the user makes to the text (the pane's GetText() already answers the edited text);
// when editing ends (focus lost, Return in the native field) with an edit not yet accepted, the
// pane's SetText(edited text) and then DoValueFieldAccepted(). Keys the native field does not
// consume reach the pane as 'keyd' events through the application's routing.
#include "VelSys/Geometry.h"
#include "VelSys/Uni16String.h"
#include <cstdint>

namespace VelUI {

class VelUIPane;

// The weight of a text field's font.
enum VelUITextFieldFontWeight : uint32_t {
  kTextFieldFontRegular = 0,
  kTextFieldFontBold = 1,
  kTextFieldFontItalic = 2,
  kTextFieldFontBoldItalic = 3
};

class VelUIPaneDataEntryImp {
public:
  virtual ~VelUIPaneDataEntryImp();
  // An editable, selectable single-line field scrolling horizontally inside the parent's
  // native element; a secure field shows no typed character.
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds, bool secure) = 0;
  // SetSelection(0, -1) selects the whole text.
  virtual void SetSelection(int start, int end) = 0;
  // start == end: an insertion point.
  virtual void GetSelection(int& start, int& end) const = 0;
  virtual void SetFontWeight(VelUITextFieldFontWeight weight) = 0;
  virtual void Cut() = 0;
  virtual void Copy() = 0;
  virtual void Paste() = 0;
  virtual bool CanPaste() const = 0;
  // The current text has been accepted: forget any edit still held as not accepted, so that
  // the end of editing does not accept it again. Base: nothing.
  virtual void DoValueFieldAccepted();
  // The Return being handled must not take the focus from the field, as it does once the key is
  // done (an in-place cell that refused the text keeps the keyboard). Base: nothing.
  virtual void KeepFocusAfterReturn();
  // The platform's blank margin between frame and text, and the frame's outset, in pixels;
  // prototype widths add both on each side. Base: 0.
  virtual int GetEditTextWhitespace() const;
  virtual int GetEditTextFrameOutset() const;
  // The width, in pixels, that `text` takes in the field with its font, the insertion point
  // after it included. Base: 9 per code unit.
  virtual int GetTextWidth(const Uni16String& text) const;
};

} // namespace VelUI
