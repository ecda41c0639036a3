/*
 * Exercises PopupDataModel, which pairs a table of item values with a null-ended table of
 * descriptions and tracks the selected item. A selection can be made by value or by position, and
 * both routes meet in the same state, whose changes are signalled to bound views. A value that no
 * item carries is kept beside the selected position until an item is chosen. The tests also pass
 * models through the activity framework's XML writing and reading, where a stored value enters
 * through the virtual SetValue, and use one as the choices of a field table.
 */
#include "VelGenLib/PopupDataModel.h"
#include "VelGenLib/PreferenceEntry.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ParameterXML.h"
#include "VelSys/FourCharCode.h"
#include "VelXml/Element.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Position and value differ at the end of this table: position 3 carries 4 and position 4 carries
// 3. A test that mixed the two up would fail on these items.
const int32_t sBoxTable[] = {0, 1, 2, 4, 3};
const char* sBoxTableDescriptions[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox", nullptr};

// Counts change signals while it lives. The scoped connection disconnects in the destructor, so
// the slot, which captures this object's address, is not called after the counter is gone.
struct SignalCounter {
  int count = 0;
  boost::signals2::scoped_connection connection;
  explicit SignalCounter(VelGen::PopupDataModel& model)
      : connection(model.ConnectChangeSignal([this] { ++count; }))
  {
  }
};

// Maps degrees to item values before selecting, as the step-and-repeat angle models do.
class AngleModel : public VelGen::PopupDataModel {
public:
  using PopupDataModel::PopupDataModel;
  // Values other than 90, 180 and 270 pass through unchanged, so 0 to 3 still work as item values,
  // and 45 reaches SetSelection as a value without an item.
  void SetValue(int32_t value) override
  {
    SetSelection(value == 90 ? 1 : value == 180 ? 2 : value == 270 ? 3 : value);
  }
};

} // namespace

TEST(PopupDataModel, SelectsByValueNotByPosition)
{
  VelGen::PopupDataModel box(0, sBoxTable, sBoxTableDescriptions);
  EXPECT_EQ(box.CountItems(), 5);
  box.SetSelection(4);
  EXPECT_EQ(box.GetSelectionIndex(), 3);
  EXPECT_EQ(box.GetValue(), 4);
  box.SetValue(3);
  EXPECT_EQ(box.GetSelectionIndex(), 4);
  EXPECT_STREQ(box.GetDescription(box.GetSelectionIndex()), "ArtBox");
}

// Whoever sets it, a value no item carries is kept and answered, never replaced by the item
// selected before: a pane that sets its popup from a stored value gives the value back.
TEST(PopupDataModel, KeepsAValueNoItemCarriesBesideItsSelection)
{
  VelGen::PopupDataModel box(2, sBoxTable, sBoxTableDescriptions);
  SignalCounter counter(box);
  box.SetSelection(99);
  EXPECT_EQ(box.GetSelectionIndex(), 2);
  EXPECT_TRUE(box.HasUnlistedValue());
  EXPECT_EQ(box.GetValue(), 99);
  EXPECT_EQ(counter.count, 1);
  // Setting the same unlisted value again is no change and sends no signal.
  box.SetSelection(99);
  EXPECT_EQ(counter.count, 1);
  int32_t stored = 0;
  EXPECT_TRUE(box.GetStoredChoiceValue(stored));
  EXPECT_EQ(stored, 99);
  // The item selected before, chosen, replaces it.
  box.SetSelection(2);
  EXPECT_FALSE(box.HasUnlistedValue());
  EXPECT_EQ(box.GetValue(), 2);
  EXPECT_EQ(counter.count, 2);
}

TEST(PopupDataModel, FiresItsChangeSignalOnlyWhenTheSelectionChanges)
{
  VelGen::PopupDataModel box(0, sBoxTable, sBoxTableDescriptions);
  SignalCounter counter(box);
  box.SetSelection(0);
  EXPECT_EQ(counter.count, 0);
  box.SetSelection(2);
  EXPECT_EQ(counter.count, 1);
  // SelectChoice takes a position, so this picks the item with value 3; it signals just as a
  // selection by value does.
  box.SelectChoice(4);
  EXPECT_EQ(counter.count, 2);
  EXPECT_FALSE(box.SetSelectionIndex(5));
  EXPECT_EQ(counter.count, 2);
}

TEST(PopupDataModel, AnswersNoDescriptionOutsideItsItems)
{
  VelGen::PopupDataModel box(0, sBoxTable, sBoxTableDescriptions);
  EXPECT_EQ(box.GetDescription(-1), nullptr);
  EXPECT_EQ(box.GetDescription(5), nullptr);
  // 0 is also the answer for a position without an item, so a 0 alone does not show that an item
  // exists.
  EXPECT_EQ(box.GetItemValue(5), 0);

  VelGen::PopupDataModel empty;
  EXPECT_EQ(empty.CountItems(), 0);
  EXPECT_EQ(empty.GetDescription(0), nullptr);
  EXPECT_EQ(empty.GetValue(), 0);
  EXPECT_EQ(empty.GetSelectedChoice(), -1);
  empty.SetSelection(0);
  EXPECT_EQ(empty.GetValue(), 0);
}

TEST(PopupDataModel, ReadsTablesFilledAfterItWasMade)
{
  int32_t values[4] = {};
  const char* descriptions[4] = {};
  VelGen::PopupDataModel devices(0, values, descriptions);
  // The zeroed description table starts with a null pointer, which gives a count of 0. The model
  // keeps pointers to both arrays and counts again when asked, so filling them later is enough,
  // and they must outlive the model.
  EXPECT_EQ(devices.CountItems(), 0);
  values[0] = 10;
  values[1] = 11;
  descriptions[0] = "First";
  descriptions[1] = "Second";
  EXPECT_EQ(devices.CountItems(), 2);
  devices.SetSelection(11);
  EXPECT_EQ(devices.GetValue(), 11);
}

TEST(PopupDataModel, CopiesSelectionAndTablesButNotSlots)
{
  VelGen::PopupDataModel box(0, sBoxTable, sBoxTableDescriptions);
  SignalCounter counter(box);
  box.SetSelection(4);
  VelGen::PopupDataModel snapshot(box);
  EXPECT_EQ(snapshot.GetValue(), 4);
  EXPECT_EQ(snapshot.GetValueTable(), sBoxTable);

  snapshot.SetSelection(1);
  EXPECT_EQ(box.GetValue(), 4);
  EXPECT_EQ(counter.count, 1);

  // Putting a snapshot back tells the bound views.
  box = snapshot;
  EXPECT_EQ(box.GetValue(), 1);
  EXPECT_EQ(counter.count, 2);
  box = snapshot;
  EXPECT_EQ(counter.count, 2);
  box = box;
  EXPECT_EQ(box.GetValue(), 1);
}

TEST(PopupDataModel, ServesTheFrameworkAsItsChoiceModel)
{
  VelGen::PopupDataModel box(0, sBoxTable, sBoxTableDescriptions);
  StepKernel::ChoiceModel& choices = box;
  EXPECT_EQ(choices.CountChoices(), 5);
  EXPECT_EQ(choices.GetChoiceValue(3), 4);
  EXPECT_STREQ(choices.GetChoiceDescription(3), "TrimBox");
  EXPECT_EQ(choices.FindChoiceValue(3), 4);
  // FindChoiceValue turns the value 4 into position 3, which is what SelectChoice expects.
  choices.SelectChoice(choices.FindChoiceValue(4));
  EXPECT_EQ(box.GetValue(), 4);
  EXPECT_EQ(choices.GetSelectedChoice(), 3);

  // A start position outside the items selects nothing.
  VelGen::PopupDataModel odd(7, sBoxTable, sBoxTableDescriptions);
  // The value 0 is also what the first item carries; only the selected choice of -1 tells the two
  // cases apart.
  EXPECT_EQ(odd.GetSelectedChoice(), -1);
  EXPECT_EQ(odd.GetValue(), 0);
  odd.SetSelection(0);
  EXPECT_EQ(odd.GetSelectedChoice(), 0);
}

TEST(PopupDataModel, LetsDerivedModelsMapValuesInSetValue)
{
  static const int32_t sAngleTable[] = {0, 1, 2, 3};
  static const char* sAngleDescriptions[] = {"0", "90", "180", "270", nullptr};
  AngleModel angle(0, sAngleTable, sAngleDescriptions);
  // Calling through the base reference proves that SetValue is virtual: 180 becomes 2, while 3 is
  // passed on as it is.
  VelGen::PopupDataModel& base = angle;
  base.SetValue(180);
  EXPECT_EQ(angle.GetValue(), 2);
  base.SetValue(3);
  EXPECT_EQ(angle.GetValue(), 3);
}

TEST(PopupDataModel, ReadsAStoredValueThroughItsOwnSetValue)
{
  // A list stored with the angle in degrees reads into a model whose items carry 0 to 3.
  static const int32_t sDegrees[] = {0, 90, 180, 270};
  static const int32_t sAngleTable[] = {0, 1, 2, 3};
  static const char* sAngleDescriptions[] = {"0", "90", "180", "270", nullptr};
  VelGen::PopupDataModel stored(0, sDegrees, sAngleDescriptions);
  stored.SetValue(90);
  StepKernel::ActivityParameterList written;
  written.push_back(new StepKernel::ActivityParameter(9, VelSys::FourCC("Angl"), &stored, "Angle"));
  Xml::Element step("pws.activity");
  StepKernel::ConvertParametersToXML(written, step, nullptr);

  AngleModel angle(0, sAngleTable, sAngleDescriptions);
  StepKernel::ActivityParameterList read;
  read.push_back(new StepKernel::ActivityParameter(9, VelSys::FourCC("Angl"), &angle, "Angle"));
  StepKernel::ReadParametersFromXML(read, step);
  // The XML holds 90, and AngleModel's SetValue turns it into 1. A read that went straight to
  // SetSelection would keep 90 as an unlisted value.
  EXPECT_EQ(angle.GetValue(), 1);
}

// A step written by another version may store a value that no item carries: it is kept, read
// and written as stored, while the selected position stays inside the items, until an item is
// chosen.
TEST(PopupDataModel, KeepsAStoredValueNoItemCarriesUntilAnItemIsChosen)
{
  static const int32_t sSamples[] = {1, 2, 4, 8};
  static const char* sSampleDescriptions[] = {"No_Sampling", "2_Times", "4_Times", "8_Times", nullptr};
  auto stepStoring = [](int32_t value) {
    VelGen::PopupDataModel stored(0, sSamples, sSampleDescriptions);
    StepKernel::ActivityParameterList parameters;
    parameters.push_back(new StepKernel::ActivityParameter(9, VelSys::FourCC("Isam"), &stored, "Sample"));
    auto step = std::make_unique<Xml::Element>("pws.activity");
    StepKernel::ConvertParametersToXML(parameters, *step, nullptr);
    // The model has written its selected value, 1; overwriting the text afterwards puts in values
    // such as 3 that none of its items carries.
    StepKernel::SetStoredValueText(*step->getChildElement(0), std::to_string(value));
    return step;
  };
  auto storedValue = [](VelGen::PopupDataModel& model) {
    StepKernel::ActivityParameterList parameters;
    parameters.push_back(new StepKernel::ActivityParameter(9, VelSys::FourCC("Isam"), &model, "Sample"));
    Xml::Element step("pws.activity");
    StepKernel::ConvertParametersToXML(parameters, step, nullptr);
    return StepKernel::GetStoredValueText(*step.getChildElement(0));
  };
  auto read = [](VelGen::PopupDataModel& model, const Xml::Element& step) {
    StepKernel::ActivityParameterList parameters;
    parameters.push_back(new StepKernel::ActivityParameter(9, VelSys::FourCC("Isam"), &model, "Sample"));
    StepKernel::ReadParametersFromXML(parameters, step);
  };

  VelGen::PopupDataModel sample(1, sSamples, sSampleDescriptions);
  SignalCounter counter(sample);
  // No item carries 3, so the value is kept while position 1, whose item carries 2, stays
  // selected.
  read(sample, *stepStoring(3));
  EXPECT_TRUE(sample.HasUnlistedValue());
  EXPECT_EQ(sample.GetValue(), 3);
  EXPECT_EQ(sample.GetSelectionIndex(), 1);
  EXPECT_EQ(sample.GetSelectedChoice(), 1);
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(storedValue(sample), "3");
  // A copy keeps it; another value no item carries replaces it.
  VelGen::PopupDataModel copy(sample);
  EXPECT_EQ(copy.GetValue(), 3);
  sample.SetSelection(99);
  EXPECT_EQ(sample.GetValue(), 99);
  EXPECT_EQ(counter.count, 2);

  // Choosing any item drops it, the one already selected too.
  sample.SetValue(2);
  EXPECT_FALSE(sample.HasUnlistedValue());
  EXPECT_EQ(sample.GetValue(), 2);
  // The position was 1 before and after, yet the value went from 99 to 2, so this counts as a
  // change.
  EXPECT_EQ(counter.count, 3);
  EXPECT_EQ(storedValue(sample), "2");
  copy.SelectChoice(3);
  EXPECT_EQ(copy.GetValue(), 8);
  EXPECT_EQ(storedValue(copy), "8");

  // A listed value read in replaces a kept one; a mapped value is no unlisted one.
  read(sample, *stepStoring(5));
  EXPECT_EQ(sample.GetValue(), 5);
  read(sample, *stepStoring(4));
  EXPECT_FALSE(sample.HasUnlistedValue());
  EXPECT_EQ(sample.GetValue(), 4);
  static const int32_t sAngleTable[] = {0, 1, 2, 3};
  static const char* sAngleDescriptions[] = {"0", "90", "180", "270", nullptr};
  AngleModel angle(0, sAngleTable, sAngleDescriptions);
  angle.SelectChoiceValue(90);
  EXPECT_FALSE(angle.HasUnlistedValue());
  EXPECT_EQ(angle.GetValue(), 1);
  angle.SelectChoiceValue(45);
  EXPECT_EQ(angle.GetValue(), 45);
  // 45 is kept as unlisted, and the position stays at 1 from the 90 before it.
  EXPECT_EQ(angle.GetSelectionIndex(), 1);
}

TEST(PreferenceEntry, TakesAPopupModelAsTheChoicesOfAnEnumerationField)
{
  // The field row refers to this very model, not to a copy, so the model has to live as long as
  // the table.
  static const VelGen::PopupDataModel sPositions(0, sBoxTable, sBoxTableDescriptions);
  static const VelGen::PreferenceEntry sFields[] = {
      {-1, VelGen::PreferenceEntry::kEnumeration, &sPositions, 'Box_', "Box"},
      {0, VelGen::PreferenceEntry::kEnd, nullptr, 0, nullptr},
  };
  EXPECT_EQ(sFields[0].prototype.GetChoices(), &sPositions);
  EXPECT_FALSE(sFields[0].IsEnd());
  EXPECT_TRUE(sFields[1].IsEnd());
}
