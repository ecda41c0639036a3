#pragma once
// Small helpers shared by the controls of this folder.
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Models/VelUIModel.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace VelUI {

inline constexpr unsigned long kPaneValueMessage = VelSys::FourCC("pval");
inline constexpr unsigned long kPaneUserValueMessage = VelSys::FourCC("pvlu");
inline constexpr unsigned long kPaneValueAcceptedMessage = VelSys::FourCC("vala");
inline constexpr unsigned long kSetupPopupMenuMessage = VelSys::FourCC("pops");
inline constexpr unsigned long kExecutePopupMenuMessage = VelSys::FourCC("pope");

// The pane's half seen through its kind interface; a half without it is a programming error of
// the factory, reported before anything uses it.
template <class KindImp>
KindImp* RequireKindImp(VelUIPane& pane, const char* what)
{
  auto* imp = dynamic_cast<KindImp*>(pane.GetImp());
  if (!imp)
    throw std::logic_error(std::string("the half of ") + what + " lacks its kind interface");
  return imp;
}

// Moves the listener registration of `listener` from the old model to the new one.
inline void RebindModel(VelSys::Listener& listener, const VelSys::Broadcaster* oldModel, const VelSys::Broadcaster* newModel)
{
  if (oldModel)
    oldModel->RemoveListener(&listener);
  if (newModel)
    newModel->AddListener(&listener);
}

// Forgets the bound model when it says it is being destroyed; answers whether it did.
inline bool ForgetDestroyedModel(VelUIModel*& bound, const VelSys::Broadcaster* sender, unsigned long message)
{
  if (!bound || message != kModelDestroyedMessage || sender != static_cast<const VelSys::Broadcaster*>(bound))
    return false;
  bound = nullptr;
  return true;
}

// Replaces an owned strategy unless it is the one held; answers whether it changed.
template <class T>
bool ReplaceOwned(std::unique_ptr<T>& held, T* offered)
{
  if (held.get() == offered)
    return false;
  held.reset(offered);
  return true;
}

// For each of `count` buttons of a set, whether its position is listed.
inline std::vector<bool> ListedByIndex(std::size_t count, const std::vector<unsigned int>& indices)
{
  std::vector<bool> listed(count, false);
  for (unsigned int index : indices)
    if (index < count)
      listed[index] = true;
  return listed;
}

// For each button of a set, whether its pane identifier is listed.
template <class Button>
std::vector<bool> ListedByID(const std::vector<Button*>& buttons, const std::vector<unsigned int>& ids)
{
  std::vector<bool> listed(buttons.size(), false);
  for (std::size_t i = 0; i < buttons.size(); ++i)
    listed[i] = std::find(ids.begin(), ids.end(), buttons[i]->GetID()) != ids.end();
  return listed;
}

} // namespace VelUI
