#pragma once
// The progress bar (class identifier 'prob') and the progress pane ('prog': status text, bar
// and elapsed time), both readouts of their own reporter. Values may be set from any thread:
// each change becomes an event ('pbue', 'sets', 'upds') that runs at once on the main thread
// or is posted to it from another thread. Updates still posted when the pane goes are dropped.
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/StatusReporting.h"
#include <atomic>
#include <functional>
#include <memory>

namespace VelUI {

class VelUIPaneProgressBarImp;

inline constexpr unsigned int kProgressBarUpdateEventType = VelSys::FourCC("pbue");

class VelUIProgressBarUpdateEvent : public VelUIEvent {
public:
  VelUIProgressBarUpdateEvent(bool undetermined, float value)
      : VelUIEvent(kProgressBarUpdateEventType), mUndetermined(undetermined), mValue(value)
  {
  }
  bool IsUndetermined() const { return mUndetermined; }
  float GetValue() const { return mValue; }

private:
  bool mUndetermined;
  float mValue;
};

inline constexpr unsigned int kProgressBarSetupEventType = VelSys::FourCC("pbse");

// A new range and value, read from the reporter on its own thread.
class VelUIProgressBarSetupEvent : public VelUIEvent {
public:
  VelUIProgressBarSetupEvent(float range, float value) : VelUIEvent(kProgressBarSetupEventType), mRange(range), mValue(value) {}
  float GetRange() const { return mRange; }
  float GetValue() const { return mValue; }

private:
  float mRange;
  float mValue;
};

// Runs `event` through `pane`'s HandleEvent on the main thread: at once there (SendEvent), else
// posted. A posted event whose pane has gone by its delivery is dropped; `alive` is the pane's
// token, cleared by its destructor.
void SendOrPostPaneEvent(VelUIPane& pane, const std::shared_ptr<std::atomic<bool>>& alive, VelUIEvent* event);

// Whole seconds as "1 HOUR, 2 MINUTES, 3 SECONDS" with the words localised ('prog'/'wind' in
// "VelUIFramework"); 0 gives "0 SECONDS".
Uni16String CreateUni16StringFromTimeInterval(unsigned int seconds);

class VelUIPaneProgressBar : public VelUIPane, public VelSys::StatusReporting {
public:
  VelUIPaneProgressBar(VelUIPane* parent, unsigned int id);
  ~VelUIPaneProgressBar() override;

  unsigned int GetClassID() const override;

  // Main thread.
  void SetProgressRange(float range);
  float GetProgressRange() const;
  // Any thread.
  void SetProgressValue(float value);
  // Any thread; repeated calls make one event until a value clears the state.
  void SetProgressIndetermined();
  bool IsProgressUndetermined() const { return mUndetermined; }

  void HandleEvent(VelUIEvent& event) override;

  VelUIPaneProgressBarImp* GetProgressBarImp() const { return mProgressImp; }

protected:
  // Any thread: the reporter's current record, range and value (0 when not running), as one
  // 'pbse' event for the main thread.
  void DoSetupStatusReadoutSelf() override;
  // Any thread: the record's value (0 when not running).
  void DoUpdateStatusReadoutSelf() override;

private:
  std::atomic<bool> mUndetermined{false};
  std::shared_ptr<std::atomic<bool>> mAlive;
  VelUIPaneProgressBarImp* mProgressImp = nullptr; // the pane's own half, not owned apart
};

class VelUIPaneStaticText;

inline constexpr unsigned int kSetupStatusReadoutEventType = VelSys::FourCC("sets");
inline constexpr unsigned int kUpdateStatusReadoutEventType = VelSys::FourCC("upds");

class VelUIPaneProgress : public VelUIPaneContaining, public VelSys::StatusReporting {
public:
  VelUIPaneProgress(VelUIPane* parent, unsigned int id);
  ~VelUIPaneProgress() override;

  unsigned int GetClassID() const override;

  // 'sets' and 'upds' run the refreshes below.
  void HandleEvent(VelUIEvent& event) override;
  // Main thread: the outermost record's state into the children.
  void SetupStatusReadout();
  void UpdateStatusReadout();
  void UpdateElapsedReadout();

  VelUIPaneStaticText* GetStatusText() const { return mStatusText; }
  VelUIPaneProgressBar* GetProgressBar() const { return mBar; }
  VelUIPaneStaticText* GetElapsedText() const { return mElapsedText; }

protected:
  // Any thread: send or post 'sets' and 'upds'.
  void DoSetupStatusReadoutSelf() override;
  void DoUpdateStatusReadoutSelf() override;

private:
  VelUIPaneStaticText* mStatusText = nullptr;
  VelUIPaneProgressBar* mBar = nullptr;
  VelUIPaneStaticText* mElapsedText = nullptr;
  std::shared_ptr<std::atomic<bool>> mAlive;
};

// Creates a pane later through a factory, unless a predicate says no.
class VelUIPaneProxy {
public:
  using Factory = std::function<VelUIPane*(VelUIPane* parent)>;
  using Predicate = std::function<bool()>;

  VelUIPaneProxy() = default;
  VelUIPaneProxy(Factory factory, Predicate predicate) : mFactory(std::move(factory)), mPredicate(std::move(predicate)) {}

  // The factory's pane under `parent`, or null without a factory or when the predicate answers
  // false (the factory is then not called).
  VelUIPane* Create(VelUIPane* parent) const;

private:
  Factory mFactory;
  Predicate mPredicate;
};

} // namespace VelUI
