#pragma once
// Int values: the model, its stored and ranged stored forms, the convertor through which a
// control (a slider) reads and writes any model as an int, its default for int models, the
// comparator of list views, and the decimal formatter and plain parser of edit fields.
// The default convertor, comparator, formatter and parser call the int model operations
// without a type test: they may only be given int models.
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIModelComparator.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelUI/Models/VelUIModelParser.h"

#include <limits>

namespace VelUI {

class VelUIIntModel : public VelUIModel {
public:
  virtual int GetValue() const = 0;
  // Does nothing, so that a read-only model only implements the getter.
  virtual void SetValue(int value);
};

// Stores the value; 'modc' only when it changes.
class VelUIPersistentIntModel : public VelUIIntModel {
public:
  explicit VelUIPersistentIntModel(int value = 0) : mValue(value) {}
  int GetValue() const override { return mValue; }
  void SetValue(int value) override;

private:
  int mValue;
};

// Ignores values outside its bounds, without a message. Nothing compares the bounds with each
// other: a minimum above the maximum makes every SetValue be ignored.
class VelUIRangedPersistentIntModel : public VelUIPersistentIntModel {
public:
  explicit VelUIRangedPersistentIntModel(int value = 0) : VelUIPersistentIntModel(value) {}
  void SetValue(int value) override;

  // A current value beyond the new bound moves onto it ('modc').
  void SetMinimumValue(int minimum);
  void SetMaximumValue(int maximum);
  // Back to the int range; the value stays.
  void ClearMinimumValue() { mMinimum = std::numeric_limits<int>::min(); }
  void ClearMaximumValue() { mMaximum = std::numeric_limits<int>::max(); }
  int GetMinimumValue() const { return mMinimum; }
  int GetMaximumValue() const { return mMaximum; }

private:
  int mMinimum = std::numeric_limits<int>::min();
  int mMaximum = std::numeric_limits<int>::max();
};

class VelUIIntConvertor {
public:
  virtual ~VelUIIntConvertor() = default;
  virtual int GetValue(const VelUIModel& model) const = 0;
  virtual void SetValue(VelUIModel& model, int value);
};

class VelUIDefaultIntConvertor : public VelUIIntConvertor {
public:
  int GetValue(const VelUIModel& model) const override;
  void SetValue(VelUIModel& model, int value) override;
};

class VelUIIntModelComparator : public VelUIModelComparator {
public:
  bool Less(const VelUIModel& a, const VelUIModel& b) override;
};

// Decimal digits, a minus sign for negative values, no grouping.
class VelUIIntModelFormatter : public VelUIModelFormatter {
public:
  Uni16String GetString(const VelUIModel& model) const override;
};

// One int that fills the text after optional leading white space; anything else (trailing
// blanks included) or a number beyond the int range leaves the model unchanged.
class VelUIIntModelParser : public VelUIModelParser {
public:
  void SetString(VelUIModel& model, const Uni16String& text) override;
  bool CanRead(const VelUIModel& model, const Uni16String& text) const override;
};

} // namespace VelUI
