#pragma once
// The parameters of an activity that the user made public, by (key, sub-key). Setting a state
// also sets it on the declared parameter of that key (found also inside composed property
// objects), so that ActivityParameter::IsPublic reports what this list holds; keys that name
// no declared parameter are kept here alone.
#include "StepKernel/ActivityParameterList.h"
#include <boost/signals2/connection.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <utility>

namespace StepKernel {

class PublicParameterList {
public:
  explicit PublicParameterList(ActivityParameterList* parameters = nullptr);
  ~PublicParameterList();
  PublicParameterList(const PublicParameterList&) = delete;
  PublicParameterList& operator=(const PublicParameterList&) = delete;

  bool IsPublic(uint32_t key, int32_t subKey) const;
  // Fires the change signal after a change; setting the state it already has changes nothing.
  void SetPublic(uint32_t key, int32_t subKey, bool on);
  // The number of public (key, sub-key) pairs.
  std::size_t Count() const { return mPublic.size(); }
  std::size_t size() const { return mPublic.size(); }
  const std::set<std::pair<uint32_t, int32_t>>& GetEntries() const { return mPublic; }

  // Makes the list hold exactly the public states of the declared parameters (after reading
  // them); fires the signal once when that changed the list.
  void SynchroniseWithParameters();

  // The slot runs after every change of the list.
  boost::signals2::connection ConnectChangeSignal(std::function<void()> slot);

private:
  struct Signal;
  ActivityParameterList* mParameters;
  std::set<std::pair<uint32_t, int32_t>> mPublic;
  std::unique_ptr<Signal> mSignal;
};

} // namespace StepKernel
