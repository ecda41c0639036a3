#include "ControlsTestSupport.h"
#include "ImageTestSupport.h"
#include "VelUI/Controls/VelUIPaneHyperlink.h"
#include "VelUI/Controls/VelUIPaneImageMenuButton.h"
#include "VelUI/Controls/VelUIPopupMenuParameters.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIOneShotTimer.h"
#include "VelUI/Models/VelUIBoolModel.h"
#include "VelUI/Testing/VelUIRecordingButtonImps.h"
#include "VelUI/Testing/VelUIRecordingMenuImps.h"
#include "VelSys/Launcher.h"

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

VelUIDrawingImage* Opaque(unsigned width, unsigned height)
{
  auto* image = new VelUIDrawingImage(VelUIDrawingImage::kFormatARGB, width, height);
  for (std::uint64_t i = 0; i < image->GetPixelDataSize(); i += 4)
    image->GetPixelData()[i] = 255;
  image->UpdateImage();
  return image;
}

// Fills the menu on 'pops' with `count` items, has the recording menu half answer `choice`, and
// records the messages with the button's click flag at each.
class MenuListener : public VelSys::Listener {
public:
  explicit MenuListener(VelUIPaneImageMenuButton& button) : mButton(button) {}
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long code, VelSys::BroadcastParameter* parameter) override
  {
    if (code == FourCC("pops")) {
      VelUIPopupMenu& menu = dynamic_cast<BroadcastSetupPopupMenuParameters&>(*parameter).GetMenu();
      VelUIMenuItem* chosen = nullptr;
      for (int i = 0; i < count; ++i) {
        auto* item = new VelUIMenuItem(u"Item", &menu, nullptr);
        item->SetCommandID(200u + static_cast<unsigned int>(i));
        if (i == choice)
          chosen = item;
      }
      dynamic_cast<VelUIRecordingMenuImp&>(*menu.GetImp()).popupAnswer = chosen;
    }
    if (code == FourCC("pope"))
      executed = dynamic_cast<BroadcastPopupMenuItemParameter&>(*parameter).GetValue()->GetCommandID();
    if (code != FourCC("pops") && code != FourCC("pope") && code != FourCC("pvlu") && code != FourCC("phit"))
      return true;
    log.push_back({code, mButton.HitActionWasButtonClick()});
    return true;
  }

  int count = 0;
  int choice = -1;
  unsigned int executed = 0;
  std::vector<std::pair<unsigned long, bool>> log;

private:
  VelUIPaneImageMenuButton& mButton;
};

class MenuButtonTest : public ControlsTest {
protected:
  MenuButtonTest()
  {
    CacheOnce("Gear", "Test", Opaque(10, 8));
    CacheMenuIndicator();
    button = new VelUIPaneImageMenuButton(root.get(), 1, "Gear", "Test");
    button->SetLocalBounds(Rect(10, 10, 18, 24));
    listener = std::make_unique<MenuListener>(*button);
    button->AddListener(listener.get());
  }
  ~MenuButtonTest() override { button->RemoveListener(listener.get()); }

  void Press()
  {
    const Rect clip = button->GetClipRect();
    button->DoMouseButtonAction(Button(true, clip.top + 1, clip.left + 1));
    button->DoClickAction(VelUIPane::ClickActionParameters({1, 1}, 0, 1));
  }
  void Release()
  {
    const Rect clip = button->GetClipRect();
    button->DoMouseButtonAction(Button(false, clip.top + 1, clip.left + 1));
  }

  VelUIPaneImageMenuButton* button = nullptr;
  std::unique_ptr<MenuListener> listener;
};

using Entry = std::pair<unsigned long, bool>;

} // namespace

TEST_F(MenuButtonTest, ImagesCarryTheIndicatorUnlessHidden)
{
  EXPECT_EQ(button->GetClassID(), FourCC("immb"));
  unsigned int width = 0;
  unsigned int height = 0;
  button->GetStandardSize(width, height);
  EXPECT_EQ(width, 12u) << "the image and the 2 pixels of the indicator";
  EXPECT_EQ(height, 8u);
  button->SetMenuIndicatorVisible(false);
  button->GetStandardSize(width, height);
  EXPECT_EQ(width, 10u);
  EXPECT_NE(VelUIResourceManager::Instance()->GetImage("Gear_MenuButton_Off", "Test"), nullptr);
}

TEST_F(MenuButtonTest, AQuickClickIsAPushButtonClick)
{
  Press();
  Release();
  EXPECT_EQ(listener->log, (std::vector<Entry>{{FourCC("pvlu"), true}, {FourCC("phit"), true}}));
  EXPECT_FALSE(VelUIPaneImageMenuButton::GetShowMenuTimer().IsCountingDown());
  EXPECT_EQ(button->GetSelectedPopupMenuItem(), nullptr);
}

TEST_F(MenuButtonTest, HoldingShowsTheMenuAndReportsTheChoiceLast)
{
  listener->count = 3;
  listener->choice = 1;
  Press();
  VelUIPaneImageMenuButton::GetShowMenuTimer().Execute();
  EXPECT_EQ(listener->log, (std::vector<Entry>{{FourCC("pops"), false},
                                               {FourCC("pvlu"), false},
                                               {FourCC("phit"), false},
                                               {FourCC("pope"), false}}));
  EXPECT_EQ(listener->executed, 201u);
  ASSERT_NE(button->GetSelectedPopupMenuItem(), nullptr);
  EXPECT_EQ(button->GetSelectedPopupMenuItem()->GetCommandID(), 201u);
  Release();
  EXPECT_EQ(listener->log.size(), 4u) << "the user's late release makes no second hit";
}

TEST_F(MenuButtonTest, AnEmptyMenuKeepsThePressForTheUsersRelease)
{
  Press();
  VelUIPaneImageMenuButton::GetShowMenuTimer().Execute();
  EXPECT_EQ(listener->log, (std::vector<Entry>{{FourCC("pops"), false}}));
  EXPECT_EQ(button->GetDrawState(), VelUIPaneImageButton::kPressed);
  Release();
  EXPECT_EQ(listener->log.back(), (Entry{FourCC("phit"), false}));
}

TEST_F(MenuButtonTest, WithoutDelayThePressShowsAnOwnMenu)
{
  auto* menu = new VelUIPopupMenu;
  auto* item = new VelUIMenuItem(u"Own", menu, nullptr);
  dynamic_cast<VelUIRecordingMenuImp&>(*menu->GetImp()).popupAnswer = item;
  button->SetPopupMenu(menu);
  button->DisableShowMenuDelay(true);
  Press();
  EXPECT_EQ(button->GetSelectedPopupMenuItem(), item);
  EXPECT_EQ(listener->log.front().first, FourCC("pvlu")) << "an own menu asks no listener";
  EXPECT_EQ(button->DoSetupPopupMenu(), menu);
}

TEST_F(MenuButtonTest, LeavingOrDestroyingStopsTheCountdown)
{
  listener->count = 1;
  Press();
  button->MouseExited(true, 0);
  VelUIPaneImageMenuButton::GetShowMenuTimer().Execute();
  EXPECT_TRUE(listener->log.empty()) << "no menu after the pointer left";

  Press();
  button->RemoveListener(listener.get());
  delete button;
  button = new VelUIPaneImageMenuButton(root.get(), 2);
  VelUIPaneImageMenuButton::GetShowMenuTimer().Execute(); // must not reach the dead button
  EXPECT_TRUE(listener->log.empty());
}

TEST_F(ControlsTest, HyperlinkShowsItsColourAndOpensItsURL)
{
  std::vector<std::string> opened;
  VelSys::Launcher::SetHandler([&opened](const std::vector<std::string>& arguments) {
    opened.push_back(arguments.back());
    return true;
  });
  auto* link = new VelUIPaneHyperlink(root.get(), 3, u"Help", "https://example.com/help");
  auto& half = dynamic_cast<VelUIRecordingHyperlinkImp&>(*link->GetImp());
  MessageLog log;
  link->AddListener(&log);
  EXPECT_EQ(link->GetClassID(), FourCC("hype"));
  EXPECT_EQ(link->GetText(), u"Help");
  EXPECT_EQ(link->GetCursorID(), 10u);
  EXPECT_EQ(half.shownColor, VelUIRGBColor(0, 0, 1));
  link->SetColor(VelUIRGBColor(1, 0, 0));
  EXPECT_EQ(half.shownColor, VelUIRGBColor(1, 0, 0));
  half.Click();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("example.com/help"), std::string::npos);
  EXPECT_EQ(log.Count(FourCC("phit")), 1);
  VelSys::Launcher::SetHandler(nullptr);
}

TEST_F(ControlsTest, IconButtonIsMadeEvenWithoutItsImage)
{
  CacheOnce("Icon", "Test", Opaque(3, 3));
  auto* missing = new VelUIPaneIconButton(root.get(), 4, "NoSuchIcon", "Test");
  EXPECT_EQ(dynamic_cast<VelUIRecordingIconButtonImp&>(*missing->GetImp()).image, nullptr);
  auto* button = new VelUIPaneIconButton(root.get(), 5, "Icon", "Test");
  auto& half = dynamic_cast<VelUIRecordingIconButtonImp&>(*button->GetImp());
  EXPECT_NE(half.image, nullptr);
  EXPECT_EQ(button->GetClassID(), FourCC("icob"));
  button->SetSelectionState(true);
  EXPECT_TRUE(button->GetSelectionState());
  button->SetBehavior(VelUIPaneIconButton::kMenu);
  EXPECT_EQ(half.behavior, VelUIPaneIconButton::kMenu);

  MessageLog log;
  button->AddListener(&log);
  std::unique_ptr<VelUIPopupMenu> menu = button->CreatePopupMenu();
  EXPECT_EQ(menu->GetNrMenuItems(), 0u);
  button->SetupPopupMenu(*menu);
  button->ExecutePopupMenuItem(nullptr);
  ASSERT_EQ(log.messages.size(), 2u);
  EXPECT_EQ(log.messages[0].code, FourCC("pops"));
  EXPECT_EQ(log.messages[1].code, FourCC("pope"));

  auto* busy = new VelUIPaneBusyIndicator(root.get(), 6);
  busy->Animate();
  EXPECT_EQ(dynamic_cast<VelUIRecordingBusyIndicatorImp&>(*busy->GetImp()).animations, 1);
  EXPECT_EQ(busy->GetClassID(), FourCC("busy"));
}

TEST_F(ControlsTest, BoolImageToggleViewShowsAndWritesItsModel)
{
  CacheOnce("Flag", "Test", Opaque(6, 6));
  auto* view = new VelUIBoolImageToggleView(root.get(), 7, "Flag", "Test");
  VelUIPaneImageToggleButton* button = view->GetToggleButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetSelectionState(), VelUIPaneImageToggleButton::kOff);
  view->SetModel(nullptr);
  EXPECT_EQ(button->GetSelectionState(), VelUIPaneImageToggleButton::kMixed);

  VelUIPersistentBoolModel model(true);
  view->SetModel(&model);
  EXPECT_TRUE(button->IsSelected());
  button->AddListener(view);
  button->DoHitAction({0, 0});
  EXPECT_FALSE(model.GetBool()) << "the button's 'pval' writes the model";
  view->SetModel(nullptr);
}
