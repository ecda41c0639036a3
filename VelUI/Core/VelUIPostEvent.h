#pragma once
// The record of a posted event ('pste'): the event and the handler that the main loop calls
// with it.
#include "VelUI/Core/VelUIEvent.h"
#include <functional>
#include <memory>

namespace VelUI {

class VelUIPostEvent : public VelUIEvent {
public:
  using Handler = std::function<void(VelUIEvent&)>;

  // Takes the event; copies the handler (a failing copy deletes the event before it is passed on).
  VelUIPostEvent(std::unique_ptr<VelUIEvent> event, const Handler& handler);
  // Destroys the handler first, then the event it may still refer to.
  ~VelUIPostEvent() override;

  VelUIEvent* GetEvent() const { return mEvent.get(); }
  const Handler& GetHandler() const { return mHandler; }

private:
  // Declared before the handler so that it is destroyed after it.
  std::unique_ptr<VelUIEvent> mEvent;
  Handler mHandler;
};

} // namespace VelUI
