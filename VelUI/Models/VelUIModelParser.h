#pragma once
// Reads a text into a model. A text it cannot read leaves the model unchanged.
#include "VelSys/Uni16String.h"
#include "VelUI/Models/VelUITextRefusal.h"

namespace VelUI {

class VelUIModel;

class VelUIModelParser {
public:
  virtual ~VelUIModelParser() = default;
  virtual void SetString(VelUIModel& model, const Uni16String& text) = 0;
  // Whether SetString would read the text into the model; a parser that cannot tell answers true.
  virtual bool CanRead(const VelUIModel& model, const Uni16String& text) const;
  // Why CanRead refuses the text, for the operator; asked only about a refused text. By default
  // it is no number.
  virtual VelUITextRefusal ExplainRefusal(const VelUIModel& model, const Uni16String& text) const;
};

} // namespace VelUI
