#pragma once
// What every activity initialiser does: one prototype made with the default constructor, kept
// by the framework for the life of the process, and a creator of new instances.
#include "StepKernel/Activity.h"

#include <vector>

namespace PagoraProcessor {

// Records a prototype the framework accepted, so that the registration order can be read back.
void NoteActivityRegistered(unsigned id);
// The identifiers of the accepted prototypes, in the order they were registered.
const std::vector<unsigned>& RegisteredActivityOrder();

template <class T>
void RegisterProcessorActivity()
{
  T* prototype = new T();
  const unsigned id = prototype->GetActivityID();
  // The framework owns the prototype from here on, also when it refuses it.
  if (StepKernel::Activity::RegisterActivity(prototype))
    NoteActivityRegistered(id);
  StepKernel::Activity::RegisterActivityCreator(id, &StepKernel::CreateActivity<T>);
}

} // namespace PagoraProcessor
