#include "Framework/StringProperty.h"

#include "VelSys/VelSysOld.h"

#include <vector>

namespace PagoraCore {

StringProperty::~StringProperty() = default;

void StringProperty::writeToFile(VelSys::fil* file) const
{
  VelSys::filwristrnul(file, mText.c_str());
}

void StringProperty::readFromFile(VelSys::fil* file, int length)
{
  std::vector<char> buffer(static_cast<std::size_t>(length > 0 ? length : 0) + 1);
  const int kept = VelSys::filreastrnul(file, buffer.data(), static_cast<int>(buffer.size()));
  mText.assign(buffer.data(), static_cast<std::size_t>(kept));
}

const std::string& StringProperty::GetContent() const
{
  static const std::string kNone;
  return kNone;
}

} // namespace PagoraCore
