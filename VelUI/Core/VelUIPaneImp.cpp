/*
 * Supplies the defaults of a pane's platform half, mostly empty, so that a concrete half overrides
 * only what its platform needs; OnDraw leads back into the pane.
 */
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUIPane.h"

namespace VelUI {

VelUIPaneImp::~VelUIPaneImp() = default;

void VelUIPaneImp::Initialize() {}
void VelUIPaneImp::Finalize() {}
VelSys::TemplateRectangle<int> VelUIPaneImp::GetControlInsets() const { return {}; }
VelSys::TemplateRectangle<int> VelUIPaneImp::GetInsets() const { return {}; }
void VelUIPaneImp::Draw(const VelSys::TemplateRectangle<int>&) {}
void VelUIPaneImp::DrawNow() {}
void VelUIPaneImp::DrawChildFocusRing() {}
void VelUIPaneImp::SetFocusPolicy(unsigned int) {}
// Tests the bit of value 2: policy 3 gives true, policy 1 gives false.
bool VelUIPaneImp::TakesTabFocus() const { return (mPane.GetFocusPolicy() & 2) != 0; }
void VelUIPaneImp::SynchronizeTheme() {}
bool VelUIPaneImp::IsCompositingEnabled() const { return true; }
void VelUIPaneImp::OnDraw(const VelSys::TemplateRectangle<int>& area) { mPane.Draw(area); }

} // namespace VelUI
