#include "Framework/NameRowList.h"
#include "FrameworkTestSupport.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "VelUI/Models/VelUIStringModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using PagoraProcessor::NameRowList;
using VelSys::FourCC;

const StepKernel::SeparationNameProperty kRowNamePrototype;
const VelGen::PreferenceEntry kNameRowFields[] = {
  {-1, 18, &kRowNamePrototype, FourCC("ROLi"), "Name"},
  {0, 5, nullptr, 0, nullptr},
};

// What each way of changing the rows touches: a row's text set in its own model (as a pane's
// cell sets it) that row alone, every change of the rows the whole.
TEST(NameRowList, AChangeOfTheRowsTouchesTheWholeAndARowsTextThatRowAlone)
{
  struct Case {
    const char* what;
    std::function<void(NameRowList&)> change;
    std::string touched;
  };
  const auto text = [](NameRowList& list, int row, const char16_t* to) {
    static_cast<VelUI::VelUIStringModel*>(list.GetItem(row))->SetString(to);
  };
  const Case cases[] = {
    {"nothing", [](NameRowList&) {}, ""},
    {"a row's text", [&](NameRowList& list) { text(list, 1, u"Red"); }, "1"},
    {"two rows' texts", [&](NameRowList& list) { text(list, 2, u"Red"), text(list, 0, u"Blue"); }, "0 2"},
    {"a row's text set to itself", [&](NameRowList& list) { text(list, 1, u"Magenta"); }, ""},
    {"a row added", [](NameRowList& list) { list.Append(u"Black"); }, "whole"},
    {"a row inserted", [](NameRowList& list) { list.InsertString(0, u"Black"); }, "whole"},
    {"a row removed", [](NameRowList& list) { list.RemoveString(1); }, "whole"},
    {"rows moved", [](NameRowList& list) { list.InsertItems(0, list.ExtractItems({1, 2})); }, "whole"},
    {"a row replaced in the list", [](NameRowList& list) { list.SetString(1, u"Magenta"); }, "whole"},
    {"the rows cleared", [](NameRowList& list) { list.Clear(); }, "whole"},
    {"the rows read", [](NameRowList& list) { list.ReadFromPWSDatum(PWSList()); }, "whole"},
  };
  for (const Case& c : cases) {
    NameRowList list(kNameRowFields, FourCC("pnam"));
    for (const char16_t* name : {u"Cyan", u"Magenta", u"Yellow"})
      list.Append(name);
    ASSERT_EQ(FrameworkTest::TakeTouchesText(list), "whole") << "a new list";
    ASSERT_EQ(FrameworkTest::TakeTouchesText(list), "") << "asked again";
    c.change(list);
    EXPECT_EQ(FrameworkTest::TakeTouchesText(list), c.touched) << c.what;
  }
}

} // namespace
