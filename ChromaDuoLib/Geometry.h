#pragma once
// Positions and boxes in page coordinates.

namespace ChromaDuoLib::ColorPairs {

class Point {
public:
  Point(double x, double y) : mX(x), mY(y) {}
  double GetX() const { return mX; }
  void SetX(double x) { mX = x; }
  double GetY() const { return mY; }
  void SetY(double y) { mY = y; }
  bool operator==(const Point& other) const { return mX == other.mX && mY == other.mY; }
  bool operator!=(const Point& other) const { return !(*this == other); }

private:
  double mX;
  double mY;
};

class Rectangle {
public:
  Rectangle() = default;
  Rectangle(double left, double top, double right, double bottom)
      : mLeft(left), mTop(top), mRight(right), mBottom(bottom) {}

  double GetLeft() const { return mLeft; }
  void SetLeft(double value) { mLeft = value; }
  double GetTop() const { return mTop; }
  void SetTop(double value) { mTop = value; }
  double GetRight() const { return mRight; }
  void SetRight(double value) { mRight = value; }
  double GetBottom() const { return mBottom; }
  void SetBottom(double value) { mBottom = value; }

  bool operator==(const Rectangle& other) const
  {
    return mLeft == other.mLeft && mTop == other.mTop && mRight == other.mRight && mBottom == other.mBottom;
  }
  bool operator!=(const Rectangle& other) const { return !(*this == other); }

  // Empty only without extent in both directions: the bounds of a straight horizontal or
  // vertical line are not empty.
  bool IsEmpty() const { return mLeft >= mRight && mTop >= mBottom; }
  // Widens the box to take in the point; the box is not seeded from its first point.
  void AddPoint(const Point& point);
  void Unite(const Rectangle& other);
  // Shrinks the box to the overlap; all 0 when there is none. Boxes that only touch keep
  // the line they share.
  void Intersect(const Rectangle& other);

private:
  double mLeft = 0;
  double mTop = 0;
  double mRight = 0;
  double mBottom = 0;
};

} // namespace ChromaDuoLib::ColorPairs
