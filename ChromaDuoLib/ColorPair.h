#pragma once
// The library's own hits, colour pairs and colour-pair list. A host derives its list from
// ColorPairList and supplies GetSharedColorPair.
#include "ChromaDuoLib/ColorPairModels.h"
#include <boost/shared_ptr.hpp>
#include <map>
#include <memory>

namespace ChromaDuoLib::ColorPairs {

class ColorPairList;

// A hit stored as its list of points.
class Edge : public EdgeModel {
public:
  explicit Edge(EdgeType type) : EdgeModel(type) {}
  ~Edge() override;
  // Points are added before the hit's bounds are first asked for.
  void AddPoint(double x, double y) { mPoints.emplace_back(x, y); }
  unsigned long GetCount() const override { return mPoints.size(); }
  const Point& GetPoint(unsigned long index) const override { return mPoints.at(index); }

private:
  std::vector<Point> mPoints;
};

// A colour pair that stores its hits and exactly the properties set on it. Stored values are
// never changed in place, so copies share them until one of them sets a key anew; copies
// share their hit objects, selection and changed flags included.
class ColorPair : public ColorPairModel {
public:
  explicit ColorPair(ColorPairList& list) : mList(&list) {}
  // The same list, callback, hits, stored values and ID.
  ColorPair(const ColorPair& other) = default;
  ColorPair& operator=(const ColorPair&) = delete;
  ~ColorPair() override;

  virtual std::unique_ptr<ColorPair> Clone() const;
  virtual std::unique_ptr<Edge> CreateNewEdge(EdgeModel::EdgeType type);
  // Called after every SetProperty; derived pairs keep related properties consistent here.
  virtual void PropertyChanged(Property key);

  // Creates a hit through CreateNewEdge and appends it; the caller then adds its points.
  boost::shared_ptr<Edge> AddEdge(EdgeModel::EdgeType type);
  unsigned long GetCount() const override { return mEdges.size(); }
  const EdgeModel& GetEdge(unsigned long index) const override { return *mEdges.at(index); }
  EdgeModel& GetEdge(unsigned long index) override { return *mEdges.at(index); }
  const ColorPairListModel& GetList() const override;
  ColorPairListModel& GetList() override;

  // The stored value of a key; a key that is not stored, or is stored with another type,
  // answers a default of the type. Instances: ColorPatch, std::string,
  // std::vector<std::string>, bool, double, Truncation, Caps and Corners.
  template <class T> const T& GetProperty(Property key) const;
  // Stores a fresh copy under the key, then calls PropertyChanged, also when the value is the same.
  template <class T> void SetProperty(Property key, const T& value);

  bool HasProperty(Property key) const override;
  bool CanModifyProperty(Property key) const override;

  // Named accessors of the properties; a property the pair does not have answers the
  // defaults of ColorPairModel.
  const ColorPatch& GetSourcePreview() const override;
  const ColorPatch& GetTargetPreview() const override;
  const ColorPatch& GetTrapPreview() const override;
  const std::string& GetSourceDescription() const override;
  const std::string& GetTargetDescription() const override;
  const std::string& GetTrapDescription() const override;
  const std::vector<std::string>& GetPullbackInks() const override;
  bool HasReversedDirection() const override;
  void SetReversedDirection(bool value) override { SetProperty(Property::ReversedDirection, value); }
  bool IsBidirectional() const override;
  void SetBidirectional(bool value) override { SetProperty(Property::Bidirectional, value); }
  bool IsRegularTrap() const override;
  void SetRegularTrap(bool value) override { SetProperty(Property::RegularTrap, value); }
  bool IsPullback() const override;
  void SetPullback(bool value) override { SetProperty(Property::Pullback, value); }
  bool IsKnockout() const override;
  void SetKnockout(bool value) override { SetProperty(Property::Knockout, value); }
  double GetTrapDistance() const override;
  void SetTrapDistance(double value) override { SetProperty(Property::TrapDistance, value); }
  Truncation GetTruncation() const override;
  void SetTruncation(Truncation value) override { SetProperty(Property::Truncation, value); }
  Caps GetCaps() const override;
  void SetCaps(Caps value) override { SetProperty(Property::Caps, value); }
  Corners GetCorners() const override;
  void SetCorners(Corners value) override { SetProperty(Property::Corners, value); }
  double GetOpacity() const override;
  void SetOpacity(double value) override { SetProperty(Property::Opacity, value); }
  const std::string& GetPullbackInk() const override;
  void SetPullbackInk(const std::string& value) override { SetProperty(Property::PullbackInk, value); }
  // Not a property: no part in HasProperty, equality or PropertyChanged.
  int GetColorPairID() const override { return mColorPairID; }
  void SetColorPairID(int id) override { mColorPairID = id; }

  // Same source and target, and equal in every trap property the list declares.
  bool operator==(const ColorPair& other) const;
  bool operator!=(const ColorPair& other) const { return !(*this == other); }

  // Moves the selected hits into a new pair (a Clone) that is in no list yet; this pair keeps
  // the others. The order inside each group is not kept.
  boost::shared_ptr<ColorPair> SplitOffSelectedEdges();
  // Appends the other pair's hits, which it keeps too.
  void MergeEdges(const ColorPair& other);

protected:
  bool IsStored(Property key) const { return mProperties.count(key) != 0; }
  // Stored as a boolean with the value true.
  bool IsStoredAndOn(Property key) const;

private:
  struct Value {
    virtual ~Value() = default;
  };
  template <class T> struct TypedValue : Value {
    explicit TypedValue(const T& v) : value(v) {}
    T value;
  };
  template <class T> const T* Find(Property key) const;

  ColorPairList* mList;
  std::vector<boost::shared_ptr<Edge>> mEdges;
  std::map<Property, boost::shared_ptr<const Value>> mProperties;
  int mColorPairID = 0;
};

// A list of shared colour pairs.
class ColorPairList : public ColorPairListModel {
public:
  ColorPairList() = default;
  ~ColorPairList() override;

  virtual std::unique_ptr<ColorPair> CreateNewColorPair();
  // Creates a pair through CreateNewColorPair and appends it. Nothing is notified.
  boost::shared_ptr<ColorPair> AddColorPair();

  unsigned long GetCount() const override { return mPairs.size(); }
  const ColorPairModel& GetColorPair(unsigned long index) const override { return *mPairs.at(index); }
  ColorPairModel& GetColorPair(unsigned long index) override { return *mPairs.at(index); }
  // Applies `modify` to the selected hits: pairs whose hits are only partly selected are
  // split, and a pair that became equal to an earlier one is merged into it. The selected
  // hits are marked changed. An empty `modify` with a hit selected throws
  // boost::bad_function_call before anything changes.
  void ModifySelectedEdges(boost::function<void(ColorPairModel&)> modify) override;

protected:
  // The stored pair at an index, for the host's GetSharedColorPair.
  const boost::shared_ptr<ColorPair>& GetStoredColorPair(unsigned long index) const { return mPairs.at(index); }

private:
  std::vector<boost::shared_ptr<ColorPair>> mPairs;
};

} // namespace ChromaDuoLib::ColorPairs
