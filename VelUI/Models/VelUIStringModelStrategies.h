#pragma once
// The text strategies of string models: formatter, parser, comparator (the plain code-unit
// order of Uni16String) and a filter that keeps the models whose text contains a pattern. All
// call the string model operations without a type test: they may only be given string models.
#include "VelUI/Models/VelUIModelComparator.h"
#include "VelUI/Models/VelUIModelFilter.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelUI/Models/VelUIModelParser.h"

namespace VelUI {

class VelUIStringModelFormatter : public VelUIModelFormatter {
public:
  Uni16String GetString(const VelUIModel& model) const override;
};

class VelUIStringModelParser : public VelUIModelParser {
public:
  void SetString(VelUIModel& model, const Uni16String& text) override;
};

// No case folding or locale rule: a text sorts before the texts it is a prefix of.
class VelUIStringModelComparator : public VelUIModelComparator {
public:
  bool Less(const VelUIModel& a, const VelUIModel& b) override;
};

// Accepts the models whose text contains the pattern as a run of equal code units; an empty
// pattern accepts every model.
class VelUIStringModelFilter : public VelUIModelFilter {
public:
  explicit VelUIStringModelFilter(const Uni16String& pattern) : mPattern(pattern) {}
  bool Accept(const VelUIModel& model) override;

private:
  Uni16String mPattern;
};

} // namespace VelUI
