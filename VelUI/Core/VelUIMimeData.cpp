#include "VelUI/Core/VelUIMimeData.h"

namespace VelUI {

namespace {
std::vector<std::string>& RegisteredTypes()
{
  static std::vector<std::string> types;
  return types;
}
} // namespace

void RegisterMimeType(const std::string& type) { RegisteredTypes().push_back(type); }

const std::vector<std::string>& GetMimeTypes() { return RegisteredTypes(); }

} // namespace VelUI
