/*
 * Chooses the factory that makes menu halves: the registered one first, else the general
 * implementation factory if it can make them too.
 */
#include "VelUI/Core/VelUIMenuImpFactory.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include <stdexcept>

namespace VelUI {

VelUIMenuImpFactory* VelUIMenuImpFactory::sInstance = nullptr;

VelUIMenuImpFactory::~VelUIMenuImpFactory()
{
  if (sInstance == this)
    sInstance = nullptr;
}

VelUIMenuImpFactory* VelUIMenuImpFactory::Find()
{
  if (sInstance)
    return sInstance;
  try {
    // The cast gives null when that factory makes no menu halves. The result is not stored in
    // sInstance, so each call asks again.
    return dynamic_cast<VelUIMenuImpFactory*>(VelUIImpFactory::Instance());
  } catch (const std::logic_error&) {
    return nullptr; // no implementation factory and no way to make one
  }
}

VelUIMenuImpFactory* VelUIMenuImpFactory::Instance()
{
  if (VelUIMenuImpFactory* factory = Find())
    return factory;
  throw std::logic_error("no factory makes menu halves");
}

void VelUIMenuImpFactory::SetInstance(VelUIMenuImpFactory* factory) { sInstance = factory; }

void VelUIMenuImpFactory::SetMainMenuBar(VelUIMenuBar*) {}

} // namespace VelUI
