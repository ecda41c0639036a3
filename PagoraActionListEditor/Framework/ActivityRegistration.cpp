#include "Framework/ActivityRegistration.h"

namespace PagoraProcessor {

namespace {

// Registration runs once at start-up on the main thread.
std::vector<unsigned>& Order()
{
  static std::vector<unsigned> order;
  return order;
}

} // namespace

void NoteActivityRegistered(unsigned id)
{
  Order().push_back(id);
}

const std::vector<unsigned>& RegisteredActivityOrder()
{
  return Order();
}

} // namespace PagoraProcessor
