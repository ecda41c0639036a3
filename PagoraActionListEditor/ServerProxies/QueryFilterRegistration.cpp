/*
 * Initialises DB_TFilter first, then DB_TFilterSet, and remembers success only when both answered
 * true, so a failure leaves the flag clear.
 */
#include "ServerProxies/QueryFilterRegistration.h"

#include "QMTypes/QM_TClass.h"
#include "ServerProxies/DB_TFilterSet.h"

extern "C" bool __QM_INITIALIZATION_FUNCTION_bsclientplugin__()
{
  static bool isInitialized = false;
  if (isInitialized)
    return true;
  if (!DB_TFilter::QM_ClassObject()->Initialize())
    return false;
  isInitialized = DB_TFilterSet::QM_ClassObject()->Initialize();
  return isInitialized;
}
