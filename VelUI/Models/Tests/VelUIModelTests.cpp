#include "VelUI/Models/VelUIModel.h"
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace VelUI;
using VelSys::FourCC;

namespace {

// A record model as application code derives them: the setter stores, then notifies, and only
// when the value changed.
class CounterModel : public VelUIModel {
public:
  int Get() const { return mValue; }
  void Set(int value)
  {
    if (value == mValue)
      return;
    mValue = value;
    NotifyModelChanged();
  }
  std::vector<std::string>* log = nullptr;

protected:
  void NotifyModelChangedSelf() override
  {
    if (log)
      log->push_back("hook " + std::to_string(mValue));
  }

private:
  int mValue = 0;
};

// Follows the binding protocol: listens to one model, re-reads it on 'modc', drops it on 'modd'.
class BoundView : public VelSys::Listener {
public:
  explicit BoundView(std::vector<std::string>* log = nullptr) : log(log) {}
  ~BoundView() override { Bind(nullptr); }

  void Bind(CounterModel* model)
  {
    if (model == this->model) {
      Refresh();
      return;
    }
    if (this->model)
      this->model->RemoveListener(this);
    this->model = model;
    if (model)
      model->AddListener(this);
    Refresh();
  }
  void Refresh() { shown = model ? model->Get() : -1; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter*) override
  {
    if (sender != model)
      return false;
    if (message == kModelChangedMessage) {
      ++changes;
      Refresh();
      if (log)
        log->push_back("modc " + std::to_string(shown));
    } else if (message == kModelDestroyedMessage) {
      ++destroyed;
      model = nullptr;
      Refresh();
    }
    return true;
  }

  CounterModel* model = nullptr;
  int shown = -1;
  int changes = 0;
  int destroyed = 0;
  std::vector<std::string>* log;
};

} // namespace

TEST(VelUIModel, MessageCodesAreTheFourCharacterCodes)
{
  EXPECT_EQ(kModelChangedMessage, 0x6D6F6463u); // 'modc'
  EXPECT_EQ(kModelDestroyedMessage, FourCC("modd"));
  EXPECT_EQ(kListModelChangedMessage, FourCC("limc"));
  EXPECT_EQ(kTreeSelectionChangedMessage, FourCC("tslc"));
}

TEST(VelUIModel, RunsTheHookBeforeListenersHearTheNewValue)
{
  std::vector<std::string> log;
  CounterModel model;
  model.log = &log;
  BoundView view(&log);
  view.Bind(&model);

  model.Set(7);
  EXPECT_EQ(log, (std::vector<std::string>{"hook 7", "modc 7"}));
  EXPECT_EQ(view.changes, 1);
}

TEST(VelUIModel, SendsNoChangeWhenSetToItsOwnValue)
{
  CounterModel model;
  BoundView view;
  view.Bind(&model);
  model.Set(3);
  model.Set(3);
  EXPECT_EQ(view.changes, 1);
  EXPECT_EQ(view.shown, 3);
}

TEST(VelUIModel, NotifiesWithoutListenersByRunningOnlyTheHook)
{
  std::vector<std::string> log;
  CounterModel model;
  model.log = &log;
  model.Set(1);
  EXPECT_EQ(log, (std::vector<std::string>{"hook 1"}));
}

TEST(VelUIModel, SendsDestroyedOnceAndEndsEveryRegistration)
{
  BoundView first, second;
  const VelSys::Broadcaster* gone = nullptr;
  {
    CounterModel model;
    gone = &model;
    first.Bind(&model);
    second.Bind(&model);
    EXPECT_EQ(model.GetNumberOfListeners(), 2u);
  }
  EXPECT_EQ(first.destroyed, 1);
  EXPECT_EQ(second.destroyed, 1);
  EXPECT_EQ(first.model, nullptr);
  EXPECT_FALSE(first.IsListeningTo(gone));
  EXPECT_FALSE(second.IsListeningTo(gone));

  // A later model is shown normally.
  CounterModel later;
  later.Set(9);
  first.Bind(&later);
  EXPECT_EQ(first.shown, 9);
  later.Set(10);
  EXPECT_EQ(first.shown, 10);
}

TEST(VelUIModel, ReboundViewIgnoresTheModelItLeft)
{
  CounterModel a, b;
  BoundView view;
  view.Bind(&a);
  view.Bind(&b);
  EXPECT_FALSE(a.IsListener(&view));

  a.Set(5);
  EXPECT_EQ(view.changes, 0);
  b.Set(6);
  EXPECT_EQ(view.shown, 6);
}

TEST(VelUIModel, ListenerOfTwoModelsReactsOnlyToItsOwn)
{
  CounterModel shownModel, other;
  BoundView view;
  view.Bind(&shownModel);
  other.AddListener(&view);

  other.Set(4);
  EXPECT_EQ(view.changes, 0);
  EXPECT_EQ(view.shown, 0);
  shownModel.Set(2);
  EXPECT_EQ(view.changes, 1);
  other.RemoveListener(&view);
}

TEST(VelUIModel, DestructorLetsNoExceptionOutAndEndsTheRegistrations)
{
  class ThrowingView : public VelSys::Listener {
  public:
    bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter*) override
    {
      if (message == kModelDestroyedMessage)
        throw std::runtime_error("listener broke the contract");
      return false;
    }
  } view;
  BoundView after;
  const VelSys::Broadcaster* gone = nullptr;
  {
    CounterModel model;
    gone = &model;
    model.AddListener(&view);
    after.Bind(&model);
  }
  // The listener after the throwing one misses 'modd' but is no longer registered either, so
  // neither touches the destroyed model when it goes.
  EXPECT_FALSE(view.IsListeningTo(gone));
  EXPECT_FALSE(after.IsListeningTo(gone));
  after.model = nullptr;
}

TEST(VelUIModel, CopyStartsWithoutListeners)
{
  CounterModel model;
  BoundView view;
  view.Bind(&model);
  CounterModel copy(model);
  EXPECT_EQ(copy.GetNumberOfListeners(), 0u);
}
