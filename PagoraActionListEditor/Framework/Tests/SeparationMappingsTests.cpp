#include "Framework/SeparationMappings.h"
#include "Framework/Tests/FrameworkTestSupport.h"

#include "StepKernel/ActivityParameter.h"
#include "StepKernel/PWSDatum.h"
#include "VelSys/Broadcaster.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Uni16String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using PagoraProcessor::SeparationMapping;
using PagoraProcessor::SeparationMappings;
using VelSys::FourCC;

Uni16String U(const char* text)
{
  return VelSys::Uni16StringFromUTF8(text);
}

SeparationMapping& Add(SeparationMappings& list, const char* from, const char* to)
{
  SeparationMapping& mapping = list.AppendMapping();
  mapping.SetFrom(U(from));
  mapping.SetTo(U(to));
  return mapping;
}

struct Recorder : VelSys::Listener {
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter*) override
  {
    messages.push_back(message);
    return true;
  }
  std::vector<unsigned long> messages;
};

std::string Text(const PWSDatum* datum)
{
  return datum ? datum->GetString() : "<none>";
}

TEST(SeparationMappings, RowsWithOneTargetShareTheirPrintFlag)
{
  SeparationMappings list;
  SeparationMapping& cyan = Add(list, "Cyan", "Spot 1");
  SeparationMapping& magenta = Add(list, "Magenta", "spot 1");  // names compare without case
  SeparationMapping& other = Add(list, "Yellow", "Spot 2");
  magenta.SetToBePrinted(false);
  EXPECT_FALSE(cyan.IsToBePrinted());
  EXPECT_TRUE(other.IsToBePrinted());

  // A row moved to a target takes its own flag to the rows already there.
  other.SetTo(U("Spot 1"));
  EXPECT_TRUE(cyan.IsToBePrinted());
  EXPECT_TRUE(magenta.IsToBePrinted());
}

TEST(SeparationMappings, CompositeTargetIsAlwaysPrinted)
{
  SeparationMappings list;
  SeparationMapping& mapping = Add(list, "Cyan", "Spot");
  mapping.SetToBePrinted(false);
  Recorder recorder;
  mapping.AddListener(&recorder);
  mapping.SetTo(U("cmyk"));
  EXPECT_TRUE(mapping.IsToBePrinted());
  recorder.messages.clear();
  mapping.SetToBePrinted(false);
  EXPECT_TRUE(mapping.IsToBePrinted());
  EXPECT_TRUE(recorder.messages.empty());
  EXPECT_FALSE(PagoraProcessor::CanSetToPrint(mapping));
  // Setting a name to the value it has announces nothing.
  mapping.SetFrom(U("Cyan"));
  EXPECT_TRUE(recorder.messages.empty());
  mapping.RemoveListener(&recorder);
}

TEST(SeparationMappings, StoredFormGroupsTargetsUnderSortedSources)
{
  SeparationMappings list;
  Add(list, "Magenta", "Spot 1");
  Add(list, "Cyan", "A");
  Add(list, "Cyan", "B").SetToBePrinted(false);
  Add(list, "Cya", "C");  // a prefix sorts first

  PWSDatum stored;
  list.SaveToPWSDatum(stored);
  ASSERT_EQ(stored.GetDataType(), PWSDatum::kList);
  ASSERT_EQ(stored.CountListItems(), 3);
  EXPECT_EQ(Text(stored.GetListItem(1)->GetRecordValue(FourCC("PSon"))), "Cya");
  const PWSDatum& cyan = *stored.GetListItem(2);
  EXPECT_EQ(Text(cyan.GetRecordValue(FourCC("PSon"))), "Cyan");
  const std::vector<const char*> keys = {"PSon", "PSoc", "PSom", "PSoy", "PSok", "PSop", "PSma"};
  ASSERT_EQ(cyan.CountRecordKeys(), static_cast<int32_t>(keys.size()));
  for (std::size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(cyan.GetRecordKeyAt(static_cast<int32_t>(i + 1)), FourCC(keys[i]));
  EXPECT_EQ(cyan.GetRecordValue(FourCC("PSoc"))->GetInteger(), 100);
  EXPECT_EQ(cyan.GetRecordValue(FourCC("PSom"))->GetInteger(), 0);
  const PWSDatum* targets = cyan.GetRecordValue(FourCC("PSma"));
  ASSERT_NE(targets, nullptr);
  ASSERT_EQ(targets->CountListItems(), 2);
  EXPECT_EQ(Text(targets->GetListItem(1)->GetRecordValue(FourCC("PSon"))), "A");
  EXPECT_TRUE(targets->GetListItem(1)->GetRecordValue(FourCC("PSop"))->GetBool());
  EXPECT_EQ(Text(targets->GetListItem(2)->GetRecordValue(FourCC("PSon"))), "B");
  EXPECT_FALSE(targets->GetListItem(2)->GetRecordValue(FourCC("PSop"))->GetBool());
  const PWSDatum& spot = *targets->GetListItem(1);
  EXPECT_EQ(spot.GetRecordValue(FourCC("PSok"))->GetInteger(), 100);  // not a process name

  SeparationMappings empty;
  PWSDatum none;
  empty.SaveToPWSDatum(none);
  EXPECT_EQ(none.GetDataType(), PWSDatum::kList);
  EXPECT_EQ(none.CountListItems(), 0);
}

TEST(SeparationMappings, ReadsBackThroughTheStepAndIgnoresPercentages)
{
  SeparationMappings written;
  Add(written, "Cyan", "Spot \xC3\xA9");
  Add(written, "Magenta", "Spot \xC3\xA9").SetToBePrinted(false);
  Add(written, "Black", "CMYK");
  FrameworkTest::HostActivity host([&](StepKernel::ActivityParameterList& parameters) {
    parameters.push_back(new ActivityParameter(18, FourCC("PSos"), &written, "OutputSeparations"));
  });
  auto stored = FrameworkTest::StoredStep(host);
  ASSERT_NE(stored, nullptr);

  // Percentages that disagree with the names are not read.
  Xml::Element* parameter = const_cast<Xml::Element*>(FrameworkTest::StoredParameter(*stored, "PSos"));
  ASSERT_NE(parameter, nullptr);
  Xml::Element* cyan = parameter->getChildElement(1);
  ASSERT_NE(cyan, nullptr);
  StepKernel::SetStoredValueText(*cyan->getChildElement(1), "7");

  SeparationMappings read;
  Add(read, "Old", "Row");
  FrameworkTest::HostActivity reader([&](StepKernel::ActivityParameterList& parameters) {
    parameters.push_back(new ActivityParameter(18, FourCC("PSos"), &read, "OutputSeparations"));
  });
  reader.ReadPropertiesFromXML(stored.get());
  ASSERT_EQ(read.GetNumberOfItems(), 3);
  // Sources come back in stored (sorted) order.
  EXPECT_EQ(read.GetMapping(0)->GetFrom(), U("Black"));
  EXPECT_EQ(read.GetMapping(0)->GetTo(), U("CMYK"));
  EXPECT_TRUE(read.GetMapping(0)->IsToBePrinted());
  EXPECT_EQ(read.GetMapping(1)->GetFrom(), U("Cyan"));
  EXPECT_EQ(read.GetMapping(1)->GetTo(), U("Spot \xC3\xA9"));
  EXPECT_FALSE(read.GetMapping(1)->IsToBePrinted());
  EXPECT_FALSE(read.GetMapping(2)->IsToBePrinted());

  PWSDatum a, b;
  written.SaveToPWSDatum(a);
  read.SaveToPWSDatum(b);
  EXPECT_EQ(a, b);
}

TEST(SeparationMappings, ListChangesAreBracketedAndAnnounced)
{
  SeparationMappings list;
  Recorder recorder;
  list.AddListener(&recorder);
  PWSList rows;
  list.ReadFromPWSDatum(rows);
  ASSERT_FALSE(recorder.messages.empty());
  EXPECT_EQ(recorder.messages.front(), SeparationMappings::kBeginAction);
  EXPECT_EQ(recorder.messages.back(), SeparationMappings::kEndAction);
  Add(list, "Cyan", "A");
  auto extracted = list.ExtractMapping(0);
  ASSERT_NE(extracted, nullptr);
  EXPECT_EQ(list.GetNumberOfItems(), 0);
  EXPECT_EQ(list.ExtractMapping(0), nullptr);
  list.InsertMapping(5, std::move(extracted));
  EXPECT_EQ(list.GetNumberOfItems(), 1);
  // A row's change reaches list views as an update of its row.
  recorder.messages.clear();
  list.GetMapping(0)->SetTo(U("B"));
  EXPECT_NE(std::find(recorder.messages.begin(), recorder.messages.end(), VelUI::kListModelChangedMessage),
            recorder.messages.end());
  list.Clear();
  EXPECT_EQ(list.GetNumberOfItems(), 0);
  EXPECT_EQ(recorder.messages.back(), SeparationMappings::kModelChanged);
  list.RemoveListener(&recorder);
}

} // namespace
