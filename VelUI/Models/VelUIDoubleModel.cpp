/*
 * Stores, orders, shows and reads double values. The formatter leaves a note of the shown value on
 * the model, and SetTypedDoubleValue brings model, formatter and parser together to write a typed
 * text back. The parser reads into a local value first and touches the model only after a complete
 * read.
 */
#include "VelUI/Models/VelUIDoubleModel.h"
#include "VelUI/Models/VelUIStreamNumbers.h"

#include <ios>

namespace VelUI {

namespace {
const VelUIDoubleModel& AsDouble(const VelUIModel& model) { return static_cast<const VelUIDoubleModel&>(model); }
VelUIDoubleModel& AsDouble(VelUIModel& model) { return static_cast<VelUIDoubleModel&>(model); }
} // namespace

void VelUIDoubleModel::SetValue(double) {}

void VelUIPersistentDoubleModel::SetValue(double value)
{
  // 0.0 and -0.0 compare equal, so changing one into the other stores and sends nothing.
  if (value == mValue)
    return;
  mValue = value;
  NotifyModelChanged();
}

void VelUIDoubleConvertor::SetValue(VelUIModel&, double) {}

bool VelUIDoubleModelComparator::Less(const VelUIModel& a, const VelUIModel& b)
{
  return AsDouble(a).GetValue() < AsDouble(b).GetValue();
}

Uni16String VelUIDoubleModelFormatter::GetString(const VelUIModel& model) const
{
  VelSys::Core::Uni16StringStream stream;
  if (mOptions & 1)
    stream.setf(std::ios_base::showpos);
  stream.setf(std::ios_base::fixed, std::ios_base::floatfield);
  stream.precision(static_cast<std::streamsize>(mPrecision));
  const VelUIDoubleModel& shown = AsDouble(model);
  // Notes the full value and not the rounded digits: 4.05 written with one decimal is noted as
  // 4.05.
  shown.NoteShownValue(shown.GetValue());
  stream << shown.GetValue();
  return stream.str();
}

bool SetTypedDoubleValue(VelUIModel& model, const VelUIModelFormatter* formatter, VelUIModelParser& parser,
                         const Uni16String& text)
{
  // A null formatter fails its cast too, so it can be dereferenced below without a further test.
  auto* doubleModel = dynamic_cast<VelUIDoubleModel*>(&model);
  if (!doubleModel || !dynamic_cast<const VelUIDoubleModelFormatter*>(formatter))
    return false;
  WriteTypedText(*doubleModel, *formatter, parser, text,
                 [](double value) { return VelUIPersistentDoubleModel(value); });
  return true;
}

void VelUIDoubleModelParser::SetString(VelUIModel& model, const Uni16String& text)
{
  double value = 0.0;
  if (Detail::ReadWholeNumber(text, value))
    AsDouble(model).SetValue(value);
}

bool VelUIDoubleModelParser::CanRead(const VelUIModel&, const Uni16String& text) const
{
  // Uses the same reader as SetString, so the two agree on which texts are numbers.
  double value = 0.0;
  return Detail::ReadWholeNumber(text, value);
}

} // namespace VelUI
