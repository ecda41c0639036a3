#pragma once
// The base of every event that travels along the command chain.

namespace VelUI {

// A four-character type and a handled flag. The flag is set by the link that takes the event
// and never cleared, so the chain stops at the first taker.
class VelUIEvent {
public:
  explicit VelUIEvent(unsigned int type) : mType(type) {}
  VelUIEvent(const VelUIEvent&) = default;
  VelUIEvent& operator=(const VelUIEvent&) = default;
  virtual ~VelUIEvent();

  unsigned int GetType() const { return mType; }
  bool IsHandled() const { return mHandled; }
  void Handled() { mHandled = true; }

private:
  unsigned int mType;
  bool mHandled = false;
};

} // namespace VelUI
