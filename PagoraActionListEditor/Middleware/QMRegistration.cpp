/*
 * Registers the middleware classes in two independent sets, each a table of functions that return
 * a class object. Both entry points hand their table to Run, together with a flag of their own, so
 * one set can be complete while the other is not.
 */
#include "Middleware/QMRegistration.h"

#include "Middleware/QMExceptions.h"
#include "QMTypes/QMTypes.h"
#include "QMTypes/AT_Ticket.h"

#include <iterator>

namespace {

using QMRegistration::ClassObjectFunction;

// Turns each entry of the order file into one array element, so the order in that file is the
// order of registration.
#define QM_REGISTER(X) &X::QM_ClassObject,
const ClassObjectFunction kTypesSteps[] = {
#include "Middleware/QMRegistrationOrder.def"
};

const ClassObjectFunction kTicketSteps[] = {
  &AT_ITypeInfo::QM_ClassObject,
  &AT_TSimpleType::QM_ClassObject,
  &AT_TUnitType::QM_ClassObject,
  &AT_TRPCType::QM_ClassObject,
  &AT_TListType::QM_ClassObject,
  &AT_TURLType::QM_ClassObject,
  &AT_TCustomSettingsType::QM_ClassObject,
  &AT_TInkSelectionType::QM_ClassObject,
  &AT_TPopupType::QM_ClassObject,
  &AT_TRestrictedValue::QM_ClassObject,
  &AT_TPublicParameter::QM_ClassObject,
  &AT_TPublicParameterGroup::QM_ClassObject,
  &AT_TTicket::QM_ClassObject,
};

// One run: each step obtains its class object (registering and completing it) and initialises
// it; the first failure ends the run. The flag always holds the latest run's result.
template <std::size_t N>
bool Run(const ClassObjectFunction (&steps)[N], bool& isInitialized)
{
  if (isInitialized)
    return true;
  for (ClassObjectFunction step : steps) {
    // Steps that succeeded before a failure are not undone. The next call repeats them from the
    // start, so obtaining and initialising a class object must tolerate repetition.
    if (!step()->Initialize()) {
      isInitialized = false;
      return false;
    }
  }
  isInitialized = true;
  return true;
}

} // namespace

extern "C" bool __QM_INITIALIZATION_FUNCTION_qmtypes__()
{
  static bool isInitialized = false;
  return Run(kTypesSteps, isInitialized);
}

extern "C" bool __QM_INITIALIZATION_FUNCTION_Ticket__()
{
  static bool isInitialized = false;
  return Run(kTicketSteps, isInitialized);
}

namespace QMRegistration {

// The returned array is static and stays owned here; `count` is overwritten with its length.
const ClassObjectFunction* TypesSteps(unsigned& count)
{
  count = static_cast<unsigned>(std::size(kTypesSteps));
  return kTypesSteps;
}

const ClassObjectFunction* TicketSteps(unsigned& count)
{
  count = static_cast<unsigned>(std::size(kTicketSteps));
  return kTicketSteps;
}

} // namespace QMRegistration
