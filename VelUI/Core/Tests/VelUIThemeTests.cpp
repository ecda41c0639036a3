/*
 * Checks how themes are found, inherited, exchanged and drawn. Themes are held in a registry
 * searched by identifier, and panes refer to them by identifier and pointer, so deleting or
 * exchanging one has to visit the panes of both windows. The drawing tests paint into a recording
 * context and look for lines in its list of operations. Theme options travel down the pane tree,
 * and several tests depend on when they do and when they do not.
 */
#include "CoreTestSupport.h"
#include "VelUI/Controls/VelUIDrawingImpFactory.h"
#include "VelUI/Core/VelUICustomTheme.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Core/VelUITheme.h"
#include "VelUI/Testing/VelUIRecordingDrawingImps.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>

using namespace VelUI;
using namespace VelUITest;
using VelSys::FourCC;
using Rect = VelSys::TemplateRectangle<int>;

namespace {

// Two windows, each with a root pane, on the recording factories.
class ThemeTest : public ApplicationTest {
protected:
  ThemeTest()
  {
    // Installed before the windows and panes are made, so that anything drawn by a test goes
    // through the recording factory.
    VelUIDrawingImpFactory::SetInstance(&drawingFactory);
    for (auto& window : windows) {
      window = std::make_unique<TestWindow>("window", log);
      auto rootPane = std::make_unique<TestPane>(Rect(100, 200, 400, 600));
      roots.push_back(rootPane.get());
      window->SetWindowPane(std::move(rootPane));
    }
  }
  // This body runs before the members are destroyed, so the windows go down with no drawing
  // factory installed. The factory object, declared ahead of them, still exists then.
  ~ThemeTest() override { VelUIDrawingImpFactory::SetInstance(nullptr); }

  VelUIRecordingDrawingImpFactory drawingFactory;
  std::unique_ptr<TestWindow> windows[2];
  // These pointers do not own the root panes; the windows do.
  std::vector<TestPane*> roots;
};

} // namespace

TEST_F(ThemeTest, TheDefaultThemesAreFoundByIdentifier)
{
  struct Case {
    const char* id;
    VelUITheme::ThemeFontSize fontSize;
    VelUITheme::ThemeControlSize controlSize;
    bool custom;
  };
  const Case cases[] = {{"dlog", VelUITheme::kFontSizeDefault, VelUITheme::kControlSizeDefault, false},
                        {"itms", VelUITheme::kFontSizeDefault, VelUITheme::kControlSizeDefault, false},
                        {"srcl", VelUITheme::kFontSizeSmall, VelUITheme::kControlSizeDefault, false},
                        {"srcw", VelUITheme::kFontSizeSmall, VelUITheme::kControlSizeDefault, false},
                        {"docu", VelUITheme::kFontSizeDefault, VelUITheme::kControlSizeDefault, false},
                        {"filt", VelUITheme::kFontSizeDefault, VelUITheme::kControlSizeDefault, false},
                        {"smal", VelUITheme::kFontSizeSmall, VelUITheme::kControlSizeSmall, true},
                        {"mini", VelUITheme::kFontSizeMini, VelUITheme::kControlSizeMini, true}};
  for (const Case& c : cases) {
    VelUITheme* theme = VelUITheme::GetThemeByID(FourCC(c.id));
    ASSERT_NE(theme, nullptr) << c.id;
    EXPECT_EQ(theme->GetID(), FourCC(c.id));
    EXPECT_EQ(theme->GetFontSize(), c.fontSize) << c.id;
    EXPECT_EQ(theme->GetControlSize(), c.controlSize) << c.id;
    EXPECT_EQ(dynamic_cast<VelUICustomTheme*>(theme) != nullptr, c.custom) << c.id;
  }
  auto* white = dynamic_cast<VelUIThemeSourceList*>(VelUITheme::GetThemeByID(FourCC("srcw")));
  auto* plain = dynamic_cast<VelUIThemeSourceList*>(VelUITheme::GetThemeByID(FourCC("srcl")));
  // Both casts are checked before use, as either gives null if the theme is missing or of another
  // class.
  ASSERT_TRUE(white && plain);
  EXPECT_TRUE(white->HasWhiteBackground());
  EXPECT_FALSE(plain->HasWhiteBackground());
  EXPECT_NE(dynamic_cast<VelUIThemeItemList*>(VelUITheme::GetThemeByID(FourCC("itms"))), nullptr);
  // An unknown identifier answers null and does not fall back to a default theme.
  EXPECT_EQ(VelUITheme::GetThemeByID(FourCC("none")), nullptr);
  // The item list answers the platform's highlight and the small theme's texts are smaller.
  EXPECT_EQ(VelUITheme::GetThemeByID(FourCC("itms"))->GetStandardHiliteColor(roots[0]), drawingFactory.highlight);
  EXPECT_EQ(VelUITheme::GetThemeByID(FourCC("smal"))->GetStandardStaticTextHeight(roots[0]), 13);
  EXPECT_EQ(VelUITheme::GetThemeByID(FourCC("mini"))->GetStandardStaticTextHeight(roots[0]), 11);

  // A program's row theme with its own identifier.
  VelUIThemeItemList rows(FourCC("EdTh"));
  EXPECT_EQ(VelUITheme::GetThemeByID(FourCC("EdTh")), &rows);
}

TEST_F(ThemeTest, DeletingAThemeMovesThePanesOfEveryWindowOffIt)
{
  // Held by a pointer so that the test can destroy it while the panes still use it.
  auto theme = std::make_unique<VelUITheme>(FourCC("tstt"));
  VelUITheme other(FourCC("othr"));
  auto* follower = new TestPane(roots[0]);                // identifier 0: the parent's theme
  auto* inOtherWindow = new TestPane(roots[1]);
  auto* unaffected = new TestPane(roots[1]);
  auto* byPointer = new TestPane(roots[1]);
  roots[0]->SetThemeID(FourCC("tstt"), theme.get());
  inOtherWindow->SetThemeID(FourCC("tstt"), theme.get());
  unaffected->SetThemeID(FourCC("othr"), &other);
  byPointer->SetThemeID(FourCC("tsxx"), theme.get()); // the theme under another identifier
  ASSERT_EQ(follower->GetTheme(), theme.get());

  // The destructor must find the panes by the pointer they hold as well as by identifier. A search
  // by identifier alone would miss byPointer, which would keep a dangling pointer.
  theme.reset();
  for (VelUIPane* pane : std::vector<VelUIPane*>{roots[0], follower, inOtherWindow, byPointer}) {
    EXPECT_EQ(pane->GetTheme(), nullptr);
    // The identifier is cleared along with the pointer, so a pane is not left naming a theme that
    // no longer exists.
    EXPECT_EQ(pane->GetThemeID(), 0u);
  }
  EXPECT_EQ(unaffected->GetTheme(), &other);
  EXPECT_EQ(VelUITheme::GetThemeByID(FourCC("tstt")), nullptr);
}

TEST_F(ThemeTest, ChangingAThemeEverywhereReachesEveryPaneWithThatIdentifier)
{
  VelUITheme first(FourCC("tsta")), second(FourCC("tstb"));
  auto* child = new TestPane(roots[1]);
  // The grandchild sits below a pane without a theme, so the search must go on past panes that do
  // not match.
  auto* grandChild = new TestPane(child);
  roots[0]->SetThemeID(FourCC("tsta"), &first);
  grandChild->SetThemeID(FourCC("tsta"), &first);
  VelUITheme::ChangeThemeOnAllWindows(FourCC("tsta"), &second);
  EXPECT_EQ(roots[0]->GetTheme(), &second);
  // The pane takes over the new theme's identifier too. A later change for "tsta" would no longer
  // reach it.
  EXPECT_EQ(roots[0]->GetThemeID(), FourCC("tstb"));
  EXPECT_EQ(grandChild->GetTheme(), &second);
  // Its parent has no theme and it was given none, so the exchange must not hand it one.
  EXPECT_EQ(child->GetTheme(), nullptr);
}

TEST_F(ThemeTest, ASelectedSourceListRowDrawsTheImageOfItsStateAndIsEmphasised)
{
  auto* theme = dynamic_cast<VelUIThemeSourceList*>(VelUITheme::GetThemeByID(FourCC("srcl")));
  ASSERT_NE(theme, nullptr);
  auto* row = new TestPane(roots[0]);
  row->SetLocalBounds(Rect(0, 0, 20, 80));
  // The two images differ in size so that the recorded drawing line tells which of them was used.
  auto* active = new VelUIDrawingImage(VelUIDrawingImage::kFormatARGB, 4, 4);
  auto* inactive = new VelUIDrawingImage(VelUIDrawingImage::kFormatARGB, 2, 2);
  active->UpdateImage(Rect(0, 0, 4, 4));
  inactive->UpdateImage(Rect(0, 0, 2, 2));
  VelUIResourceManager::Instance()->CacheImage(active, "SourceListSelectedItemBackgroundActive", "VelUI");
  VelUIResourceManager::Instance()->CacheImage(inactive, "SourceListSelectedItemBackgroundInactive", "VelUI");

  struct Case {
    bool selected, active, enabled;
    const char* image; // the size of the image drawn, or null for the platform background
  };
  // The active image needs all three flags. A selected row that is inactive or disabled gets the
  // other image, and a row that is not selected gets none.
  const Case cases[] = {{true, true, true, "4x4"},
                        {true, false, true, "2x2"},
                        {true, true, false, "2x2"},
                        {false, true, true, nullptr}};
  for (const Case& c : cases) {
    VelUIThemeOptions options;
    options.SetSelected(c.selected);
    options.SetActive(c.active);
    options.SetEnabled(c.enabled);
    // Fresh options in each round also wipe the emphasis left by the round before, which the last
    // case relies on.
    row->SetThemeOptions(options);
    VelUIRecordingDrawingContext target;
    {
      // The scope ties the row to the recording context while it lives, so the background must be
      // drawn inside it and the operations read afterwards.
      VelUIPaintScope scope(*row, target);
      theme->DrawBackground(row);
    }
    const auto drawn = std::find_if(target.operations.begin(), target.operations.end(),
                                    [](const std::string& line) { return line.rfind("DrawImage", 0) == 0; });
    if (c.image) {
      // Stops the test before the iterator is dereferenced below, and prints what was drawn
      // instead.
      ASSERT_NE(drawn, target.operations.end()) << testing::PrintToString(target.operations);
      EXPECT_NE(drawn->find(c.image), std::string::npos) << *drawn;
    } else {
      EXPECT_EQ(drawn, target.operations.end());
    }
    // Emphasis is set by the drawing itself and follows the selection alone, whether or not the
    // row is active or enabled.
    EXPECT_EQ(row->GetThemeOptions().IsEmphasized(), c.selected);
  }
}

TEST_F(ThemeTest, OptionsReachTheChildrenOnlyWhenTheyChange)
{
  auto* frame = new TestPane(roots[0]);
  frame->SetLocalBounds(Rect(0, 0, 100, 80));
  auto* row = new TestPane(frame);
  auto* cell = new TestPane(row);
  VelUIThemeOptions enabled;
  enabled.SetEnabled(true);
  frame->SetThemeOptions(enabled);
  EXPECT_TRUE(cell->GetThemeOptions() == enabled);

  // A row selected on its own stays selected when its frame is given the options it has.
  VelUIThemeOptions selected = enabled;
  selected.SetSelected(true);
  row->SetThemeOptions(selected);
  // The frame already has these options, so nothing may be passed down. Otherwise the row's own
  // selection would be overwritten.
  frame->SetThemeOptions(enabled);
  EXPECT_TRUE(row->GetThemeOptions().IsSelected());
  EXPECT_TRUE(cell->GetThemeOptions().IsSelected());

  // Painting a source-list frame stores its own options back and leaves the rows' alone.
  frame->SetThemeID(FourCC("srcl"), nullptr);
  VelUIRecordingDrawingContext target;
  {
    VelUIPaintScope scope(*frame, target);
    frame->GetTheme()->DrawBackground(frame);
  }
  EXPECT_TRUE(row->GetThemeOptions().IsSelected());
  EXPECT_TRUE(cell->GetThemeOptions().IsSelected());

  // New options of the frame reach every pane below it.
  VelUIThemeOptions alternate = enabled;
  alternate.SetAlternate(true);
  frame->SetThemeOptions(alternate);
  // A real change replaces the options below as a whole, so the selection the row had on its own
  // is gone.
  EXPECT_TRUE(row->GetThemeOptions() == alternate);
  EXPECT_TRUE(cell->GetThemeOptions() == alternate);
}

TEST(ThemeOptions, SetsDifferingInOneFlagAreNotEqual)
{
  VelUIThemeOptions plain, other;
  other.SetNonDisclosableRow(true);
  EXPECT_FALSE(plain == other);
  // Taking the flag back must restore equality, so no trace of it may remain in the options.
  other.SetNonDisclosableRow(false);
  EXPECT_TRUE(plain == other);
  other.SetEmphasized(true);
  EXPECT_TRUE(other.IsEmphasized());
  other.SetSourceListGroup(true);
  EXPECT_TRUE(other.IsSourceListGroup());
}
