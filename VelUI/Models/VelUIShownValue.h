#pragma once
// What a number field keeps of a value typed as it shows it. A field shows a value rounded to
// its decimals, its unit or its factor; read back, that text is another value. A text that reads
// as the one shown for the value the field showed before anything was typed into it (for a model
// made as its pane is built, the value stored), or for the current value, gives that value back
// exactly, so that typing the shown text back changes nothing.
#include "VelSys/Uni16String.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelUI/Models/VelUIModelParser.h"

#include <functional>
#include <limits>
#include <optional>

namespace VelUI {

// The value a field showed of its model before the first typed value was written into it.
class VelUIShownValue {
public:
  // NaN until shown.
  double GetFirstShownValue() const { return mValue; }
  // What the model's setter takes to store that value again (an absent distance stays absent).
  double GetFirstShownStoredForm() const { return mStoredForm; }
  // Each showing is noted until a typed value is written: a value set by code after the field
  // was made (settings read, another control's choice) is the one the field stands for.
  void NoteShownValue(double value, double storedForm) const;
  void NoteShownValue(double value) const { NoteShownValue(value, value); }
  // A typed value goes into the model: the value noted stays from now on.
  void NoteTypedValue() const { mTyped = true; }

private:
  mutable double mValue = std::numeric_limits<double>::quiet_NaN();
  mutable double mStoredForm = std::numeric_limits<double>::quiet_NaN();
  mutable bool mTyped = false;
};

// What the text a field shows for `value` reads as; none when it does not read.
using VelUIShownReading = std::function<std::optional<double>(double value)>;

// What a field stores for a typed value: `first` when the typed value is what the text shown for
// `first` reads as, else `current` when so for it, else `typed`. Readings within `tolerance`
// (relative) count as one: two readings of a length in other units differ in the last bits.
double KeptValue(double typed, double current, double first, const VelUIShownReading& shownAs,
                 double tolerance = 0.0);

// KeptValue written into a model through `set`, nothing when it is the current value; the first
// shown value in its stored form. False when nothing was written.
bool WriteKeptValue(const VelUIShownValue& shown, double typed, double current, const VelUIShownReading& shownAs,
                    const std::function<void(double)>& set, double tolerance = 0.0);

// A text typed into a field of `model` (a model that notes what it shows, with GetValue and
// SetValue): what `parser` reads of it, kept by WriteKeptValue, the text shown for a value being
// what `formatter` writes of it. `scratch(value)` makes a model of the field's kind holding
// `value`, which the formatter shows and the parser reads into.
template <class Model, class MakeScratch>
void WriteTypedText(Model& model, const VelUIModelFormatter& formatter, VelUIModelParser& parser,
                    const Uni16String& text, const MakeScratch& scratch, double tolerance = 0.0)
{
  const double current = model.GetValue();
  auto typed = scratch(current);
  parser.SetString(typed, text);
  const auto shownAs = [&](double value) -> std::optional<double> {
    const Uni16String shown = formatter.GetString(scratch(value));
    auto read = scratch(0.0);
    if (!parser.CanRead(read, shown))
      return std::nullopt;
    parser.SetString(read, shown);
    return read.GetValue();
  };
  WriteKeptValue(model, typed.GetValue(), current, shownAs, [&model](double value) { model.SetValue(value); },
                 tolerance);
}

} // namespace VelUI
