#include "ControlsTestSupport.h"
#include "VelUI/Controls/VelUIPaneCustom.h"
#include "VelUI/Controls/VelUIPaneLightweight.h"
#include "VelUI/Controls/VelUIPaneLightweightImp.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUITheme.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include <functional>
#include <sstream>
#include <stdexcept>

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

class CustomPane : public VelUIPaneCustom {
public:
  using VelUIPaneCustom::VelUIPaneCustom;
  VelUIRecordingCustomImp& Half() const { return dynamic_cast<VelUIRecordingCustomImp&>(*GetImp()); }
  std::vector<Rect> drawn;

protected:
  void DrawSelf(const Rectangle& area) override
  {
    drawn.push_back(area);
    VelUIDrawing drawing(this);
    drawing.Begin();
    drawing.FillRectangle(Rect(0, 0, 2, 2));
    drawing.End();
  }
};

class LightweightPane : public VelUIPaneLightweight {
public:
  using VelUIPaneLightweight::VelUIPaneLightweight;
  int draws = 0;

protected:
  void DrawSelf(const Rectangle&) override
  {
    ++draws;
    VelUIDrawing drawing(this);
    drawing.Begin();
    drawing.FillRectangle(Rect(0, 0, 1, 1));
    drawing.End();
  }
};

// The operations without the transform and clip that every Begin pushes down.
std::vector<std::string> Drawn(const std::vector<std::string>& operations)
{
  std::vector<std::string> drawn;
  for (const std::string& operation : operations)
    if (operation.rfind("SetCTM", 0) != 0 && operation.rfind("SetClipRectangle", 0) != 0)
      drawn.push_back(operation);
  return drawn;
}

// The translation a drawing's transform adds to that of `native`, read from "SetCTM ..." lines.
VelUIDrawingBase::Matrix OffsetFrom(const VelUIPane* native, const std::string& setCTM)
{
  VelUIDrawingBase::Matrix m;
  std::istringstream in(setCTM.substr(7));
  in >> m.m00 >> m.m01 >> m.m10 >> m.m11 >> m.tx >> m.ty;
  VelUIDrawingBase::Matrix inverse;
  inverse.InvertFrom(CalculateTransformationMatrixBasedOnPane(native, VelUIDrawingBase::kOriginTopLeft));
  return inverse * m;
}

// A containing pane whose drawing a test may call without a window.
class ContainingPane : public VelUIPaneContaining {
public:
  using VelUIPaneContaining::VelUIPaneContaining;
  using VelUIPaneContaining::DrawSelf;
  VelUIRecordingContainingImp& Half() const { return dynamic_cast<VelUIRecordingContainingImp&>(*GetImp()); }
  int geometryUpdates = 0;

protected:
  void UpdateGeometrySelf() override
  {
    ++geometryUpdates;
    VelUIPaneContaining::UpdateGeometrySelf();
  }
};

class RecordingTheme : public VelUITheme {
public:
  using VelUITheme::VelUITheme;
  void DrawBackground(VelUIPane* pane) const override { backgrounds.push_back(pane); }
  mutable std::vector<VelUIPane*> backgrounds;
};

class ThrowingCustomPane : public CustomPane {
public:
  explicit ThrowingCustomPane(VelUIPane* parent) : CustomPane(parent, 0u) { throw std::runtime_error("late step"); }
};

} // namespace

using PaneKindsTest = ControlsTest;

TEST_F(PaneKindsTest, EveryKindGetsItsHalfFromTheFactoryAndCreatesItInItsParent)
{
  auto* container = new ContainingPane(root.get(), Rect(10, 20, 110, 220));
  auto* custom = new CustomPane(container, Rect(5, 6, 25, 46));
  container->ScrollTo(0, 0);

  ASSERT_EQ(container->Half().creates.size(), 1u);
  EXPECT_EQ(container->Half().creates[0].parent, root.get());
  EXPECT_EQ(container->Half().creates[0].bounds, Rect(10, 20, 110, 220));
  ASSERT_EQ(custom->Half().creates.size(), 1u);
  EXPECT_EQ(custom->Half().creates[0].parent, container);
  EXPECT_EQ(custom->Half().creates[0].bounds, Rect(5, 6, 25, 46));
  EXPECT_EQ(custom->Half().initializeCount, 1);
  EXPECT_TRUE(custom->IsEnabled());
  EXPECT_EQ(container->GetSubPane(0u), custom);
  EXPECT_EQ(container->GetClassID(), FourCC("cont"));
  EXPECT_EQ(custom->GetClassID(), FourCC("pane"));
  EXPECT_EQ(factory.CountCreations("CreateCustomImp"), 1);

  auto* plain = new ContainingPane(container, 0u);
  EXPECT_EQ(plain->GetLocalBounds(), Rect(0, 0, 5, 5));
  EXPECT_EQ(plain->Half().creates.at(0).bounds, Rect(0, 0, 5, 5));
  EXPECT_GE(plain->GetID(), FourCC("zzzz"));
}

TEST_F(PaneKindsTest, AFailingLateConstructionStepFinalisesTheHalfAndLeavesTheParent)
{
  EXPECT_THROW(ThrowingCustomPane pane(root.get()), std::runtime_error);
  EXPECT_EQ(root->GetNrSubPanes(), 0u);
}

TEST_F(PaneKindsTest, ANewLightweightPaneIsOneByOneVisibleEnabledAndUnfocused)
{
  auto* pane = new LightweightPane(root.get(), 0u);
  EXPECT_TRUE(IsPaneLightweight(*pane));
  EXPECT_EQ(GetPaneImp(*pane), pane->GetLightweightImp());
  VelUIPaneLightweightImp& half = *pane->GetLightweightImp();
  EXPECT_EQ(half.GetStandardSize(), Rect(0, 0, 1, 1));
  EXPECT_TRUE(half.IsVisible());
  EXPECT_TRUE(half.IsEnabled());
  EXPECT_FALSE(half.IsFocused());
  EXPECT_TRUE(half.GetText().empty());
  EXPECT_EQ(half.CreateImageOfPane(), nullptr);
  unsigned int width = 0, height = 0;
  pane->GetStandardSize(width, height);
  EXPECT_EQ(width, 1u);
  EXPECT_EQ(height, 1u);

  pane->SetDefaultStandardSize(40, 20);
  pane->GetStandardSize(width, height);
  EXPECT_EQ(width, 40u);
  EXPECT_EQ(height, 20u);
}

TEST_F(PaneKindsTest, ACustomPaneTakesItsDefaultStandardSizeFromItsHalf)
{
  auto* pane = new CustomPane(root.get(), 0u);
  pane->SetDefaultStandardSize(40, 20);
  EXPECT_EQ(pane->Half().standardSize, Rect(0, 0, 20, 40));
  unsigned int width = 0, height = 0;
  pane->GetStandardSize(width, height);
  EXPECT_EQ(width, 40u);
  EXPECT_EQ(height, 20u);
}

TEST_F(PaneKindsTest, InvalidatingALightweightPaneInvalidatesItsNearestNativeAncestorWhole)
{
  auto* native = new ContainingPane(root.get(), Rect(10, 10, 110, 110));
  auto* outer = new VelUIPaneContainingLightweight(native, Rect(5, 5, 50, 50));
  auto* inner = new LightweightPane(outer, Rect(1, 1, 10, 10));
  native->Half().invalidations.clear();

  inner->Invalidate(Rect(2, 2, 4, 4));
  ASSERT_EQ(native->Half().invalidations.size(), 1u);
  EXPECT_EQ(native->Half().invalidations[0], Rect()); // the whole pane

  inner->SetText(u"label");
  EXPECT_EQ(inner->GetText(), u"label");
  EXPECT_GE(native->Half().invalidations.size(), 2u);

  const std::size_t before = native->Half().invalidations.size();
  VelUIApplication::sDoInvalidate = false;
  inner->Invalidate();
  VelUIApplication::sDoInvalidate = true;
  EXPECT_EQ(native->Half().invalidations.size(), before);

  // Without a native ancestor nothing is invalidated, and nothing fails.
  LightweightPane loose(nullptr, 0u);
  auto* child = new LightweightPane(&loose, 0u);
  child->Invalidate();
  child->Hide();
  EXPECT_FALSE(child->GetLightweightImp()->IsVisible());
}

TEST_F(PaneKindsTest, ContainingPanesHeavyAndLightweightPlaceTheirChildrenByTheirLayout)
{
  auto* heavy = new ContainingPane(root.get(), Rect(0, 0, 100, 200));
  auto* light = new VelUIPaneContainingLightweight(heavy, 0u);
  auto* a = new LightweightPane(light, 0u);
  auto* b = new LightweightPane(light, 0u);
  a->SetDefaultStandardSize(30, 10);
  b->SetDefaultStandardSize(30, 10);

  auto* lightLayout = new VelUIBoxLayout(kHorizontal, 0, 0);
  lightLayout->AddItem(a, 1, kSizeHintFill, kSizeHintFill);
  lightLayout->AddItem(b, 1, kSizeHintFill, kSizeHintFill);
  light->SetLayout(lightLayout);
  auto* heavyLayout = new VelUIBoxLayout(kVertical, 0, 0);
  heavyLayout->AddItem(light, 1, kSizeHintFill, kSizeHintFill);
  heavy->SetLayout(heavyLayout);

  heavy->SetBorderType(VelUIPaneContaining::kBorderListBox);
  const int c = heavy->Half().frameOutset;
  EXPECT_EQ(light->GetLocalBounds(), Rect(c, c, 100 - c, 200 - c));
  EXPECT_EQ(a->GetLocalBounds(), Rect(0, 0, 100 - 2 * c, 100 - c));
  EXPECT_EQ(b->GetLocalBounds(), Rect(0, 100 - c, 100 - 2 * c, 200 - 2 * c));

  heavy->SetBorderType(VelUIPaneContaining::kBorderNone);
  EXPECT_EQ(light->GetLocalBounds(), Rect(0, 0, 100, 200));
}

TEST_F(PaneKindsTest, SettingTheBorderTypeItHasDoesNothing)
{
  auto* pane = new ContainingPane(root.get(), Rect(0, 0, 50, 50));
  EXPECT_EQ(pane->GetBorderType(), VelUIPaneContaining::kBorderNone);
  const int updates = pane->geometryUpdates;
  pane->SetBorderType(VelUIPaneContaining::kBorderNone);
  EXPECT_TRUE(pane->Half().borderTypes.empty());
  EXPECT_EQ(pane->geometryUpdates, updates);

  pane->SetBorderType(VelUIPaneContaining::kBorderListBox);
  pane->SetBorderType(VelUIPaneContaining::kBorderListBox);
  EXPECT_EQ(pane->Half().borderTypes, std::vector<uint32_t>{1u});
  EXPECT_EQ(pane->geometryUpdates, updates + 1);
  EXPECT_EQ(pane->GetBorderType(), VelUIPaneContaining::kBorderListBox);
}

TEST_F(PaneKindsTest, AContainingPaneDrawsItsFrameInsideItsBoundsActiveWhenEnabled)
{
  auto* pane = new ContainingPane(root.get(), Rect(10, 20, 60, 120));
  pane->SetBorderType(VelUIPaneContaining::kBorderListBox);
  RecordingDrawingContext context;
  {
    VelUIPaintScope paint(*pane, context);
    pane->DrawSelf(Rect(0, 0, 50, 100));
    pane->Disable();
    pane->DrawSelf(Rect(0, 0, 50, 100));
  }
  EXPECT_EQ(Drawn(context.operations), (std::vector<std::string>{"Save", "ActiveFrame 3 3 47 97", "Restore", "Save",
                                                                 "InactiveFrame 3 3 47 97", "Restore"}));
  EXPECT_FALSE(pane->Half().invalidations.empty()); // disabling redraws the frame

  // Outside a paint there is no context: nothing is drawn and nothing fails.
  const std::size_t recorded = context.operations.size();
  pane->DrawSelf(Rect(0, 0, 50, 100));
  EXPECT_EQ(context.operations.size(), recorded);
}

TEST_F(PaneKindsTest, AWindowBackgroundIsDrawnOnlyWhereTheParentsDoesNotShowThrough)
{
  RecordingTheme dialog(FourCC("dlog"));
  RecordingTheme document(FourCC("docu"));
  RecordingTheme other(FourCC("itms"));
  ContainingPane top(nullptr, 0u);
  top.SetThemeID(FourCC("dlog"), &dialog);
  auto* same = new ContainingPane(&top, 0u);
  same->SetThemeID(FourCC("dlog"), &dialog);
  auto* different = new ContainingPane(&top, 0u);
  different->SetThemeID(FourCC("docu"), &document);
  auto* rows = new ContainingPane(same, 0u);
  rows->SetThemeID(FourCC("itms"), &other);
  auto* rowsChild = new ContainingPane(rows, 0u);
  rowsChild->SetThemeID(FourCC("itms"), &other);

  for (ContainingPane* pane : {&top, same, different, rows, rowsChild})
    pane->DrawSelf(Rect(0, 0, 5, 5));

  EXPECT_EQ(dialog.backgrounds, std::vector<VelUIPane*>{&top}); // no parent; `same` shows the parent's
  EXPECT_EQ(document.backgrounds, std::vector<VelUIPane*>{different});
  EXPECT_EQ(other.backgrounds, (std::vector<VelUIPane*>{rows, rowsChild})); // not a window background
}

TEST_F(PaneKindsTest, LightweightPanesDrawIntoTheirNativeAncestorsContextAtTheirOwnOrigin)
{
  auto* native = new CustomPane(root.get(), Rect(10, 10, 110, 110));
  auto* holder = new VelUIPaneContainingLightweight(native, Rect(5, 6, 50, 50));
  auto* drawn = new LightweightPane(holder, Rect(2, 3, 12, 13));
  RecordingDrawingContext context;
  {
    VelUIPaintScope paint(*native, context);
    for (const VelUIPane* pane : {static_cast<const VelUIPane*>(drawn), static_cast<const VelUIPane*>(native)}) {
      VelUIDrawing drawing(pane);
      EXPECT_TRUE(drawing.Begin());
      drawing.FillRectangle(Rect(0, 0, 1, 1));
    } // the drawing ends itself
  }
  EXPECT_EQ(Drawn(context.operations), (std::vector<std::string>{"Save", "FillRectangle 0 0 1 1", "Restore", "Save",
                                                                 "FillRectangle 0 0 1 1", "Restore"}));
  ASSERT_EQ(context.operations.size(), 10u);
  EXPECT_EQ(OffsetFrom(native, context.operations[1]), VelUIDrawingBase::Matrix::Translation(9, 7));
  EXPECT_EQ(OffsetFrom(native, context.operations[6]), VelUIDrawingBase::Matrix());
  // Clipped to each pane's own clip rectangle.
  EXPECT_EQ(context.operations[2], "SetClipRectangle " + VelUIRecordingDrawingBaseImp::Text(
                                       VelUIDrawingBase::RectD(drawn->GetClipRect())));

  // Outside the paint a drawing has no target.
  VelUIDrawing late(drawn);
  EXPECT_FALSE(late.IsValid());
  EXPECT_FALSE(late.Begin());
}

TEST_F(PaneKindsTest, CustomAndLightweightPanesDrawThemselvesWhenTheirNativeAncestorPaints)
{
  VelUIWindow window(0x102, FourCC("draw"), nullptr);
  auto* custom = new CustomPane(window.GetWindowPane(), Rect(10, 10, 110, 110));
  auto* holder = new VelUIPaneContainingLightweight(custom, Rect(5, 6, 50, 50));
  auto* drawn = new LightweightPane(holder, Rect(2, 3, 12, 13));
  auto* hidden = new LightweightPane(holder, Rect(2, 3, 12, 13));
  hidden->Hide();
  RecordingDrawingContext context;
  {
    VelUIPaintScope paint(*custom, context);
    custom->GetImp()->OnDraw(Rect(0, 0, 100, 100));
  }
  EXPECT_EQ(custom->drawn, std::vector<Rect>{Rect(0, 0, 100, 100)});
  EXPECT_EQ(drawn->draws, 1);
  EXPECT_EQ(hidden->draws, 0);
  EXPECT_EQ(Drawn(context.operations), (std::vector<std::string>{"Save", "FillRectangle 0 0 2 2", "Restore", "Save",
                                                                 "FillRectangle 0 0 1 1", "Restore"}));
  EXPECT_EQ(OffsetFrom(custom, context.operations[6]), VelUIDrawingBase::Matrix::Translation(9, 7));
}

TEST_F(PaneKindsTest, ARootPaneOnAPlainHalfHasNoContainingHalfAndIgnoresBorderTypes)
{
  struct PlainRoot : VelUIPaneContaining {
    PlainRoot() : VelUIPaneContaining(Rect(0, 0, 10, 10), VelUIImpFactory::Instance()->CreatePaneImp(this)) { InitPane(); }
  } plain;
  EXPECT_EQ(plain.GetContainingImp(), nullptr);
  plain.SetBorderType(VelUIPaneContaining::kBorderListBox);
  EXPECT_EQ(plain.GetBorderType(), VelUIPaneContaining::kBorderListBox);
  EXPECT_NE(root->GetContainingImp(), nullptr);
}

// Clicks ------------------------------------------------------------------------------------

namespace {

class CustomClickTest : public ControlsTest {
protected:
  CustomClickTest()
  {
    middle = new ContainingPane(root.get(), Rect(10, 10, 200, 300));
    custom = new CustomPane(middle, Rect(20, 30, 60, 130));
    light = new LightweightPane(middle, Rect(100, 30, 140, 130));
    custom->AddListener(&log);
    light->AddListener(&log);
  }
  // Root coordinates of a point in the custom pane (or the lightweight pane with `inLight`).
  void Press(double v, double h, bool inLight = false) { root->DoMouseButtonAction(Button(true, At(v, inLight), h + 40)); }
  void Release(double v, double h, bool inLight = false, uint32_t modifiers = 0)
  {
    root->DoMouseButtonAction(Button(false, At(v, inLight), h + 40, modifiers));
  }
  static double At(double v, bool inLight) { return v + (inLight ? 110 : 30); }

public:
  ContainingPane* middle = nullptr;
  CustomPane* custom = nullptr;
  LightweightPane* light = nullptr;
  MessageLog log;
};

} // namespace

TEST_F(CustomClickTest, APressAndAReleaseInsideGiveOneHitWithPartZero)
{
  Press(5, 5);
  EXPECT_TRUE(log.messages.empty());
  Release(39, 99, false, 0x200); // the bottom-right edge still counts
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_EQ(log.messages[0].code, FourCC("phit"));
  EXPECT_EQ(log.messages[0].sender, custom);
  EXPECT_EQ(log.messages[0].part, 0);

  Press(5, 5, true);
  Release(5, 5, true);
  EXPECT_EQ(log.Count(FourCC("phit")), 2);
  EXPECT_EQ(log.messages.back().sender, light);

  // A second release without a press is no click.
  Release(5, 5);
  EXPECT_EQ(log.Count(FourCC("phit")), 2);
}

TEST_F(CustomClickTest, NoHitForAReleaseOutsideADisabledPaneOrAHiddenAncestor)
{
  struct Case {
    const char* what;
    std::function<void(CustomClickTest&)> between; // runs between the press and the release
    double releaseV, releaseH;
  };
  const Case cases[] = {
      {"released outside", [](CustomClickTest&) {}, 45, 5},
      {"disabled", [](CustomClickTest& t) { t.custom->Disable(); }, 5, 5},
      {"hidden ancestor", [](CustomClickTest& t) { t.middle->Hide(); }, 5, 5},
  };
  for (const Case& c : cases) {
    custom->Enable();
    middle->Show();
    Press(5, 5);
    c.between(*this);
    Release(c.releaseV, c.releaseH);
    // The hook itself refuses too, when the action reaches the pane directly.
    custom->DoMouseButtonAction(Button(false, c.releaseV, c.releaseH));
    EXPECT_EQ(log.Count(FourCC("phit")), 0) << c.what;
  }
  // A release outside forgets the press: a later release inside is no click.
  custom->Enable();
  middle->Show();
  Press(5, 5);
  Release(45, 5);
  Release(5, 5);
  EXPECT_EQ(log.Count(FourCC("phit")), 0);
}
