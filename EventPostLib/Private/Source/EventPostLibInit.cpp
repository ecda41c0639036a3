#include "EventPostLib/Private/Source/EventPostLibInit.h"

#include "EventPostLib/EventBrokerClient.h"
#include "QMTypes/QMM_TClient.h"

#include <mutex>

namespace eventpostlib::detail {

namespace {

std::mutex initMutex;
bool initialized = false;
TypeLibraryInitializer typeLibraryInitializer = &__QM_INITIALIZATION_FUNCTION_QMTypes__;

} // namespace

TypeLibraryInitializer SetTypeLibraryInitializer(TypeLibraryInitializer initializer) {
  std::lock_guard<std::mutex> lock(initMutex);
  const TypeLibraryInitializer previous = typeLibraryInitializer;
  typeLibraryInitializer = initializer;
  return previous;
}

} // namespace eventpostlib::detail

extern "C" bool __QM_INITIALIZATION_FUNCTION_EventPostLib__() {
  using namespace eventpostlib::detail;
  std::lock_guard<std::mutex> lock(initMutex);
  if (initialized)
    return true;
  initialized = typeLibraryInitializer();
  return initialized;
}
