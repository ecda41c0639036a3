/*
 * Answers questions about hits and their selection through the virtual accessors of whatever class
 * stores the pairs. The list reaches its hits through ForEachEdge and matches a point or a
 * rectangle against their geometry. Bounds are worked out on first need, so the code here calls
 * CacheBoundingBox before it reads them. Selected and changed flags live on the hits, and the
 * state of a pair or list is counted anew from them at each call.
 */
#include "ChromaDuoLib/ColorPairModels.h"
#include <algorithm>
#include <cmath>

namespace ChromaDuoLib::ColorPairs {

EdgeModel::~EdgeModel() = default;

void EdgeModel::CacheBoundingBox() const
{
  if (!mBounds.IsEmpty())
    return;
  const unsigned long count = GetCount();
  for (unsigned long i = 0; i < count; ++i) {
    const Point& point = GetPoint(i);
    // The first point seeds the rectangle; adding it to the default one would draw that
    // rectangle's own coordinates into the bounds. Without points the bounds stay as they were.
    if (i == 0)
      mBounds = Rectangle(point.GetX(), point.GetY(), point.GetX(), point.GetY());
    else
      mBounds.AddPoint(point);
  }
}

// The tolerance is both limit and result: a match lowers it, so later segments must be at least as
// near. For a segment from (0,0) to (10,0), the point (5,2) and tolerance 3, the first point is
// about 5.4 away and misses; the segment gives |5 * 0 - 2 * 10| / 10 = 2, and the tolerance
// becomes 2.
bool EdgeModel::ContainsPoint(const Point& point, double& tolerance) const
{
  CacheBoundingBox();
  const unsigned long count = GetCount();
  if (count == 0)
    return false;
  const double x = point.GetX(), y = point.GetY();
  if (x < mBounds.GetLeft() - tolerance || x > mBounds.GetRight() + tolerance || y < mBounds.GetTop() - tolerance ||
      y > mBounds.GetBottom() + tolerance)
    return false;

  bool hit = false;
  const Point& first = GetPoint(0);
  const double toFirst = std::hypot(x - first.GetX(), y - first.GetY());
  // For a polyline of one point this test decides alone, as the loop below does not run.
  if (tolerance >= toFirst) {
    tolerance = toFirst;
    hit = true;
  }
  for (unsigned long i = 1; i < count; ++i) {
    const Point& a = GetPoint(i - 1);
    const Point& b = GetPoint(i);
    const double x0 = a.GetX(), y0 = a.GetY(), x1 = b.GetX(), y1 = b.GetY();
    if (x < std::min(x0, x1) - tolerance || y < std::min(y0, y1) - tolerance || x > std::max(x0, x1) + tolerance ||
        y > std::max(y0, y1) + tolerance)
      continue;
    const double length = std::hypot(x1 - x0, y1 - y0);
    // A segment of no length has no line to measure against; its end is covered elsewhere.
    if (!(length > 0))
      continue;
    // Measures to the endless line through a and b, so the box test above has to rule out far
    // points on it: with tolerance 3, (20,0) is skipped for the segment (0,0) to (10,0) because 20
    // > 13.
    const double distance = std::fabs((x - x0) * (y1 - y0) - (y - y0) * (x1 - x0)) / length;
    if (tolerance >= distance) {
      tolerance = distance;
      hit = true;
    }
  }
  return hit;
}

ColorPairModel::~ColorPairModel() = default;

bool ColorPairModel::HasSameSourceAndTargetAs(const ColorPairModel& other) const
{
  // Calls through the member pointer stay virtual, so the derived getters answer. The patches are
  // compared only when the descriptions agree.
  auto matches = [&](Property key, auto get) {
    const bool mine = HasProperty(key), theirs = other.HasProperty(key);
    if (mine != theirs)
      return false;
    return !mine || (this->*get)() == (other.*get)();
  };
  return matches(Property::SourceDescription, &ColorPairModel::GetSourceDescription) &&
         matches(Property::TargetDescription, &ColorPairModel::GetTargetDescription) &&
         matches(Property::SourcePreview, &ColorPairModel::GetSourcePreview) &&
         matches(Property::TargetPreview, &ColorPairModel::GetTargetPreview);
}

double ColorPairModel::GetSourceLuminance() const
{
  return HasProperty(Property::SourcePreview) ? GetSourcePreview().GetLuminance() : -1.0;
}

double ColorPairModel::GetTargetLuminance() const
{
  return HasProperty(Property::TargetPreview) ? GetTargetPreview().GetLuminance() : -1.0;
}

bool ColorPairModel::CanModifyProperty(Property key) const
{
  switch (key) {
  case Property::SourcePreview:
  case Property::TargetPreview:
  case Property::TrapPreview:
  case Property::SourceDescription:
  case Property::TargetDescription:
  case Property::TrapDescription:
  case Property::PullbackInks:
    return false;
  default:
    return HasProperty(key);
  }
}

namespace {
const ColorPatch& EmptyPatch()
{
  static const ColorPatch patch(ColorPatch::Empty, 1);
  return patch;
}
const std::string& EmptyString()
{
  static const std::string text;
  return text;
}
} // namespace

const ColorPatch& ColorPairModel::GetSourcePreview() const { return EmptyPatch(); }
const ColorPatch& ColorPairModel::GetTargetPreview() const { return EmptyPatch(); }
const ColorPatch& ColorPairModel::GetTrapPreview() const { return EmptyPatch(); }
const std::string& ColorPairModel::GetSourceDescription() const { return EmptyString(); }
const std::string& ColorPairModel::GetTargetDescription() const { return EmptyString(); }
const std::string& ColorPairModel::GetTrapDescription() const { return EmptyString(); }
const std::string& ColorPairModel::GetPullbackInk() const { return EmptyString(); }

const std::vector<std::string>& ColorPairModel::GetPullbackInks() const
{
  static const std::vector<std::string> none;
  return none;
}

int ColorPairModel::GetSelectionState() const
{
  const unsigned long count = GetCount();
  unsigned long selected = 0;
  for (unsigned long i = 0; i < count; ++i)
    if (GetEdge(i).IsSelected())
      ++selected;
  // Tested first: a pair without hits has selected equal to count, 0 and 0, and would otherwise be
  // taken for fully selected and handed to modify.
  if (count == 0 || selected == 0)
    return 2;
  return selected == count ? 0 : 1;
}

void ColorPairModel::SetSelected(bool selected)
{
  const unsigned long count = GetCount();
  for (unsigned long i = 0; i < count; ++i)
    GetEdge(i).SetSelected(selected);
}

bool ColorPairModel::HasChangedEdges() const
{
  const unsigned long count = GetCount();
  for (unsigned long i = 0; i < count; ++i)
    if (GetEdge(i).HasChanged())
      return true;
  return false;
}

ColorPairListModel::~ColorPairListModel() = default;

namespace {
// Visits every hit of every pair, in list order.
template <class List, class Visit> void ForEachEdge(List& list, Visit visit)
{
  // The counts are read before the visits, so visit must not add or remove pairs or hits.
  const unsigned long pairs = list.GetCount();
  for (unsigned long p = 0; p < pairs; ++p) {
    auto& pair = list.GetColorPair(p);
    const unsigned long edges = pair.GetCount();
    for (unsigned long e = 0; e < edges; ++e)
      visit(pair.GetEdge(e));
  }
}
} // namespace

void ColorPairListModel::ClearSelection()
{
  ForEachEdge(*this, [](EdgeModel& edge) { edge.SetSelected(false); });
}

void ColorPairListModel::AddToSelection(const Point& point, double tolerance, bool toggle)
{
  // The tolerance only shrinks, so the last hit found is the nearest; of equally near hits
  // the last in list order.
  EdgeModel* found = nullptr;
  // ContainsPoint lowers this very tolerance. Starting at 5 with hits at distances 3, 4 and 1, the
  // first lowers it to 3, the second fails, and the third lowers it to 1 and is kept.
  ForEachEdge(*this, [&](EdgeModel& edge) {
    if (edge.ContainsPoint(point, tolerance))
      found = &edge;
  });
  // Done after the walk, so that hits found on the way and then beaten by a nearer one stay
  // unchanged.
  if (found)
    found->SetSelected(toggle ? !found->IsSelected() : true);
}

void ColorPairListModel::AddToSelection(const Rectangle& rectangle, bool toggle)
{
  ForEachEdge(*this, [&](EdgeModel& edge) {
    edge.CacheBoundingBox();
    // A copy, since Intersect works in place. Bounds from 2 to 6 against a rectangle from 0 to 5
    // leave 2 to 5, which differs from the bounds, so a hit that sticks out is passed over.
    Rectangle overlap = edge.GetBounds();
    overlap.Intersect(rectangle);
    if (!overlap.IsEmpty() && overlap == edge.GetBounds())
      edge.SetSelected(toggle ? !edge.IsSelected() : true);
  });
}

Rectangle ColorPairListModel::GetSelectionBounds() const
{
  Rectangle bounds;
  ForEachEdge(*this, [&](const EdgeModel& edge) {
    if (!edge.IsSelected())
      return;
    edge.CacheBoundingBox();
    // Replaces the default rectangle instead of uniting with it, which would keep its coordinates.
    // Later empty bounds are skipped because Unite would take in their corners.
    if (bounds.IsEmpty())
      bounds = edge.GetBounds();
    else if (!edge.GetBounds().IsEmpty())
      bounds.Unite(edge.GetBounds());
  });
  return bounds;
}

unsigned long ColorPairListModel::GetSelectionCount() const
{
  unsigned long count = 0;
  ForEachEdge(*this, [&](const EdgeModel& edge) {
    if (edge.IsSelected())
      ++count;
  });
  return count;
}

// A pair with more than one of the three traps on counts once.
unsigned long ColorPairListModel::GetTrappingCount() const
{
  unsigned long count = 0;
  const unsigned long pairs = GetCount();
  for (unsigned long p = 0; p < pairs; ++p) {
    const ColorPairModel& pair = GetColorPair(p);
    if ((pair.HasProperty(Property::RegularTrap) && pair.IsRegularTrap()) ||
        (pair.HasProperty(Property::Pullback) && pair.IsPullback()) ||
        (pair.HasProperty(Property::Knockout) && pair.IsKnockout()))
      ++count;
  }
  return count;
}

void ColorPairListModel::MarkSelectedEdgesAsChanged()
{
  // Adds to earlier marks: a changed hit that is no longer selected keeps its flag until
  // MarkAllEdgesAsUnchanged.
  ForEachEdge(*this, [](EdgeModel& edge) {
    if (edge.IsSelected())
      edge.SetChanged(true);
  });
}

void ColorPairListModel::MarkAllEdgesAsUnchanged()
{
  ForEachEdge(*this, [](EdgeModel& edge) { edge.SetChanged(false); });
}

} // namespace ChromaDuoLib::ColorPairs
