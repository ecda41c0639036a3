#pragma once
// The rule of every field whose text an action list stores (the linked fields of the panes, their
// list cells and combo boxes, the template editor's rows): an action list stores no password, so a
// URL typed with one is refused with an alert and stays in the field for the operator to take it
// out. A password the list already holds, shown masked, is kept where the edit leaves its mask.
#include "VelUI/Controls/VelUIEditBinding.h"
#include <memory>

namespace Halix {

class StoredTextCheck : public VelUI::VelUITypedTextCheck {
public:
  bool Accepts(const Uni16String& typed, const Uni16String& shown) const override;
  // The alert, then the keyboard back to the field.
  void TellRefused(VelUI::VelUIPane& field, const Uni16String& typed) const override;
};

// The one check the fields share.
std::shared_ptr<const VelUI::VelUITypedTextCheck> GetStoredTextCheck();

// The alert that a list stores no password, naming `text` masked; returns once it is answered.
// Nothing without an application.
void TellPasswordNotStored(const Uni16String& text);

} // namespace Halix
