#include "../../Controls/Tests/ControlsTestSupport.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneHyperlink.h"
#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneStaticTextLightweight.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIEditRefusal.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIThemeOptions.h"
#include "VelUI/Models/VelUIBoolModel.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelUI/Models/VelUIModelImager.h"
#include "VelUI/Models/VelUIModelLocker.h"
#include "VelUI/Models/VelUIModelRenderers.h"
#include "VelUI/Models/VelUIPaneLayout.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelUI/Models/VelUITimeModel.h"
#include "VelUI/Testing/VelUIRecordingTextImps.h"
#include "VelUI/Models/VelUITimeModelStringRenderer.h"
#include "VelUI/Models/VelUITristateModel.h"

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

const VelUIModelRenderer::Options kRow(false, 0);

// The string of a string model in brackets; counts its deletions.
class BracketFormatter : public VelUIModelFormatter {
public:
  explicit BracketFormatter(int* deleted = nullptr) : mDeleted(deleted) {}
  ~BracketFormatter() override
  {
    if (mDeleted)
      ++*mDeleted;
  }
  Uni16String GetString(const VelUIModel& model) const override
  {
    return u"[" + static_cast<const VelUIStringModel&>(model).GetString() + u"]";
  }

private:
  int* mDeleted;
};

// Locks the models named "locked".
class NameLocker : public VelUIModelLocker {
public:
  bool IsLocked(const VelUIModel& model) const override
  {
    return static_cast<const VelUIStringModel&>(model).GetString() == u"locked";
  }
};

// The image of the models named "image".
class NameImager : public VelUIModelImager {
public:
  explicit NameImager(VelUIDrawingImage* image) : mImage(image) {}
  VelUIDrawingImage* GetImage(const VelUIModel& model) const override
  {
    return static_cast<const VelUIStringModel&>(model).GetString() == u"image" ? mImage : nullptr;
  }

private:
  VelUIDrawingImage* mImage;
};

// A string model's text; "locked" and the other names read as on.
class StringTristateConvertor : public VelUITristateConvertor {
public:
  VelUITristateModel::Tristate GetState(const VelUIModel& model) const override
  {
    return static_cast<const VelUIStringModel&>(model).GetString().empty() ? VelUITristateModel::kOff
                                                                             : VelUITristateModel::kOn;
  }
};

class Renderers : public ControlsTest {
protected:
  // Lays the cell out at 200 by 30 and answers where its first child went.
  static Rect Place(VelUIPane& cell, unsigned int index = 0)
  {
    cell.GetLayout()->SetGeometry(0, 0, 200, 30);
    return cell.GetSubPane(index)->GetLocalBounds();
  }
};

} // namespace

TEST_F(Renderers, StringModelRendererShowsTheTextInsideItsBorder)
{
  VelUIStringModelRenderer renderer(3, kTruncateEnd);
  VelUIPane* cell = renderer.CreatePane(root.get());
  ASSERT_EQ(cell->GetSubPane(1), nullptr);
  const Rect placed = Place(*cell);
  EXPECT_EQ(placed.left, 3);
  EXPECT_EQ(placed.right, 197);
  VelUIPersistentStringModel model(u"abc");
  renderer.UpdatePane(*cell, &model, kRow);
  EXPECT_EQ(cell->GetSubPane(0)->GetText(), u"abc");
  renderer.UpdatePane(*cell, nullptr, kRow);
  EXPECT_EQ(cell->GetSubPane(0)->GetText(), u"");
}

TEST_F(Renderers, TimeRendererShowsTheFormattedTimeCutAtItsEnd)
{
  VelUITimeModelStringRenderer renderer(new VelUITimeModelPlatformFormatter);
  VelUIPane* cell = renderer.CreatePane(root.get());
  auto* text = dynamic_cast<VelUIPaneStaticText*>(cell);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(cell->GetParent(), root.get());
  EXPECT_EQ(dynamic_cast<VelUIRecordingStaticTextImp&>(*text->GetImp()).truncateMode, kTruncateEnd);
  VelUIPersistentTimeModel model(VelSys::Time(86400 * 400));
  renderer.UpdatePane(*cell, &model, kRow);
  EXPECT_EQ(cell->GetText(), VelUITimeModelPlatformFormatter().GetString(model));
  EXPECT_FALSE(cell->GetText().empty());
  renderer.UpdatePane(*cell, nullptr, kRow);
  EXPECT_EQ(cell->GetText(), u"");
}

TEST_F(Renderers, StaticTextRendererKeepsItsGapsByAlignmentAndColumn)
{
  VelUIStaticTextRenderer centred(new BracketFormatter, 0, kTextAlignCenter, kTruncateEnd, false);
  VelUIStaticTextRenderer left(new BracketFormatter, 0, kTextAlignLeft, kTruncateEnd, false);
  VelUIPersistentStringModel model(u"x");

  VelUIPane* centredCell = centred.CreatePane(root.get());
  centred.UpdatePane(*centredCell, &model, kRow);
  EXPECT_EQ(Place(*centredCell).left, 5);
  EXPECT_EQ(Place(*centredCell).right, 195);
  EXPECT_EQ(centredCell->GetSubPane(0)->GetText(), u"[x]");

  VelUIPane* leftCell = left.CreatePane(root.get());
  left.UpdatePane(*leftCell, &model, kRow);
  VelUIPane* text = leftCell->GetSubPane(0);
  EXPECT_EQ(Place(*leftCell).right, 200);
  // The last column gets a right gap on the next update, with the same text pane.
  leftCell->SetThemeOptions(VelUIThemeOptions(VelUIThemeOptions::kLastColumn));
  left.UpdatePane(*leftCell, &model, kRow);
  EXPECT_EQ(leftCell->GetSubPane(0), text);
  EXPECT_EQ(Place(*leftCell).right, 195);
  // The tree column has no left gap.
  leftCell->SetThemeOptions(VelUIThemeOptions(VelUIThemeOptions::kTreeColumn));
  left.UpdatePane(*leftCell, &model, kRow);
  EXPECT_EQ(Place(*leftCell).left, 0);
  // The text follows the model itself.
  model.SetString(u"y");
  EXPECT_EQ(text->GetText(), u"[y]");
}

TEST_F(Renderers, StaticTextFormatterLivesAsLongAsAPaneUsesIt)
{
  int deleted = 0;
  auto renderer = std::make_unique<VelUIStaticTextRenderer>(new BracketFormatter(&deleted), 0, kTextAlignLeft,
                                                            kTruncateNone, true);
  renderer->SetPrototypeText(u"prototype");
  VelUIPane* cell = renderer->CreatePane(root.get());
  renderer.reset();
  EXPECT_EQ(deleted, 0);
  VelUIPersistentStringModel model(u"still");
  static_cast<VelUIPaneStaticTextLightweight*>(cell->GetSubPane(0))->SetModel(&model);
  EXPECT_EQ(cell->GetSubPane(0)->GetText(), u"[still]");
  delete cell;
  EXPECT_EQ(deleted, 1);
}

TEST_F(Renderers, StaticTextFactoryMakesAFixedText)
{
  VelUIStaticTextFactory factory(u"Total", kTextAlignRight, kTruncateMiddle);
  VelUIPane* cell = factory.Create(root.get());
  EXPECT_EQ(cell->GetSubPane(0)->GetText(), u"Total");
  EXPECT_EQ(Place(*cell).left, 5);
}

TEST_F(Renderers, CheckBoxRendererLabelsAndLocks)
{
  VelUICheckBoxRenderer plain(new StringTristateConvertor, nullptr, nullptr);
  VelUIPane* plainCell = plain.CreatePane(root.get());
  unsigned int standardWidth = 0, standardHeight = 0;
  plainCell->GetSubPane(0)->GetStandardSize(standardWidth, standardHeight);
  const Rect standard = Place(*plainCell);
  EXPECT_EQ(standard.right - standard.left, static_cast<int>(standardWidth));

  VelUICheckBoxRenderer labelled(new StringTristateConvertor, new BracketFormatter, new NameLocker);
  VelUIPane* cell = labelled.CreatePane(root.get());
  auto* box = static_cast<VelUIPaneCheckBox*>(cell->GetSubPane(0));
  const Rect filling = Place(*cell);
  EXPECT_EQ(filling.left, 5);
  EXPECT_EQ(filling.right, 200);
  VelUIPersistentStringModel locked(u"locked"), free(u"free");
  labelled.UpdatePane(*cell, &locked, kRow);
  EXPECT_FALSE(box->IsEnabled());
  EXPECT_EQ(box->GetText(), u"[locked]");
  EXPECT_EQ(box->GetSelectionState(), VelUIPaneCheckBox::kOn);
  labelled.UpdatePane(*cell, &free, kRow);
  EXPECT_TRUE(box->IsEnabled());
  labelled.UpdatePane(*cell, nullptr, kRow);
  EXPECT_EQ(box->GetModel(), nullptr);
}

TEST_F(Renderers, EditEntryRendererBindsAndLocks)
{
  VelUIEditEntryRenderer renderer(new VelUIDefaultStringConvertor, new NameLocker);
  VelUIPane* cell = renderer.CreatePane(root.get());
  auto* entry = static_cast<VelUIPaneEditEntry*>(cell->GetSubPane(0));
  EXPECT_EQ(Place(*cell).left, 5);
  VelUIPersistentStringModel locked(u"locked"), free(u"free");
  renderer.UpdatePane(*cell, &locked, kRow);
  EXPECT_FALSE(entry->IsEnabled());
  EXPECT_EQ(entry->GetText(), u"locked");
  renderer.UpdatePane(*cell, &free, kRow);
  EXPECT_TRUE(entry->IsEnabled());
  EXPECT_EQ(entry->GetText(), u"free");
}

// A cell refuses what the renderer's convertor refuses, and its window is told why: each cell's
// own convertor object passes every operation on to the shared one.
TEST_F(Renderers, EditEntryRendererCellsRefuseAndExplainAsTheirConvertor)
{
  class Window : public VelUIWindow, public VelUIEditRefusalListener {
  public:
    Window() : VelUIWindow(0x102, FourCC("cell"), nullptr) {}
    void EditRefused(VelUIPane&, const VelUIEditRefusal& refusal) override { refusals.push_back(refusal); }
    std::vector<VelUIEditRefusal> refusals;
  } window;
  // Texts of one to three letters; a longer one is a value beyond the limits.
  class ShortTexts : public VelUIDefaultStringConvertor {
  public:
    bool CanSetString(const VelUIModel&, const Uni16String& text) const override { return text.size() <= 3; }
    VelUITextRefusal ExplainRefusal(const VelUIModel&, const Uni16String&) const override
    {
      return OutOfRange({1.0, 3.0, false, 0, "letters"});
    }
  };
  VelUIEditEntryRenderer renderer(new ShortTexts, nullptr);
  VelUIPersistentStringModel row(u"abc");
  for (VelUIPane* cell : {renderer.CreatePane(window.GetWindowPane()), renderer.CreatePane(window.GetWindowPane())}) {
    auto* entry = static_cast<VelUIPaneEditEntry*>(cell->GetSubPane(0));
    renderer.UpdatePane(*cell, &row, kRow);
    auto& half = dynamic_cast<VelUIRecordingDataEntryImp&>(*entry->GetImp());
    half.Type(u"abcd");
    entry->DoValueFieldAccepted();
    EXPECT_EQ(row.GetString(), u"abc");
    EXPECT_EQ(entry->GetText(), u"abc");
    half.Type(u"xy");
    entry->DoValueFieldAccepted();
    EXPECT_EQ(row.GetString(), u"xy");
    row.SetString(u"abc");
    entry->SetModel(nullptr);
  }
  ASSERT_EQ(window.refusals.size(), 2u);
  for (const VelUIEditRefusal& refusal : window.refusals) {
    EXPECT_EQ(refusal.text, u"abcd");
    EXPECT_EQ(refusal.why.reason, VelUITextRefusal::kOutOfRange);
    EXPECT_EQ(refusal.why.limits, u"1 to 3 letters");
  }
}

TEST_F(Renderers, ImageRendererShowsAtThePrototypeSizeWithMargins)
{
  VelUIDrawingImage prototype(VelUIDrawingImage::kFormatARGB, 16, 16);
  VelUIDrawingImage picture(VelUIDrawingImage::kFormatARGB, 40, 30);
  prototype.UpdateImage();
  picture.UpdateImage();
  VelUIImageRenderer renderer(new NameImager(&picture), &prototype, u"tip", 2);
  VelUIPane* cell = renderer.CreatePane(root.get());
  auto* image = static_cast<VelUIPaneImage*>(cell->GetSubPane(0));
  VelUIPersistentStringModel withImage(u"image"), without(u"none");
  renderer.UpdatePane(*cell, &withImage, kRow);
  EXPECT_EQ(image->GetDrawingImage(), &picture);
  EXPECT_EQ(image->GetTooltip(), u"tip");
  unsigned int width = 0, height = 0;
  image->GetImageDisplaySizes(width, height);
  EXPECT_EQ(width, 16u);
  EXPECT_EQ(height, 16u);
  renderer.UpdatePane(*cell, &without, kRow);
  EXPECT_NE(image->GetDrawingImage(), &picture);
  // A null model leaves the pane alone.
  renderer.UpdatePane(*cell, &withImage, kRow);
  renderer.UpdatePane(*cell, nullptr, kRow);
  EXPECT_EQ(image->GetDrawingImage(), &picture);
  // The margin keeps 2 units above the image.
  cell->GetLayout()->SetGeometry(0, 0, 200, 100);
  unsigned int w = 0, h = 0;
  cell->GetLayout()->GetStandardSize(w, h);
  unsigned int imageWidth = 0, imageHeight = 0;
  image->GetStandardSize(imageWidth, imageHeight);
  EXPECT_EQ(h, imageHeight + 4);
  EXPECT_EQ(w, imageWidth + 8);
}

TEST_F(Renderers, IllustratedTextClosesUpWithoutAnImage)
{
  VelUIDrawingImage picture(VelUIDrawingImage::kFormatARGB, 12, 12);
  picture.UpdateImage();
  VelUIIllustratedStaticTextRenderer renderer(new NameImager(&picture), nullptr, new BracketFormatter,
                                              new BracketFormatter, kTruncateEnd);
  VelUIPane* cell = renderer.CreatePane(root.get());
  auto* image = static_cast<VelUIPaneImage*>(cell->GetSubPane(0));
  VelUIPane* text = cell->GetSubPane(1);
  VelUIPersistentStringModel withImage(u"image"), without(u"plain");
  renderer.UpdatePane(*cell, &without, kRow);
  EXPECT_EQ(text->GetText(), u"[plain]");
  EXPECT_FALSE(image->IsVisible());
  const int closedLeft = Place(*cell, 1).left;
  renderer.UpdatePane(*cell, &withImage, kRow);
  EXPECT_TRUE(image->IsVisible());
  EXPECT_EQ(image->GetTooltip(), u"[image]");
  EXPECT_GT(Place(*cell, 1).left, closedLeft);
}

TEST_F(Renderers, BoolToggleShowsMixedWithoutAModel)
{
  VelUIBoolModelImageToggleRenderer renderer("Lock");
  VelUIPane* cell = renderer.CreatePane(root.get());
  auto* view = static_cast<VelUIBoolImageToggleView*>(cell);
  renderer.UpdatePane(*cell, nullptr, kRow);
  EXPECT_EQ(view->GetToggleButton()->GetSelectionState(), VelUIPaneImageToggleButton::kMixed);
  VelUIPersistentBoolModel on(true);
  renderer.UpdatePane(*cell, &on, kRow);
  EXPECT_EQ(view->GetToggleButton()->GetSelectionState(), VelUIPaneImageToggleButton::kOn);
}
