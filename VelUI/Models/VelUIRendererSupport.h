#pragma once
// What the renderers' units share: the formatter a text or path pane owns over the renderer's
// shared one, and the empty image shown in place of a missing one.
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Models/VelUIModelFormatter.h"

#include <memory>

namespace VelUI::RendererSupport {

// Forwards to the renderer's formatter, keeping it alive while the pane holds the adaptor.
class FormatterAdaptor : public VelUIModelFormatter {
public:
  explicit FormatterAdaptor(std::shared_ptr<VelUIModelFormatter> formatter) : mFormatter(std::move(formatter)) {}
  Uni16String GetString(const VelUIModel& model) const override { return mFormatter->GetString(model); }

private:
  std::shared_ptr<VelUIModelFormatter> mFormatter;
};

// No pixels, size 0 by 0; kept until the library is unloaded.
inline VelUIDrawingImage* GetEmptyImage()
{
  static VelUIDrawingImage image;
  return &image;
}

// The image, else the empty one (brought up to date, as every time it is handed out).
inline VelUIDrawingImage* ImageOrEmpty(VelUIDrawingImage* image)
{
  if (image)
    return image;
  VelUIDrawingImage* empty = GetEmptyImage();
  empty->UpdateImage();
  return empty;
}

} // namespace VelUI::RendererSupport
