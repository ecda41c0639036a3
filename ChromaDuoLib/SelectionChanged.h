#pragma once
// Tells interested parties that the set of selected hits changed. Each side keeps the other's
// registration, and whichever is destroyed first takes itself out of the other's records.
#include <vector>

namespace ChromaDuoLib::ColorPairs {

class SelectionChangedListener;

class SelectionChangedBroadcaster {
public:
  SelectionChangedBroadcaster() = default;
  virtual ~SelectionChangedBroadcaster();
  SelectionChangedBroadcaster(const SelectionChangedBroadcaster&) = delete;
  SelectionChangedBroadcaster& operator=(const SelectionChangedBroadcaster&) = delete;

  // Registers on both sides; twice is once.
  void AddListener(SelectionChangedListener* listener);
  void RemoveListener(SelectionChangedListener* listener);
  // Calls every listener registered, in registration order. A listener removed or destroyed
  // during the notification is not called afterwards; one added during it is called next time.
  void NotifySelectionChanged();

private:
  friend class SelectionChangedListener;
  void ForgetListener(SelectionChangedListener* listener);

  std::vector<SelectionChangedListener*> mListeners;
};

class SelectionChangedListener {
public:
  SelectionChangedListener() = default;
  virtual ~SelectionChangedListener();
  SelectionChangedListener(const SelectionChangedListener&) = delete;
  SelectionChangedListener& operator=(const SelectionChangedListener&) = delete;

  virtual void SelectionChanged() = 0;

  // One-sided halves of AddListener and RemoveListener; the broadcaster's list is not touched.
  void AddBroadcaster(SelectionChangedBroadcaster* broadcaster);
  void RemoveBroadcaster(SelectionChangedBroadcaster* broadcaster);

private:
  friend class SelectionChangedBroadcaster;
  std::vector<SelectionChangedBroadcaster*> mBroadcasters;
};

} // namespace ChromaDuoLib::ColorPairs
