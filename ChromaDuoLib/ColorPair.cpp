/*
 * Keeps a colour pair as a map of typed, immutable values plus a vector of shared hits, and edits
 * the selected hits of a whole list at once. SetProperty swaps in a new value and then calls
 * PropertyChanged, while reads go through Find, which checks the stored type. ModifySelectedEdges
 * splits a partly selected pair, lets the callback change the split, and folds the result into an
 * earlier pair that operator== finds equal. The list's declared properties steer that comparison,
 * so they belong in place before the first edit.
 */
#include "ChromaDuoLib/ColorPair.h"
#include <algorithm>

namespace ChromaDuoLib::ColorPairs {

Edge::~Edge() = default;
ColorPair::~ColorPair() = default;
ColorPairList::~ColorPairList() = default;

namespace {
// What GetProperty answers for a key that is not stored with the asked type.
template <class T> const T& DefaultValue()
{
  // Static, because callers get a reference that must outlive the call. A missing double gives 0.0
  // here, whereas GetOpacity on the same pair answers 1.0.
  static const T value{};
  return value;
}
template <> const ColorPatch& DefaultValue<ColorPatch>()
{
  static const ColorPatch value(ColorPatch::Empty, 1);
  return value;
}
} // namespace

template <class T> const T* ColorPair::Find(Property key) const
{
  auto found = mProperties.find(key);
  if (found == mProperties.end())
    return nullptr;
  // A value stored with another type fails the cast and counts as missing here, though IsStored
  // still finds its key.
  auto typed = dynamic_cast<const TypedValue<T>*>(found->second.get());
  return typed ? &typed->value : nullptr;
}

template <class T> const T& ColorPair::GetProperty(Property key) const
{
  const T* value = Find<T>(key);
  return value ? *value : DefaultValue<T>();
}

template <class T> void ColorPair::SetProperty(Property key, const T& value)
{
  // Replaces the pointer and leaves the old value alone, so a clone that shares it keeps reading
  // it. A reference obtained earlier from GetProperty lasts only as long as some pair still holds
  // the old value.
  mProperties[key] = boost::shared_ptr<const Value>(new TypedValue<T>(value));
  PropertyChanged(key);
}

// The template bodies are visible only in this source file, so other sources can link only with
// the types instantiated here. A property of a new type needs its own line.
#define CHROMADUOLIB_PROPERTY_TYPE(T)                                 \
  template const T& ColorPair::GetProperty<T>(Property key) const;   \
  template void ColorPair::SetProperty<T>(Property key, const T& value);
CHROMADUOLIB_PROPERTY_TYPE(ColorPatch)
CHROMADUOLIB_PROPERTY_TYPE(std::string)
CHROMADUOLIB_PROPERTY_TYPE(std::vector<std::string>)
CHROMADUOLIB_PROPERTY_TYPE(bool)
CHROMADUOLIB_PROPERTY_TYPE(double)
CHROMADUOLIB_PROPERTY_TYPE(Truncation)
CHROMADUOLIB_PROPERTY_TYPE(Caps)
CHROMADUOLIB_PROPERTY_TYPE(Corners)
#undef CHROMADUOLIB_PROPERTY_TYPE

std::unique_ptr<ColorPair> ColorPair::Clone() const { return std::make_unique<ColorPair>(*this); }

std::unique_ptr<Edge> ColorPair::CreateNewEdge(EdgeModel::EdgeType type) { return std::make_unique<Edge>(type); }

// Runs after the value is stored, so an override reads the new one; if it calls SetProperty
// itself, it is entered again.
void ColorPair::PropertyChanged(Property) {}

boost::shared_ptr<Edge> ColorPair::AddEdge(EdgeModel::EdgeType type)
{
  boost::shared_ptr<Edge> edge(CreateNewEdge(type));
  mEdges.push_back(edge);
  return edge;
}

// The list is held by a plain pointer and not owned, so it must outlive any use of this call,
// operator== included.
const ColorPairListModel& ColorPair::GetList() const { return *mList; }
ColorPairListModel& ColorPair::GetList() { return *mList; }

bool ColorPair::IsStoredAndOn(Property key) const
{
  const bool* value = Find<bool>(key);
  return value && *value;
}

bool ColorPair::HasProperty(Property key) const
{
  if (key == Property::PullbackInk)
    return IsStored(key) && IsStoredAndOn(Property::Pullback) && !GetPullbackInks().empty();
  return IsStored(key);
}

bool ColorPair::CanModifyProperty(Property key) const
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
  case Property::Bidirectional:
    return IsStored(key) && (IsStoredAndOn(Property::Knockout) || IsStoredAndOn(Property::RegularTrap)) &&
           !IsStoredAndOn(Property::Pullback);
  // The ink itself need not be stored: with pull-back on and a non-empty ink list this is true
  // even while HasProperty is false, so a first ink can be set.
  case Property::PullbackInk:
    return IsStoredAndOn(Property::Pullback) && !GetPullbackInks().empty();
  default:
    return IsStored(key);
  }
}

// A named getter answers the stored value, or the model's default for a missing one.
#define CHROMADUOLIB_GETTER(Type, Name, Key)                      \
  Type ColorPair::Name() const                                      \
  {                                                                 \
    using Value = std::remove_cv_t<std::remove_reference_t<Type>>;  \
    const Value* value = Find<Value>(Property::Key);                \
    return value ? *value : ColorPairModel::Name();                 \
  }
// The qualified call to ColorPairModel is not virtual, so the fallback cannot come back to this
// class. HasProperty is not asked: a stored pull-back ink is answered even with pull-back off.
CHROMADUOLIB_GETTER(const ColorPatch&, GetSourcePreview, SourcePreview)
CHROMADUOLIB_GETTER(const ColorPatch&, GetTargetPreview, TargetPreview)
CHROMADUOLIB_GETTER(const ColorPatch&, GetTrapPreview, TrapPreview)
CHROMADUOLIB_GETTER(const std::string&, GetSourceDescription, SourceDescription)
CHROMADUOLIB_GETTER(const std::string&, GetTargetDescription, TargetDescription)
CHROMADUOLIB_GETTER(const std::string&, GetTrapDescription, TrapDescription)
CHROMADUOLIB_GETTER(const std::vector<std::string>&, GetPullbackInks, PullbackInks)
CHROMADUOLIB_GETTER(bool, HasReversedDirection, ReversedDirection)
CHROMADUOLIB_GETTER(bool, IsBidirectional, Bidirectional)
CHROMADUOLIB_GETTER(bool, IsRegularTrap, RegularTrap)
CHROMADUOLIB_GETTER(bool, IsPullback, Pullback)
CHROMADUOLIB_GETTER(bool, IsKnockout, Knockout)
CHROMADUOLIB_GETTER(double, GetTrapDistance, TrapDistance)
CHROMADUOLIB_GETTER(Truncation, GetTruncation, Truncation)
CHROMADUOLIB_GETTER(Caps, GetCaps, Caps)
CHROMADUOLIB_GETTER(Corners, GetCorners, Corners)
CHROMADUOLIB_GETTER(double, GetOpacity, Opacity)
CHROMADUOLIB_GETTER(const std::string&, GetPullbackInk, PullbackInk)
#undef CHROMADUOLIB_GETTER

bool ColorPair::operator==(const ColorPair& other) const
{
  if (!HasSameSourceAndTargetAs(other))
    return false;
  // Only this pair's list is asked. If it declares no properties, pairs with the same source and
  // target are equal whatever their trap settings.
  const ColorPairListModel& list = GetList();
  for (int i = 0; i < list.GetPropertyCount(); ++i) {
    const Property key = list.GetProperty(i);
    bool differ = false;
    switch (key) {
    case Property::ReversedDirection:
    case Property::Bidirectional:
    case Property::RegularTrap:
    case Property::Pullback:
    case Property::Knockout:
    case Property::TrapDistance:
    case Property::Opacity:
    case Property::Truncation:
    case Property::Caps:
    case Property::Corners:
    case Property::PullbackInk: {
      const bool mine = HasProperty(key), theirs = other.HasProperty(key);
      if (mine != theirs)
        return false;
      if (!mine)
        continue;
      switch (key) {
      case Property::ReversedDirection: differ = HasReversedDirection() != other.HasReversedDirection(); break;
      case Property::Bidirectional: differ = IsBidirectional() != other.IsBidirectional(); break;
      case Property::RegularTrap: differ = IsRegularTrap() != other.IsRegularTrap(); break;
      case Property::Pullback: differ = IsPullback() != other.IsPullback(); break;
      case Property::Knockout: differ = IsKnockout() != other.IsKnockout(); break;
      // Exact comparison without a tolerance: 0.1 + 0.2 and 0.3 count as different distances.
      case Property::TrapDistance: differ = !(GetTrapDistance() == other.GetTrapDistance()); break;
      case Property::Opacity: differ = !(GetOpacity() == other.GetOpacity()); break;
      case Property::Truncation: differ = GetTruncation() != other.GetTruncation(); break;
      case Property::Caps: differ = GetCaps() != other.GetCaps(); break;
      case Property::Corners: differ = GetCorners() != other.GetCorners(); break;
      default: differ = GetPullbackInk() != other.GetPullbackInk(); break;
      }
      break;
    }
    default:
      break;
    }
    if (differ)
      return false;
  }
  return true;
}

boost::shared_ptr<ColorPair> ColorPair::SplitOffSelectedEdges()
{
  boost::shared_ptr<ColorPair> split(Clone());
  // Unselected hits to the front: the first selected from the front changes places with the
  // last unselected from the back until the two scans meet.
  auto first = mEdges.begin();
  // Hits before first are unselected, hits from last on are selected. With S1 U1 S2 U2 (S
  // selected, U not), S1 and U2 change places, giving U2 U1 S2 S1; first then stops at S2, last
  // comes down to it, and the split takes S2 S1.
  auto last = mEdges.end();
  for (;;) {
    while (first != last && !(*first)->IsSelected())
      ++first;
    if (first == last)
      break;
    --last;
    while (first != last && (*last)->IsSelected())
      --last;
    if (first == last)
      break;
    std::iter_swap(first, last);
    ++first;
  }
  // Has to come before the erase, which drops these pointers and invalidates first. It also
  // replaces the full set of hits the clone started with.
  split->mEdges.assign(first, mEdges.end());
  mEdges.erase(first, mEdges.end());
  return split;
}

void ColorPair::MergeEdges(const ColorPair& other)
{
  // A copy first, so that merging a pair with itself is safe.
  const std::vector<boost::shared_ptr<Edge>> edges = other.mEdges;
  mEdges.insert(mEdges.end(), edges.begin(), edges.end());
}

std::unique_ptr<ColorPair> ColorPairList::CreateNewColorPair() { return std::make_unique<ColorPair>(*this); }

boost::shared_ptr<ColorPair> ColorPairList::AddColorPair()
{
  boost::shared_ptr<ColorPair> pair(CreateNewColorPair());
  mPairs.push_back(pair);
  return pair;
}

void ColorPairList::ModifySelectedEdges(boost::function<void(ColorPairModel&)> modify)
{
  if (!modify)
    for (const auto& pair : mPairs)
      if (pair->GetSelectionState() != 2)
        throw boost::bad_function_call();

  // Collected beside mPairs, which is being walked and still shows the old entries to modify.
  std::vector<boost::shared_ptr<ColorPair>> result;
  for (const auto& pair : mPairs) {
    switch (pair->GetSelectionState()) {
    case 0:
      result.push_back(pair);
      modify(*pair);
      break;
    // The remainder keeps its settings and its place, and the split follows it directly. If modify
    // changes nothing that equality looks at, the split folds back into the remainder or an
    // earlier equal pair.
    case 1: {
      result.push_back(pair);
      boost::shared_ptr<ColorPair> split = pair->SplitOffSelectedEdges();
      result.push_back(split);
      modify(*split);
      break;
    }
    default:
      result.push_back(pair);
      break;
    }
    // Only the entry appended last is compared: it folds into the earliest equal entry.
    const boost::shared_ptr<ColorPair> last = result.back();
    for (const auto& entry : result) {
      if (entry == last)
        continue;
      // For two pairs of the same colours with trap distances 1 and 2, setting the second to 1
      // moves its hits into the first and drops the second.
      if (*entry == *last) {
        entry->MergeEdges(*last);
        // This shortens the vector being walked, so the break has to follow at once.
        result.pop_back();
        break;
      }
    }
  }
  mPairs.swap(result);
  // Comes after the swap, because the marking walks mPairs and would otherwise miss split-off
  // hits. The selection sits on the hits, so it survives splitting and merging.
  MarkSelectedEdgesAsChanged();
}

} // namespace ChromaDuoLib::ColorPairs
