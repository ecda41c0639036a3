#pragma once
// Orders a model and typed text by the model's formatted text, compared with the system
// library's option-aware comparison. Without a formatter neither side sorts first, so a
// type-ahead search finds nothing.
#include "VelUI/Models/VelUIModelMatcher.h"
#include <memory>

namespace VelUI {

class VelUIModelFormatter;

class VelUIDefaultModelMatcher : public VelUIModelMatcher {
public:
  // Takes ownership of `formatter` (may be null); `options` go unchanged to the comparison.
  VelUIDefaultModelMatcher(VelUIModelFormatter* formatter, int options);
  ~VelUIDefaultModelMatcher() override;

  bool Less(const VelUIModel& model, const Uni16String& text) const override;
  bool Less(const Uni16String& text, const VelUIModel& model) const override;

private:
  std::unique_ptr<VelUIModelFormatter> mFormatter;
  int mOptions;
};

} // namespace VelUI
