/*
 * Hands out one function-local static, which callers must not delete.
 */
#include "PanelKitLib/HalixServerManager.h"

namespace Halix {

ServerManager* ServerManager::Instance()
{
  static ServerManager instance;
  return &instance;
}

ServerManager::~ServerManager() = default;

} // namespace Halix
