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
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Models/VelUIDoubleModel.h"
#include "VelUI/Models/VelUIIntModel.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelUI/Models/VelUIUnitModel.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace NumericFields {

// Text that is no number in any unit, and a number that is none once in the stored unit.
inline const std::vector<const char*>& NoNumbers()
{
  static const std::vector<const char*> texts = {"abc", "12abc", "", "1e999", "nan", "inf", "1e308 mm"};
  return texts;
}

// Whether the field is a cell of a list's row.
inline bool IsACell(const VelUI::VelUIPane& field)
{
  for (const VelUI::VelUIPane* pane = field.GetParent(); pane != nullptr; pane = pane->GetParent())
    if (dynamic_cast<const VelUI::VelUIPaneListViewFrame*>(pane))
      return true;
  return false;
}

// Whether the field edits a number: it is bound to a model of a number (a value, a distance, a
// count), or, over a model of its own (a margin, a list row's cell), it shows one. A row whose
// text is a name (a separation match) may show a number in another cell: a cell that shows
// other than its row's text, and a number, edits that number.
inline bool EditsANumber(const VelUI::VelUIPaneEditEntry& field, const QString& shown)
{
  const VelUI::VelUIModel* model = field.GetModel();
  if (model == nullptr)
    return false;
  if (const auto* text = dynamic_cast<const VelUI::VelUIStringModel*>(model)) {
    if (!IsACell(field) || QString::fromStdString(VelSys::UTF8FromUni16String(text->GetString())) == shown)
      return false;
  } else if (dynamic_cast<const VelUI::VelUIDoubleModel*>(model) || dynamic_cast<const VelUI::VelUIIntModel*>(model) ||
             dynamic_cast<const VelUI::VelUIUnitModel*>(model) ||
             dynamic_cast<const Halix::IntegerPropertyModel*>(model)) {
    return true;
  }
  VelSys::Metric read;
  return VelSys::Parse(VelSys::Uni16StringFromUTF8(shown.toStdString()), read, VelSys::GetMillimeterUnit());
}

// Whether the field edits a count: a whole number is all it takes.
inline bool EditsACount(const VelUI::VelUIPaneEditEntry& field)
{
  return dynamic_cast<const Halix::IntegerPropertyModel*>(field.GetModel()) != nullptr;
}

// Numbers beyond a field's range: the step kind, the text the field shows on a new step (or on
// the row of StepWithMatchRows), what is typed, and the limits the refusal names, in the unit
// the field shows (with the millimetre and two decimals of the tests' length unit).
struct OutOfRange {
  const char* kind;
  const char* shown;
  std::vector<const char*> typed;
  const char* limits;
};

inline const std::vector<OutOfRange>& OutOfRangeCases()
{
  static const std::vector<OutOfRange> cases = {
    {"RchK", "80.0%", {"150", "0", "100.01"}, "0.1 to 100 %"},         // density
    {"RchK", "70.0%", {"73", "70.05", "0.05"}, "0.1 to 70 %"},         // minimum density
    {"RchK", "0.03 mm", {"-1", "36"}, "0 to 35.27 mm"},                // offset, up to 100 pt
    {"SnMr", "100.00%", {"103", "-1"}, "0 to 100 %"},                  // trap colour intensity
    {"FitP", "210.00 mm", {"-5 mm", "1e20 mm"}, "0 to 757584.5 mm"},   // a paper width
    {"FitP", "297.00 mm", {"-0.1", "-1 in"}, "0 to 757584.5 mm"},      // a paper height
    {"SelO", "10", {"-10", "150"}, "0 to 100"},                        // a match's start
    {"SelO", "20", {"-10", "100.5"}, "0 to 100"},                      // its end
    {"ModP", "40", {"-10", "101"}, "0 to 100"},                        // a paint's value
    {"MScr", "45", {"-10"}, "0 to 1000000000"},                        // a separation's angle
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

// A new step of the kind with a row in each list of numbers that a new step leaves empty (the
// selector's paint matches, the paint change's separations, the screen change's angles), so that
// their value cells are met too; null for every other kind.
inline std::unique_ptr<Xml::Element> StepWithMatchRows(unsigned id)
{
  using VelSys::FourCC;
  const bool selector = id == FourCC("SelO");
  const bool screens = id == FourCC("MScr");
  if (!selector && !screens && id != FourCC("ModP"))
    return nullptr;
  std::unique_ptr<StepKernel::Activity> step(StepKernel::Activity::CreateActivity(id));
  StepKernel::actdefaultpartyp defaults;
  defaults.newStep = true;
  step->SetupDefaults(&defaults);
  StepKernel::ActivityParameterList& parameters = step->GetParameters();
  if (screens) {
    PWSRecord angle;
    angle.SetKey(FourCC("Sepn"), PWSDatum("Spot"));
    angle.SetKey(FourCC("SAng"), PWSDatum(45.0));
    PWSList angles;
    angles.AppendItem(angle);
    auto* list = dynamic_cast<StepKernel::ListProperty*>(StepKernel::FindParameter(parameters, FourCC("NScA"))->GetProperty());
    if (list == nullptr)
      return nullptr;
    list->ReadFromPWSDatum(PWSDatum(angles));
    return FrameworkTest::StoredStep(*step);
  }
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
