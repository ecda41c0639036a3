#pragma once
// One row of a separation match list: a separation name (a pattern the processor matches), a
// start and an end value and an overprint flag. While overprint is on, any change of the row
// puts both values back to 0. The list that holds the rows stores what it needs of them.
#include "VelSys/Uni16String.h"
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIShownValue.h"

namespace PagoraProcessor {

class MatchColorSeparationModel : public VelUI::VelUIModel {
public:
  // The values are taken as given, also with overprint on; the rule applies to later changes.
  MatchColorSeparationModel(const Uni16String& name, double start, double end, bool overprint);

  const Uni16String& GetString() const { return mName; }
  void SetString(const Uni16String& name);
  double GetStart() const { return mStart; }
  void SetStart(double value);
  double GetEnd() const { return mEnd; }
  void SetEnd(double value);
  bool GetOverprint() const { return mOverprint; }
  void SetOverprint(bool on);
  // What the cells showed of the start and the end before a value was typed into them.
  const VelUI::VelUIShownValue& GetShownStart() const { return mShownStart; }
  const VelUI::VelUIShownValue& GetShownEnd() const { return mShownEnd; }

private:
  void PartChanged();

  Uni16String mName;
  double mStart;
  double mEnd;
  bool mOverprint;
  VelUI::VelUIShownValue mShownStart;
  VelUI::VelUIShownValue mShownEnd;
};

} // namespace PagoraProcessor
