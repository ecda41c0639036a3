#pragma once
// The file or URL a model stands for (the path renderers).

namespace VelSys {
class FileSpecURL;
}

namespace VelUI {

class VelUIModel;

class VelUIModelLocator {
public:
  virtual ~VelUIModelLocator() = default;
  virtual VelSys::FileSpecURL GetURL(const VelUIModel& model) const = 0;
};

} // namespace VelUI
