#pragma once
// What an edit field's refusal of typed text tells the field's window: a window that says why
// to the operator implements VelUIEditRefusalListener; the binding of the edit entry and the
// combo box tells it (VelUIEditBinding::Accept).
#include "VelSys/Uni16String.h"
#include "VelUI/Models/VelUITextRefusal.h"

namespace VelUI {

class VelUIMenuItem;
class VelUIPane;

struct VelUIEditRefusal {
  Uni16String text;       // the refused text; the field shows its value again
  VelUITextRefusal why;   // asked of the field's convertor, or of its validator when the
                          // convertor reads the text as a value
  Uni16String command;    // the text of the menu command it stopped; empty when none
};

class VelUIEditRefusalListener {
public:
  virtual ~VelUIEditRefusalListener() = default;
  virtual void EditRefused(VelUIPane& field, const VelUIEditRefusal& refusal) = 0;
};

// The menu item whose Execute is committing the focused field's text, or null.
const VelUIMenuItem* GetCommandCommitting();

} // namespace VelUI
