#pragma once
// The colour-pair list as a two-level toolkit tree: one row per pair, one child row per hit of
// the pair. The tree adapter owns the row items and keeps them in step with the list, announcing
// exactly what was inserted, removed and updated. Hit rows remember their pair's trap settings
// as they were when the hit was first shown, so that the columns can mark later changes.
#include "ChromaDuoLib/ColorPairModels.h"
#include "VelUI/Models/VelUITreeModel.h"
#include "VelUI/Models/VelUITreePath.h"
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace SnareUI {

class ColorPairListTreeAdapter;
class ColorPairModelAdapter;

// The message the tree adapter sends at the end of each update, before 'enda'.
inline constexpr unsigned long kColorPairUpdateCompleteMessage = VelSys::FourCC("UCpl");

class EdgeModelAdapter : public VelUI::VelUIModel {
public:
  EdgeModelAdapter(ColorPairModelAdapter* pair, ChromaDuoLib::ColorPairs::EdgeModel* hit, int index);
  ~EdgeModelAdapter() override;

  ChromaDuoLib::ColorPairs::EdgeModel* GetEdgeModel() const { return mHit; }
  // The pair of the pair row the hit hangs under now.
  ChromaDuoLib::ColorPairs::ColorPairModel* GetColorPair() const;
  ColorPairModelAdapter* GetColorPairAdapter() const { return mPair; }
  int GetIndex() const { return mIndex; }
  // Whether the pair's value of `property` differs from the one recorded for this hit.
  bool HasPropertyChanged(ChromaDuoLib::ColorPairs::Property property) const;
  std::string GetOriginalPullbackInk() const { return mPullbackInk; }

private:
  friend class ColorPairListTreeAdapter;
  friend class ColorPairModelAdapter;

  ColorPairModelAdapter* mPair;
  ChromaDuoLib::ColorPairs::EdgeModel* mHit;
  int mIndex;
  std::uint8_t mFlags = 0; // reversed, bidirectional, regular, pull-back, knockout
  double mDistance = 0.0;
  int mTruncation = 0;
  int mCaps = 0;
  int mCorners = 0;
  double mOpacity = 1.0;
  std::string mPullbackInk;
};

class ColorPairModelAdapter : public VelUI::VelUIModel {
public:
  ColorPairModelAdapter(ColorPairListTreeAdapter* tree, const boost::shared_ptr<ChromaDuoLib::ColorPairs::ColorPairModel>& pair,
                        int index);
  ~ColorPairModelAdapter() override;

  ChromaDuoLib::ColorPairs::ColorPairModel* GetColorPair() const { return mPair.get(); }
  int GetCount() const { return static_cast<int>(mHits.size()); }
  // Throws std::out_of_range outside the hit rows.
  EdgeModelAdapter* GetEdgeModel(int index) const { return mHits.at(static_cast<std::size_t>(index)); }
  int GetIndex() const { return mIndex; }
  ColorPairListTreeAdapter* GetTreeAdapter() const { return mTree; }
  // Brings the hit rows in line with the pair's hits, announcing each change under [index].
  void UpdateFromColorPairModel(int index);

private:
  friend class ColorPairListTreeAdapter;

  ColorPairListTreeAdapter* mTree;
  boost::shared_ptr<ChromaDuoLib::ColorPairs::ColorPairModel> mPair;
  std::vector<EdgeModelAdapter*> mHits; // owned by the tree's hit map
  int mIndex;
};

class ColorPairListTreeAdapter : public VelUI::VelUITreeModel {
public:
  using HitFilter = std::function<bool(const EdgeModelAdapter*)>;

  explicit ColorPairListTreeAdapter(ChromaDuoLib::ColorPairs::ColorPairListModel* list);
  ~ColorPairListTreeAdapter() override;

  VelUI::VelUIModel* GetRootItem() const override { return mRoot.get(); }
  int GetNumberOfChildren(VelUI::VelUIModel* item) const override;
  VelUI::VelUIModel* GetChildItem(VelUI::VelUIModel* item, int index) const override;
  bool IsLeaf(VelUI::VelUIModel* item) const override;

  ChromaDuoLib::ColorPairs::ColorPairListModel* GetList() const { return mList; }
  // The hit's adapter, re-pointed to `pair`; a new one (index 0) the first time.
  EdgeModelAdapter* GetEdgeModelAdapter(ColorPairModelAdapter* pair, ChromaDuoLib::ColorPairs::EdgeModel* hit);
  // Brings the tree in line with the list after the list changed.
  void UpdateFromColorPairListModel();
  // Selects in the colour-pair model: a pair row's hits that `filter` does not ignore, or a hit
  // row's hit. Never deselects.
  void Select(const VelUI::VelUITreePath& path, const HitFilter& filter);
  VelUI::VelUITreePath GetTreePathForNode(const VelUI::VelUIModel* item) const;
  // Whether `item` is a pair row of this tree.
  bool IsPairRow(const VelUI::VelUIModel* item) const;

private:
  friend class ColorPairModelAdapter;

  ChromaDuoLib::ColorPairs::ColorPairListModel* mList;
  std::unique_ptr<VelUI::VelUIModel> mRoot;
  std::vector<ColorPairModelAdapter*> mPairs; // owned
  std::map<const ChromaDuoLib::ColorPairs::ColorPairModel*, ColorPairModelAdapter*> mPairMap;
  std::map<const ChromaDuoLib::ColorPairs::EdgeModel*, EdgeModelAdapter*> mHitMap; // owned
};

} // namespace SnareUI

namespace SnareUI {

// The functions the review pane hands to its columns.
using IgnoreTest = std::function<bool(const EdgeModelAdapter*)>;
using HitCountFunction = std::function<int(const ColorPairModelAdapter*)>;
using HitNumberFunction = std::function<int(const EdgeModelAdapter*)>;
using ValueCallback = std::function<void(const double&)>;
using TrapPropertyCallback = std::function<void(const ChromaDuoLib::ColorPairs::Property&, bool)>;
using ShapePropertyCallback = std::function<void(VelUI::VelUIModel*, const ChromaDuoLib::ColorPairs::Property&, int)>;
using PullbackInkCallback = std::function<void(VelUI::VelUIModel*, const std::string&)>;
using PatchCallback = std::function<void(ChromaDuoLib::ColorPairs::ColorPairModel&)>;

// Whether a pair row has a hit, not ignored by `ignore`, whose pair changed `property` since the
// hit was first shown. The walk stops at the first one.
bool AnyHitChanged(const ColorPairModelAdapter& row, const IgnoreTest& ignore, ChromaDuoLib::ColorPairs::Property property);

} // namespace SnareUI
