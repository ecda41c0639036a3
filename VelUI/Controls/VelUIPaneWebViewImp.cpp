/*
 * Gives the abstract platform half its out-of-line virtual destructor.
 */
#include "VelUI/Controls/VelUIPaneWebViewImp.h"

namespace VelUI {

VelUIPaneWebViewImp::~VelUIPaneWebViewImp() = default;

} // namespace VelUI
