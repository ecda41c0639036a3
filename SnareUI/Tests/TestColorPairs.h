#pragma once
// Small colour-pair lists for the tests: pairs built from a few values, in a list the test can
// reorder, and the sample list as a host would show it.
#include "ChromaDuoLib/ColorPair.h"
#include "ChromaDuoLib/DummyColorPairList.h"
#include "SnareUI/ColorPairTreeAdapters.h"
#include "VelUI/Models/VelUITreeModel.h"
#include "VelSys/Broadcaster.h"
#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

namespace SnareUITest {

using namespace ChromaDuoLib::ColorPairs;

// A pair whose swap flag and modifiability the test sets.
class TestPair : public ColorPair {
public:
  explicit TestPair(ColorPairList& list) : ColorPair(list) {}
  TestPair(const TestPair&) = default;
  std::unique_ptr<ColorPair> Clone() const override { return std::make_unique<TestPair>(*this); }
  bool IsSwapped() const override { return swapped; }
  bool CanModifyProperty(Property key) const override
  {
    for (Property locked : lockedProperties)
      if (locked == key)
        return false;
    return ColorPair::CanModifyProperty(key);
  }
  bool swapped = false;
  std::vector<Property> lockedProperties;
};

// A list whose order the test changes directly.
class TestList : public ColorPairList {
public:
  TestList()
  {
    for (Property key : {Property::RegularTrap, Property::Pullback, Property::Knockout, Property::TrapDistance,
                         Property::Opacity, Property::PullbackInk})
      AddProperty(key);
  }
  std::unique_ptr<ColorPair> CreateNewColorPair() override { return std::make_unique<TestPair>(*this); }
  // A pair with `hits` hits (edge type `type`) and the usual trap values.
  boost::shared_ptr<TestPair> Add(int hits, EdgeModel::EdgeType type = 1)
  {
    auto pair = boost::shared_ptr<TestPair>(new TestPair(*this));
    pair->SetProperty(Property::SourcePreview, ColorPatch(1.0, 1.0, 0.0));
    // Each pair its own target colour: pairs of one source and target group together in the tree.
    pair->SetProperty(Property::TargetPreview, ColorPatch(0.0, 0.5, 1.0 - 0.05 * static_cast<double>(pairs.size())));
    pair->SetProperty(Property::SourceDescription, std::string("Yellow"));
    pair->SetProperty(Property::TargetDescription, std::string("Blue"));
    pair->SetProperty(Property::ReversedDirection, false);
    pair->SetProperty(Property::Bidirectional, false);
    pair->SetProperty(Property::RegularTrap, true);
    pair->SetProperty(Property::Pullback, false);
    pair->SetProperty(Property::Knockout, false);
    pair->SetProperty(Property::TrapDistance, 0.25);
    pair->SetProperty(Property::Truncation, Truncation::OnCenter);
    pair->SetProperty(Property::Caps, Caps::Round);
    pair->SetProperty(Property::Corners, Corners::Mitered);
    pair->SetProperty(Property::Opacity, 1.0);
    for (int i = 0; i < hits; ++i)
      pair->AddEdge(type)->AddPoint(i, i);
    pairs.push_back(pair);
    return pair;
  }
  unsigned long GetCount() const override { return pairs.size(); }
  const ColorPairModel& GetColorPair(unsigned long index) const override { return *pairs.at(index); }
  ColorPairModel& GetColorPair(unsigned long index) override { return *pairs.at(index); }
  void GetSharedColorPair(unsigned long index, boost::shared_ptr<ColorPairModel>& pair) override { pair = pairs.at(index); }

  std::vector<boost::shared_ptr<TestPair>> pairs;
};

// The sample list as a host shows it: the host supplies the shared pairs.
class SampleList : public DummyColorPairList {
public:
  SampleList() { Fill(); }
  void GetSharedColorPair(unsigned long index, boost::shared_ptr<ColorPairModel>& pair) override
  {
    pair = GetStoredColorPair(index);
  }
};

// The tree notifications an adapter sends, as text: "+[]0-0", "-[2]2-4", "=[]1-1", "bega".
class TreeLog : public VelSys::Listener {
public:
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter* parameter) override
  {
    if (message == VelUI::kTreeModelChangedMessage) {
      const auto* event = static_cast<VelUI::TreeModelUpdateParameter*>(parameter)->GetValue();
      static const char kAction[] = {'+', '-', '='};
      std::string path = "[";
      for (auto i = event->GetParentPath().Begin(); i != event->GetParentPath().End(); ++i)
        path += (path.size() > 1 ? "," : "") + std::to_string(*i);
      path += "]";
      entries.push_back(std::string(1, kAction[event->GetAction()]) + path + std::to_string(event->GetBeginChildIndex()) + "-" +
                        std::to_string(event->GetEndChildIndex()));
    } else {
      entries.push_back(std::string{char(message >> 24), char(message >> 16), char(message >> 8), char(message)});
    }
    return true;
  }
  std::vector<std::string> entries;
};

} // namespace SnareUITest
