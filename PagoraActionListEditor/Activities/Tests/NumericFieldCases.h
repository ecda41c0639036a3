#pragma once
// The numeric fields of the step panes as an operator tells them, and the texts each must
// refuse: every text that is no number, and for the fields with a range the numbers beyond it.
#include "Framework/Tests/FrameworkTestSupport.h"
#include "PanelKitLib/NumericPropertyModels.h"
#include "StepKernel/Activity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PWSDatum.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Metric.h"
#include "VelSys/Parse.h"
#include "VelSys/Unit.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Models/VelUIDoubleModel.h"
#include "VelUI/Models/VelUIIntModel.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelUI/Models/VelUIUnitModel.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace NumericFields {

// Text that is no number in any unit.
inline const std::vector<const char*>& NoNumbers()
{
  static const std::vector<const char*> texts = {"abc", "12abc", "", "1e999", "nan", "inf"};
  return texts;
}

// Whether the field edits a number: it is bound to a model of a number (a value, a distance, a
// count), or, over a model of its own (a margin, a list row's cell), it shows one.
inline bool EditsANumber(const VelUI::VelUIPaneEditEntry& field, const QString& shown)
{
  const VelUI::VelUIModel* model = field.GetModel();
  if (model == nullptr || dynamic_cast<const VelUI::VelUIStringModel*>(model))
    return false;
  if (dynamic_cast<const VelUI::VelUIDoubleModel*>(model) || dynamic_cast<const VelUI::VelUIIntModel*>(model) ||
      dynamic_cast<const VelUI::VelUIUnitModel*>(model) || dynamic_cast<const Halix::IntegerPropertyModel*>(model))
    return true;
  VelSys::Metric read;
  return VelSys::Parse(VelSys::Uni16StringFromUTF8(shown.toStdString()), read, VelSys::GetMillimeterUnit());
}

// Numbers beyond a field's range: the step kind, the text the field shows on a new step, and
// what is typed.
struct OutOfRange {
  const char* kind;
  const char* shown;
  std::vector<const char*> typed;
};

inline const std::vector<OutOfRange>& OutOfRangeCases()
{
  static const std::vector<OutOfRange> cases = {
    {"RchK", "80.0%", {"150", "0", "100.01"}},     // density, 0.1 to 100
    {"RchK", "70.0%", {"73", "70.05", "0.05"}},    // minimum density, 0.1 to 70
    {"SnMr", "100.00%", {"103", "-1"}},            // trap colour intensity, 0 to 100
    {"FitP", "210.00 mm", {"-5 mm", "1e20 mm"}},   // a paper width, 0 up
    {"FitP", "297.00 mm", {"-0.1", "-1 in"}},      // a paper height
  };
  return cases;
}

// What the field must refuse: every text that is no number, and the numbers beyond its range.
inline std::vector<const char*> RefusedTexts(const std::string& kind, const QString& shown)
{
  std::vector<const char*> texts = NoNumbers();
  for (const OutOfRange& c : OutOfRangeCases())
    if (kind == c.kind && shown == QString::fromUtf8(c.shown))
      texts.insert(texts.end(), c.typed.begin(), c.typed.end());
  return texts;
}

// A new step of the kind with a row in each match list that a new step leaves empty (the
// selector's paint matches, the paint change's separations), so that their value cells are met
// too; null for every other kind.
inline std::unique_ptr<Xml::Element> StepWithMatchRows(unsigned id)
{
  using VelSys::FourCC;
  const bool selector = id == FourCC("SelO");
  if (!selector && id != FourCC("ModP"))
    return nullptr;
  std::unique_ptr<StepKernel::Activity> step(StepKernel::Activity::CreateActivity(id));
  StepKernel::actdefaultpartyp defaults;
  defaults.newStep = true;
  step->SetupDefaults(&defaults);
  StepKernel::ActivityParameterList& parameters = step->GetParameters();
  PWSRecord row;
  row.SetKey(FourCC("pnam"), PWSDatum("Spot"));
  row.SetKey(FourCC("OvPR"), PWSDatum(false));
  if (selector) {
    *StepKernel::FindParameter(parameters, FourCC("Flat"))->GetInteger() = 1;
    *StepKernel::FindParameter(parameters, FourCC("MatP"))->GetInteger() = 1;
    row.SetKey(FourCC("RSta"), PWSDatum(10.0));
    row.SetKey(FourCC("REnd"), PWSDatum(20.0));
  } else {
    row.SetKey(FourCC("Valu"), PWSDatum(40.0));
  }
  PWSList rows;
  rows.AppendItem(row);
  auto* list = dynamic_cast<StepKernel::ListProperty*>(
    StepKernel::FindParameter(parameters, FourCC(selector ? "MatL" : "ValL"))->GetProperty());
  if (list == nullptr)
    return nullptr;
  list->ReadFromPWSDatum(PWSDatum(rows));
  return FrameworkTest::StoredStep(*step);
}

} // namespace NumericFields
