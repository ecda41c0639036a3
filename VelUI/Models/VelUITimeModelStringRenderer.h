#pragma once
// A time model's formatted text in a static text cut at its end.
#include "VelUI/Models/VelUIModelRenderer.h"
#include <memory>

namespace VelUI {

class VelUIModelFormatter;

class VelUITimeModelStringRenderer : public VelUIModelRenderer {
public:
  // Takes the formatter, which must be given.
  explicit VelUITimeModelStringRenderer(VelUIModelFormatter* formatter);
  ~VelUITimeModelStringRenderer() override;

  VelUIPane* CreatePane(VelUIPane* parent) override;
  // The empty text for a null model; the options are not used.
  void UpdatePane(VelUIPane& pane, VelUIModel* model, const Options& options) override;

private:
  std::unique_ptr<VelUIModelFormatter> mFormatter;
};

} // namespace VelUI
