#pragma once
// The toolkit's renderers. Each builds its cell pane as a container holding one or two leaf
// panes, found again by child position, so UpdatePane must only be given panes the same
// renderer made. Strategies handed to a renderer are owned (deleted with it), shared (the
// renderer and every pane it made hold a share; the strategy goes with the last) or borrowed,
// as each constructor says. A null model is a normal case: see each UpdatePane.
#include "VelUI/Controls/VelUIPaneFactory.h"
#include "VelUI/Controls/VelUIPaneStaticPath.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIRGBColor.h"
#include "VelUI/Models/VelUIModelRenderer.h"

#include <functional>
#include <memory>
#include <string>

namespace VelUI {

class VelUIBoolConvertor;
class VelUIDrawingImage;
class VelUIModelFormatter;
class VelUIModelImager;
class VelUIModelLocator;
class VelUIModelLocker;
class VelUIStringConvertor;
class VelUITristateConvertor;

// A string model's text in a static text `border` units inside the cell; empty for no model.
class VelUIStringModelRenderer : public VelUIModelRenderer {
public:
  VelUIStringModelRenderer(unsigned int border, VelUIPaneStaticText::TruncateMode mode);
  VelUIPane* CreatePane(VelUIPane* parent) override;
  void UpdatePane(VelUIPane& pane, VelUIModel* model, const Options& options) override;

private:
  unsigned int mBorder;
  VelUIPaneStaticText::TruncateMode mMode;
};

// The formatted model in a static text (shared formatter) that listens to the model itself.
// Rows keep 5 units from the left edge unless they are in the tree column, and 5 from the
// right when the text is centred or right-aligned or in the last column.
class VelUIStaticTextRenderer : public VelUIModelRenderer {
public:
  using ColorGetter = std::function<VelUIRGBColor(const VelUIModel&)>;

  VelUIStaticTextRenderer(VelUIModelFormatter* formatter, unsigned int border,
                          VelUIPaneStaticText::TextAlignment alignment, VelUIPaneStaticText::TruncateMode mode,
                          bool lightweight);
  ~VelUIStaticTextRenderer() override;

  // These three affect the panes created afterwards. The colour getter is used by lightweight
  // texts only, the multi-line flag by the others only.
  void SetPrototypeText(const Uni16String& text) { mPrototypeText = text; }
  void SetColorGetter(ColorGetter& getter) { mColorGetter.swap(getter); }
  void SetColorGetter(ColorGetter&& getter) { mColorGetter.swap(getter); }
  void SetTextMultilined(bool multilined) { mMultilined = multilined; }

  VelUIPane* CreatePane(VelUIPane* parent) override;
  void UpdatePane(VelUIPane& pane, VelUIModel* model, const Options& options) override;

private:
  std::shared_ptr<VelUIModelFormatter> mFormatter;
  unsigned int mBorder;
  VelUIPaneStaticText::TextAlignment mAlignment;
  VelUIPaneStaticText::TruncateMode mMode;
  Uni16String mPrototypeText;
  bool mLightweight;
  bool mMultilined = false;
  ColorGetter mColorGetter;
};

// A fixed text in a cell, 5 units from the left.
class VelUIStaticTextFactory : public VelUIPaneFactory {
public:
  VelUIStaticTextFactory(const Uni16String& text, VelUIPaneStaticText::TextAlignment alignment,
                         VelUIPaneStaticText::TruncateMode mode);
  VelUIPane* Create(VelUIPane* parent) const override;

private:
  Uni16String mText;
  VelUIPaneStaticText::TextAlignment mAlignment;
  VelUIPaneStaticText::TruncateMode mMode;
};

// The path of the model's URL (shared locator); no model unbinds the path.
class VelUIStaticPathRenderer : public VelUIModelRenderer {
public:
  VelUIStaticPathRenderer(VelUIModelLocator* locator, VelUIPaneStaticPath::Format format);
  ~VelUIStaticPathRenderer() override;
  VelUIPane* CreatePane(VelUIPane* parent) override;
  void UpdatePane(VelUIPane& pane, VelUIModel* model, const Options& options) override;

private:
  std::shared_ptr<VelUIModelLocator> mLocator;
  VelUIPaneStaticPath::Format mFormat;
};

// An image (owned imager; borrowed prototype image) before a path (shared locator and, when
// not null, shared formatter). No model unbinds the path and keeps the image.
class VelUIIllustratedStaticPathRenderer : public VelUIModelRenderer {
public:
  VelUIIllustratedStaticPathRenderer(VelUIModelImager* imager, const VelUIDrawingImage* prototypeImage,
                                     VelUIModelLocator* locator, VelUIPaneStaticPath::Format format,
                                     VelUIModelFormatter* formatter);
  ~VelUIIllustratedStaticPathRenderer() override;
  VelUIPane* CreatePane(VelUIPane* parent) override;
  void UpdatePane(VelUIPane& pane, VelUIModel* model, const Options& options) override;

private:
  std::unique_ptr<VelUIModelImager> mImager;
  const VelUIDrawingImage* mPrototypeImage;
  std::shared_ptr<VelUIModelLocator> mLocator;
  VelUIPaneStaticPath::Format mFormat;
  std::shared_ptr<VelUIModelFormatter> mFormatter;
};

// An image and a formatted text; the image slot closes up for a model without image. All
// strategies are owned; the formatter is required, the tooltip formatter may be null. No model
// leaves the pane as it is.
class VelUIIllustratedStaticTextRenderer : public VelUIModelRenderer {
public:
  VelUIIllustratedStaticTextRenderer(VelUIModelImager* imager, const VelUIDrawingImage* prototypeImage,
                                     VelUIModelFormatter* formatter, VelUIModelFormatter* tooltipFormatter,
                                     VelUIPaneStaticText::TruncateMode mode);
  ~VelUIIllustratedStaticTextRenderer() override;
  VelUIPane* CreatePane(VelUIPane* parent) override;
  void UpdatePane(VelUIPane& pane, VelUIModel* model, const Options& options) override;

private:
  std::unique_ptr<VelUIModelImager> mImager;
  const VelUIDrawingImage* mPrototypeImage;
  std::unique_ptr<VelUIModelFormatter> mFormatter;
  std::unique_ptr<VelUIModelFormatter> mTooltipFormatter;
  VelUIPaneStaticText::TruncateMode mMode;
};

// The model's image (owned imager) with an optional tooltip, shown at the prototype's size when
// there is a prototype. No model leaves the pane as it is.
class VelUIImageRenderer : public VelUIModelRenderer {
public:
  VelUIImageRenderer(VelUIModelImager* imager, const VelUIDrawingImage* prototypeImage,
                     VelUIModelFormatter* tooltipFormatter, int margin);
  VelUIImageRenderer(VelUIModelImager* imager, const VelUIDrawingImage* prototypeImage, const Uni16String& tooltip,
                     int margin);
  ~VelUIImageRenderer() override;
  VelUIPane* CreatePane(VelUIPane* parent) override;
  void UpdatePane(VelUIPane& pane, VelUIModel* model, const Options& options) override;

private:
  std::unique_ptr<VelUIModelImager> mImager;
  const VelUIDrawingImage* mPrototypeImage;
  std::unique_ptr<VelUIModelFormatter> mTooltipFormatter;
  int mMargin;
};

// A check box bound to the model (shared convertor), with an optional label (owned formatter)
// and locker (owned) that disables it for a locked model.
class VelUICheckBoxRenderer : public VelUIModelRenderer {
public:
  VelUICheckBoxRenderer(VelUITristateConvertor* convertor, VelUIModelFormatter* labelFormatter,
                        VelUIModelLocker* locker);
  ~VelUICheckBoxRenderer() override;
  VelUIPane* CreatePane(VelUIPane* parent) override;
  void UpdatePane(VelUIPane& pane, VelUIModel* model, const Options& options) override;

private:
  std::shared_ptr<VelUITristateConvertor> mConvertor;
  std::unique_ptr<VelUIModelFormatter> mLabelFormatter;
  std::unique_ptr<VelUIModelLocker> mLocker;
};

// An edit entry bound to the model (shared convertor), disabled for a locked model (owned
// locker, may be null).
class VelUIEditEntryRenderer : public VelUIModelRenderer {
public:
  VelUIEditEntryRenderer(VelUIStringConvertor* convertor, VelUIModelLocker* locker);
  ~VelUIEditEntryRenderer() override;
  // Used by the panes created afterwards.
  void SetPrototypeText(const Uni16String& text) { mPrototypeText = text; }
  VelUIPane* CreatePane(VelUIPane* parent) override;
  void UpdatePane(VelUIPane& pane, VelUIModel* model, const Options& options) override;

private:
  std::shared_ptr<VelUIStringConvertor> mConvertor;
  std::unique_ptr<VelUIModelLocker> mLocker;
  Uni16String mPrototypeText;
  unsigned int mBorder = 5;
};

// An image toggle showing a bool model (through the convertor, else the model's own value);
// mixed without a model. The convertor and locker are borrowed: they must outlive the renderer
// and every view it made.
class VelUIBoolModelImageToggleRenderer : public VelUIModelRenderer {
public:
  VelUIBoolModelImageToggleRenderer(const std::string& imageName, const std::string& imageModule,
                                    const Uni16String& tooltip, VelUIBoolConvertor* convertor,
                                    VelUIModelLocker* locker);
  VelUIBoolModelImageToggleRenderer(const std::string& imageName, const std::string& imageModule);
  explicit VelUIBoolModelImageToggleRenderer(const std::string& imageName);
  VelUIPane* CreatePane(VelUIPane* parent) override;
  void UpdatePane(VelUIPane& pane, VelUIModel* model, const Options& options) override;

private:
  std::string mImageName;
  std::string mImageModule;
  Uni16String mTooltip;
  VelUIBoolConvertor* mConvertor;
  VelUIModelLocker* mLocker;
};

} // namespace VelUI
