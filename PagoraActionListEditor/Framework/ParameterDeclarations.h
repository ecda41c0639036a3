#pragma once
// Appending the records of the common member kinds to a parameter list (sub-key 0). The list
// deletes a record it could not take and keeps the ones appended before.
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/BasicActionPreference.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

// A 32-bit flag holding 0 or 1 (type 14).
inline void DeclareFlag(StepKernel::ActivityParameterList& parameters, const char* key, int32_t& member,
                        const char* name)
{
  parameters.push_back(new ActivityParameter(14, VelSys::FourCC(key), &member, name));
}

// A popup set by value (type 9).
inline void DeclarePopup(StepKernel::ActivityParameterList& parameters, const char* key,
                         VelGen::PopupDataModel& member, const char* name)
{
  parameters.push_back(new ActivityParameter(9, VelSys::FourCC(key), &member, name));
}

// A property object or list parameter (type 18).
inline void DeclareProperty(StepKernel::ActivityParameterList& parameters, const char* key,
                            StepKernel::BasicActionPreference& member, const char* name)
{
  parameters.push_back(new ActivityParameter(18, VelSys::FourCC(key), &member, name));
}

} // namespace PagoraProcessor
