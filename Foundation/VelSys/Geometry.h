#pragma once
// Point, rectangle and affine matrix of the system library. Points and rectangles store the
// vertical coordinate first (v, h; top, left, bottom, right) as their constructors take them;
// operations that take separate coordinates take the horizontal one first.
#include <algorithm>

namespace VelSys {

template <class T>
struct TemplatePoint {
  T v{};
  T h{};

  constexpr TemplatePoint() = default;
  constexpr TemplatePoint(T vertical, T horizontal) : v(vertical), h(horizontal) {}
  template <class U>
  constexpr explicit TemplatePoint(const TemplatePoint<U>& other) : v(static_cast<T>(other.v)), h(static_cast<T>(other.h))
  {
  }

  constexpr TemplatePoint& operator+=(const TemplatePoint& other)
  {
    v += other.v;
    h += other.h;
    return *this;
  }
  constexpr TemplatePoint& operator-=(const TemplatePoint& other)
  {
    v -= other.v;
    h -= other.h;
    return *this;
  }
  friend constexpr TemplatePoint operator+(TemplatePoint a, const TemplatePoint& b) { return a += b; }
  friend constexpr TemplatePoint operator-(TemplatePoint a, const TemplatePoint& b) { return a -= b; }
  friend constexpr bool operator==(const TemplatePoint& a, const TemplatePoint& b) = default;
};

// Bottom and right are exclusive in size computations: the width is right - left.
template <class T>
struct TemplateRectangle {
  T top{};
  T left{};
  T bottom{};
  T right{};

  constexpr TemplateRectangle() = default;
  constexpr TemplateRectangle(T t, T l, T b, T r) : top(t), left(l), bottom(b), right(r) {}
  constexpr TemplateRectangle(const TemplatePoint<T>& topLeft, const TemplatePoint<T>& bottomRight)
      : top(topLeft.v), left(topLeft.h), bottom(bottomRight.v), right(bottomRight.h)
  {
  }
  template <class U>
  constexpr explicit TemplateRectangle(const TemplateRectangle<U>& other)
      : top(static_cast<T>(other.top)), left(static_cast<T>(other.left)), bottom(static_cast<T>(other.bottom)),
        right(static_cast<T>(other.right))
  {
  }

  constexpr T GetWidth() const { return right - left; }
  constexpr T GetHeight() const { return bottom - top; }
  constexpr TemplatePoint<T> GetTopLeft() const { return {top, left}; }
  constexpr TemplatePoint<T> GetBottomRight() const { return {bottom, right}; }
  // True when the rectangle encloses no area.
  constexpr bool IsEmpty() const { return !(bottom > top && right > left); }
  // Top and left inclusive, bottom and right exclusive.
  constexpr bool Contains(const TemplatePoint<T>& point) const
  {
    return point.v >= top && point.v < bottom && point.h >= left && point.h < right;
  }
  constexpr bool Contains(const TemplateRectangle& other) const
  {
    return other.top >= top && other.left >= left && other.bottom <= bottom && other.right <= right;
  }
  constexpr bool Intersects(const TemplateRectangle& other) const { return !Intersection(*this, other).IsEmpty(); }

  constexpr void MoveBy(T horizontal, T vertical)
  {
    left += horizontal;
    right += horizontal;
    top += vertical;
    bottom += vertical;
  }
  constexpr void MoveBy(const TemplatePoint<T>& delta) { MoveBy(delta.h, delta.v); }
  // Moves the top-left corner to the point, keeping the size.
  constexpr void MoveTo(const TemplatePoint<T>& topLeft) { MoveBy(topLeft.h - left, topLeft.v - top); }
  // Moves each side inwards by the amount (outwards for negative amounts).
  constexpr void Inset(T horizontal, T vertical)
  {
    left += horizontal;
    right -= horizontal;
    top += vertical;
    bottom -= vertical;
  }
  constexpr void SetSize(T width, T height)
  {
    right = left + width;
    bottom = top + height;
  }

  // The common part; an empty rectangle (with sides as computed) when they do not overlap.
  friend constexpr TemplateRectangle Intersection(const TemplateRectangle& a, const TemplateRectangle& b)
  {
    return {std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom), std::min(a.right, b.right)};
  }
  // The smallest rectangle enclosing both; an empty rectangle adds nothing.
  friend constexpr TemplateRectangle Union(const TemplateRectangle& a, const TemplateRectangle& b)
  {
    if (a.IsEmpty())
      return b;
    if (b.IsEmpty())
      return a;
    return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom), std::max(a.right, b.right)};
  }
  friend constexpr bool operator==(const TemplateRectangle& a, const TemplateRectangle& b) = default;
};

// Affine matrix of six numbers in the order m00, m01, m10, m11, tx, ty: the point (x, y) maps to
// (m00*x + m01*y + tx, m10*x + m11*y + ty). Default construction gives the identity. Products act
// on column vectors: (A * B) applies B first, then A.
template <class T>
struct TemplateMatrix {
  T m00 = 1;
  T m01 = 0;
  T m10 = 0;
  T m11 = 1;
  T tx = 0;
  T ty = 0;

  constexpr TemplateMatrix() = default;
  constexpr TemplateMatrix(T a00, T a01, T a10, T a11, T x, T y) : m00(a00), m01(a01), m10(a10), m11(a11), tx(x), ty(y) {}

  static constexpr TemplateMatrix Identity() { return {}; }
  static constexpr TemplateMatrix Translation(T x, T y) { return {1, 0, 0, 1, x, y}; }
  static constexpr TemplateMatrix Scaling(T sx, T sy) { return {sx, 0, 0, sy, 0, 0}; }

  constexpr T Determinant() const { return m00 * m11 - m01 * m10; }
  constexpr bool IsIdentity() const { return *this == TemplateMatrix(); }

  // Makes this matrix the inverse of `source` and answers true; when the determinant of
  // `source` is exactly 0 this matrix is left unchanged and the answer is false.
  constexpr bool InvertFrom(const TemplateMatrix& source)
  {
    const T det = source.Determinant();
    if (det == 0)
      return false;
    const TemplateMatrix s = source; // source may be this matrix
    m00 = s.m11 / det;
    m01 = -s.m01 / det;
    m10 = -s.m10 / det;
    m11 = s.m00 / det;
    tx = -(m00 * s.tx + m01 * s.ty);
    ty = -(m10 * s.tx + m11 * s.ty);
    return true;
  }

  // Maps a point given as separate coordinates, horizontal first, in place.
  constexpr void Transform(T& x, T& y) const
  {
    const T nx = m00 * x + m01 * y + tx;
    const T ny = m10 * x + m11 * y + ty;
    x = nx;
    y = ny;
  }
  constexpr TemplatePoint<T> Transform(const TemplatePoint<T>& point) const
  {
    T x = point.h;
    T y = point.v;
    Transform(x, y);
    return {y, x};
  }
  // Maps a distance: the translation is not applied.
  constexpr void TransformVector(T& x, T& y) const
  {
    const T nx = m00 * x + m01 * y;
    const T ny = m10 * x + m11 * y;
    x = nx;
    y = ny;
  }

  // this = this * other: `other` acts first.
  constexpr TemplateMatrix& Precat(const TemplateMatrix& other) { return *this = *this * other; }
  // this = other * this: `other` acts after this matrix.
  constexpr TemplateMatrix& Concat(const TemplateMatrix& other) { return *this = other * *this; }

  friend constexpr TemplateMatrix operator*(const TemplateMatrix& a, const TemplateMatrix& b)
  {
    return {a.m00 * b.m00 + a.m01 * b.m10,
            a.m00 * b.m01 + a.m01 * b.m11,
            a.m10 * b.m00 + a.m11 * b.m10,
            a.m10 * b.m01 + a.m11 * b.m11,
            a.m00 * b.tx + a.m01 * b.ty + a.tx,
            a.m10 * b.tx + a.m11 * b.ty + a.ty};
  }
  friend constexpr bool operator==(const TemplateMatrix& a, const TemplateMatrix& b) = default;
};

} // namespace VelSys
