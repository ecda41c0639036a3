#pragma once
// The kind interfaces of the multi-line text view's and the search field's platform halves.
// Both halves call the pane's DoValueFieldChanged() after every change of the text by the user.
#include "VelSys/Geometry.h"
#include "VelSys/Uni16String.h"
#include <cstdint>

namespace VelSys {
class FileSpec;
}

namespace VelUI {

class VelUIPane;

// 0 long lines stay unwrapped with a horizontal scroll bar; any other value wraps at the width.
enum VelUITextWrapMode : uint32_t { kTextNoWrap = 0, kTextWrap = 1 };

class VelUIPaneEditTextImp {
public:
  virtual ~VelUIPaneEditTextImp();
  // A scrolling, editable, selectable text view with a vertical scroll bar.
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds, VelUITextWrapMode wrap) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  // Equal values place the insertion point.
  virtual void SetSelection(int start, int end) = 0;
  // At the insertion point, replacing the selection.
  virtual void InsertText(const Uni16String& text) = 0;
  virtual void Cut() = 0;
  virtual void Copy() = 0;
  virtual void Paste() = 0;
  virtual void GetSelection(int& start, int& end) const = 0;
  virtual bool CanPaste() const = 0;
  virtual void InsertTextFromRTFFile(const VelSys::FileSpec& file) = 0;
  virtual void ShowFontDialog() = 0;
};

// The search field's half; its natural size (generic half) is wide enough for the longer of the
// placeholder and the prototype text.
class VelUIPaneSearchFieldImp {
public:
  virtual ~VelUIPaneSearchFieldImp();
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) = 0;
  // The grey placeholder shown while the field is empty.
  virtual void SetDescriptiveText(const Uni16String& text) = 0;
  virtual void SetPrototypeText(const Uni16String& text) = 0;
  // Shows or removes the search menu; the half owns the popup menu it makes for it and asks the
  // pane to fill it (SetupPopupMenu) and reports the choice (ExecutePopupMenuItem).
  virtual void SetHasMenu(bool hasMenu) = 0;
  // Selects the whole text, so that typing replaces it.
  virtual void SelectAll() = 0;
};

} // namespace VelUI
