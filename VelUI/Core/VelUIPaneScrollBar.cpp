#include "VelUI/Core/VelUIPaneScrollBar.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelSys/FourCharCode.h"

namespace VelUI {

VelUIPaneScrollBar::VelUIPaneScrollBar(VelUIPane* parent, unsigned int id)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateScrollBarImp(this))
{
  InitPane();
}

VelUIPaneScrollBar::~VelUIPaneScrollBar() = default;

unsigned int VelUIPaneScrollBar::GetClassID() const { return VelSys::FourCC("scrb"); }

} // namespace VelUI
