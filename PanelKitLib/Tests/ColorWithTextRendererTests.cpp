#include "PanelKitLib/ColorWithTextRenderer.h"

#include "VelUI/Controls/VelUIPaneIndicators.h"
#include "VelUI/Models/VelUIModelLocker.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "WidgetTestSupport.h"

using namespace PanelKitWidgetTest;
using namespace PanelKitLib;

namespace {

// Rows are string models: "" has no colour, "locked..." rows are locked, others are red.
struct RowColors : ColorConvertor {
  VelUI::VelUIRGBColor GetColor(const VelUI::VelUIModel&) const override { return VelUI::VelUIRGBColor(1, 0, 0); }
  bool HasColor(const VelUI::VelUIModel& model) const override
  {
    return !dynamic_cast<const VelUI::VelUIStringModel&>(model).GetString().empty();
  }
};
struct RowLocker : VelUI::VelUIModelLocker {
  bool IsLocked(const VelUI::VelUIModel& model) const override
  {
    return dynamic_cast<const VelUI::VelUIStringModel&>(model).GetString().rfind(u"locked", 0) == 0;
  }
};
struct CountingEditor : ColorEditor {
  explicit CountingEditor(int& edits) : edits(edits) {}
  void EditColor(VelUI::VelUIModel&) const override { ++edits; }
  int& edits;
};
// The inner cell: an empty pane that remembers its model.
struct InnerRenderer : VelUI::VelUIModelRenderer {
  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override { return new VelUI::VelUIPaneContaining(parent, 0); }
  void UpdatePane(VelUI::VelUIPane&, VelUI::VelUIModel* model, const Options&) override { last = model; }
  VelUI::VelUIModel* last = nullptr;
};

class ColorRendererTest : public WidgetTest {
protected:
  static VelUI::VelUIPaneColorPatch& PatchOf(VelUI::VelUIPane& cell)
  {
    return dynamic_cast<VelUI::VelUIPaneColorPatch&>(*cell.GetSubPane(0));
  }
  static void DoubleClick(VelUI::VelUIPane& patch)
  {
    patch.DoClickAction(VelUI::VelUIPane::ClickActionParameters({1, 1}, 0, 2));
  }
};

} // namespace

TEST_F(ColorRendererTest, PatchFollowsTheRowAndLockedRowsAreDisabled)
{
  auto* inner = new InnerRenderer;
  ColorWithTextRenderer renderer(new RowColors, inner, new RowLocker, nullptr);
  VelUI::VelUIPane* cell = renderer.CreatePane(root.get());

  VelUI::VelUIPersistentStringModel red(u"red");
  renderer.UpdatePane(*cell, &red, {false, 0});
  EXPECT_TRUE(PatchOf(*cell).IsVisible());
  EXPECT_EQ(PatchOf(*cell).GetRGB().red, 1.0f);
  EXPECT_TRUE(cell->IsEnabled());
  EXPECT_EQ(inner->last, &red);

  VelUI::VelUIPersistentStringModel none(u"");
  renderer.UpdatePane(*cell, &none, {false, 1});
  EXPECT_FALSE(PatchOf(*cell).IsVisible());

  VelUI::VelUIPersistentStringModel locked(u"locked red");
  renderer.UpdatePane(*cell, &locked, {false, 2});
  EXPECT_FALSE(cell->IsEnabled());
}

TEST_F(ColorRendererTest, OnlyADoubleClickOnThePatchOpensTheEditor)
{
  int edits = 0;
  ColorWithTextRenderer renderer(new RowColors, new InnerRenderer, nullptr, new CountingEditor(edits));
  VelUI::VelUIPane* cell = renderer.CreatePane(root.get());
  VelUI::VelUIPersistentStringModel red(u"red");
  renderer.UpdatePane(*cell, &red, {false, 0});

  DoubleClick(PatchOf(*cell));
  EXPECT_EQ(edits, 1);
  PatchOf(*cell).DoClickAction(VelUI::VelUIPane::ClickActionParameters({1, 1}, 0, 1));
  DoubleClick(*cell->GetSubPane(1));
  EXPECT_EQ(edits, 1);

  ColorWithTextRenderer withoutEditor(new RowColors, new InnerRenderer, nullptr, nullptr);
  VelUI::VelUIPane* plain = withoutEditor.CreatePane(root.get());
  withoutEditor.UpdatePane(*plain, &red, {false, 0});
  DoubleClick(PatchOf(*plain));
  EXPECT_EQ(edits, 1);
}
