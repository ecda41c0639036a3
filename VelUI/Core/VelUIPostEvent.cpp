#include "VelUI/Core/VelUIPostEvent.h"
#include "VelSys/FourCharCode.h"

namespace VelUI {

VelUIPostEvent::VelUIPostEvent(std::unique_ptr<VelUIEvent> event, const Handler& handler)
    : VelUIEvent(VelSys::FourCC("pste")), mEvent(std::move(event)), mHandler(handler)
{
}

VelUIPostEvent::~VelUIPostEvent() = default;

} // namespace VelUI
