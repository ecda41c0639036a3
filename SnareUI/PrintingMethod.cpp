#include "SnareUI/PrintingMethod.h"
#include "SnareUI/SnareUILocalize.h"

namespace SnareUI::PrintingMethod {

Uni16String GUI2XMP(const Uni16String& label)
{
  for (const Mapping& row : kMapping) {
    if (Localize(row.key) == label)
      return VelSys::Uni16StringFromUTF8(row.stored);
  }
  return label;
}

Uni16String XMP2GUI(const Uni16String& value)
{
  for (const Mapping& row : kMapping) {
    if (VelSys::Uni16StringFromUTF8(row.stored) == value)
      return Localize(row.key);
  }
  return value;
}

} // namespace SnareUI::PrintingMethod
