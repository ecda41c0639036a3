#include "VelSys/Broadcaster.h"

#include <algorithm>

namespace VelSys {

BroadcastParameter::~BroadcastParameter() = default;

// One running DoSendMessageSelf. The frames form a stack through `outer`, so that the
// destructor can tell every running delivery that the broadcaster is gone.
struct Broadcaster::Delivery {
  Delivery* outer = nullptr;
  bool broadcasterDestroyed = false;
};

Broadcaster::Broadcaster(const Broadcaster&) {}

Broadcaster& Broadcaster::operator=(const Broadcaster&)
{
  return *this;
}

Broadcaster::~Broadcaster()
{
  for (Delivery* delivery = mDeliveries; delivery; delivery = delivery->outer)
    delivery->broadcasterDestroyed = true;
  RemoveAllListeners();
}

void Broadcaster::RemoveAllListeners()
{
  for (Listener* listener : mListeners) {
    if (listener)
      listener->mBroadcasters.erase(this);
  }
  mListeners.clear();
}

void Broadcaster::AddListener(Listener* listener) const
{
  if (!listener || IsListener(listener))
    return;
  mListeners.push_back(listener);
  listener->mBroadcasters.insert(this);
}

void Broadcaster::RemoveListener(Listener* listener) const
{
  if (!IsListener(listener))
    return;
  // The latest registrations are the likeliest to end first.
  auto found = std::find(mListeners.rbegin(), mListeners.rend(), listener).base() - 1;
  if (mDeliveryDepth > 0) {
    *found = nullptr;
    mNeedsCompacting = true;
  } else {
    mListeners.erase(found);
  }
  listener->mBroadcasters.erase(this);
}

bool Broadcaster::IsListener(const Listener* listener) const
{
  return listener && listener->mBroadcasters.count(this) != 0;
}

std::size_t Broadcaster::GetNumberOfListeners() const
{
  return static_cast<std::size_t>(std::count_if(mListeners.begin(), mListeners.end(),
                                                [](const Listener* listener) { return listener != nullptr; }));
}

void Broadcaster::DoSendMessage(unsigned long message, BroadcastParameter* parameter) const
{
  DoSendMessageSelf(message, parameter);
}

void Broadcaster::Compact() const
{
  mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), nullptr), mListeners.end());
  mNeedsCompacting = false;
}

void Broadcaster::DoSendMessageSelf(unsigned long message, BroadcastParameter* parameter) const
{
  // Unlinks the frame also when a listener throws, unless the broadcaster is gone.
  struct Frame {
    const Broadcaster& broadcaster;
    Delivery delivery;
    explicit Frame(const Broadcaster& b) : broadcaster(b)
    {
      delivery.outer = b.mDeliveries;
      b.mDeliveries = &delivery;
      ++b.mDeliveryDepth;
    }
    ~Frame()
    {
      if (delivery.broadcasterDestroyed)
        return;
      broadcaster.mDeliveries = delivery.outer;
      if (--broadcaster.mDeliveryDepth == 0 && broadcaster.mNeedsCompacting)
        broadcaster.Compact();
    }
  } frame(*this);

  // Listeners added during this delivery are appended beyond `end` and do not hear it.
  const std::size_t end = mListeners.size();
  for (std::size_t i = 0; i < end; ++i) {
    Listener* listener = mListeners[i];
    if (!listener)
      continue;
    listener->ListenToMessageSelf(this, message, parameter);
    if (frame.delivery.broadcasterDestroyed)
      return; // `this` is gone: touch nothing of it
  }
}

Listener::Listener(const Listener&) {}

Listener& Listener::operator=(const Listener&)
{
  return *this;
}

Listener::~Listener()
{
  StopListening();
}

void Listener::StopListening()
{
  // RemoveListener edits mBroadcasters; take one entry at a time until none is left.
  while (!mBroadcasters.empty())
    (*mBroadcasters.begin())->RemoveListener(this);
}

bool Listener::IsListeningTo(const Broadcaster* broadcaster) const
{
  return mBroadcasters.count(broadcaster) != 0;
}

bool Listener::ListenToMessageSelf(const Broadcaster*, unsigned long, BroadcastParameter*)
{
  return false;
}

} // namespace VelSys
