#pragma once
// Judges the text of an edit field while it is typed and when it is accepted.
#include "VelSys/Uni16String.h"
#include "VelUI/Models/VelUITextRefusal.h"

namespace VelUI {

class VelUIValidator {
public:
  enum Result { kAcceptable = 0, kInvalid = 1, kIncomplete = 2 };

  virtual ~VelUIValidator() = default;
  // 0 acceptable; 1 invalid (the field puts back its last acceptable text); 2 incomplete (kept
  // while typing, but not written to the model on acceptance).
  virtual int Validate(const Uni16String& text) = 0;
  // Why Validate does not accept a text that the field's convertor reads, for the operator;
  // asked only about such a text. By default it is out of range, the limits untold.
  virtual VelUITextRefusal ExplainRefusal(const Uni16String& text) const;
};

} // namespace VelUI
