/*
 * Chooses what to store when typed text may be a rounded display of a more exact number, so that
 * retyping the shown text does not lose digits.
 */
#include "VelUI/Models/VelUIShownValue.h"

#include <algorithm>
#include <cmath>

namespace VelUI {

namespace {

// NaN counts as equal to NaN, so an unchanged NaN is not written again.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

} // namespace

void VelUIShownValue::NoteShownValue(double value, double storedForm) const
{
  // After typing, a recorded number stays fixed, while a NaN can still be replaced.
  if (mTyped && !std::isnan(mValue))
    return;
  mValue = value;
  mStoredForm = storedForm;
}

double KeptValue(double typed, double current, double first, const VelUIShownReading& shownAs, double tolerance)
{
  const auto typedAsShown = [&](double value) {
    if (!std::isfinite(value) || !std::isfinite(typed))
      return false;
    // If 1.2345 reads back as 1.23, typing 1.23 keeps 1.2345. The tolerance is absolute for
    // magnitudes up to 1 and relative above.
    const std::optional<double> read = shownAs(value);
    return read && std::fabs(*read - typed) <= tolerance * std::max({1.0, std::fabs(*read), std::fabs(typed)});
  };
  // The first shown value goes before the current one, so typing its text again brings it back
  // exactly.
  if (typedAsShown(first))
    return first;
  if (typedAsShown(current))
    return current;
  return typed;
}

bool WriteKeptValue(const VelUIShownValue& shown, double typed, double current, const VelUIShownReading& shownAs,
                    const std::function<void(double)>& set, double tolerance)
{
  const double first = shown.GetFirstShownValue();
  const double kept = KeptValue(typed, current, first, shownAs, tolerance);
  if (Same(kept, current))
    return false;
  // Noted before the write: the model's change shows the new value at once.
  shown.NoteTypedValue();
  set(Same(kept, first) ? shown.GetFirstShownStoredForm() : kept);
  return true;
}

} // namespace VelUI
