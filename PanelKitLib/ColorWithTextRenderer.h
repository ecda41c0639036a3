#pragma once
// A list-cell renderer that puts a small colour patch in front of another renderer's cell; a
// double click on the patch opens the pane's colour editor on the row.
#include "VelUI/Controls/VelUIRGBColor.h"
#include "VelUI/Models/VelUIModelRenderer.h"

#include <memory>

namespace VelUI {
class VelUIModel;
class VelUIModelLocker;
} // namespace VelUI

namespace PanelKitLib {

// Implemented by the panes that use the renderer.
class ColorConvertor {
public:
  virtual VelUI::VelUIRGBColor GetColor(const VelUI::VelUIModel& model) const = 0;
  virtual bool HasColor(const VelUI::VelUIModel& model) const;
  virtual ~ColorConvertor() = default;
};

class ColorEditor {
public:
  // Lets the user change the row's colour and writes it into the model.
  virtual void EditColor(VelUI::VelUIModel& model) const = 0;
  virtual ~ColorEditor() = default;
};

class ColorWithTextRenderer : public VelUI::VelUIModelRenderer {
public:
  // Owns all four; the convertor and the inner renderer are required, the locker and the
  // editor may be null.
  ColorWithTextRenderer(ColorConvertor* convertor, VelUI::VelUIModelRenderer* inner, VelUI::VelUIModelLocker* locker,
                        ColorEditor* editor);
  ~ColorWithTextRenderer() override;

  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override;
  void UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options& options) override;

private:
  std::unique_ptr<ColorConvertor> mConvertor;
  std::unique_ptr<VelUI::VelUIModelRenderer> mInner;
  std::unique_ptr<VelUI::VelUIModelLocker> mLocker;
  std::unique_ptr<ColorEditor> mEditor;
};

} // namespace PanelKitLib
