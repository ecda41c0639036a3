#pragma once
// Synchronous change notification: a broadcaster sends a four-character message code with an
// optional parameter to every registered listener.
#include <cstddef>
#include <unordered_set>
#include <utility>
#include <vector>

namespace VelSys {

class Listener;

// Base of message parameters. A parameter lives on the sender's stack and is valid only while
// its message is delivered.
class BroadcastParameter {
public:
  virtual ~BroadcastParameter();
};

// A parameter that carries one value.
template <class T>
class BroadcastSingleParameter : public BroadcastParameter {
public:
  explicit BroadcastSingleParameter(T value) : mValue(std::move(value)) {}
  const T& GetValue() const { return mValue; }
  T& GetValue() { return mValue; }

private:
  T mValue;
};

// Keeps the listeners registered with it. Delivery is synchronous and in registration order.
// During a delivery: a listener removed (or destroyed) gets no further message of it, a
// listener added does not get the message in progress, and the broadcaster itself may be
// destroyed by a listener. Main thread only; nothing is locked.
class Broadcaster {
public:
  Broadcaster() = default;
  // A copy starts without listeners; an assignment keeps the listeners of its target.
  Broadcaster(const Broadcaster&);
  Broadcaster& operator=(const Broadcaster&);
  virtual ~Broadcaster();

  // Registering a listener twice keeps one registration; null is ignored.
  void AddListener(Listener* listener) const;
  // Takes effect at once, also during a delivery.
  void RemoveListener(Listener* listener) const;
  bool IsListener(const Listener* listener) const;
  // Registered listeners, in registration order.
  std::size_t GetNumberOfListeners() const;

  // Delivers the message to every registered listener before it returns.
  void DoSendMessage(unsigned long message, BroadcastParameter* parameter = nullptr) const;

protected:
  // The delivery itself.
  virtual void DoSendMessageSelf(unsigned long message, BroadcastParameter* parameter) const;

private:
  struct Delivery;

  void RemoveAllListeners();
  void Compact() const;

  // Entries of removed listeners are nulled while a delivery runs and erased afterwards, so
  // that indexes held by running deliveries stay valid.
  mutable std::vector<Listener*> mListeners;
  mutable Delivery* mDeliveries = nullptr; // innermost running delivery
  mutable int mDeliveryDepth = 0;
  mutable bool mNeedsCompacting = false;

  friend class Listener;
};

// Receives messages of the broadcasters it is registered with. Destroying a listener ends
// each of its registrations.
class Listener {
public:
  Listener() = default;
  // A copy listens to nothing.
  Listener(const Listener&);
  Listener& operator=(const Listener&);
  virtual ~Listener();

  // Ends every registration of this listener.
  void StopListening();
  bool IsListeningTo(const Broadcaster* broadcaster) const;

  // The hook; `sender` is the broadcaster. The answer says whether the message was handled;
  // the broadcaster does not use it.
  virtual bool ListenToMessageSelf(const Broadcaster* sender, unsigned long message, BroadcastParameter* parameter);

private:
  // A set, so that ending one of many registrations (a list model listening to each of its
  // items) does not cost a search through all of them.
  std::unordered_set<const Broadcaster*> mBroadcasters;
  friend class Broadcaster;
};

} // namespace VelSys
