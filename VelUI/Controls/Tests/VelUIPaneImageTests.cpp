#include "ControlsTestSupport.h"
#include "ImageTestSupport.h"
#include "VelUI/Controls/VelUIImageComposition.h"
#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Core/VelUITool.h"
#include "VelUI/Models/VelUITristateModel.h"
#include "VelUI/Testing/VelUIRecordingButtonImps.h"
#include <array>
#include <memory>

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {



using Pixel = std::array<unsigned char, 4>;
using Image = std::unique_ptr<VelUIDrawingImage>;

// A format-1 image whose pixel (row, column) is `paint(row, column)`.
template <class Paint>
Image MakeImage(unsigned width, unsigned height, Paint paint)
{
  auto image = std::make_unique<VelUIDrawingImage>(VelUIDrawingImage::kFormatARGB, width, height);
  for (unsigned i = 0; i < height; ++i)
    for (unsigned j = 0; j < width; ++j) {
      const Pixel p = paint(i, j);
      std::copy(p.begin(), p.end(), image->GetScanLine(i) + j * 4);
    }
  image->UpdateImage();
  return image;
}

Image Solid(unsigned width, unsigned height, Pixel pixel)
{
  return MakeImage(width, height, [pixel](unsigned, unsigned) { return pixel; });
}

Pixel At(const VelUIDrawingImage& image, unsigned row, unsigned column)
{
  const unsigned char* p = image.GetScanLine(row) + column * 4;
  return {p[0], p[1], p[2], p[3]};
}

// The recording factory makes the images' halves.
class ImageCompositionTest : public ControlsTest {};

} // namespace

TEST_F(ImageCompositionTest, SourceOverFollowsTheIntegerRule)
{
  const Pixel transparent{0, 9, 9, 9};
  const Pixel opaque{255, 10, 20, 30};
  Pixel out{};
  ComposePixelOver(transparent.data(), transparent.data(), out.data());
  EXPECT_EQ(out, (Pixel{0, 0, 0, 0}));
  ComposePixelOver(opaque.data(), Pixel{128, 200, 200, 200}.data(), out.data());
  EXPECT_EQ(out, opaque);
  ComposePixelOver(Pixel{128, 0, 0, 0}.data(), Pixel{128, 255, 255, 255}.data(), out.data());
  // t = 64, A = 192, colour = 255 * 64 / 192
  EXPECT_EQ(out, (Pixel{192, 85, 85, 85}));
}

TEST_F(ImageCompositionTest, BlendingStretchesTheBackgroundsMiddle)
{
  // The background's pixel (r, s) carries r and s in its colour; the icon is transparent.
  Image background = MakeImage(5, 5, [](unsigned r, unsigned s) {
    return Pixel{255, static_cast<unsigned char>(r), static_cast<unsigned char>(s), 0};
  });
  Image icon = Solid(9, 7, {0, 0, 0, 0});
  Image blended(CreateBlendedImage(background.get(), icon.get()));
  ASSERT_TRUE(blended);
  EXPECT_EQ(blended->GetWidth(), 9u);
  EXPECT_EQ(blended->GetHeight(), 7u);
  const unsigned columns[9] = {0, 1, 2, 2, 2, 2, 2, 3, 4};
  const unsigned rows[7] = {0, 1, 2, 2, 2, 3, 4};
  for (unsigned i = 0; i < 7; ++i)
    for (unsigned j = 0; j < 9; ++j)
      EXPECT_EQ(At(*blended, i, j), (Pixel{255, static_cast<unsigned char>(rows[i]), static_cast<unsigned char>(columns[j]), 0}))
          << i << "," << j;
  EXPECT_EQ(CreateBlendedImage(nullptr, icon.get()), nullptr);
}

TEST_F(ImageCompositionTest, DisabledOffsettedAndMixed)
{
  Image image = MakeImage(4, 4, [](unsigned i, unsigned j) {
    return Pixel{static_cast<unsigned char>(i == 0 ? 1 : 255), static_cast<unsigned char>(i), static_cast<unsigned char>(j), 7};
  });
  Image disabled(CreateDisabledImage(image.get()));
  EXPECT_EQ(At(*disabled, 0, 2), (Pixel{0, 0, 2, 7}));
  EXPECT_EQ(At(*disabled, 3, 3), (Pixel{127, 3, 3, 7}));

  Image same(CreateOffsettedImage(image.get(), 0));
  EXPECT_EQ(At(*same, 2, 1), At(*image, 2, 1));
  Image moved(CreateOffsettedImage(image.get(), 1));
  EXPECT_EQ(At(*moved, 0, 3), (Pixel{0, 0, 0, 0}));
  EXPECT_EQ(At(*moved, 2, 3), At(*image, 1, 2));
  Image gone(CreateOffsettedImage(image.get(), 4));
  for (unsigned i = 0; i < 4; ++i)
    EXPECT_EQ(At(*gone, i, i), (Pixel{0, 0, 0, 0}));

  Image first = Solid(16, 16, {200, 100, 0, 0});
  Image second = Solid(16, 16, {100, 0, 100, 0});
  Image mixed(CreateMixedImage(first.get(), second.get()));
  const Pixel mean{150, 50, 50, 0};
  for (unsigned j = 0; j < 15; ++j)
    EXPECT_EQ(At(*mixed, 0, j), At(*first, 0, j)) << j;
  EXPECT_EQ(At(*mixed, 0, 15), mean);
  EXPECT_EQ(At(*mixed, 15, 0), mean);
  for (unsigned j = 1; j < 16; ++j)
    EXPECT_EQ(At(*mixed, 15, j), At(*second, 15, j)) << j;
  Image small = Solid(8, 8, {1, 1, 1, 1});
  EXPECT_EQ(CreateMixedImage(first.get(), small.get()), nullptr) << "a smaller second image cannot be read";
}

TEST_F(ImageCompositionTest, InsertingCutsAtTheEdgesAndIgnoresOutsidePositions)
{
  Image base = Solid(4, 3, {255, 1, 1, 1});
  Image inserted = Solid(3, 3, {255, 9, 9, 9});
  for (const VelSys::TemplatePoint<int> outside : {VelSys::TemplatePoint<int>(0, 4), VelSys::TemplatePoint<int>(-1, 0),
                                                  VelSys::TemplatePoint<int>(3, 0)}) {
    Image copy(CreateInsertedImage(inserted.get(), outside, base.get()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(std::vector<unsigned char>(copy->GetPixelData(), copy->GetPixelData() + copy->GetPixelDataSize()),
              std::vector<unsigned char>(base->GetPixelData(), base->GetPixelData() + base->GetPixelDataSize()));
  }
  Image cut(CreateInsertedImage(inserted.get(), {1, 2}, base.get()));
  EXPECT_EQ(At(*cut, 0, 3), (Pixel{255, 1, 1, 1}));
  EXPECT_EQ(At(*cut, 1, 1), (Pixel{255, 1, 1, 1}));
  EXPECT_EQ(At(*cut, 1, 2), (Pixel{255, 9, 9, 9}));
  EXPECT_EQ(At(*cut, 2, 3), (Pixel{255, 9, 9, 9}));
}

TEST_F(ImageCompositionTest, MenuIndicatorGoesRightAndBottomAligned)
{
  CacheMenuIndicator();
  Image image = Solid(3, 4, {255, 1, 1, 1});
  Image withMenu(CreateImageWithMenu(image.get()));
  ASSERT_TRUE(withMenu);
  EXPECT_EQ(withMenu->GetWidth(), 5u);
  EXPECT_EQ(withMenu->GetHeight(), 4u);
  EXPECT_EQ(At(*withMenu, 0, 3), (Pixel{0, 0, 0, 0}));
  EXPECT_EQ(At(*withMenu, 2, 3), (Pixel{255, 5, 5, 5}));
  EXPECT_EQ(At(*withMenu, 3, 4), (Pixel{255, 5, 5, 5}));
  EXPECT_EQ(At(*withMenu, 3, 2), (Pixel{255, 1, 1, 1}));
}

namespace {

class ImagePaneTest : public ControlsTest {
protected:
  ImagePaneTest()
  {
    pane = new VelUIPaneImage(root.get(), 1);
    pane->SetLocalBounds(Rect(0, 0, 100, 100));
    pane->AddListener(&log);
  }
  VelUIPaneImage* pane = nullptr;
  MessageLog log;
};

} // namespace

TEST_F(ImagePaneTest, FitTypesScaleAndAlign)
{
  struct Case {
    VelUIPaneImage::FitType fit;
    std::uint32_t alignment;
    double scaleH, scaleV, tx, ty;
  };
  const Case cases[] = {
      {VelUIPaneImage::kFitProportional, 0x33, 5.0, 5.0, 0, 25},
      {VelUIPaneImage::kFitNone, 0x22, 1.0, 1.0, 80, 90},
      {VelUIPaneImage::kFitNone, 0, 1.0, 1.0, 0, 0},
      {VelUIPaneImage::kFitStretch, 0x33, 5.0, 10.0, 0, 0},
      {static_cast<VelUIPaneImage::FitType>(9), 0x33, 1.0, 1.0, 0, 0},
  };
  EXPECT_TRUE(pane->SetImage(Solid(20, 10, {255, 0, 0, 0}).release(), true));
  for (const Case& c : cases) {
    pane->SetImageAlignment(c.alignment, c.fit);
    const auto& m = pane->GetTransform();
    EXPECT_EQ(m.m00, c.scaleH) << c.fit;
    EXPECT_EQ(m.m11, c.scaleV) << c.fit;
    EXPECT_EQ(m.tx, c.tx) << c.fit;
    EXPECT_EQ(m.ty, c.ty) << c.fit;
  }
}

TEST_F(ImagePaneTest, DisplaySizeFitSetsTheContentSize)
{
  pane->SetImageDisplaySizes(7, 7);
  EXPECT_TRUE(pane->SetImage(Solid(20, 10, {255, 0, 0, 0}).release(), true));
  unsigned int width = 0;
  unsigned int height = 0;
  pane->GetImageDisplaySizes(width, height);
  EXPECT_EQ(width, 20u) << "setting an image overwrites the display size";
  pane->SetImageAlignment(0, VelUIPaneImage::kFitDisplaySize);
  pane->SetImageDisplaySizes(40, 30);
  EXPECT_EQ(pane->GetTransform().m00, 2.0);
  EXPECT_EQ(pane->GetTransform().m11, 3.0);
  EXPECT_EQ(pane->GetContentBounds().right - pane->GetContentBounds().left, 40);
  EXPECT_EQ(pane->GetContentBounds().bottom - pane->GetContentBounds().top, 30);
  const auto before = pane->GetTransform();
  pane->SetImageDisplaySizes(0, 30);
  EXPECT_EQ(pane->GetTransform(), before) << "a display size of 0 leaves the fitting";
}

TEST_F(ImagePaneTest, TheOwnedImageHandedBackStaysShownAndOwned)
{
  // Handed back as owned or as not owned, the pane keeps it; the leak checker sees a lost one.
  for (const bool owned : {true, false}) {
    VelUIDrawingImage* image = Solid(20, 10, {255, 0, 0, 0}).release();
    ASSERT_TRUE(pane->SetImage(image, true));
    EXPECT_TRUE(pane->SetImage(image, owned)) << owned;
    EXPECT_EQ(pane->GetDrawingImage(), image);
    EXPECT_TRUE(image->IsValid());
  }
}

TEST_F(ImagePaneTest, RefusedImagesAndTextOfThePlaceholder)
{
  EXPECT_FALSE(pane->SetImage(nullptr, false));
  auto* invalid = new VelUIDrawingImage; // format none: never valid; deleted as it was handed over
  EXPECT_FALSE(pane->SetImage(invalid, true));
  EXPECT_EQ(pane->GetDrawingImage(), nullptr);
  EXPECT_FALSE(pane->SetImage("NoSuchImage", "Test"));

  pane->SetText(u"Missing");
  EXPECT_EQ(log.Count(FourCC("pval")), 1);
  pane->SetText(u"Missing");
  EXPECT_EQ(log.Count(FourCC("pval")), 1);
  auto* image = Solid(2, 2, {255, 0, 0, 0}).release();
  EXPECT_TRUE(pane->SetImage(image, true));
  EXPECT_TRUE(pane->SetImage(image, true)) << "its own image handed back is kept, not used after deletion";
  pane->SetText(u"Hidden");
  EXPECT_EQ(log.Count(FourCC("pval")), 1) << "the text is not shown while an image is";
  EXPECT_EQ(pane->GetText(), u"Hidden");

  const unsigned char pixels[3] = {1, 2, 3};
  EXPECT_FALSE(pane->SetImagePixels(pixels, sizeof pixels, 3, 1, 1));
  EXPECT_EQ(pane->GetDrawingImage(), image) << "a failed pixel set keeps the image";
  EXPECT_TRUE(pane->SetImagePixels(pixels, sizeof pixels, 0, 1, 1));
  pane->ResetImagePixels();
  EXPECT_EQ(pane->GetDrawingImage(), nullptr);
}

TEST_F(ImagePaneTest, TheStandardSizeIsThePrototypeElseTheDisplaySize)
{
  pane->SetImage(Solid(20, 10, {255, 0, 0, 0}).release(), true);
  unsigned int width = 0;
  unsigned int height = 0;
  pane->GetStandardSize(width, height);
  EXPECT_EQ(width, 20u);
  EXPECT_EQ(height, 10u);
  pane->SetPrototypeImage(Solid(32, 16, {0, 0, 0, 0}).release(), true);
  pane->GetStandardSize(width, height);
  EXPECT_EQ(width, 32u);
  EXPECT_EQ(height, 16u);
}

namespace {

// Image buttons under one parent, with images "Tool" + suffixes cached under the prefix "Test".
class ImageButtonTest : public ControlsTest {
protected:
  ImageButtonTest()
  {
    CacheOnce("Tool", "Test", Solid(12, 10, {255, 1, 0, 0}).release());
    CacheOnce("BackgroundOff", "VelUI", Solid(12, 10, {255, 2, 0, 0}).release());
    CacheOnce("BackgroundOver", "VelUI", Solid(12, 10, {255, 3, 0, 0}).release());
    CacheOnce("BackgroundPressed", "VelUI", Solid(12, 10, {255, 4, 0, 0}).release());
    CacheOnce("BackgroundOn", "VelUI", Solid(12, 10, {255, 5, 0, 0}).release());
    CacheOnce("Tool_On", "Test", Solid(12, 10, {255, 9, 0, 0}).release());
  }
  static MouseButtonActionParameters Press(bool down, double v, double h) { return Button(down, v, h); }
  VelUISubPaneIterator unused;
  MessageLog log;
};

} // namespace

TEST_F(ImageButtonTest, PushButtonComposesItsLooksAndTakesItsSize)
{
  auto* button = new VelUIPaneImagePushButton(root.get(), 1, "Tool", "Test");
  EXPECT_EQ(button->GetClassID(), FourCC("impb"));
  unsigned int width = 0;
  unsigned int height = 0;
  button->GetStandardSize(width, height);
  EXPECT_EQ(width, 12u);
  EXPECT_EQ(height, 10u);
  auto* cache = VelUIResourceManager::Instance();
  EXPECT_NE(cache->GetImage("Tool_Off", "Test"), nullptr) << "composed looks are stored in the cache";
  EXPECT_NE(cache->GetImage("Tool_Disabled", "Test"), nullptr);
  const VelUIDrawingImage* shown = button->GetShownImage();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(At(*shown, 0, 0), (Pixel{255, 1, 0, 0})) << "the opaque icon over the background";
  button->Disable();
  ASSERT_NE(button->GetShownImage(), nullptr);
  EXPECT_EQ(At(*button->GetShownImage(), 0, 0)[0], 127);
}

TEST_F(ImageButtonTest, OnePressAndReleaseInsideIsOneHit)
{
  auto* button = new VelUIPaneImagePushButton(root.get(), 1, "Tool", "Test");
  button->SetLocalBounds(Rect(10, 10, 20, 22));
  button->AddListener(&log);
  const Rect clip = button->GetClipRect();
  const double v = clip.top + 2;
  const double h = clip.left + 2;

  button->DoMouseButtonAction(Press(true, v, h));
  EXPECT_EQ(button->GetDrawState(), VelUIPaneImageButton::kPressed);
  button->MouseExited(true, 0);
  EXPECT_TRUE(button->IsTracking()) << "tracking stays while the button is held";
  button->MouseEntered(true, 0);
  EXPECT_EQ(button->GetDrawState(), VelUIPaneImageButton::kPressed);
  button->DoMouseButtonAction(Press(false, v, h));
  EXPECT_EQ(log.Count(FourCC("pvlu")), 1);
  EXPECT_EQ(log.Count(FourCC("phit")), 1);
  EXPECT_EQ(button->GetDrawState(), VelUIPaneImageButton::kHover);

  button->DoMouseButtonAction(Press(true, v, h));
  button->DoMouseButtonAction(Press(false, clip.bottom + 50, h));
  EXPECT_FALSE(button->IsTracking());
  EXPECT_EQ(log.Count(FourCC("phit")), 1) << "a release outside is no hit";
  button->MouseEntered(false, 0);
  EXPECT_EQ(button->GetDrawState(), VelUIPaneImageButton::kHover) << "a plain entry ends a lost press";

  button->Disable();
  button->DoMouseButtonAction(Press(true, v, h));
  EXPECT_FALSE(button->IsTracking());
}

TEST_F(ImageButtonTest, RadioButtonsAreExclusiveAmongTheirOwnClass)
{
  std::vector<VelUIPaneImageRadioButton*> radios;
  for (unsigned int i = 0; i < 3; ++i) {
    radios.push_back(new VelUIPaneImageRadioButton(root.get(), 4 + 3 * i, "Tool", "Test"));
    radios.back()->AddListener(&log);
  }
  auto* toggle = new VelUIPaneImageToggleButton(root.get(), 1, "Tool", "Test");
  toggle->Select();
  radios[1]->Select();
  EXPECT_EQ(radios[0]->GetIndexOfSelectedRadioButton(), 1);
  EXPECT_EQ(radios[0]->GetIDOfSelectedRadioButton(), 7u);
  EXPECT_TRUE(toggle->IsSelected()) << "another class is not of the group";
  EXPECT_EQ(radios[1]->GetShownImage(), VelUIResourceManager::Instance()->GetImage("Tool_On", "Test"));

  log.messages.clear();
  radios[1]->DoHitAction({0, 0});
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_EQ(log.messages[0].code, FourCC("phit")) << "a click on the selected button changes nothing";

  radios[0]->SelectByID(std::vector<unsigned int>{4, 7});
  EXPECT_EQ(radios[0]->GetSelectionState(), VelUIPaneImageRadioButton::kMixed);
  EXPECT_EQ(radios[1]->GetSelectionState(), VelUIPaneImageRadioButton::kMixed);
  EXPECT_EQ(radios[2]->GetSelectionState(), VelUIPaneImageRadioButton::kNotSelected);
  radios[1]->Disable();
  EXPECT_EQ(radios[1]->GetShownImage(), VelUIResourceManager::Instance()->GetImage("Tool_DisabledMixed", "Test"));
  radios[0]->SelectByID(std::vector<unsigned int>{4});
  EXPECT_TRUE(radios[0]->IsSelected());
  EXPECT_EQ(radios[1]->GetSelectionState(), VelUIPaneImageRadioButton::kNotSelected);
}

TEST_F(ImageButtonTest, ToggleFollowsItsModelAndWritesOnClicks)
{
  auto* toggle = new VelUIPaneImageToggleButton(root.get(), 1, "Tool", "Test");
  VelUIPersistentTristateModel model;
  model.SetState(VelUITristateModel::kOn);
  toggle->SetModel(&model);
  toggle->AddListener(&log);
  model.AddListener(&log);
  model.SetState(VelUITristateModel::kMixed);
  EXPECT_EQ(toggle->GetSelectionState(), VelUIPaneImageToggleButton::kMixed);
  EXPECT_EQ(toggle->GetShownImage(), VelUIResourceManager::Instance()->GetImage("Tool_Mixed", "Test"));
  log.messages.clear();

  toggle->DoHitAction({0, 0});
  EXPECT_EQ(toggle->GetSelectionState(), VelUIPaneImageToggleButton::kOff);
  EXPECT_EQ(model.GetState(), VelUITristateModel::kOff);
  std::vector<unsigned long> codes;
  for (const auto& message : log.messages)
    codes.push_back(message.code);
  EXPECT_EQ(codes, (std::vector<unsigned long>{FourCC("pval"), FourCC("modc"), FourCC("pvlu"), FourCC("phit")}));
  toggle->SetModel(nullptr);
}

TEST_F(ImageButtonTest, ToolButtonsMakeTheirToolCurrentAndTakeTheirKey)
{
  VelUITool select(u'V');
  VelUITool zoom(u'z', 0x200);
  auto* radio = new VelUIPaneImageRadioButton(root.get(), 1, "Tool", "Test");
  auto* first = new VelUIPaneImageToolButton(root.get(), 2);
  auto* second = new VelUIPaneImageToolButton(root.get(), 3);
  first->SetTool(&select);
  second->SetTool(&zoom);
  radio->Select();
  EXPECT_EQ(first->GetClassID(), FourCC("tlbt"));

  VelUIKeyboardEvent plainZ(FourCC("keyd"), 6, 0, u'z', u"z");
  second->HandleEvent(plainZ);
  EXPECT_FALSE(second->IsSelected()) << "the modifiers must match";
  VelUIKeyboardEvent shiftZ(FourCC("keyd"), 6, 0x200, u'Z', u"Z");
  second->HandleEvent(shiftZ);
  EXPECT_TRUE(shiftZ.IsHandled());
  EXPECT_TRUE(second->IsSelected());
  EXPECT_EQ(VelUITool::GetCurrentTool(), &zoom);
  EXPECT_TRUE(radio->IsSelected()) << "tool buttons and image radio buttons are apart";

  first->DoHitAction({0, 0});
  EXPECT_EQ(VelUITool::GetCurrentTool(), &select);
  EXPECT_FALSE(zoom.IsActive());
  EXPECT_FALSE(second->IsSelected());

  auto* bare = new VelUIPaneImageToolButton(root.get(), 4);
  VelUIKeyboardEvent any(FourCC("keyd"), 9, 0, u'v', u"v");
  bare->HandleEvent(any);
  EXPECT_FALSE(any.IsHandled()) << "without a tool every event is dropped";
  VelUITool::SetCurrentTool(nullptr);
}
