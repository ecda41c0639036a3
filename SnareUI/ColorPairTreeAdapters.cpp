#include "SnareUI/ColorPairTreeAdapters.h"
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace SnareUI {

using ChromaDuoLib::ColorPairs::ColorPairModel;
using ChromaDuoLib::ColorPairs::EdgeModel;
using ChromaDuoLib::ColorPairs::Property;
using VelUI::VelUITreePath;

namespace {

VelUITreePath PathOf(std::initializer_list<int> indices)
{
  VelUITreePath path;
  for (int index : indices)
    path.ToChild(index);
  return path;
}

constexpr std::uint8_t Bit(Property property) { return static_cast<std::uint8_t>(1u << (static_cast<int>(property) - 6)); }

} // namespace

// Hit rows ------------------------------------------------------------------------------------------

EdgeModelAdapter::EdgeModelAdapter(ColorPairModelAdapter* pair, EdgeModel* hit, int index)
    : mPair(pair), mHit(hit), mIndex(index)
{
  const ColorPairModel& p = *pair->GetColorPair();
  auto record = [this](Property property, bool on) {
    if (on)
      mFlags |= Bit(property);
  };
  record(Property::ReversedDirection, p.HasReversedDirection());
  record(Property::Bidirectional, p.IsBidirectional());
  record(Property::RegularTrap, p.IsRegularTrap());
  record(Property::Pullback, p.IsPullback());
  record(Property::Knockout, p.IsKnockout());
  mDistance = p.GetTrapDistance();
  mTruncation = static_cast<int>(p.GetTruncation());
  mCaps = static_cast<int>(p.GetCaps());
  mCorners = static_cast<int>(p.GetCorners());
  mOpacity = p.GetOpacity();
  if (p.HasProperty(Property::PullbackInk))
    mPullbackInk = p.GetPullbackInk();
}

EdgeModelAdapter::~EdgeModelAdapter() = default;

ColorPairModel* EdgeModelAdapter::GetColorPair() const { return mPair->GetColorPair(); }

bool EdgeModelAdapter::HasPropertyChanged(Property property) const
{
  const ColorPairModel& p = *GetColorPair();
  auto flag = [this](Property key) { return (mFlags & Bit(key)) != 0; };
  switch (property) {
  case Property::ReversedDirection: return p.HasReversedDirection() != flag(property);
  case Property::Bidirectional: return p.IsBidirectional() != flag(property);
  case Property::RegularTrap: return p.IsRegularTrap() != flag(property);
  case Property::Pullback: return p.IsPullback() != flag(property);
  case Property::Knockout: return p.IsKnockout() != flag(property);
  // Distances closer than 0.01 pt and opacities closer than 0.0001 count as unchanged.
  case Property::TrapDistance: return std::fabs(p.GetTrapDistance() - mDistance) >= 0.01;
  case Property::Truncation: return static_cast<int>(p.GetTruncation()) != mTruncation;
  case Property::Caps: return static_cast<int>(p.GetCaps()) != mCaps;
  case Property::Corners: return static_cast<int>(p.GetCorners()) != mCorners;
  case Property::Opacity: return std::fabs(p.GetOpacity() - mOpacity) >= 0.0001;
  case Property::PullbackInk: {
    const bool has = p.HasProperty(Property::PullbackInk);
    if (has != !mPullbackInk.empty())
      return true;
    return has && p.GetPullbackInk() != mPullbackInk;
  }
  default: return false;
  }
}

// Pair rows -----------------------------------------------------------------------------------------

ColorPairModelAdapter::ColorPairModelAdapter(ColorPairListTreeAdapter* tree, const boost::shared_ptr<ColorPairModel>& pair,
                                             int index)
    : mTree(tree), mPair(pair), mIndex(index)
{
  const unsigned long count = mPair->GetCount();
  for (unsigned long j = 0; j < count; ++j) {
    EdgeModelAdapter* hit = mTree->GetEdgeModelAdapter(this, &mPair->GetEdge(j));
    hit->mIndex = static_cast<int>(j);
    mHits.push_back(hit);
  }
  mPair->SetNotifyChangedCallBack([this] { NotifyModelChanged(); });
}

ColorPairModelAdapter::~ColorPairModelAdapter() { mPair->SetNotifyChangedCallBack(boost::function<void()>()); }

void ColorPairModelAdapter::UpdateFromColorPairModel(int index)
{
  mIndex = index;
  const VelUITreePath row = PathOf({index});
  const int n = static_cast<int>(mPair->GetCount());
  for (int i = 0; i < n; ++i) {
    EdgeModel* hit = &mPair->GetEdge(static_cast<unsigned long>(i));
    if (i >= static_cast<int>(mHits.size())) {
      mHits.push_back(mTree->GetEdgeModelAdapter(this, hit));
      mTree->NotifyTreeNodesInserted(row, i, i);
    } else if (mHits[static_cast<std::size_t>(i)]->mHit != hit) {
      EdgeModelAdapter* adapter = mTree->GetEdgeModelAdapter(this, hit);
      auto later = std::find(mHits.begin() + i, mHits.end(), adapter);
      if (later == mHits.end()) {
        mHits.insert(mHits.begin() + i, adapter);
        mTree->NotifyTreeNodesInserted(row, i, i);
      } else {
        const int j = static_cast<int>(later - mHits.begin());
        mHits.erase(mHits.begin() + i, later); // they stay in the hit map
        mTree->NotifyTreeNodesRemoved(row, i, j - 1);
      }
    }
    mHits[static_cast<std::size_t>(i)]->mIndex = i;
  }
  if (static_cast<int>(mHits.size()) > n) {
    const int old = static_cast<int>(mHits.size());
    mHits.resize(static_cast<std::size_t>(n));
    mTree->NotifyTreeNodesRemoved(row, n, old - 1);
  }
}

// The tree ------------------------------------------------------------------------------------------

ColorPairListTreeAdapter::ColorPairListTreeAdapter(ChromaDuoLib::ColorPairs::ColorPairListModel* list)
    : mList(list), mRoot(std::make_unique<VelUI::VelUIModel>())
{
  const unsigned long count = mList->GetCount();
  for (unsigned long i = 0; i < count; ++i) {
    boost::shared_ptr<ColorPairModel> pair;
    mList->GetSharedColorPair(i, pair);
    auto* adapter = new ColorPairModelAdapter(this, pair, static_cast<int>(i));
    mPairs.push_back(adapter);
    mPairMap[pair.get()] = adapter;
  }
}

ColorPairListTreeAdapter::~ColorPairListTreeAdapter()
{
  mRoot.reset();
  for (ColorPairModelAdapter* pair : mPairs)
    delete pair;
  for (auto& [hit, adapter] : mHitMap)
    delete adapter;
  mPairs.clear();
  mPairMap.clear();
  mHitMap.clear();
}

bool ColorPairListTreeAdapter::IsPairRow(const VelUI::VelUIModel* item) const
{
  auto* pair = dynamic_cast<const ColorPairModelAdapter*>(item);
  return pair && pair->mTree == this;
}

int ColorPairListTreeAdapter::GetNumberOfChildren(VelUI::VelUIModel* item) const
{
  if (item && item == mRoot.get())
    return static_cast<int>(mList->GetCount());
  if (IsPairRow(item))
    return static_cast<const ColorPairModelAdapter*>(item)->GetCount();
  return -1;
}

VelUI::VelUIModel* ColorPairListTreeAdapter::GetChildItem(VelUI::VelUIModel* item, int index) const
{
  if (item && item == mRoot.get())
    return mPairs.at(static_cast<std::size_t>(index));
  if (IsPairRow(item))
    return static_cast<const ColorPairModelAdapter*>(item)->GetEdgeModel(index);
  return nullptr;
}

bool ColorPairListTreeAdapter::IsLeaf(VelUI::VelUIModel* item) const
{
  if (item && item == mRoot.get())
    return false;
  if (IsPairRow(item))
    return static_cast<const ColorPairModelAdapter*>(item)->GetCount() <= 1;
  return true;
}

EdgeModelAdapter* ColorPairListTreeAdapter::GetEdgeModelAdapter(ColorPairModelAdapter* pair, EdgeModel* hit)
{
  auto found = mHitMap.find(hit);
  if (found != mHitMap.end()) {
    found->second->mPair = pair;
    return found->second;
  }
  auto* adapter = new EdgeModelAdapter(pair, hit, 0);
  mHitMap[hit] = adapter;
  return adapter;
}

void ColorPairListTreeAdapter::UpdateFromColorPairListModel()
{
  NotifyBeginAction();
  std::vector<std::unique_ptr<ColorPairModelAdapter>> gone;
  const VelUITreePath root;
  const int n = static_cast<int>(mList->GetCount());
  for (int l = 0; l < n; ++l) {
    boost::shared_ptr<ColorPairModel> p;
    mList->GetSharedColorPair(static_cast<unsigned long>(l), p);
    const int rows = static_cast<int>(mPairs.size());
    if (l < rows && mPairs[static_cast<std::size_t>(l)]->GetColorPair() != p.get()) {
      if (mPairMap.count(p.get()) != 0) {
        // The pair sits further down: the rows before it go.
        int removed = 0;
        while (mPairs[static_cast<std::size_t>(l)]->GetColorPair() != p.get()) {
          ColorPairModelAdapter* adapter = mPairs[static_cast<std::size_t>(l)];
          mPairs.erase(mPairs.begin() + l);
          mPairMap.erase(adapter->GetColorPair());
          gone.emplace_back(adapter);
          ++removed;
        }
        NotifyTreeNodesRemoved(root, l, l + removed - 1);
      } else {
        auto* adapter = new ColorPairModelAdapter(this, p, l);
        mPairMap[p.get()] = adapter;
        mPairs.insert(mPairs.begin() + l, adapter);
        NotifyTreeNodesInserted(root, l, l);
      }
    } else if (l >= rows) {
      auto* adapter = new ColorPairModelAdapter(this, p, l);
      mPairMap[p.get()] = adapter;
      mPairs.push_back(adapter);
      NotifyTreeNodesInserted(root, l, l);
    }
    mPairs[static_cast<std::size_t>(l)]->UpdateFromColorPairModel(l);
    if (p->IsSelected()) {
      NotifyTreeNodesUpdated(root, l, l);
      const int hits = static_cast<int>(p->GetCount());
      if (hits > 0)
        NotifyTreeNodesUpdated(PathOf({l}), 0, hits - 1);
    }
  }
  while (static_cast<int>(mPairs.size()) > n) {
    ColorPairModelAdapter* adapter = mPairs.back();
    mPairs.pop_back();
    mPairMap.erase(adapter->GetColorPair());
    gone.emplace_back(adapter);
    const int m = static_cast<int>(mPairs.size());
    NotifyTreeNodesRemoved(root, m, m);
  }
  DoSendMessage(kColorPairUpdateCompleteMessage);
  NotifyEndAction();
  // Views may still look at the removed rows while they handle the removal: delete them last.
  gone.clear();
}

void ColorPairListTreeAdapter::Select(const VelUITreePath& path, const HitFilter& filter)
{
  if (!path.IsValid())
    return;
  if (path.GetDepth() == 1) {
    ColorPairModelAdapter* pair = mPairs.at(static_cast<std::size_t>(path.At(0)));
    for (EdgeModelAdapter* hit : pair->mHits) {
      if (!filter || !filter(hit))
        hit->GetEdgeModel()->SetSelected(true);
    }
  } else if (path.GetDepth() == 2) {
    ColorPairModel& pair = mList->GetColorPair(static_cast<unsigned long>(path.At(0)));
    pair.GetEdge(static_cast<unsigned long>(path.At(1))).SetSelected(true);
  }
}

VelUITreePath ColorPairListTreeAdapter::GetTreePathForNode(const VelUI::VelUIModel* item) const
{
  VelUITreePath path;
  if (auto* hit = dynamic_cast<const EdgeModelAdapter*>(item)) {
    // Found among the live rows without reading the hit's pair row, which may be gone.
    auto found = std::find(mPairs.begin(), mPairs.end(), hit->GetColorPairAdapter());
    if (found != mPairs.end())
      return PathOf({(*found)->GetIndex(), hit->GetIndex()});
  } else if (IsPairRow(item)) {
    return PathOf({static_cast<const ColorPairModelAdapter*>(item)->GetIndex()});
  }
  path.SetInvalid();
  return path;
}

} // namespace SnareUI

namespace SnareUI {

bool AnyHitChanged(const ColorPairModelAdapter& row, const IgnoreTest& ignore, Property property)
{
  for (int i = 0; i < row.GetCount(); ++i) {
    const EdgeModelAdapter* hit = row.GetEdgeModel(i);
    if ((!ignore || !ignore(hit)) && hit->HasPropertyChanged(property))
      return true;
  }
  return false;
}

} // namespace SnareUI
