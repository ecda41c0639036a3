#pragma once
// The image shown for a model by the image renderers.

namespace VelUI {

class VelUIDrawingImage;
class VelUIModel;

class VelUIModelImager {
public:
  virtual ~VelUIModelImager() = default;
  // Null for none; the caller does not own the image.
  virtual VelUIDrawingImage* GetImage(const VelUIModel& model) const = 0;
};

} // namespace VelUI
