#include "VelUI/Core/VelUIMenuBar.h"

namespace VelUI {

namespace {
VelUIMenuBar* sMainMenuBar = nullptr;
} // namespace

VelUIMenuBar::~VelUIMenuBar()
{
  if (sMainMenuBar == this)
    sMainMenuBar = nullptr;
}

void VelUIMenuBar::Update() {}

void VelUIMenuBar::SetMainMenuBar(VelUIMenuBar* bar) { sMainMenuBar = bar; }

VelUIMenuBar* VelUIMenuBar::GetMainMenuBar() { return sMainMenuBar; }

} // namespace VelUI
