/*
 * Holds the display unit and decimals of each named quantity for the whole process and tells
 * listeners about changes. Both setters pass through one store step, which ignores a value equal
 * to the stored one and otherwise updates the map before it broadcasts, so a listener that asks
 * back sees the new value. A reset swaps the whole map first and sends its messages afterwards.
 */
#include "VelSys/QuantityManager.h"

#include <vector>

namespace VelSys {

namespace {

constexpr int kNoPrecision = -1;

} // namespace

const std::string& GetLengthQuantityName()
{
  static const std::string name = "Length";
  return name;
}

const std::string& GetFontSizeQuantityName()
{
  static const std::string name = "FontSize";
  return name;
}

QuantityManager* QuantityManager::Instance()
{
  static QuantityManager manager;
  return &manager;
}

QuantityManager::QuantityManager()
{
  mQuantities[GetLengthQuantityName()] = {GetMillimeterUnit(), 2};
  mQuantities[GetFontSizeQuantityName()] = {GetPointUnit(), 2};
}

Unit QuantityManager::GetUnit(const std::string& name) const
{
  const auto found = mQuantities.find(name);
  return found != mQuantities.end() ? found->second.unit : Unit();
}

int QuantityManager::GetPrecision(const std::string& name) const
{
  const auto found = mQuantities.find(name);
  return found != mQuantities.end() ? found->second.precision : kNoPrecision;
}

bool QuantityManager::IsKnownQuantity(const std::string& name) const
{
  return mQuantities.count(name) != 0;
}

void QuantityManager::SetUnit(const std::string& name, const Unit& unit, int precision)
{
  Store(name, {unit, precision});
}

// A name not yet known gets the plain unit from GetUnit, so setting only its precision makes it a
// known quantity.
void QuantityManager::SetPrecision(const std::string& name, int precision)
{
  Store(name, {GetUnit(name), precision});
}

void QuantityManager::Store(const std::string& name, const Quantity& quantity)
{
  const auto found = mQuantities.find(name);
  // A new name is stored and announced even with the plain unit and -1, since IsKnownQuantity
  // changes its answer.
  if (found != mQuantities.end() && found->second.unit == quantity.unit
      && found->second.precision == quantity.precision)
    return;
  mQuantities[name] = quantity;
  SendChanged(name);
}

void QuantityManager::SendChanged(const std::string& name) const
{
  // A copy: a listener may change the quantities while it hears the message.
  BroadcastSingleParameter<std::string> parameter(name);
  DoSendMessage(kQuantityChangedMessage, &parameter);
}

void QuantityManager::ResetToDefaults()
{
  // The private constructor builds a second manager here, purely as a table of the start-up
  // quantities. With Length set to 3 decimals and an added "Angle", both names are collected,
  // while an untouched FontSize is not.
  const QuantityManager defaults;
  std::vector<std::string> changed;
  for (const auto& [name, quantity] : mQuantities) {
    const auto standard = defaults.mQuantities.find(name);
    if (standard == defaults.mQuantities.end() || !(standard->second.unit == quantity.unit)
        || standard->second.precision != quantity.precision)
      changed.push_back(name);
  }
  mQuantities = defaults.mQuantities;
  for (const std::string& name : changed)
    SendChanged(name);
}

} // namespace VelSys
