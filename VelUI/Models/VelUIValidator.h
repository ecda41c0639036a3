#pragma once
// Judges the text of an edit field while it is typed and when it is accepted.
#include "VelSys/Uni16String.h"

namespace VelUI {

class VelUIValidator {
public:
  enum Result { kAcceptable = 0, kInvalid = 1, kIncomplete = 2 };

  virtual ~VelUIValidator() = default;
  // 0 acceptable; 1 invalid (the field puts back its last acceptable text); 2 incomplete (kept
  // while typing, but not written to the model on acceptance).
  virtual int Validate(const Uni16String& text) = 0;
};

} // namespace VelUI
