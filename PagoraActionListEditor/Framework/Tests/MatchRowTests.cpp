#include "Framework/MatchColorSeparationModel.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using PagoraProcessor::MatchColorSeparationModel;

TEST(MatchColorSeparationModel, KeepsTheValuesItIsMadeWith)
{
  const MatchColorSeparationModel row(u"Spot", 20.0, 80.0, true);
  EXPECT_EQ(row.GetString(), Uni16String(u"Spot"));
  EXPECT_EQ(row.GetStart(), 20.0);
  EXPECT_EQ(row.GetEnd(), 80.0);
  EXPECT_TRUE(row.GetOverprint());
}

TEST(MatchColorSeparationModel, OverprintPutsBothValuesBackToZero)
{
  struct Case {
    const char* change;
    std::function<void(MatchColorSeparationModel&)> apply;
    double start, end;
  } cases[] = {
    {"overprint on", [](MatchColorSeparationModel& row) { row.SetOverprint(true); }, 0.0, 0.0},
    {"overprint off", [](MatchColorSeparationModel& row) { row.SetOverprint(false); }, 20.0, 80.0},
    {"start, overprint off", [](MatchColorSeparationModel& row) { row.SetStart(35.0); }, 35.0, 80.0},
    {"start, overprint on",
     [](MatchColorSeparationModel& row) {
       row.SetOverprint(true);
       row.SetStart(35.0);
     },
     0.0, 0.0},
    {"end, overprint on",
     [](MatchColorSeparationModel& row) {
       row.SetOverprint(true);
       row.SetEnd(50.0);
     },
     0.0, 0.0},
    {"name, made overprinting", [](MatchColorSeparationModel& row) { row.SetString(u"Other"); }, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    const bool madeOverprinting = std::string(c.change) == "name, made overprinting";
    MatchColorSeparationModel row(u"Spot", 20.0, 80.0, madeOverprinting);
    c.apply(row);
    EXPECT_EQ(row.GetStart(), c.start);
    EXPECT_EQ(row.GetEnd(), c.end);
  }
}

} // namespace
