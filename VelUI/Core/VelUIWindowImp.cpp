/*
 * Supplies the hooks a platform half may leave alone: they do nothing, except that CallWhenDrawn
 * runs its task before returning.
 */
#include "VelUI/Core/VelUIWindowImp.h"

namespace VelUI {

VelUIWindowImp::~VelUIWindowImp() = default;

void VelUIWindowImp::Create(unsigned int, const Rectangle&) {}
void VelUIWindowImp::Initialize() {}
void VelUIWindowImp::Finalize() {}
void VelUIWindowImp::SetMinimumAndMaximumSize(unsigned int, unsigned int, unsigned int, unsigned int) {}
void VelUIWindowImp::CallWhenDrawn(std::function<void()> task) { task(); }

} // namespace VelUI
