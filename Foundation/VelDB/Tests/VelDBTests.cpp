#include "VelDB/Layer.h"
#include "VelDB/VelDB.h"
#include "VelSys/VelMath.h"

#include <gtest/gtest.h>

TEST(VelDB, CountsSeventyTwoThousandUnitsPerInch)
{
  EXPECT_EQ(VelDB::getppi(), 72000);
  // The conversions the activities write with it: 25.4 mm is one inch, 6 pt a twelfth.
  EXPECT_EQ(VelSys::iround(VelDB::getppi() * 25.4 / 25.4), 72000);
  EXPECT_EQ(VelSys::muldiv(6, VelDB::getppi(), 72), 6000);
  EXPECT_EQ(VelSys::muldiv(20, VelDB::getppi(), 254), 5669);
}

TEST(VelDBLayer, KeepsItsName)
{
  VelDB::Layer layer("Dielines \xC3\xA9");
  EXPECT_EQ(layer.GetName(), "Dielines \xC3\xA9");
  layer.SetName("Varnish");
  EXPECT_EQ(layer.GetName(), "Varnish");
  EXPECT_TRUE(VelDB::Layer().GetName().empty());
}
