/*
 * Checks two text panes that share much of their behaviour but not their implementation. The first
 * passes its state to a platform half, here a recording one whose fields the tests read and also
 * preset. The second has no such half: it measures its own text and describes its drawing as
 * passes, which a native ancestor paints. Both take their text from a model through a formatter,
 * and both sizes come from fixed pixel widths per character, so the expected numbers can be worked
 * out by hand.
 */
#include "TextControlsTestSupport.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneStaticTextLightweight.h"
#include "VelUI/Controls/VelUIRGBColor.h"
#include "VelUI/Core/VelUIClipboard.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIThemeOptions.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIStringMimeData.h"
#include "VelUI/Testing/VelUIRecordingDrawingImps.h"
#include "VelUI/Testing/VelUIRecordingTextImps.h"
#include <memory>

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

class StaticTextTest : public ControlsTest {
protected:
  StaticTextTest()
  {
    text = new VelUIPaneStaticText(root.get(), FourCC("labl"), u"Name:", kTextAlignRight);
    text->AddListener(&log);
  }
  // The cast to a reference throws if the pane was built with another kind of half, so a wrong
  // setup fails at once. The result is writable because tests preset sizes and flags on it.
  VelUIRecordingStaticTextImp& Half() const { return dynamic_cast<VelUIRecordingStaticTextImp&>(*text->GetImp()); }

  VelUIPaneStaticText* text = nullptr;
  MessageLog log;
};

// Shows a model's int with a prefix.
class PrefixFormatter : public VelUIModelFormatter {
public:
  Uni16String GetString(const VelUIModel& model) const override
  {
    return u"n=" + VelUIIntModelFormatter().GetString(model);
  }
};

} // namespace

TEST_F(StaticTextTest, IsBuiltSingleLineWithItsTextAndAlignment)
{
  EXPECT_EQ(text->GetClassID(), FourCC("text"));
  ASSERT_EQ(Half().creates.size(), 1u);
  EXPECT_EQ(text->GetText(), u"Name:");
  EXPECT_EQ(Half().alignment, kTextAlignRight);
  EXPECT_FALSE(Half().multilined);
  EXPECT_FALSE(text->IsTextSelectable());
  VelUIPaneStaticText plain(root.get(), 0);
  EXPECT_EQ(plain.GetText(), u"");
  // An alignment outside the enum ends up as left.
  plain.SetTextAlignment(VelUITextAlignment(5));
  EXPECT_EQ(dynamic_cast<VelUIRecordingStaticTextImp&>(*plain.GetImp()).alignment, kTextAlignLeft);
}

TEST_F(StaticTextTest, ShowsTheFormattersTextForItsModelOnly)
{
  VelUIPersistentIntModel model(4);
  text->SetFormatter(new PrefixFormatter());
  // A formatter without a model clears the text.
  EXPECT_EQ(text->GetText(), u"");
  // A settings change must not bring the old label back while there is a formatter but no model.
  text->ListenToMessageSelf(nullptr, kSystemSettingsChangedMessage, nullptr);
  EXPECT_EQ(text->GetText(), u"");
  text->SetModel(&model);
  EXPECT_EQ(text->GetText(), u"n=4");
  log.messages.clear();
  model.SetValue(5);
  EXPECT_EQ(text->GetText(), u"n=5");
  EXPECT_EQ(Codes(log), "pval");
  text->SetModel(nullptr);
  EXPECT_EQ(text->GetText(), u"");
  // The model is a local that dies before the pane, so clearing it must also end the subscription.
  EXPECT_FALSE(model.IsListener(text));
}

TEST_F(StaticTextTest, ADestroyedModelIsForgottenAndTheTextStays)
{
  auto model = std::make_unique<VelUIPersistentIntModel>(9);
  text->SetFormatter(new PrefixFormatter());
  text->SetModel(model.get());
  // Destroying the model drops the pane's pointer but does not refresh the text, unlike
  // SetModel(nullptr), which empties it.
  model.reset();
  EXPECT_EQ(text->GetModel(), nullptr);
  EXPECT_EQ(text->GetText(), u"n=9");
}

TEST_F(StaticTextTest, StandardSizesFollowTheSizeClass)
{
  // Rect takes top, left, bottom, right: the half reports 17 high and 80 wide.
  Half().standardSize = Rect(0, 0, 17, 80);
  Half().text = Uni16String(25, u'x');
  unsigned int width = 0, height = 0;
  // Multi-lined, minimum 40 characters in a regular window: 360 wide, the half's height.
  text->SetTextMultilined(true);
  text->SetMinimumTextWidth(40);
  text->GetStandardSize(width, height);
  EXPECT_EQ(width, 360u);
  // The height is asked for at the computed width, 40 characters of 9 pixels, and not at the
  // natural 80. The 25 characters need 225 pixels and fit on one line of 18; at a width of 100
  // they take three lines, 54.
  EXPECT_EQ(Half().heightQueries.back(), 360);
  EXPECT_EQ(height, 18u);
  EXPECT_TRUE(text->HasHeightForWidth());
  EXPECT_EQ(text->GetHeightForWidth(100), 54);
  // Multi-lined without a minimum width: the natural width.
  text->SetMinimumTextWidth(-3);
  text->GetStandardSize(width, height);
  EXPECT_EQ(width, 80u);
  // Single line with a prototype text.
  text->SetTextMultilined(false);
  EXPECT_FALSE(text->HasHeightForWidth());
  // The prototype sets only the width, 2 characters of 9 pixels; the height stays the half's 17.
  text->SetPrototypeText(std::string("ab"));
  text->GetStandardSize(width, height);
  EXPECT_EQ(width, 18u);
  EXPECT_EQ(height, 17u);
}

TEST_F(StaticTextTest, ASmallWindowMeasuresSevenPixelsACharacter)
{
  VelUIWindow window(0x201, FourCC("flot"), nullptr);
  // The widths below hold only for this variant, so the test stops here if the window has another
  // one.
  ASSERT_EQ(window.GetThemeVariant(), 2u);
  auto* small = new VelUIPaneStaticText(window.GetWindowPane(), 0);
  dynamic_cast<VelUIRecordingStaticTextImp&>(*small->GetImp()).standardSize = Rect(0, 0, 14, 50);
  small->SetPrototypeText(Uni16String(u"ab"));
  unsigned int width = 0, height = 0;
  small->GetStandardSize(width, height);
  // Two characters of 7 pixels; the half's own width of 50 is not used once a prototype is set.
  EXPECT_EQ(width, 14u);
  EXPECT_EQ(height, 14u);
}

TEST_F(StaticTextTest, FlagsAndTheFontWeightGoToTheHalf)
{
  text->SetTruncateMode(kTruncateMiddle);
  EXPECT_EQ(Half().truncateMode, kTruncateMiddle);
  // An unknown mode is ignored and the earlier one stays.
  text->SetTruncateMode(VelUITextTruncateMode(7));
  EXPECT_EQ(Half().truncateMode, kTruncateMiddle);
  text->SetTextSelectable(true);
  EXPECT_TRUE(Half().selectable);
  const std::size_t invalidations = Half().invalidations.size();
  text->SetFontWeight(kFontBoldItalic);
  EXPECT_TRUE(Half().bold);
  EXPECT_TRUE(Half().italic);
  EXPECT_EQ(text->GetFontWeight(), kFontBoldItalic);
  EXPECT_GT(Half().invalidations.size(), invalidations);
  // Clearing the flag behind the pane's back shows that setting the same weight again never
  // reaches the half: a repeated call would have turned bold on again.
  Half().bold = false;
  text->SetFontWeight(kFontBoldItalic);
  EXPECT_FALSE(Half().bold);
}

TEST_F(StaticTextTest, OnlyASelectableTextOffersCopyAndCopiesItsWholeText)
{
  VelUIMenu menu;
  text->DoSetupContextualMenu(&menu, {0, 0});
  EXPECT_EQ(menu.GetMenuItemWithCommand(FourCC("copy")), nullptr);

  text->SetTextSelectable(true);
  text->DoSetupContextualMenu(&menu, {0, 0});
  VelUIMenuItem* copy = menu.GetMenuItemWithCommand(FourCC("copy"));
  ASSERT_NE(copy, nullptr);
  // Nothing has been selected, so the command has to copy the whole label.
  text->DoExecuteContextualMenu(copy);
  VelUIDataObject* data = VelUIClipboard::Instance()->GetData();
  ASSERT_NE(data, nullptr);
  auto* copied = dynamic_cast<VelUIStringMimeData*>(data->GetMimeData(kMimeTypeUnicodeText));
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->GetString(), u"Name:");
}

namespace {

class LightweightTextTest : public ControlsTest {
protected:
  // At 9 pixels a character the 25 letters are 225 wide, the number behind the sizes tested below.
  LightweightTextTest() { text = new VelUIPaneStaticTextLightweight(root.get(), 0, Uni16String(25, u'a'), kTextAlignCenter); }

  VelUIPaneStaticTextLightweight* text = nullptr;
};

} // namespace

TEST_F(LightweightTextTest, MeasuresItsTextWithoutThePlatform)
{
  unsigned int width = 0, height = 0;
  text->GetDefaultStandardSize(width, height);
  EXPECT_EQ(width, 225u);
  EXPECT_EQ(height, 18u);
  text->GetStandardSize(width, height);
  EXPECT_EQ(width, 225u);
  EXPECT_EQ(height, 18u);
  text->SetPrototypeText(u"abc");
  text->GetStandardSize(width, height);
  EXPECT_EQ(width, 27u);
  EXPECT_FALSE(text->HasHeightForWidth());
  text->SetTextMultilined(true);
  EXPECT_TRUE(text->HasHeightForWidth());
  // The prototype affects the standard width only; wrapping uses the real text. 225 / 100 gives 2
  // full lines, plus one makes 3 lines of 18.
  EXPECT_EQ(text->GetHeightForWidth(100), 54);
  EXPECT_EQ(text->GetHeightForWidth(225), 36); // a line that fits exactly still adds one
  // A width of zero gives the height of one line.
  EXPECT_EQ(text->GetHeightForWidth(0), 18);
}

TEST_F(LightweightTextTest, ShowsAModelThroughItsFormatter)
{
  VelUIPersistentIntModel model(3);
  text->SetFormatter(new VelUIIntModelFormatter());
  EXPECT_EQ(text->GetText(), u"");
  text->SetModel(&model);
  EXPECT_EQ(text->GetText(), u"3");
  model.SetValue(12);
  EXPECT_EQ(text->GetText(), u"12");
  text->SetModel(nullptr);
}

TEST_F(LightweightTextTest, DrawsInTheBoxWithColoursByRowState)
{
  text->SetLocalBounds(Rect(0, 0, 20, 100));
  text->SetTruncateMode(kTruncateEnd);
  text->SetFontWeight(kFontBoldItalic);
  // The drawing is a copy taken at this moment, so it has to be fetched again after each change.
  auto drawing = text->GetTextDrawing();
  EXPECT_EQ(drawing.box, Rect(0, 0, 20, 100));
  EXPECT_EQ(drawing.align, 1);
  EXPECT_EQ(drawing.size, 0);
  EXPECT_EQ(drawing.weight, 0); // bold italic draws regular
  EXPECT_EQ(drawing.truncate, 2);
  ASSERT_EQ(drawing.passes.size(), 1u);
  EXPECT_EQ(drawing.passes[0].color, VelUIRGBColor(0, 0, 0));

  VelUIPersistentIntModel model(1);
  text->SetModel(&model);
  // The getter is called with a model, which is why one is set first.
  text->SetColorGetter([](const VelUIModel&) { return VelUIRGBColor(1, 0, 0); });
  EXPECT_EQ(text->GetTextDrawing().passes[0].color, VelUIRGBColor(1, 0, 0));

  VelUIThemeOptions options;
  options.SetSelected(true);
  text->SetThemeOptions(options);
  drawing = text->GetTextDrawing();
  ASSERT_EQ(drawing.passes.size(), 1u);
  // Selection overrides the getter: its red is no longer used.
  EXPECT_EQ(drawing.passes[0].color, Colors::HighlightText());

  options.SetActive(true);
  text->SetThemeOptions(options);
  drawing = text->GetTextDrawing();
  ASSERT_EQ(drawing.passes.size(), 2u);
  EXPECT_EQ(drawing.passes[0].color, VelUIRGBColor(0, 0, 0));
  EXPECT_DOUBLE_EQ(drawing.passes[0].alpha, 0.43);
  // The first pass is a shadow: the same box moved down by one pixel, in translucent black, with
  // the white text as the second pass.
  EXPECT_EQ(drawing.passes[0].box, Rect(1, 0, 21, 100));
  EXPECT_EQ(drawing.passes[1].color, VelUIRGBColor(1, 1, 1));

  text->SetThemeOptions(VelUIThemeOptions(VelUIThemeOptions::kSourceListGroup));
  drawing = text->GetTextDrawing();
  ASSERT_EQ(drawing.passes.size(), 2u);
  EXPECT_EQ(drawing.passes[0].color, VelUIRGBColor(1, 1, 1));
  EXPECT_EQ(drawing.passes[1].color, VelUIRGBColor(0.375f, 0.43f, 0.5f));
  text->SetModel(nullptr);

  text->SetTextAlignment(VelUITextAlignment(5));
  // An unknown alignment draws as 0 and does not keep the centre's 1.
  EXPECT_EQ(text->GetTextDrawing().align, 0);
}

TEST_F(LightweightTextTest, DrawsItsTextBoxWhenItsNativeAncestorPaints)
{
  VelUIWindow window(0x102, FourCC("draw"), nullptr);
  auto* text = new VelUIPaneStaticTextLightweight(window.GetWindowPane(), 0, u"Job", kTextAlignRight);
  text->SetLocalBounds(Rect(10, 20, 28, 80));
  text->SetTruncateMode(kTruncateMiddle);
  VelUIRecordingDrawingContext context;
  {
    // The scope ties the context to the window's pane while OnDraw runs, and it closes before the
    // operations are read.
    VelUIPaintScope paint(*window.GetWindowPane(), context);
    window.GetWindowPane()->GetImp()->OnDraw(Rect(0, 0, 100, 100));
  }
  std::vector<std::string> drawn;
  for (const std::string& operation : context.operations) {
    // rfind with position 0 is a prefix test. Other operations the window records while painting
    // are left out, so the count below covers this text alone.
    if (operation.rfind("SetFillColor", 0) == 0 || operation.rfind("DrawTextBox", 0) == 0)
      drawn.push_back(operation);
  }
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0], "SetFillColor 0 0 0 1");
  // Right-aligned, regular size and weight, an ellipsis in the middle.
  EXPECT_EQ(drawn[1].rfind("DrawTextBox Job ", 0), 0u) << drawn[1];
  // Only the last eight characters are compared, which leaves the box coordinates in between open.
  EXPECT_EQ(drawn[1].substr(drawn[1].size() - 8), " 2 0 0 1");
}
