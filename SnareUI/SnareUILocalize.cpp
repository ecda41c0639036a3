#include "SnareUI/SnareUILocalize.h"
#include "VelSys/Localization.h"

namespace SnareUI {

Uni16String Localize(const char* key) { return VelSys::Localization::GetString(key, "SnareUI", ""); }

} // namespace SnareUI
