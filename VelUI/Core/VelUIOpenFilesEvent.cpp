/*
 * Tags the event 'opnf' and takes over the caller's file list by move.
 */
#include "VelUI/Core/VelUIOpenFilesEvent.h"
#include "VelSys/FourCharCode.h"

namespace VelUI {

VelUIOpenFilesEvent::VelUIOpenFilesEvent(std::vector<VelSys::FileSpec>&& files)
    : VelUIEvent(VelSys::FourCC("opnf")), mFiles(std::move(files))
{
}

} // namespace VelUI
