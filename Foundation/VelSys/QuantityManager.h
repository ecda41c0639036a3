#pragma once
// The user's units: each named quantity (a length, a font size) has the unit and the number
// of decimals in which the user wants to see and type it. Listeners hear 'QquC' with a
// BroadcastSingleParameter<std::string> naming the quantity after its unit or precision
// changed. Main thread only; nothing is locked. The choices live in memory: the program
// stores its own unit preferences and sets the quantities from them at start-up.
#include "VelSys/Broadcaster.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Unit.h"

#include <map>
#include <string>

namespace VelSys {

// The message of a changed quantity.
constexpr unsigned long kQuantityChangedMessage = FourCC("QquC");

// The name of the length quantity, "Length": millimetre with 2 decimals until set.
const std::string& GetLengthQuantityName();
// The name of the font-size quantity, "FontSize": point with 2 decimals until set.
const std::string& GetFontSizeQuantityName();

class QuantityManager : public Broadcaster {
public:
  static QuantityManager* Instance();

  // The quantity's unit and decimals. A name never set answers the plain number and -1: as
  // many decimals as the number needs.
  Unit GetUnit(const std::string& name) const;
  int GetPrecision(const std::string& name) const;
  bool IsKnownQuantity(const std::string& name) const;

  // Sets the quantity (making it when new) and sends 'QquC' when the unit or the precision
  // differ from the stored ones. A negative precision stands for "as many as needed".
  void SetUnit(const std::string& name, const Unit& unit, int precision);
  void SetPrecision(const std::string& name, int precision);

  // Back to the start-up quantities; 'QquC' goes out for each quantity that changes or goes.
  void ResetToDefaults();

private:
  struct Quantity {
    Unit unit;
    int precision = -1;
  };

  QuantityManager();
  void Store(const std::string& name, const Quantity& quantity);
  void SendChanged(const std::string& name) const;

  std::map<std::string, Quantity> mQuantities;
};

} // namespace VelSys
