#pragma once
// String models over the text properties of the activity framework. Neither owns its property,
// broadcasts a change or marks the activity dirty; the widget that uses the model does.
#include "VelUI/Models/VelUIStringModel.h"

namespace StepKernel {
class StringProperty;
class Uni16StringProperty;
} // namespace StepKernel

// Over a UTF-8 property.
class StringPropertyModel : public VelUI::VelUIStringModel {
public:
  explicit StringPropertyModel(StepKernel::StringProperty& property) : mProperty(property) {}
  Uni16String GetString() const override;
  void SetString(const Uni16String& text) override;

private:
  StepKernel::StringProperty& mProperty;
};

// Over a 16-bit property.
class Uni16StringPropertyModel : public VelUI::VelUIStringModel {
public:
  explicit Uni16StringPropertyModel(StepKernel::Uni16StringProperty& property) : mProperty(property) {}
  Uni16String GetString() const override;
  void SetString(const Uni16String& text) override;

private:
  StepKernel::Uni16StringProperty& mProperty;
};
