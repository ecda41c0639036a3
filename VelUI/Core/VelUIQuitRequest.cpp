#include "VelUI/Core/VelUIQuitRequest.h"

#include <utility>

namespace VelUI {

namespace {

ModalQuitHandler& Handler()
{
  static ModalQuitHandler handler;
  return handler;
}

} // namespace

ModalQuitHandler SetModalQuitHandler(ModalQuitHandler handler)
{
  return std::exchange(Handler(), std::move(handler));
}

bool OfferQuitRequestDuringModalMode()
{
  // A copy: the handler may install another while it runs.
  const ModalQuitHandler handler = Handler();
  if (!handler)
    return false;
  handler();
  return true;
}

} // namespace VelUI
