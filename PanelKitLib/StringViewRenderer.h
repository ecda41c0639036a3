#pragma once
// A list-cell renderer that shows each row's text in a string view (a static text that turns
// into an edit field when clicked). All cells share the renderer's convertor and validator;
// cells keep working when the renderer goes first.
#include "VelUI/Models/VelUIModelRenderer.h"
#include <memory>

namespace VelUI {
class VelUIStringConvertor;
class VelUIValidator;
} // namespace VelUI

namespace Halix {

class StringViewRenderer : public VelUI::VelUIModelRenderer {
public:
  // Takes ownership of both; a null convertor gives the plain-text convertor, a null
  // validator accepts every text.
  StringViewRenderer(VelUI::VelUIStringConvertor* convertor, VelUI::VelUIValidator* validator);
  ~StringViewRenderer() override;

  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override;
  // The pane must be one this renderer made.
  void UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options& options) override;

private:
  std::shared_ptr<VelUI::VelUIStringConvertor> mConvertor;
  std::shared_ptr<VelUI::VelUIValidator> mValidator;
};

} // namespace Halix
