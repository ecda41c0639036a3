#include "QtTestSupport.h"
#include "VelUI/Controls/VelUIToolbar.h"
#include "VelUI/Controls/VelUIToolbarControls.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIToolbarEvents.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Qt/VelUIToolbarQt.h"
#include "VelSys/FourCharCode.h"
#include <QAction>
#include <QLineEdit>
#include <QToolBar>

using namespace VelUI;
using namespace VelUI::QtTests;
using VelSys::FourCC;

namespace {

// Disables the 'save' button when its update comes by.
class ToolbarWindow : public VelUIWindow {
public:
  ToolbarWindow() : VelUIWindow(0x100 | 1, FourCC("tbwi"), nullptr) {}
  void HandleEvent(VelUIEvent& event) override
  {
    if (event.GetType() == FourCC("utbi")) {
      VelUIToolbarItem& item = static_cast<VelUIToolbarItemUpdateEvent&>(event).GetToolbarItem();
      if (item.GetID() == FourCC("save")) {
        item.SetEnabled(false);
        event.Handled();
      }
      return;
    }
    VelUIWindow::HandleEvent(event);
  }
};

// Executes every command offered and takes item changes.
class Chain : public VelUICommander {
public:
  void HandleEvent(VelUIEvent& event) override
  {
    if (event.GetType() == FourCC("tbch")) {
      changed.push_back(static_cast<VelUIToolbarItemChangedEvent&>(event).GetToolbarItem().GetID());
      event.Handled();
    }
  }
  std::vector<uint32_t> executed;
  std::vector<uint32_t> changed;

protected:
  bool ExecuteMenuItemSelf(VelUIMenuItem& item) override
  {
    executed.push_back(item.GetCommandID());
    return true;
  }
};

class ToolbarQtTest : public QtFixture {
protected:
  void SetUp() override
  {
    QtFixture::SetUp();
    application->SetSubCommander(&chain);
  }
  void TearDown() override
  {
    application->SetSubCommander(nullptr);
    QtFixture::TearDown();
  }
  Chain chain;
};

} // namespace

TEST_F(ToolbarQtTest, TheRowShowsTheVisibleSetAndClicksRunTheirCommands)
{
  VelUIToolbar toolbar(FourCC("main"));
  auto* half = dynamic_cast<VelUIToolbarImpQt*>(toolbar.GetImp());
  ASSERT_NE(half, nullptr);
  auto open = std::make_unique<VelUIToolbarIconButton>(FourCC("open"));
  open->SetCommandID(FourCC("opnf"));
  open->SetLabel(u"Open");
  auto save = std::make_unique<VelUIToolbarIconButton>(FourCC("save"));
  save->SetCommandID(FourCC("savf"));
  auto view = std::make_unique<VelUIToolbarSegmentedButton>(FourCC("view"), 2);
  view->SetCommandID(0, FourCC("icon"));
  view->SetCommandID(1, FourCC("list"));
  view->SetLabel(1, u"List");
  toolbar.Add(std::move(open));
  toolbar.Add(std::move(save));
  toolbar.Add(std::move(view));
  toolbar.Add(std::make_unique<VelUIToolbarSearchField>(FourCC("find")));
  toolbar.Add(std::make_unique<VelUIToolbarFlexibleArea>());
  toolbar.Add(std::make_unique<VelUIToolbarDivider>());
  toolbar.SetVisibleSet({FourCC("open"), FourCC("divi"), FourCC("nope"), FourCC("fare"), FourCC("view"),
                         FourCC("save"), FourCC("find")});
  EXPECT_EQ(half->GetVisibleSet(), (VelUIToolbar::ItemIDs{FourCC("open"), FourCC("fare"), FourCC("view"),
                                                            FourCC("save"), FourCC("find")}));
  QToolBar* bar = half->GetBar();
  EXPECT_EQ(bar->objectName(), QStringLiteral("com.vexo.velui.toolbar.%1").arg(FourCC("main")));
  const QList<QAction*> actions = bar->actions();
  ASSERT_EQ(actions.size(), 6); // the segmented button has two
  EXPECT_EQ(actions[0]->text(), QStringLiteral("Open"));
  EXPECT_EQ(actions[3]->text(), QStringLiteral("List"));

  actions[0]->trigger();
  actions[3]->trigger();
  EXPECT_EQ(chain.executed, (std::vector<uint32_t>{FourCC("opnf"), FourCC("list")}));

  ToolbarWindow window;
  toolbar.Update(window);
  EXPECT_FALSE(actions[4]->isEnabled()); // 'save', disabled by the chain
  EXPECT_TRUE(actions[0]->isEnabled());

  auto* field = qobject_cast<QLineEdit*>(bar->widgetForAction(actions[5]));
  ASSERT_NE(field, nullptr);
  field->setFocus();
  field->insert(QStringLiteral("x")); // as typing: textEdited
  EXPECT_EQ(chain.changed, std::vector<uint32_t>{FourCC("find")});
  EXPECT_EQ(static_cast<VelUIToolbarSearchField*>(half->FindItem(FourCC("find")))->GetText(), u"x");

  toolbar.SetStyle(VelUIToolbar::kStyleLabelOnly);
  toolbar.SetSize(VelUIToolbar::kSizeSmall);
  EXPECT_EQ(toolbar.GetStyle(), VelUIToolbar::kStyleLabelOnly);
  EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextOnly);
  EXPECT_EQ(bar->iconSize(), QSize(24, 24));
}
