#include "SnareUITestSupport.h"
#include "TestColorPairs.h"
#include "SnareUI/ColorPairNumberColumns.h"
#include "SnareUI/ColorPairPairColumn.h"
#include "SnareUI/ColorPairTrapColumns.h"
#include "SnareUI/PaneStringView.h"
#include "SnareUI/SnareUILocalize.h"
#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneImageMenuButton.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIPaneStaticTextLightweight.h"
#include "VelUI/Controls/VelUIPaneTreeView.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include <QComboBox>
#include <QMenu>
#include <limits>

namespace SnareUITest {
namespace {

using namespace SnareUI;

ColorPairModelAdapter* Row(ColorPairListTreeAdapter& tree, int i)
{
  return static_cast<ColorPairModelAdapter*>(tree.GetChildItem(tree.GetRootItem(), i));
}

class ColumnTest : public WindowTest {
protected:
  template <class Pane>
  Pane* Show(Pane* pane)
  {
    ShowFilled(pane);
    return pane;
  }
  // Clicks the cell's text while its row is selected, types and presses Return.
  void EditCell(ColorPairValuePane& cell, const char* text)
  {
    VelUI::VelUIThemeOptions options;
    options.SetSelected(true);
    cell.GetTextView()->SetThemeOptions(options);
    QWidget* widget = WidgetOf(*cell.GetTextView()->GetStaticText()->GetParent());
    spot = spot.x() == 5 ? QPoint(40, widget->height() / 2) : QPoint(5, widget->height() / 2);
    QTest::mouseClick(widget, Qt::LeftButton, {}, spot);
    ASSERT_TRUE(cell.GetTextView()->IsEditing());
    TypeIntoField(*cell.GetTextView()->GetEditField(), text);
    EXPECT_FALSE(cell.GetTextView()->IsEditing());
  }
  QPoint spot;

  TestList list;
};

TEST_F(ColumnTest, ValueCellsMarkChangesAndHandTypedValuesToTheCallback)
{
  auto pair = list.Add(3);
  ColorPairListTreeAdapter tree(&list);
  std::vector<double> handed;
  const IgnoreTest ignoreFirst = [](const EdgeModelAdapter* hit) { return hit->GetIndex() == 0; };
  auto* distance = new ColorPairDistancePane(root, ignoreFirst, [&](const double& v) { handed.push_back(v); });
  auto mark = [&](VelUI::VelUIModel* row) {
    distance->SetModel(row);
    return Utf8(distance->GetMark()->GetText());
  };
  const std::string star = Utf8(Localize("COLOR PAIR DIALOG/MODIFICATION MARK"));
  EdgeModelAdapter* hit = Row(tree, 0)->GetEdgeModel(0);
  pair->SetTrapDistance(0.255);
  EXPECT_EQ(mark(hit), "");
  pair->SetTrapDistance(0.27);
  EXPECT_EQ(mark(hit), star);
  EXPECT_EQ(mark(Row(tree, 0)), star) << "a pair row asks the hits not ignored";
  EXPECT_EQ(mark(nullptr), "");
  EXPECT_EQ(distance->GetAdapter(), nullptr);
  delete distance;

  // Of a pair row whose changed hit alone is ignored, nothing is marked.
  TestList other;
  auto lone = other.Add(3);
  ColorPairListTreeAdapter otherTree(&other);
  auto* intensity = Show(new ColorPairIntensityPane(root, ignoreFirst, [&](const double& v) { handed.push_back(v); }));
  lone->SetOpacity(0.5);
  Row(otherTree, 0)->GetEdgeModel(1)->GetEdgeModel(); // hits 1 and 2 recorded 1.0 as well
  intensity->SetModel(Row(otherTree, 0));
  EXPECT_EQ(Utf8(intensity->GetMark()->GetText()), star) << "hits 1 and 2 recorded full opacity";

  // Typing: the same value calls nothing; 40 % hands the fraction 0.4.
  TestList typed;
  auto typedPair = typed.Add(1);
  typedPair->SetOpacity(0.5);
  ColorPairListTreeAdapter typedTree(&typed);
  intensity->SetModel(Row(typedTree, 0)->GetEdgeModel(0));
  EXPECT_EQ(Utf8(intensity->GetMark()->GetText()), "");
  handed.clear();
  EditCell(*intensity, "50");
  EXPECT_TRUE(handed.empty());
  EditCell(*intensity, "40");
  EXPECT_EQ(handed, std::vector<double>{0.4});
  EXPECT_EQ(typedPair->GetOpacity(), 0.5) << "the cell never writes the pair itself";
}

TEST_F(ColumnTest, HitsColumnCountsPairRowsAndSortsHitsAscendingEitherWay)
{
  list.Add(3);
  list.Add(1);
  ColorPairListTreeAdapter tree(&list);
  ColorPairHitsFormatter formatter([](const ColorPairModelAdapter* row) { return row->GetCount() * 1000; });
  EXPECT_EQ(Utf8(formatter.GetString(*Row(tree, 0))), "3000");
  EXPECT_EQ(Utf8(formatter.GetString(*Row(tree, 0)->GetEdgeModel(0))), "");

  auto* view = new VelUI::VelUIPaneTreeView(root, 0u);
  view->SetNumberOfColumns(1);
  ColorPairHitsComparator hits(view, [](const ColorPairModelAdapter* row) { return row->GetCount(); });
  ColorPairDistanceComparator distance(view);
  list.pairs[1]->SetTrapDistance(0.5);
  const EdgeModelAdapter& first = *Row(tree, 0)->GetEdgeModel(0);
  const EdgeModelAdapter& second = *Row(tree, 0)->GetEdgeModel(1);
  for (bool inverted : {false, true}) {
    view->SetSortInverted(inverted);
    EXPECT_TRUE(hits.Less(*Row(tree, 1), *Row(tree, 0)));
    EXPECT_TRUE(distance.Less(*Row(tree, 0), *Row(tree, 1)));
    // The view reverses the whole order for a descending sort: hits compare the other way then.
    EXPECT_EQ(hits.Less(first, second), !inverted);
    EXPECT_EQ(distance.Less(first, second), !inverted);
    EXPECT_FALSE(hits.Less(*Row(tree, 0), first));
  }
}

TEST_F(ColumnTest, PairCellShowsColoursInTrapDirectionAndHitNumbers)
{
  auto pair = list.Add(2);
  auto* cell = Show(new ColorPairPairsPane(root, [](const EdgeModelAdapter* hit) { return hit->GetIndex(); }, nullptr));
  struct Case {
    bool swapped, reversed, bidirectional;
    const char* arrow;
  };
  for (const Case& c : {Case{false, false, false, "LeftToRight"}, Case{true, false, false, "RightToLeft"},
                        Case{true, true, false, "LeftToRight"}, Case{false, true, false, "RightToLeft"},
                        Case{false, false, true, "Bidirectional"}}) {
    pair->swapped = c.swapped;
    pair->SetReversedDirection(c.reversed);
    pair->SetBidirectional(c.bidirectional);
    ColorPairListTreeAdapter tree(&list); // its hits record these settings
    cell->SetRow(Row(tree, 0));
    EXPECT_EQ(cell->GetArrowName(), c.arrow) << c.swapped << c.reversed << c.bidirectional;
    EXPECT_EQ(Utf8(cell->GetSourceImage()->GetTooltip()), "Yellow");
    EXPECT_FALSE(cell->IsShowingHitFace());
    cell->SetRow(nullptr);
  }
  // A direction changed since the hits were shown marks the arrow; the row's change updates the cell.
  ColorPairListTreeAdapter tree(&list);
  cell->SetRow(Row(tree, 0));
  pair->SetReversedDirection(true);
  pair->NotifyChanged();
  EXPECT_EQ(cell->GetArrowName(), "Bidirectional_modified");
  // The left swatch is the target's colour while swapped; flat swatches are cached by colour.
  pair->swapped = true;
  pair->NotifyChanged();
  ASSERT_NE(cell->GetSourceImage()->GetDrawingImage(), nullptr);
  EXPECT_EQ(cell->GetSourceImage()->GetDrawingImage(),
            VelUI::VelUIResourceManager::Instance()->GetImage(FlatPaintImageName(ColorPatch(0.0, 0.5, 1.0)), kImagePrefix));
  cell->SetRow(Row(tree, 0)->GetEdgeModel(1));
  EXPECT_TRUE(cell->IsShowingHitFace());
  EXPECT_EQ(cell->GetIndexPane()->GetNumber(), 2) << "numbers count from 1";
  EXPECT_TRUE(SavePicture(*cell, "pair-cell.png"));
  cell->SetRow(nullptr);
}

TEST_F(ColumnTest, FlatSwatchesAreMadeOncePerColourAndSamplesAreOwned)
{
  const ColorPatch orange(1.0, 0.5, 0.0);
  EXPECT_EQ(FlatPaintImageName(orange), "FlatPaint-255-127-0");
  bool owned = true;
  VelUI::VelUIDrawingImage* first = ColorPatchToImage(orange, owned);
  ASSERT_NE(first, nullptr) << "the template image is a resource";
  EXPECT_FALSE(owned);
  EXPECT_EQ(ColorPatchToImage(ColorPatch(1.0, 0.5, 0.0), owned), first);
  // The template's red pixels take the colour; its frame stays black.
  const unsigned char* centre = first->GetScanLine(7) + 4 * 7;
  EXPECT_EQ((std::vector<int>{centre[1], centre[2], centre[3]}), (std::vector<int>{255, 127, 0}));
  EXPECT_EQ(first->GetScanLine(0)[1], 0);

  ColorPatch grid(ColorPatch::SampleGrid, 13);
  for (int i = 0; i < 13 * 13; ++i)
    grid.AddSample(0.0, 0.0, 1.0);
  grid.SetSample(0, 0, 1.0, 0.0, 0.0);
  std::unique_ptr<VelUI::VelUIDrawingImage> samples(ColorPatchToImage(grid, owned));
  ASSERT_TRUE(samples);
  EXPECT_TRUE(owned);
  EXPECT_EQ(samples->GetWidth(), 15u);
  EXPECT_EQ(samples->GetScanLine(1)[3], 255) << "sample (0, 0) sits inside the black frame";
  EXPECT_EQ(samples->GetScanLine(0)[0], 0);
  EXPECT_NE(ColorPatchToImage(ColorPatch(ColorPatch::Image, 1), owned), nullptr);
  EXPECT_FALSE(owned) << "an image patch without samples shows the named image";
  EXPECT_EQ(ColorPatchToImage(ColorPatch(static_cast<ColorPatch::Kind>(9), 1), owned), nullptr);
}

TEST_F(ColumnTest, SwatchChannelsOutsideZeroToOneShowAsTheNearestEndAndNaNAsZero)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double red, green, blue;
    const char* name;
  };
  for (const Case& c : {Case{1.5, -0.5, nan, "FlatPaint-255-0-0"}, Case{1e300, -1e300, 0.5, "FlatPaint-255-0-127"},
                        Case{nan, 2.0, 1.0, "FlatPaint-0-255-255"}}) {
    SCOPED_TRACE(c.name);
    const ColorPatch flat(c.red, c.green, c.blue);
    EXPECT_EQ(FlatPaintImageName(flat), c.name);
    ColorPatch grid(ColorPatch::SampleGrid, 13);
    for (int i = 0; i < 13 * 13; ++i)
      grid.AddSample(c.red, c.green, c.blue);
    bool owned = false;
    std::unique_ptr<VelUI::VelUIDrawingImage> samples(ColorPatchToImage(grid, owned));
    ASSERT_TRUE(samples);
    const unsigned char* pixel = samples->GetScanLine(1) + 3;
    bool flatOwned = true;
    VelUI::VelUIDrawingImage* swatch = ColorPatchToImage(flat, flatOwned);
    ASSERT_NE(swatch, nullptr);
    const unsigned char* centre = swatch->GetScanLine(7) + 4 * 7;
    EXPECT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2]}), (std::vector<int>{centre[1], centre[2], centre[3]}));
  }
}

TEST_F(ColumnTest, PairColumnSortsBrightestColourFirstThenDarkerSecondColour)
{
  auto bright = list.Add(1);
  auto darkerSecond = list.Add(1);
  auto dim = list.Add(1);
  bright->SetProperty(Property::TargetPreview, ColorPatch(0.6, 0.6, 0.6));
  darkerSecond->SetProperty(Property::TargetPreview, ColorPatch(0.1, 0.1, 0.1));
  dim->SetProperty(Property::SourcePreview, ColorPatch(0.3, 0.3, 0.3));
  ColorPairListTreeAdapter tree(&list);
  auto* view = new VelUI::VelUIPaneTreeView(root, 0u);
  view->SetNumberOfColumns(1);
  ColorPairPairComparator less(view, [](const EdgeModelAdapter* hit) { return hit->GetIndex(); });
  EXPECT_TRUE(less.Less(*Row(tree, 1), *Row(tree, 0))) << "equally bright: the darker second colour first";
  EXPECT_TRUE(less.Less(*Row(tree, 0), *Row(tree, 2)));
  EXPECT_FALSE(less.Less(*Row(tree, 2), *Row(tree, 0)));
}

TEST_F(ColumnTest, TrapButtonsShowThePairAndHandTheOperatorsChoice)
{
  auto pair = list.Add(1);
  pair->lockedProperties = {Property::RegularTrap};
  ColorPairListTreeAdapter tree(&list);
  std::vector<std::pair<Property, bool>> choices;
  auto* cell = Show(new ColorPairTrapsPane(root, nullptr, [&](const Property& key, bool on) { choices.emplace_back(key, on); }));
  cell->SetModel(Row(tree, 0));
  EXPECT_TRUE(cell->GetButton(0)->IsSelected());
  EXPECT_FALSE(cell->GetButton(0)->IsEnabled()) << "shown, but the pair cannot change it";
  EXPECT_FALSE(cell->GetButton(1)->IsSelected());
  QWidget* pullback = WidgetOf(*cell->GetButton(1));
  ASSERT_NE(pullback, nullptr);
  QTest::mouseClick(pullback, Qt::LeftButton, {}, pullback->rect().center());
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0], std::make_pair(Property::Pullback, true));
  EXPECT_FALSE(pair->IsPullback()) << "the review pane applies it, not the cell";
}

TEST_F(ColumnTest, ShapeMenusCheckThePairsValueAndHandTheChoiceWithTheRow)
{
  auto pair = list.Add(1);
  ColorPairListTreeAdapter tree(&list);
  EdgeModelAdapter* hit = Row(tree, 0)->GetEdgeModel(0);
  pair->SetCaps(Caps::Perpendicular);
  struct Choice {
    VelUI::VelUIModel* row;
    Property key;
    int value;
  };
  std::vector<Choice> choices;
  auto* cell = Show(new ColorPairShapesPane(
      root, nullptr, [&](VelUI::VelUIModel* row, const Property& key, int value) { choices.push_back({row, key, value}); }));
  cell->SetModel(hit);
  EXPECT_EQ(cell->GetImageName(1), "caps_perpendicular_modified");
  EXPECT_EQ(cell->GetImageName(0), "trunc_center");
  EXPECT_EQ(cell->GetImageName(2), "join_miter");
  EXPECT_TRUE(cell->CheckProperty(Property::Caps, 0));

  // The operator opens the caps menu: the square item carries the check mark; they pick round.
  QStringList checked;
  VelUI::SetModalHook([&](QWidget* modal) {
    auto* menu = qobject_cast<QMenu*>(modal);
    if (!menu)
      return;
    for (QAction* action : menu->actions())
      if (action->isChecked())
        checked << action->text();
    for (QAction* action : menu->actions())
      if (action->text() == QString::fromStdString(Utf8(Localize("ROUND CAPS"))))
        action->trigger();
    menu->close();
  });
  QWidget* caps = WidgetOf(*cell->GetCapsButton());
  ASSERT_NE(caps, nullptr);
  QTest::mouseClick(caps, Qt::LeftButton, {}, caps->rect().center());
  VelUI::QtTests::WaitUntil([&] { return !choices.empty(); });
  EXPECT_EQ(checked, QStringList{QString::fromStdString(Utf8(Localize("SQUARE CAPS")))});
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0].row, hit);
  EXPECT_EQ(choices[0].key, Property::Caps);
  EXPECT_EQ(choices[0].value, 1);

  // Odd values show the bare image names.
  pair->SetCaps(static_cast<Caps>(5));
  pair->SetTruncation(Truncation::OnEdge);
  cell->SetModel(Row(tree, 0));
  EXPECT_EQ(cell->GetImageName(1), "caps__modified");
  EXPECT_EQ(cell->GetImageName(0), "trunc_edge_modified");
}

TEST_F(ColumnTest, PullbackInkPopupMarksInksThatDifferFromTheRecordedOne)
{
  auto pair = list.Add(1);
  pair->SetPullback(true);
  pair->SetProperty(Property::PullbackInks, std::vector<std::string>{"Cyan", "Magenta", "Yellow"});
  pair->SetPullbackInk("Cyan");
  ColorPairListTreeAdapter tree(&list); // the first hit records Cyan
  const IgnoreTest ignoreFirst = [](const EdgeModelAdapter* hit) { return hit->GetIndex() == 0; };
  std::vector<std::string> chosen;
  auto* cell = Show(new ColorPairPullbackInkPane(root, ignoreFirst,
                                                 [&](VelUI::VelUIModel*, const std::string& ink) { chosen.push_back(ink); }));
  pair->SetPullbackInk("Magenta");
  pair->AddEdge(1)->AddPoint(5, 5);
  tree.UpdateFromColorPairListModel(); // the second hit is first seen now and records Magenta
  cell->SetModel(Row(tree, 0)->GetEdgeModel(0));
  auto texts = [&] {
    std::vector<std::string> result;
    for (const Uni16String& text : cell->GetPopup()->GetStringList())
      result.push_back(Utf8(text));
    return result;
  };
  const auto marked = [](const char* ink) {
    Uni16String text = Localize("COLOR PAIR DIALOG/POSTFIX MODIFICATION MARK");
    VelSys::ReplaceAllSubstrings(text, U("__NORMAL_TEXT__"), U(ink));
    return Utf8(text);
  };
  EXPECT_TRUE(cell->GetPopup()->IsVisible());
  EXPECT_EQ(texts(), (std::vector<std::string>{"Cyan", marked("Magenta"), marked("Yellow")}));
  EXPECT_EQ(cell->GetPopup()->GetSelectedItem(), 1);
  // A pair row whose only changed hit is ignored marks nothing.
  cell->SetModel(Row(tree, 0));
  EXPECT_EQ(texts(), (std::vector<std::string>{"Cyan", "Magenta", "Yellow"}));

  // The operator picks Yellow.
  QComboBox* combo = Find<QComboBox>(*cell->GetPopup());
  ASSERT_NE(combo, nullptr);
  // A click opens the list; Escape closes it and leaves the focus on the popup.
  ASSERT_TRUE(VelUI::QtTests::User::Click(combo));
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Escape));
  ASSERT_TRUE(VelUI::QtTests::User::IsFocusIn(combo));
  // Down opens the list at the current item, Down again moves, Return picks.
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Down));
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Down));
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
  EXPECT_EQ(chosen, std::vector<std::string>{"Yellow"});

  pair->SetPullback(false);
  cell->SetModel(Row(tree, 0));
  EXPECT_FALSE(cell->GetPopup()->IsVisible());
}

// A pair whose pullback ink is none of the inks offered (a list read from elsewhere) shows that
// ink as the popup's own last item rather than the first ink; each ink picked from the keyboard
// is handed on, and that item picked again hands on nothing.
TEST_F(ColumnTest, PullbackInkPopupShowsAnInkNoItemNamesAsItsOwnItemAndHandsOnEachInkPicked)
{
  auto pair = list.Add(1);
  pair->SetPullback(true);
  pair->SetProperty(Property::PullbackInks, std::vector<std::string>{"Cyan", "Magenta", "Yellow"});
  pair->SetPullbackInk("Orange");
  ColorPairListTreeAdapter tree(&list);
  std::vector<std::string> chosen;
  auto* cell = Show(new ColorPairPullbackInkPane(root, nullptr,
                                                 [&](VelUI::VelUIModel*, const std::string& ink) { chosen.push_back(ink); }));
  const std::vector<std::string> items{"Cyan", "Magenta", "Yellow", "Orange"};
  for (std::size_t pick = 0; pick < items.size(); ++pick) {
    SCOPED_TRACE(items[pick] + " picked");
    cell->SetModel(Row(tree, 0));
    std::vector<std::string> texts;
    for (const Uni16String& text : cell->GetPopup()->GetStringList())
      texts.push_back(Utf8(text));
    EXPECT_EQ(texts, items);
    EXPECT_EQ(cell->GetPopup()->GetSelectedItem(), 3);
    QComboBox* combo = Find<QComboBox>(*cell->GetPopup());
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(VelUI::QtTests::User::Click(combo));
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Escape));
    ASSERT_TRUE(VelUI::QtTests::User::IsFocusIn(combo));
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Down)); // opens the list at the current item
    for (std::size_t up = items.size() - 1; up > pick; --up)
      ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Up));
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
    EXPECT_EQ(chosen, pick < 3 ? std::vector<std::string>{items[pick]} : std::vector<std::string>{});
    chosen.clear();
  }
}

TEST(ColorPairTrapComparator, PairsWithoutTrapsFirstAndRegularTrapsLast)
{
  TestList list;
  auto none = list.Add(1);
  auto pullKnock = list.Add(1);
  auto regular = list.Add(1);
  none->SetRegularTrap(false);
  pullKnock->SetRegularTrap(false);
  pullKnock->SetPullback(true);
  pullKnock->SetKnockout(true);
  EXPECT_EQ(ColorPairTrapComparator::TrapCode(*none), 0);
  EXPECT_EQ(ColorPairTrapComparator::TrapCode(*pullKnock), 3);
  EXPECT_EQ(ColorPairTrapComparator::TrapCode(*regular), 4);
  ColorPairListTreeAdapter tree(&list);
  ColorPairTrapComparator less(nullptr);
  EXPECT_TRUE(less.Less(*Row(tree, 0), *Row(tree, 1)));
  EXPECT_TRUE(less.Less(*Row(tree, 1), *Row(tree, 2)));
  EXPECT_FALSE(less.Less(*Row(tree, 2), *Row(tree, 1)));
}

} // namespace
} // namespace SnareUITest
