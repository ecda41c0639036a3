/*
 * Keeps the registrations between broadcasters and listeners in step. AddListener and
 * RemoveListener change the lists of both sides, while ForgetListener and RemoveBroadcaster each
 * clear one side, which is what the destructors use. Neither side owns the other.
 */
#include "ChromaDuoLib/SelectionChanged.h"
#include <algorithm>

namespace ChromaDuoLib::ColorPairs {

namespace {
template <class T> bool Contains(const std::vector<T*>& list, T* item)
{
  return std::find(list.begin(), list.end(), item) != list.end();
}
template <class T> void Erase(std::vector<T*>& list, T* item)
{
  auto found = std::find(list.begin(), list.end(), item);
  if (found != list.end())
    list.erase(found);
}
} // namespace

SelectionChangedBroadcaster::~SelectionChangedBroadcaster()
{
  // RemoveBroadcaster touches only the listener's own list, so mListeners stays unchanged while it
  // is walked.
  for (SelectionChangedListener* listener : mListeners)
    listener->RemoveBroadcaster(this);
}

void SelectionChangedBroadcaster::AddListener(SelectionChangedListener* listener)
{
  if (!listener || Contains(mListeners, listener))
    return;
  mListeners.push_back(listener);
  listener->AddBroadcaster(this);
}

void SelectionChangedBroadcaster::RemoveListener(SelectionChangedListener* listener)
{
  if (!Contains(mListeners, listener))
    return;
  Erase(mListeners, listener);
  listener->RemoveBroadcaster(this);
}

void SelectionChangedBroadcaster::ForgetListener(SelectionChangedListener* listener) { Erase(mListeners, listener); }

void SelectionChangedBroadcaster::NotifySelectionChanged()
{
  // A copy, so that listeners may register or unregister while they are called.
  const std::vector<SelectionChangedListener*> listeners = mListeners;
  // The lookup compares addresses only, so a listener destroyed meanwhile is not touched.
  for (SelectionChangedListener* listener : listeners)
    if (Contains(mListeners, listener))
      listener->SelectionChanged();
}

SelectionChangedListener::~SelectionChangedListener()
{
  // RemoveListener would not do here: it calls back into RemoveBroadcaster, which erases the front
  // entry itself, and the erase below would then take out a second broadcaster or run on an empty
  // vector.
  while (!mBroadcasters.empty()) {
    SelectionChangedBroadcaster* broadcaster = mBroadcasters.front();
    broadcaster->ForgetListener(this);
    mBroadcasters.erase(mBroadcasters.begin());
  }
}

void SelectionChangedListener::AddBroadcaster(SelectionChangedBroadcaster* broadcaster)
{
  if (broadcaster && !Contains(mBroadcasters, broadcaster))
    mBroadcasters.push_back(broadcaster);
}

void SelectionChangedListener::RemoveBroadcaster(SelectionChangedBroadcaster* broadcaster)
{
  Erase(mBroadcasters, broadcaster);
}

} // namespace ChromaDuoLib::ColorPairs
