#include "VelSys/Geometry.h"

#include <gtest/gtest.h>

namespace {

using Matrix = VelSys::TemplateMatrix<double>;
using Point = VelSys::TemplatePoint<double>;
using Rect = VelSys::TemplateRectangle<int>;

void ExpectNear(const Matrix& a, const Matrix& b)
{
  EXPECT_NEAR(a.m00, b.m00, 1e-12);
  EXPECT_NEAR(a.m01, b.m01, 1e-12);
  EXPECT_NEAR(a.m10, b.m10, 1e-12);
  EXPECT_NEAR(a.m11, b.m11, 1e-12);
  EXPECT_NEAR(a.tx, b.tx, 1e-12);
  EXPECT_NEAR(a.ty, b.ty, 1e-12);
}

TEST(TemplatePoint, StoresTheVerticalCoordinateFirst)
{
  const VelSys::TemplatePoint<int> p(3, 7);
  EXPECT_EQ(p.v, 3);
  EXPECT_EQ(p.h, 7);
  EXPECT_EQ(p + VelSys::TemplatePoint<int>(1, 1), VelSys::TemplatePoint<int>(4, 8));
  EXPECT_EQ(VelSys::TemplatePoint<double>(p), Point(3.0, 7.0));
}

TEST(TemplateRectangle, IsTopLeftBottomRightWithExclusiveBottomAndRight)
{
  Rect r(10, 20, 40, 80);
  EXPECT_EQ(r.GetWidth(), 60);
  EXPECT_EQ(r.GetHeight(), 30);
  EXPECT_TRUE(r.Contains(VelSys::TemplatePoint<int>(10, 20)));
  EXPECT_FALSE(r.Contains(VelSys::TemplatePoint<int>(40, 20)));
  EXPECT_FALSE(r.Contains(VelSys::TemplatePoint<int>(10, 80)));
  r.MoveBy(5, -10); // horizontal first
  EXPECT_EQ(r, Rect(0, 25, 30, 85));
  EXPECT_TRUE(Rect(0, 0, 0, 5).IsEmpty());
}

TEST(TemplateRectangle, IntersectsAndUnites)
{
  const Rect a(0, 0, 10, 10);
  const Rect b(5, 5, 20, 20);
  EXPECT_EQ(Intersection(a, b), Rect(5, 5, 10, 10));
  EXPECT_EQ(Union(a, b), Rect(0, 0, 20, 20));
  EXPECT_TRUE(Intersection(a, Rect(10, 10, 20, 20)).IsEmpty());
  EXPECT_EQ(Union(Rect(), b), b);
  EXPECT_TRUE(a.Intersects(b));
  EXPECT_FALSE(a.Intersects(Rect(10, 0, 20, 10)));
  EXPECT_TRUE(Union(a, b).Contains(a));
}

TEST(TemplateRectangle, MovesInsetsAndResizes)
{
  VelSys::TemplateRectangle<double> r(0, 0, 10, 20);
  r.MoveTo(VelSys::TemplatePoint<double>(5, 7));
  EXPECT_EQ(r, VelSys::TemplateRectangle<double>(5, 7, 15, 27));
  r.Inset(2, 1); // horizontal first
  EXPECT_EQ(r, VelSys::TemplateRectangle<double>(6, 9, 14, 25));
  r.SetSize(4, 3);
  EXPECT_EQ(r, VelSys::TemplateRectangle<double>(6, 9, 9, 13));
  EXPECT_EQ(Rect(r), Rect(6, 9, 9, 13));
  EXPECT_EQ(r.GetTopLeft(), Point(6, 9));
}

TEST(TemplateMatrix, DefaultsToTheIdentityAndMapsPoints)
{
  const Matrix identity;
  EXPECT_TRUE(identity.IsIdentity());
  const Matrix m(2, 1, 0, 3, 10, 20); // x' = 2x + y + 10, y' = 3y + 20
  double x = 1, y = 2;
  m.Transform(x, y);
  EXPECT_DOUBLE_EQ(x, 14);
  EXPECT_DOUBLE_EQ(y, 26);
  const Point p = m.Transform(Point(2, 1)); // v = 2, h = 1
  EXPECT_DOUBLE_EQ(p.h, 14);
  EXPECT_DOUBLE_EQ(p.v, 26);
}

TEST(TemplateMatrix, ProductAppliesTheRightFactorFirst)
{
  const Matrix scale = Matrix::Scaling(2, 2);
  const Matrix move = Matrix::Translation(5, 0);
  double x = 1, y = 1;
  (move * scale).Transform(x, y);
  EXPECT_DOUBLE_EQ(x, 7); // scaled, then moved
  EXPECT_DOUBLE_EQ(y, 2);
  Matrix m = scale;
  m.Concat(move);
  EXPECT_EQ(m, move * scale);
  m = scale;
  m.Precat(move);
  EXPECT_EQ(m, scale * move);
}

TEST(TemplateMatrix, InvertFromGivesTheInverse)
{
  const Matrix m(2, 1, -1, 3, 10, -4);
  Matrix inverse;
  ASSERT_TRUE(inverse.InvertFrom(m));
  ExpectNear(inverse * m, Matrix());
  ExpectNear(m * inverse, Matrix());
  Matrix self = m;
  ASSERT_TRUE(self.InvertFrom(self));
  ExpectNear(self, inverse);
}

TEST(TemplateMatrix, InvertFromLeavesTheTargetUnchangedForASingularMatrix)
{
  const Matrix singular(1, 2, 2, 4, 5, 6); // determinant 0
  Matrix target(3, 0, 0, 3, 1, 1);
  EXPECT_FALSE(target.InvertFrom(singular));
  EXPECT_EQ(target, Matrix(3, 0, 0, 3, 1, 1));
  Matrix identity;
  EXPECT_FALSE(identity.InvertFrom(Matrix(0, 0, 0, 0, 0, 0)));
  EXPECT_TRUE(identity.IsIdentity());
}

} // namespace
