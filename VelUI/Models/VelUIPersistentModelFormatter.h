#pragma once
// A formatter that answers one fixed text for every model.
#include "VelUI/Models/VelUIModelFormatter.h"

namespace VelUI {

class VelUIPersistentModelFormatter : public VelUIModelFormatter {
public:
  explicit VelUIPersistentModelFormatter(const Uni16String& text);
  ~VelUIPersistentModelFormatter() override;
  Uni16String GetString(const VelUIModel& model) const override;

private:
  Uni16String mText;
};

} // namespace VelUI
