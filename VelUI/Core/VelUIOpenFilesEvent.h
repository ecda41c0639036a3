#pragma once
// Files opened with the application ('opnf').
#include "VelUI/Core/VelUIEvent.h"
#include "VelSys/FileSpec.h"
#include <vector>

namespace VelUI {

class VelUIOpenFilesEvent : public VelUIEvent {
public:
  explicit VelUIOpenFilesEvent(std::vector<VelSys::FileSpec>&& files);

  const std::vector<VelSys::FileSpec>& GetFiles() const { return mFiles; }

private:
  std::vector<VelSys::FileSpec> mFiles;
};

} // namespace VelUI
