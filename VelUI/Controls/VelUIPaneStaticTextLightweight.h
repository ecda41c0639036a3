#pragma once
// A static text without a native element, drawn by the toolkit into its parent's drawing; cheap
// enough for the cells of list and tree views. Its colour follows the row's selection (the
// pane's theme options) and, otherwise, a function of the model. It shows a model through a
// formatter like the native static text.
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Controls/VelUIPaneLightweight.h"
#include "VelUI/Controls/VelUIPaneStaticTextImp.h"
#include <functional>
#include <memory>
#include <vector>

namespace VelUI {

class VelUIModel;
class VelUIModelFormatter;

class VelUIPaneStaticTextLightweight : public VelUIPaneLightweight {
public:
  using ColorGetter = std::function<VelUIRGBColor(const VelUIModel&)>;

  // How the text is drawn: the text box with its settings, and one pass per colour (a shadow
  // first where there is one), each with the box it is drawn in.
  struct TextDrawing {
    struct Pass {
      VelUIRGBColor color;
      double alpha;
      VelSys::TemplateRectangle<int> box;
    };
    VelSys::TemplateRectangle<int> box;
    int align = 0;    // 0 left, 1 centre, 2 right
    int size = 0;     // 0 regular, 1 small, 2 mini
    int weight = 0;   // 0 regular, 1 bold
    int truncate = 0; // 0 none, 1 middle, 2 end
    std::vector<Pass> passes;
  };

  VelUIPaneStaticTextLightweight(VelUIPane* parent, unsigned int id);
  VelUIPaneStaticTextLightweight(VelUIPane* parent, unsigned int id, const Uni16String& text,
                                 VelUITextAlignment alignment);
  ~VelUIPaneStaticTextLightweight() override;

  // These store their value and request no redraw.
  void SetTextAlignment(VelUITextAlignment alignment) { mAlignment = alignment; }
  void SetTruncateMode(VelUITextTruncateMode mode) { mTruncateMode = mode; }
  void SetTextMultilined(bool multilined) { mMultilined = multilined; }
  bool IsTextMultilined() const { return mMultilined; }
  void SetFontWeight(VelUITextFontWeight weight) { mFontWeight = weight; }
  VelUITextFontWeight GetFontWeight() const { return mFontWeight; }
  void SetPrototypeText(const Uni16String& text) { mPrototypeText = text; }

  // The model is not owned; a model that dies is forgotten, the text stays.
  void SetModel(VelUIModel* model);
  VelUIModel* GetModel() const { return mModel; }
  // Takes ownership (null allowed) and re-reads.
  void SetFormatter(VelUIModelFormatter* formatter);
  void SetColorGetter(ColorGetter getter) { mColorGetter = std::move(getter); }
  void Update();

  // What DrawSelf draws, for the pane's current bounds, text settings and theme options.
  TextDrawing GetTextDrawing() const;

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override;
  bool HasHeightForWidthSelf() const override { return mMultilined; }
  int GetHeightForWidthSelf(int width) const override;
  void DrawSelf(const Rectangle& area) override;

private:
  VelUIModel* mModel = nullptr;
  std::unique_ptr<VelUIModelFormatter> mFormatter;
  VelUITextAlignment mAlignment = kTextAlignLeft;
  VelUITextTruncateMode mTruncateMode = kTruncateNone;
  VelUITextFontWeight mFontWeight = kFontRegular;
  Uni16String mPrototypeText;
  bool mMultilined = false;
  ColorGetter mColorGetter;
};

} // namespace VelUI
