#pragma once
// Tables and declarations that the geometry and step-and-repeat activities share: the page-box
// choice, the apply-on-all flag and millimetre defaults in internal units.
#include "StepKernel/ActivityParameterList.h"

#include <cstdint>

namespace PagoraProcessor {

// The page boxes in popup order. The trim box is 4 and the art box 3, though they stand in the
// opposite order: stored steps rely on these values.
extern const int32_t kPageBoxValues[];
extern const char* const kPageBoxDescriptions[];

// "OnAllObjects" 'AAll' (flag): 1 works on all objects, 0 on the selected ones only.
void AddApplyOnAllParameter(boost::ptr_vector<ActivityParameter>& parameters, int32_t* applyOnAll);

// `millimetres` in internal units (VelDB::getppi() per inch), truncated toward zero. The
// factor is computed first, as getppi() / 25.4, so that every default made from it matches.
int32_t MillimetresToUnits(double millimetres);

} // namespace PagoraProcessor
