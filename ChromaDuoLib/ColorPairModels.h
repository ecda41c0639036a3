#pragma once
// The interfaces between whoever finds colour pairs and whoever shows and edits them: a hit,
// a colour pair with its trap settings, and the list of pairs with the selection of hits.
#include "ChromaDuoLib/ColorPatch.h"
#include "ChromaDuoLib/Geometry.h"
#include "ChromaDuoLib/SelectionChanged.h"
#include <boost/function.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace boost { template <class T> class shared_ptr; }

namespace ChromaDuoLib::ColorPairs {

// The properties a colour pair may have; a pair need not have all of them.
enum class Property : int32_t {
  SourcePreview = 0,      // ColorPatch
  TargetPreview = 1,      // ColorPatch
  TrapPreview = 2,        // ColorPatch
  SourceDescription = 3,  // std::string
  TargetDescription = 4,  // std::string
  TrapDescription = 5,    // std::string
  ReversedDirection = 6,  // bool
  Bidirectional = 7,      // bool
  RegularTrap = 8,        // bool
  Pullback = 9,           // bool
  Knockout = 10,          // bool
  TrapDistance = 11,      // double, points
  Truncation = 12,        // Truncation
  Caps = 13,              // Caps
  Corners = 14,           // Corners
  Opacity = 15,           // double, 1.0 = full
  PullbackInks = 16,      // std::vector<std::string>
  PullbackInk = 17,       // std::string
};

enum class Truncation : int32_t { OnEdge = 0, OnCenter = 1 };
enum class Caps : int32_t { Perpendicular = 0, Round = 1, Tangential = 2 };
enum class Corners : int32_t { Rounded = 0, Mitered = 1, Beveled = 2 };

class ColorPairListModel;

// One place where the two colours of a pair meet, as a polyline.
class EdgeModel {
public:
  using EdgeType = int;

  explicit EdgeModel(EdgeType type) : mType(type) {}
  virtual unsigned long GetCount() const = 0;
  virtual const Point& GetPoint(unsigned long index) const = 0;
  virtual ~EdgeModel();

  EdgeType GetType() const { return mType; }
  // The bounds as last cached by CacheBoundingBox.
  const Rectangle& GetBounds() const { return mBounds; }
  // Works the bounds out once; a polyline is complete before its bounds are first asked for.
  void CacheBoundingBox() const;
  // True when the point lies within the tolerance of the polyline; the tolerance is then
  // lowered to the distance found.
  bool ContainsPoint(const Point& point, double& tolerance) const;

  bool IsSelected() const { return mSelected; }
  void SetSelected(bool selected) { mSelected = selected; }
  bool HasChanged() const { return mChanged; }
  void SetChanged(bool changed) { mChanged = changed; }

private:
  bool mSelected = false;
  bool mChanged = false;
  mutable Rectangle mBounds;
  EdgeType mType;
};

// One colour pair: the two colours, the trap between them and its hits. The defaults of the
// property getters are what a pair answers for a property it does not have.
class ColorPairModel {
public:
  ColorPairModel() = default;
  virtual ~ColorPairModel();

  virtual unsigned long GetCount() const = 0;
  virtual const EdgeModel& GetEdge(unsigned long index) const = 0;
  virtual EdgeModel& GetEdge(unsigned long index) = 0;
  virtual const ColorPairListModel& GetList() const = 0;
  virtual ColorPairListModel& GetList() = 0;
  // Same source and target descriptions and previews, each present on both or on neither.
  virtual bool HasSameSourceAndTargetAs(const ColorPairModel& other) const;
  // -1 when the pair has no such preview.
  virtual double GetSourceLuminance() const;
  virtual double GetTargetLuminance() const;
  virtual bool HasProperty(Property key) const = 0;
  // Previews, descriptions and the list of pull-back inks are never edited.
  virtual bool CanModifyProperty(Property key) const;
  virtual const ColorPatch& GetSourcePreview() const;
  virtual const ColorPatch& GetTargetPreview() const;
  virtual const ColorPatch& GetTrapPreview() const;
  virtual const std::string& GetSourceDescription() const;
  virtual const std::string& GetTargetDescription() const;
  virtual const std::string& GetTrapDescription() const;
  virtual const std::vector<std::string>& GetPullbackInks() const;
  virtual bool HasReversedDirection() const { return false; }
  virtual void SetReversedDirection(bool) {}
  virtual bool IsBidirectional() const { return false; }
  virtual void SetBidirectional(bool) {}
  virtual bool IsRegularTrap() const { return false; }
  virtual void SetRegularTrap(bool) {}
  virtual bool IsPullback() const { return false; }
  virtual void SetPullback(bool) {}
  virtual bool IsKnockout() const { return false; }
  virtual void SetKnockout(bool) {}
  virtual double GetTrapDistance() const { return 0.0; }
  virtual void SetTrapDistance(double) {}
  virtual Truncation GetTruncation() const { return Truncation::OnEdge; }
  virtual void SetTruncation(Truncation) {}
  virtual Caps GetCaps() const { return Caps::Perpendicular; }
  virtual void SetCaps(Caps) {}
  virtual Corners GetCorners() const { return Corners::Rounded; }
  virtual void SetCorners(Corners) {}
  virtual double GetOpacity() const { return 1.0; }
  virtual void SetOpacity(double) {}
  virtual const std::string& GetPullbackInk() const;
  virtual void SetPullbackInk(const std::string&) {}
  virtual bool IsSwapped() const { return false; }
  virtual int GetColorPairID() const { return 0; }
  virtual void SetColorPairID(int) {}

  // 0 when the pair has hits and all are selected, 1 when some are, 2 when none are or the
  // pair has no hits.
  int GetSelectionState() const;
  bool IsSelected() const { return GetSelectionState() == 0; }
  void SetSelected(bool selected);
  bool HasChangedEdges() const;

  void SetNotifyChangedCallBack(boost::function<void()> callback) { mChanged = std::move(callback); }
  void NotifyChanged()
  {
    if (mChanged)
      mChanged();
  }

private:
  boost::function<void()> mChanged;
};

// The list of colour pairs, with the selection of hits across the whole list. Nothing here
// notifies: whoever changes the selection calls NotifySelectionChanged when done.
class ColorPairListModel : public SelectionChangedBroadcaster {
public:
  ColorPairListModel() = default;
  ~ColorPairListModel() override;

  virtual unsigned long GetCount() const = 0;
  virtual const ColorPairModel& GetColorPair(unsigned long index) const = 0;
  virtual ColorPairModel& GetColorPair(unsigned long index) = 0;
  // A shared owning reference to the very pair GetColorPair answers for the index.
  virtual void GetSharedColorPair(unsigned long index, boost::shared_ptr<ColorPairModel>& pair) = 0;
  // Applies `modify` to the selected hits, splitting and merging pairs as needed.
  virtual void ModifySelectedEdges(boost::function<void(ColorPairModel&)> modify) = 0;

  // The properties pair equality compares, in the order added.
  void AddProperty(Property key) { mProperties.push_back(key); }
  int GetPropertyCount() const { return static_cast<int>(mProperties.size()); }
  Property GetProperty(int index) const { return mProperties.at(static_cast<std::size_t>(index)); }

  void ClearSelection();
  // Selects (or with toggle inverts) the hit nearest to the point within the tolerance.
  void AddToSelection(const Point& point, double tolerance, bool toggle);
  // Selects (or with toggle inverts) every hit whose bounds lie wholly inside the rectangle.
  void AddToSelection(const Rectangle& rectangle, bool toggle);
  Rectangle GetSelectionBounds() const;
  unsigned long GetSelectionCount() const;
  // Pairs that make a regular, pull-back or knockout trap.
  unsigned long GetTrappingCount() const;
  void MarkSelectedEdgesAsChanged();
  void MarkAllEdgesAsUnchanged();

private:
  std::vector<Property> mProperties;
};

} // namespace ChromaDuoLib::ColorPairs
