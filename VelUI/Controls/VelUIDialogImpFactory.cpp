/*
 * Keeps one process-wide, non-owning pointer to the dialog factory; Instance insists on having
 * one, while GetInstalled also returns null.
 */
#include "VelUI/Controls/VelUIDialogImpFactory.h"
#include <stdexcept>

namespace VelUI {

namespace {

VelUIDialogImpFactory* sInstance = nullptr;

} // namespace

VelUIDialogImpFactory::~VelUIDialogImpFactory()
{
  // A factory destroyed after another was installed leaves the newer one in place.
  if (sInstance == this)
    sInstance = nullptr;
}

VelUIDialogImpFactory* VelUIDialogImpFactory::Instance()
{
  if (!sInstance)
    throw std::logic_error("no dialog factory is installed");
  return sInstance;
}

void VelUIDialogImpFactory::SetInstance(VelUIDialogImpFactory* factory) { sInstance = factory; }

VelUIDialogImpFactory* VelUIDialogImpFactory::GetInstalled() { return sInstance; }

} // namespace VelUI
