#pragma once
// The kind interface of a static text's platform half: a native text field the user cannot
// edit, without background or bezel. Text and natural size go through the generic half.
#include "VelSys/Geometry.h"
#include "VelSys/Uni16String.h"
#include <cstdint>

namespace VelUI {

class VelUIPane;

// The text enumerations shared by static texts, path fields and string views.
enum VelUITextAlignment : uint32_t { kTextAlignLeft = 0, kTextAlignCenter = 1, kTextAlignRight = 2 };
// 0 text that does not fit is cut off; 1 an ellipsis in the middle; 2 an ellipsis at the end.
enum VelUITextTruncateMode : uint32_t { kTruncateNone = 0, kTruncateMiddle = 1, kTruncateEnd = 2 };
enum VelUITextFontWeight : uint32_t { kFontRegular = 0, kFontBold = 1, kFontItalic = 2, kFontBoldItalic = 3 };

class VelUIPaneStaticTextImp {
public:
  virtual ~VelUIPaneStaticTextImp();
  virtual bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) = 0;
  // Single-line truncation; values above 2 leave it as it was.
  virtual void SetTextTruncateMode(VelUITextTruncateMode mode) = 0;
  // Values above 2 mean left.
  virtual void SetTextAlignment(VelUITextAlignment alignment) = 0;
  // A multi-lined field wraps over several lines.
  virtual void SetTextMultilined(bool multilined) = 0;
  // Whether the user can select and copy the text.
  virtual void SetTextSelectable(bool selectable) = 0;
  // Bold for 1 and 3, italic for 2 and 3; values above 3 change nothing.
  virtual void SetFontWeight(VelUITextFontWeight weight) = 0;
  // The height the text needs wrapped to `width`.
  virtual int GetHeightForWidth(int width) const = 0;
  // The look of a field that holds a value: a sunken frame around the text and, while the text is
  // empty, the placeholder in the placeholder colour. False returns to the plain look. Base: nothing.
  virtual void SetFieldLook(bool field, const Uni16String& placeholder);
};

} // namespace VelUI
