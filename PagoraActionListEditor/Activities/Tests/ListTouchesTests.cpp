// What the import's and the layer versioning's list parameters tell as touched
// (StepKernel::ListProperty::TakeTouches) after each of their operations, and that an item
// written alone is the item the whole list writes.
#include "Activities/LayerVersioningActivity.h"
#include "Activities/PSImportActivity.h"
#include "Activities/PSImportColorList.h"
#include "GeometryActivityTestSupport.h"

#include "StepKernel/ListProperty.h"
#include "StepKernel/PWSDatum.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelXml/Element.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using GeometryTest::FindProperty;
using GeometryTest::NewStep;
using PagoraProcessor::PSImportActivity;
using PagoraProcessor::PSImportColor;
using VelSys::FourCC;

// Drives the list parameters of three activities through reads, edits, insertions and removals,
// and checks the touches each operation leaves behind. A test builds a step, takes a list out of
// it, and gives ExpectTouches a function that reads stored records into that same list again
// before each case. Touched drains the list's pending touches into a short text, so calling it
// both checks and resets that state. A last reload in each test then lets WritesItemsAsTheWhole
// compare items written one at a time with the children of the fully written element.
Uni16String Wide(const char* text) { return VelSys::Uni16StringFromUTF8(text); }

// "whole", "none" or the positions touched, as "1 3".
std::string Touched(StepKernel::ListProperty& list)
{
  // Taking empties what the list had gathered, so it is done once here and both the flag and the
  // positions are read from that one result.
  const StepKernel::ListProperty::Touches touches = list.TakeTouches();
  // A touch of the whole list wins over single positions: any that came with it are not shown.
  if (touches.whole)
    return "whole";
  std::string text;
  // The positions keep the order the list gives them, so an expected text such as "0 1" also
  // checks that order. The space goes in only once there is text before it.
  for (const int32_t item : touches.items)
    text += (text.empty() ? "" : " ") + std::to_string(item);
  return text.empty() ? "none" : text;
}

// Each item written alone is the item among the children of the whole list's element.
::testing::AssertionResult WritesItemsAsTheWhole(const StepKernel::ListProperty& list, int32_t items)
{
  Xml::Element whole("Preference");
  list.SaveToXml(whole, nullptr);
  // Checked first because the loop below asks for a child at each position and dereferences it at
  // once. More children than asked for are accepted; fewer fail here with the count.
  if (whole.getChildCount() < static_cast<std::size_t>(items))
    return ::testing::AssertionFailure() << "the whole has " << whole.getChildCount() << " children";
  for (int32_t position = 0; position < items; ++position) {
    // A fresh element for each position, so that nothing written for an earlier item can enter the
    // comparison.
    Xml::Element alone("Preference");
    list.WriteItemToXml(position, alone);
    // A child that is not an element gives null here, and is reported as a difference instead of
    // being dereferenced.
    const Xml::Element* among = whole.getChild(static_cast<std::size_t>(position))->asElement();
    if (!among || !alone.equals(*among))
      return ::testing::AssertionFailure() << "item " << position << " differs";
  }
  return ::testing::AssertionSuccess();
}

// One operation on a list and the text Touched must give after it: "whole", "none" or positions
// counted from 0. The operation's name appears only in failure messages.
template <class List>
struct TouchCase {
  const char* operation;
  std::function<void(List&)> apply;
  const char* touched;
};

// Each case on a list as `make` leaves it, its touches taken first.
template <class List>
void ExpectTouches(const std::function<List&()>& make, const std::vector<TouchCase<List>>& cases)
{
  for (const TouchCase<List>& each : cases) {
    // Reading anew for each case keeps the cases independent, so their order does not matter even
    // where one clears or shortens the list.
    List& list = make();
    // Reading marks the whole list. Unless that were taken here, it would hide the positions the
    // case itself touches, and each case would show "whole".
    EXPECT_EQ(Touched(list), "whole") << "read anew";
    EXPECT_EQ(Touched(list), "none") << "taken";
    each.apply(list);
    EXPECT_EQ(Touched(list), each.touched) << each.operation;
    EXPECT_EQ(Touched(list), "none") << each.operation << ", taken";
  }
}

// No item id is set, so two records made from the same arguments are alike, while one that was
// given an id afterwards differs from its twin made here.
PWSRecord ControlRecord(int id, double value, const char* name = "")
{
  PWSRecord record;
  record.SetKey(FourCC("Crfi"), PWSDatum(id));
  record.SetKey(FourCC("Crle"), PWSDatum(1));
  record.SetKey(FourCC("Crva"), PWSDatum(value));
  record.SetKey(FourCC("Crst"), PWSDatum(name));
  return record;
}

TEST(ListTouches, PreflightControls)
{
  auto step = NewStep("PSIN");
  // The cast to a reference throws if the step is of another type, which fails the test at once.
  // The reference points into the step, so the step has to outlive it.
  auto& controls = dynamic_cast<PSImportActivity&>(*step).mCruiseSettings;
  const auto three = [] {
    std::vector<PWSRecord> records{ControlRecord(1, 0.5), ControlRecord(2, 1.5, "Spot"), ControlRecord(3, 2.5)};
    // Only the second record carries an item id. The case that puts an otherwise equal record
    // without the id in its place expects "1", so the id counts as part of the stored item.
    records[1].SetItemId(7);
    return records;
  };
  const auto make = [&]() -> PSImportActivity::CruiseList& {
    PWSList stored;
    for (const PWSRecord& record : three())
      stored.AppendItem(record);
    controls.ReadFromPWSDatum(stored);
    return controls;
  };
  using Case = TouchCase<PSImportActivity::CruiseList>;
  // Replaces one record and keeps the others as stored, the id included, so a touch at any other
  // position would be an error.
  const auto with = [&](int index, PWSRecord record) {
    std::vector<PWSRecord> records = three();
    records[static_cast<std::size_t>(index)] = std::move(record);
    return records;
  };
  // With the count kept at three, touches are expected just where records differ: swapping the
  // first two gives "0 1", and a value going from 2.5 to 9.0 in the last gives "2". Going to four
  // or two records gives "whole", since positions no longer match one to one.
  ExpectTouches<PSImportActivity::CruiseList>(
    make, {
            Case{"the same controls set", [&](auto& list) { list.SetControls(three()); }, "none"},
            Case{"one value changed", [&](auto& list) { list.SetControls(with(2, ControlRecord(3, 9.0))); }, "2"},
            Case{"one stored item forgotten",
                 [&](auto& list) { list.SetControls(with(1, ControlRecord(2, 1.5, "Spot"))); }, "1"},
            Case{"two swapped",
                 [&](auto& list) { list.SetControls({ControlRecord(2, 1.5, "Spot"), ControlRecord(1, 0.5), ControlRecord(3, 2.5)}); },
                 "0 1"},
            Case{"one added", [&](auto& list) {
                   auto records = three();
                   records.push_back(ControlRecord(4, 0));
                   list.SetControls(records);
                 }, "whole"},
            Case{"one removed", [&](auto& list) { list.SetControls({ControlRecord(1, 0.5), ControlRecord(3, 2.5)}); }, "whole"},
            Case{"cleared", [](auto& list) { list.Reinitialise(); }, "whole"},
            Case{"a value that is no list read", [](auto& list) { list.ReadFromPWSDatum(PWSDatum(3)); }, "none"},
          });
  make();
  EXPECT_TRUE(WritesItemsAsTheWhole(controls, 3));
}

// The number is the same in each entry, so entries differ by name alone.
PWSRecord SeparationEntry(const char* name)
{
  PWSRecord record;
  record.SetKey(FourCC("Psef"), PWSDatum(name));
  record.SetKey(FourCC("PseK"), PWSDatum(40));
  return record;
}

TEST(ListTouches, ImportSeparationsCountStoredEntriesOnly)
{
  auto step = NewStep("PSIN");
  auto& separations = dynamic_cast<PSImportActivity&>(*step).mSeparations;
  // Stored A, B and C; between A and B a row found in a file only, which is not stored.
  const auto make = [&]() -> PSImportActivity::SeparationList& {
    PWSList stored;
    for (const char* name : {"A", "B", "C"})
      stored.AppendItem(SeparationEntry(name));
    separations.ReadFromPWSDatum(stored);
    auto found = std::make_unique<PSImportColor>();
    found->SetData("Found", "", 0, 0, 0, 0, PSImportColor::kFoundInFile, false, false);
    // Inserted after the read, this makes the rows A, Found, B, C. Rows 2 and 3 are therefore
    // stored entries 1 and 2, which is why the cases edit one number and expect another.
    separations.InsertColor(1, std::move(found));
    return separations;
  };
  // Looked up when a case runs, not when the cases are built, because each reload fills the list
  // again.
  const auto row = [&](int index) { return separations.GetColor(index); };
  using Case = TouchCase<PSImportActivity::SeparationList>;
  // Editing the row that is not stored gives "none", but making it the user's gives "whole": it
  // then joins the stored entries and moves B and C one position on.
  ExpectTouches<PSImportActivity::SeparationList>(
    make, {
            Case{"a colour set", [&](auto&) { row(2)->SetColor(1, 2, 3, 4); }, "1"},
            Case{"a field set and announced",
                 [&](auto&) {
                   row(3)->rename = "D";
                   row(3)->NotifyModelChanged();
                 },
                 "2"},
            Case{"a row that is not stored edited",
                 [&](auto&) {
                   row(1)->convert = true;
                   row(1)->NotifyModelChanged();
                 },
                 "none"},
            Case{"a row made the user's",
                 [&](auto&) {
                   // Adds the flag and keeps the one for being found in the file, so the row has
                   // both origins.
                   row(1)->originFlags |= PSImportColor::kUserDefined;
                   row(1)->NotifyModelChanged();
                 },
                 "whole"},
            Case{"a stored row merged without a colour",
                 [](auto& list) { list.AddColorMapping("C", "Cyan", 0, 0, 0, PSImportColor::kNoColor,
                                                       PSImportColor::kUserDefined, false, false); },
                 "2"},
            Case{"a row added", [](auto& list) { list.AddColorMapping("E", "", 0, 0, 0, 0, 1, false, false); },
                 "whole"},
            Case{"a row removed", [](auto& list) { delete list.ExtractItem(0); }, "whole"},
          });
  make();
  // Three counts the stored entries A, B and C, not the four rows in the list.
  EXPECT_TRUE(WritesItemsAsTheWhole(separations, 3));
}

TEST(ListTouches, BaseLayers)
{
  auto step = NewStep("LayV");
  auto* base = FindProperty<PagoraProcessor::LayerVersioningActivity::BaseLayerList>(*step, "BasL");
  ASSERT_NE(base, nullptr);
  using List = PagoraProcessor::LayerVersioningActivity::BaseLayerList;
  const auto make = [&]() -> List& {
    PWSList stored;
    for (const char* name : {"Back", "Art", "Text"}) {
      PWSRecord record;
      record.SetKey(FourCC("pnam"), PWSDatum(Wide(name)));
      stored.AppendItem(record);
    }
    base->ReadFromPWSDatum(stored);
    return *base;
  };
  using Case = TouchCase<List>;
  // The way a text is changed matters: through the row's own model only that position is touched,
  // while SetString on the list touches the whole, though the count stays the same.
  ExpectTouches<List>(
    make, {
            Case{"a row's text edited in place",
                 [](auto& list) { dynamic_cast<VelUI::VelUIStringModel&>(*list.GetItem(1)).SetString(Wide("Copy")); },
                 "1"},
            Case{"a row's text set anew", [](auto& list) { list.SetString(2, Wide("Legal")); }, "whole"},
            Case{"a row added", [](auto& list) { list.AddString(Wide("Dies")); }, "whole"},
            Case{"a row removed", [](auto& list) { list.RemoveString(0); }, "whole"},
            Case{"cleared", [](auto& list) { list.Clear(); }, "whole"},
          });
  make();
  EXPECT_TRUE(WritesItemsAsTheWhole(*base, 3));
}

TEST(ListTouches, VersionsTellTheVersionOfWhatChanged)
{
  auto step = NewStep("LayV");
  auto* versions = FindProperty<PagoraProcessor::VersionsTreeModel>(*step, "VerL");
  ASSERT_NE(versions, nullptr);
  using List = PagoraProcessor::VersionsTreeModel;
  const auto make = [&]() -> List& {
    PWSList stored;
    for (const char* name : {"EN", "DE", "FR"}) {
      PWSRecord layer;
      layer.SetKey(FourCC("pnam"), PWSDatum(Wide(name)));
      PWSList layers;
      layers.AppendItem(layer);
      PWSRecord version;
      version.SetKey(FourCC("pnam"), PWSDatum(Wide(name)));
      version.SetKey(FourCC("LayL"), layers);
      stored.AppendItem(version);
    }
    versions->ReadFromPWSDatum(stored);
    return *versions;
  };
  // Fetched anew at each use, as a pointer kept from before a reload could belong to a version
  // that is gone.
  const auto version = [&](int index) { return versions->GetVersions()[static_cast<std::size_t>(index)].get(); };
  // A path of two steps, the version at index 1 and then its layer at index 0. It has to agree
  // with the version passed beside it when the layer is removed.
  VelUI::VelUITreePath firstLayerOfDE;
  firstLayerOfDE.ToChild(1);
  firstLayerOfDE.ToChild(0);
  using Case = TouchCase<List>;
  // A change to a layer is told by the position of its version, not of the layer: renaming layer 0
  // of version 1 gives "1". Adding or removing a layer touches that version alone, whether done
  // through the list or on the version itself, while adding or removing a version touches the
  // whole.
  ExpectTouches<List>(
    make, {
            Case{"a version renamed", [&](auto&) { version(1)->SetName(Wide("Deutsch")); }, "1"},
            Case{"a template key set", [&](auto&) { version(2)->SetTemplateKey(Wide("fr")); }, "2"},
            Case{"a layer renamed", [&](auto&) { version(1)->GetLayer(0)->SetName(Wide("Text*")); }, "1"},
            Case{"a layer's check set", [&](auto&) { version(0)->GetLayer(0)->SetFailIfMissing(true); }, "0"},
            Case{"a layer added",
                 [&](auto& list) {
                   auto layer = std::make_unique<PagoraProcessor::VersionLayer>(Wide("Legal"));
                   list.AddVersionLayerToVersion(version(2), layer);
                 },
                 "2"},
            Case{"a layer appended to its version", [&](auto&) {
                   version(0)->AddLayer(std::make_unique<PagoraProcessor::VersionLayer>(Wide("Legal")));
                 }, "0"},
            Case{"a layer removed",
                 [&](auto& list) { list.RemoveVersionLayerFromVersion(version(1), firstLayerOfDE); }, "1"},
            Case{"a layer taken out of its version", [&](auto&) { version(2)->ExtractLayer(0); }, "2"},
            Case{"a version added", [](auto& list) { list.AddVersion(Wide("IT"), Wide("it")); }, "whole"},
            Case{"a version removed", [&](auto& list) { list.RemoveLayerList(version(0)); }, "whole"},
            Case{"cleared", [](auto& list) { list.Clear(); }, "whole"},
          });
  // The last case cleared the list, so without this reload the comparison would find too few
  // children and fail.
  make();
  EXPECT_TRUE(WritesItemsAsTheWhole(*versions, 3));
}

} // namespace
