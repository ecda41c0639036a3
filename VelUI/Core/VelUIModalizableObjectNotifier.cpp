/*
 * Gives the close notification an empty default and anchors the destructor.
 */
#include "VelUI/Core/VelUIModalizableObjectNotifier.h"

namespace VelUI {

VelUIModalizableObjectNotifier::~VelUIModalizableObjectNotifier() = default;

void VelUIModalizableObjectNotifier::OnModalizerClosedSelf(VelUIModalizerObject*) {}

} // namespace VelUI
