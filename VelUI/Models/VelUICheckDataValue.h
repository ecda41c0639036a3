#pragma once
// The numeric checker: a data entry becomes a number field with a minimum, a maximum, a step,
// a left-to-right calculator for typed input ("2+3*4" is 20) and number texts with a fixed or
// trimmed number of decimals, an integer-digit limit and a sign mode. While typing, unreadable
// keystrokes are undone and values out of range stay; on acceptance an unreadable or
// out-of-range text is replaced by the text the edit began with, and the number is shown in its
// canonical form.
#include "VelUI/Models/VelUICheckDataEntry.h"
#include "VelUI/Models/VelUIUnitManager.h"

#include <limits>

namespace VelUI {

class VelUICheckDataValue : public VelUICheckDataEntry {
public:
  explicit VelUICheckDataValue(VelUIPane* dataEntry);
  unsigned int GetClassID() const override; // 'valu'

  // Bounds, step and sign mode change neither the value nor the text.
  void SetMinValue(double minimum) { mMinimum = minimum; }
  double GetMinValue() const { return mMinimum; }
  void SetMaxValue(double maximum) { mMaximum = maximum; }
  double GetMaxValue() const { return mMaximum; }
  void SetStepValue(double step) { mStep = step; }
  double GetStepValue() const { return mStep; }
  void SetSignMode(VelUIUnitManager::SignMode mode) { mSignMode = mode; }
  VelUIUnitManager::SignMode GetSignMode() const { return mSignMode; }
  // Decimals above 9 count as 9; integer digits 0 means no limit.
  void SetUseDigits(unsigned int integerDigits, unsigned int decimalDigits, VelUIUnitManager::DigitsMode mode);
  void GetUseDigits(unsigned int& integerDigits, unsigned int& decimalDigits, VelUIUnitManager::DigitsMode& mode) const;

  // False, changing nothing, outside minimum and maximum; otherwise the value and its text
  // (SetText's answer).
  bool SetIntValue(int value);
  bool SetFloatValue(double value);
  // Truncated toward zero, stopping at the ends of the int range.
  int GetIntValue() const;
  double GetFloatValue() const { return mValue; }

  // To the next multiple of the step above or below the value, when it lies within the bounds.
  void Increment();
  void Decrement();

  // The number text; the answer is the number of units written (the terminator not counted),
  // the text being cut to capacity - 1 units.
  unsigned int FloatToUnicode(double value, Uni16Char* out, std::size_t capacity) const;
  unsigned int FloatToAscii(double value, char* out, std::size_t capacity) const;
  template <std::size_t N>
  unsigned int FloatToUnicode(double value, Uni16Char (&out)[N]) const
  {
    return FloatToUnicode(value, out, N);
  }
  Uni16String FormatValue(double value) const;

  // One plain number of a counted text: optional sign, digits, at most one '.' or ',' and
  // digits; an empty text or a lone sign is 0.
  static bool UnicodeToFloat(const Uni16Char* text, unsigned int length, double& value);
  static bool AsciiToFloat(const char* text, unsigned int length, double& value);

protected:
  bool CheckEditEntrySelf() override;
  bool AcceptEditEntrySelf() override;

  // The left-to-right calculator of typed input.
  virtual bool ConvertToValueSelf(const Uni16String& text, double& value);
  // True when a text was written.
  virtual bool ConvertFromValueSelf(double value, Uni16String& text);
  virtual double IncrementSelf(double value);
  virtual double DecrementSelf(double value);

private:
  void StepTo(double value);
  bool ShowValue(double value);

  VelUIUnitManager::SignMode mSignMode = VelUIUnitManager::kSignNone;
  double mValue = 0.0;
  double mMinimum = std::numeric_limits<double>::lowest();
  double mMaximum = std::numeric_limits<double>::max();
  double mStep = 1.0;
  unsigned int mDecimalDigits = 4;
  unsigned int mIntegerDigits = 0;
  VelUIUnitManager::DigitsMode mDigitsMode = VelUIUnitManager::kDigitsAll;
};

} // namespace VelUI
