/*
 * Checks a settings block made of a flag and an ink book name: its defaults, the parameter records
 * it adds to an activity, and the way its values pass through a stored step. InkBookHost embeds
 * the block and has it declare its records during construction. Those records point at the block's
 * own fields, so storing a host reads the fields and reading a step writes them. Whether the block
 * is active counts at the moment it declares, so that state has to be set first.
 */
#include "Framework/VexoInkBooksSettings.h"
#include "FrameworkTestSupport.h"
#include "StepKernel/ActivityParameter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using FrameworkTest::HostActivity;
using PagoraProcessor::VexoInkBooksSettings;
using VelSys::FourCC;

// An activity that embeds the block, switched off or not before it declares it.
class InkBookHost : public HostActivity {
public:
  explicit InkBookHost(bool active) : HostActivity(nullptr)
  {
    // Must come before AddParameters, which declares nothing for an inactive block.
    inkBooks.SetActive(active);
    inkBooks.AddParameters(GetParameters());
  }
  VexoInkBooksSettings inkBooks;
};

TEST(VexoInkBooksSettings, StartsActiveWithTheDesignerBookNotInUse)
{
  VexoInkBooksSettings block;
  EXPECT_TRUE(block.IsActive());
  EXPECT_EQ(block.UseVexoInkBooks, 0);
  EXPECT_EQ(block.PreferredVexoInkBook.GetString(), u"designer");
}

TEST(VexoInkBooksSettings, ActiveBlockDeclaresItsTwoParametersInOrder)
{
  InkBookHost host(true);
  const auto& list = host.GetParameters();
  ASSERT_EQ(list.size(), 2u);

  EXPECT_EQ(list[0].GetType(), 14);
  EXPECT_EQ(list[0].GetKey(), FourCC("VxOn"));
  EXPECT_EQ(list[0].GetSubKey(), 0);
  EXPECT_EQ(list[0].GetName(), "UseVexoInkBooks");
  // The record holds the address of the field, not a copy of its value, so the block has to live
  // as long as the list that refers to it.
  EXPECT_EQ(list[0].GetInteger(), &host.inkBooks.UseVexoInkBooks);

  EXPECT_EQ(list[1].GetType(), 18);
  EXPECT_EQ(list[1].GetKey(), FourCC("VxIB"));
  EXPECT_EQ(list[1].GetSubKey(), 0);
  EXPECT_EQ(list[1].GetName(), "PreferredVexoInkBook");
  EXPECT_EQ(list[1].GetProperty(), &host.inkBooks.PreferredVexoInkBook);
}

// Declaring happens once. Switching the block on afterwards does not add the records that were
// left out.
TEST(VexoInkBooksSettings, InactiveBlockDeclaresNothingEvenWhenSwitchedOnLater)
{
  InkBookHost host(false);
  EXPECT_TRUE(host.GetParameters().empty());
  host.inkBooks.SetActive(true);
  EXPECT_TRUE(host.GetParameters().empty());
}

// The active state is not one of the values, so restoring the defaults must leave it alone.
TEST(VexoInkBooksSettings, SetupDefaultsResetsBothValuesAndKeepsTheActiveState)
{
  VexoInkBooksSettings block;
  block.SetActive(false);
  block.UseVexoInkBooks = 1;
  block.PreferredVexoInkBook.SetString(u"Proof Book");
  block.SetupDefaults();
  EXPECT_FALSE(block.IsActive());
  EXPECT_EQ(block.UseVexoInkBooks, 0);
  EXPECT_EQ(block.PreferredVexoInkBook.GetString(), u"designer");
}

TEST(VexoInkBooksSettings, AppendingToAFullListKeepsEarlierRecordsInPlaceAndOrder)
{
  int32_t a = 0, b = 0, c = 0;
  StepKernel::ActivityParameterList list;
  list.reserve(3);
  list.push_back(new ActivityParameter(0, FourCC("Aaaa"), &a, "A"));
  list.push_back(new ActivityParameter(0, FourCC("Bbbb"), &b, "B"));
  list.push_back(new ActivityParameter(0, FourCC("Cccc"), &c, "C"));
  // Makes sure the list has no spare room, so that the append has to grow it. With room left, the
  // address checks below would prove nothing about growing.
  ASSERT_EQ(list.capacity(), list.size());
  std::vector<const ActivityParameter*> before;
  for (const auto& record : list)
    before.push_back(&record);

  VexoInkBooksSettings block;
  block.AddParameters(list);
  ASSERT_EQ(list.size(), 5u);
  // Growing must not move the records: code that holds a reference to an earlier one still has the
  // same object.
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(&list[i], before[i]);
  EXPECT_EQ(list[3].GetKey(), FourCC("VxOn"));
  EXPECT_EQ(list[4].GetKey(), FourCC("VxIB"));
}

TEST(VexoInkBooksSettings, StoredValuesReadBackIntoAnotherStep)
{
  InkBookHost written(true);
  written.inkBooks.UseVexoInkBooks = 1;
  // The umlaut and the curly quotes check that text beyond ASCII comes back unchanged.
  written.inkBooks.PreferredVexoInkBook.SetString(u"Pr\u00fcfdruck \u201cmatt\u201d");
  auto step = FrameworkTest::StoredStep(written);
  ASSERT_NE(step, nullptr);

  const Xml::Element* flag = FrameworkTest::StoredParameter(*step, "VxOn");
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->getAttributeValue("Name")->toString(), "UseVexoInkBooks");
  EXPECT_EQ(flag->getAttributeValue("Type")->toString(), "14");
  ASSERT_NE(FrameworkTest::StoredParameter(*step, "VxIB"), nullptr);

  // A fresh host starts from the defaults, 0 and "designer", so the values found below can only
  // come from the stored step.
  InkBookHost read(true);
  read.ReadPropertiesFromXML(step.get());
  EXPECT_EQ(read.inkBooks.UseVexoInkBooks, 1);
  EXPECT_EQ(read.inkBooks.PreferredVexoInkBook.GetString(), u"Pr\u00fcfdruck \u201cmatt\u201d");
}

// The step read here does hold both values. An inactive block has no record to match them with, so
// it keeps its defaults; for the same reason it stores no child elements.
TEST(VexoInkBooksSettings, InactiveBlockIsNeitherStoredNorRead)
{
  InkBookHost active(true);
  active.inkBooks.UseVexoInkBooks = 1;
  active.inkBooks.PreferredVexoInkBook.SetString(u"Other");
  auto step = FrameworkTest::StoredStep(active);
  ASSERT_NE(step, nullptr);

  InkBookHost inactive(false);
  EXPECT_EQ(FrameworkTest::StoredStep(inactive)->getChildElementCount(), 0u);
  inactive.ReadPropertiesFromXML(step.get());
  EXPECT_EQ(inactive.inkBooks.UseVexoInkBooks, 0);
  EXPECT_EQ(inactive.inkBooks.PreferredVexoInkBook.GetString(), u"designer");
}

} // namespace
