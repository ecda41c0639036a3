#include "VelUI/Core/VelUITheme.h"

namespace VelUI {

VelUITheme::~VelUITheme() = default;

void VelUITheme::SynchronizePlatformPane(VelUIPane*) const {}

void VelUITheme::DrawBackground(VelUIPane*) const {}

VelUITheme* VelUITheme::GetThemeByID(unsigned int) { return nullptr; }

} // namespace VelUI
