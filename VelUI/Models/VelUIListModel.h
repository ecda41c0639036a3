#pragma once
// The read side of an ordered list of item models, with the change notifications that list
// views listen to: 'limc' carries a ListModelUpdateEvent, 'bega' and 'enda' bracket a batch.
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Models/VelUIModel.h"

#include <set>

namespace VelUI {

inline constexpr unsigned int kListModelUpdateEventType = VelSys::FourCC("lmue");

// The parameter of 'limc', wrapped in a VelSys::BroadcastSingleParameter<const
// ListModelUpdateEvent*>. It lives on the sender's stack while the message is delivered.
class ListModelUpdateEvent : public VelUIEvent {
public:
  enum Action : int {
    kInserted = 0, // begin..end are the new items' positions after the insertion
    kRemoved = 1,  // begin..end are the positions the items held before the removal
    kUpdated = 2   // the items at begin..end changed; the number of rows did not
  };

  ListModelUpdateEvent(Action action, int beginIndex, int endIndex)
      : VelUIEvent(kListModelUpdateEventType), mAction(action), mBeginIndex(beginIndex), mEndIndex(endIndex)
  {
  }

  Action GetAction() const { return mAction; }
  int GetBeginIndex() const { return mBeginIndex; }
  // Inclusive.
  int GetEndIndex() const { return mEndIndex; }

private:
  Action mAction;
  int mBeginIndex;
  int mEndIndex;
};

using ListModelUpdateParameter = VelSys::BroadcastSingleParameter<const ListModelUpdateEvent*>;

class VelUIListModel : public VelUIModel {
public:
  virtual int GetNumberOfItems() const = 0;
  // The item model of row `index`; not owned by the caller.
  virtual VelUIModel* GetItem(int index) const = 0;

  // Each broadcasts 'limc' with the event built from its arguments, unchanged. Call them after
  // the contents changed, so that listeners read the new state.
  void NotifyItemsInserted(int first, int last);
  void NotifyItemsRemoved(int first, int last);
  void NotifyItemsUpdated(int first, int last);
  void NotifyBeginAction();
  void NotifyEndAction();

private:
  void NotifyItems(ListModelUpdateEvent::Action action, int first, int last);
};

// Keep a set of row indices in step with rows first..last (inclusive) inserted into or removed
// from a list. Only the part of the set at or after the change is rebuilt.
void InsertIndices(std::set<int>& indices, int first, int last);
void RemoveIndices(std::set<int>& indices, int first, int last);

} // namespace VelUI
