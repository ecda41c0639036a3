/*
 * Makes three sample colour pairs and holds the rules by which a sample's trap kinds switch one
 * another. Fill asks the list for a pair, gives it ink counts, colours and trap settings, and then
 * adds hits built from points. Storing a trap kind leads to PropertyChanged, which may store
 * further kinds and so enter itself again. The ink counts play no part there: CanModifyProperty
 * alone reads them, to say which kinds may be edited.
 */
#include "ChromaDuoLib/DummyColorPairList.h"
#include <cstdlib>

namespace ChromaDuoLib::ColorPairs {

DummyColorPair::~DummyColorPair() = default;

// The copy takes the ink counts along, so a pair split off from a sample is gated as its origin
// is.
std::unique_ptr<ColorPair> DummyColorPair::Clone() const { return std::make_unique<DummyColorPair>(*this); }

bool DummyColorPair::CanModifyProperty(Property key) const
{
  // The ink counts can only narrow the base answer. Fill's counts of 1 and 0 leave at most the
  // regular trap, 1 and 1 add the knockout but not the pull-back, since 1 is not above 1, and 1
  // and 4 admit all three.
  const bool allowed = ColorPair::CanModifyProperty(key);
  switch (key) {
  case Property::RegularTrap:
    return allowed && mFirstInkCount > 0;
  case Property::Knockout:
    return allowed && mSecondInkCount > 0;
  case Property::Pullback:
    return allowed && mSecondInkCount > 1;
  default:
    return allowed;
  }
}

void DummyColorPair::PropertyChanged(Property key)
{
  // Each consequence is a SetProperty of its own and so runs these rules again.
  auto turnOffIfOn = [this](Property other) {
    // Testing first leaves an absent key absent instead of storing false for it.
    if (IsStoredAndOn(other))
      SetProperty(other, false);
  };
  const bool on = IsStoredAndOn(key);
  switch (key) {
  case Property::Knockout:
    if (on) {
      turnOffIfOn(Property::Pullback);
      turnOffIfOn(Property::RegularTrap);
    }
    break;
  case Property::Pullback:
    if (on) {
      turnOffIfOn(Property::Knockout);
      // A pull-back goes together with a regular trap. From regular off, pull-back off and
      // knockout on, switching the pull-back on ends with regular on, pull-back on and knockout
      // off.
      if (IsStored(Property::RegularTrap) && !IsStoredAndOn(Property::RegularTrap))
        SetProperty(Property::RegularTrap, true);
    }
    break;
  case Property::RegularTrap:
    // An absent regular trap would otherwise look like one switched off and take the pull-back
    // down with it.
    if (!IsStored(key))
      break;
    if (on)
      turnOffIfOn(Property::Knockout);
    else
      turnOffIfOn(Property::Pullback);
    break;
  default:
    break;
  }
}

DummyColorPairList::DummyColorPairList()
{
  // 16 is the one number left out between 0 and 17, so a difference in that key alone does not
  // make two pairs unequal.
  for (int key : {0, 6, 7, 1, 3, 4, 5, 2, 8, 9, 10, 11, 12, 13, 14, 15, 17})
    AddProperty(static_cast<Property>(key));
}

DummyColorPairList::~DummyColorPairList() = default;

std::unique_ptr<ColorPair> DummyColorPairList::CreateNewColorPair() { return std::make_unique<DummyColorPair>(*this); }

namespace {

constexpr int kHitType = 1;
// A point is 1/72 inch and an inch is 25.4 mm, so 0.1 mm is 0.1 / 25.4 * 72 = 0.28346 points.
constexpr double kOneTenthMillimetreInPoints = 0.28346456692913385;
constexpr double kTwoTenthsMillimetreInPoints = 0.5669291338582677;

void AddHit(ColorPair& pair, std::initializer_list<std::pair<double, double>> points)
{
  boost::shared_ptr<Edge> edge = pair.AddEdge(kHitType);
  for (const auto& [x, y] : points)
    edge->AddPoint(x, y);
}

// Properties in the order the samples set them, since PropertyChanged acts on keys already stored.
void SetTrap(ColorPair& pair, bool regular, bool pullback, bool knockout, double distance)
{
  pair.SetProperty(Property::RegularTrap, regular);
  pair.SetProperty(Property::Pullback, pullback);
  pair.SetProperty(Property::Knockout, knockout);
  pair.SetProperty(Property::TrapDistance, distance);
  pair.SetProperty(Property::Truncation, Truncation::OnCenter);
  pair.SetProperty(Property::Caps, Caps::Perpendicular);
  pair.SetProperty(Property::Corners, Corners::Mitered);
  pair.SetProperty(Property::Opacity, 1.0);
}

void SetColours(ColorPair& pair, const ColorPatch& source, const char* sourceText, const ColorPatch& target,
                const char* targetText, const ColorPatch& trap, const char* trapText)
{
  pair.SetProperty(Property::SourcePreview, source);
  pair.SetProperty(Property::SourceDescription, std::string(sourceText));
  pair.SetProperty(Property::ReversedDirection, false);
  pair.SetProperty(Property::Bidirectional, false);
  pair.SetProperty(Property::TargetPreview, target);
  pair.SetProperty(Property::TargetDescription, std::string(targetText));
  pair.SetProperty(Property::TrapPreview, trap);
  pair.SetProperty(Property::TrapDescription, std::string(trapText));
}

// A derived list may make pairs of its own class; those keep their own ink counts.
boost::shared_ptr<ColorPair> AddSamplePair(ColorPairList& list, int first, int second)
{
  boost::shared_ptr<ColorPair> pair = list.AddColorPair();
  if (auto sample = boost::dynamic_pointer_cast<DummyColorPair>(pair))
    sample->SetInkCounts(first, second);
  return pair;
}

double RandomComponent() { return static_cast<double>(std::rand() % 256) / 255.0; }
double RandomCoordinate() { return static_cast<double>(std::rand() % 60 + 120); }

} // namespace

void DummyColorPairList::Fill()
{
  {
    auto pair = AddSamplePair(*this, 1, 0);
    SetColours(*pair, ColorPatch(1.0, 1.0, 0.0), "C:0 M:0 Y:100 K:0", ColorPatch(0.0, 1.0, 1.0), "C:100 M:0 Y:0 K:0",
               ColorPatch(0.0, 1.0, 0.0), "C:100 M:0 Y:100 K:0");
    SetTrap(*pair, true, false, false, kOneTenthMillimetreInPoints);
    pair->SetProperty(Property::PullbackInk, std::string());
    AddHit(*pair, {{100, 100}, {200, 100}, {200, 200}, {100, 200}});
    AddHit(*pair, {{50, 50}, {100, 50}});
    AddHit(*pair, {{120, 50}, {180, 50}});
    AddHit(*pair, {{50, 60}, {100, 80}});
    AddHit(*pair, {{50, 120}, {50, 250}});
    AddHit(*pair, {{50, 260}, {70, 260}});
  }
  {
    auto pair = AddSamplePair(*this, 1, 1);
    ColorPatch blend(13), vertical(13), image(13);
    for (int row = 0; row < 13; ++row)
      for (int i = 0; i < 13; ++i) {
        blend.AddSample(i / 13.0, 0.0, (13 - i) / 13.0);
        vertical.AddSample(1.0, row / 13.0, 0.0);
      }
    // 169 is 13 rows of 13. GetHeight counts complete rows only, so one sample fewer would give a
    // height of 12.
    for (int i = 0; i < 169; ++i) {
      // Separate statements fix the order of the random draws, which the arguments of a single
      // call would leave open.
      const double red = RandomComponent();
      const double green = RandomComponent();
      const double blue = RandomComponent();
      image.AddSample(red, green, blue);
    }
    SetColours(*pair, blend, "CMYK Vignette", vertical, "CMYK Vignette", image, "CMYK Image");
    SetTrap(*pair, false, false, true, kTwoTenthsMillimetreInPoints);
    pair->SetProperty(Property::PullbackInk, std::string());
    for (double y = 50; y <= 200; y += 30)
      AddHit(*pair, {{250, y}, {250, y + 20}});
  }
  {
    auto pair = AddSamplePair(*this, 1, 4);
    SetColours(*pair, ColorPatch(ColorPatch::Background, 1), "Background", ColorPatch(ColorPatch::Image, 1), "CT Image",
               ColorPatch(ColorPatch::OverprintingPaints, 1), "Complex");
    SetTrap(*pair, true, true, false, kOneTenthMillimetreInPoints);
    // The pull-back ink counts as held only while the pull-back is on and there are inks to choose
    // from, so this sample sets both.
    pair->SetProperty(Property::PullbackInks, std::vector<std::string>{"Cyan", "Magenta", "Yellow", "Black"});
    pair->SetProperty(Property::PullbackInk, std::string("Black"));
    // The six hits form one zigzag: the first runs from (210, 50) to (240, 80), the second from
    // there to (210, 110), and the last ends at y = 230. Each remains a hit of its own.
    for (int i = 0; i < 6; ++i) {
      const double y = 50 + 30 * i;
      if (i % 2 == 0)
        AddHit(*pair, {{210, y}, {240, y + 30}});
      else
        AddHit(*pair, {{240, y}, {210, y + 30}});
    }
    for (int i = 0; i < 660; ++i) {
      const double x0 = RandomCoordinate();
      const double y0 = RandomCoordinate();
      const double x1 = RandomCoordinate();
      const double y1 = RandomCoordinate();
      AddHit(*pair, {{x0, y0}, {x1, y1}});
    }
  }
}

} // namespace ChromaDuoLib::ColorPairs
