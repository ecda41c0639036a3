// Every settings dialog that a step's pane or the program opens fits a screen of 1024 by 768
// pixels at a scale of 100 %, with room for the window manager's frame and title.
#include "ActivityPaneTestSupport.h"

#include "Activities/CruiseEditControlWindow.h"
#include "Activities/CruiseSetupWindow.h"
#include "Activities/PDFOutputActivity.h"
#include "Activities/PSImportActivity.h"
#include "Activities/PDFSeparationsWindow.h"
#include "Activities/TrappingPairs.h"
#include "Activities/TrappingSeparationsWindow.h"
#include "Framework/InputColorManagementWindow.h"
#include "PanelKitLib/ColorChooserWindow.h"
#include "PanelKitLib/ParameterLinkModel.h"
#include "PanelKitLib/PublicParameterMenu.h"
#include "Private/Source/PreferencesWindow.h"
#include "ProcessorSetupUI/Private/Source/ContainerBrowser.h"
#include "ProcessorSetupUI/Private/Source/TemplateWindow.h"
#include "SnareUI/RenameSessionWindow.h"
#include "SnareUI/RuleEditorWindow.h"
#include "RuleSheet/Rule.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTabBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace ActivityPaneTest;

// The screen, and what the window manager adds around a window (as the editor window reckons).
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 40;

QAbstractButton* ShownButton(QWidget* top, const QString& text)
{
  for (QAbstractButton* button : top->findChildren<QAbstractButton*>())
    if (button->isVisible() && button->text().remove(QLatin1Char('&')) == text)
      return button;
  return nullptr;
}

// Answers a dialog as Cancel does, or closes it when it has none.
void Dismiss(QWidget* dialog, bool queued)
{
  QPointer<QWidget> guarded(dialog);
  auto dismiss = [guarded] {
    if (!guarded)
      return;
    if (QAbstractButton* cancel = ShownButton(guarded, QStringLiteral("Cancel")))
      cancel->click();
    else
      guarded->close();
  };
  if (queued)
    QMetaObject::invokeMethod(dialog, dismiss, Qt::QueuedConnection);
  else
    dismiss();
}

// The dialog's size on the page it opens with and on each further page of its tabs.
QSize LargestSize(QWidget* dialog)
{
  EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the layout of the dialog shown
  QSize size = dialog->frameGeometry().size();
  for (QTabBar* tabs : dialog->findChildren<QTabBar*>()) {
    const int shown = tabs->currentIndex();
    for (int page = 0; page < tabs->count(); ++page) {
      tabs->setCurrentIndex(page);
      EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the page's layout
      size = size.expandedTo(dialog->frameGeometry().size());
    }
    tabs->setCurrentIndex(shown);
  }
  return size;
}

class DialogSizes : public PaneHost {
protected:
  void TearDown() override
  {
    VelUI::SetModalHook(nullptr);
    PaneHost::TearDown();
  }

  // The size of the dialog that `open` shows: measured inside its own loop, or as the sheet or
  // window it leaves shown; then dismissed. Empty when nothing opened.
  QSize SizeOfWhatOpens(const std::function<void()>& open)
  {
    std::set<QWidget*> before;
    for (QWidget* shown : QApplication::topLevelWidgets())
      if (shown->isVisible())
        before.insert(shown);
    QSize size;
    VelUI::SetModalHook([&](QWidget* modal) {
      QWidget* top = modal->window();
      if (!size.isEmpty() || !top->isVisible() || before.count(top) != 0 || top == Host())
        return;
      size = LargestSize(top);
      Dismiss(top, true);
    });
    open();
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // a window the opening posted
    VelUI::SetModalHook(nullptr);
    for (QWidget* shown : QApplication::topLevelWidgets()) {
      if (!shown->isVisible() || before.count(shown) != 0 || shown == Host())
        continue;
      if (size.isEmpty())
        size = LargestSize(shown);
      Dismiss(shown, false);
    }
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    return size;
  }

  // The window of the step's pane, which the dialogs open over.
  QWidget* Host() const { return window ? WidgetOf(window->GetWindowPane())->window() : nullptr; }

  // Opens a step of `kind` and clicks the button of that text on whichever page of the pane shows it.
  std::function<void()> PaneButton(const char* kind, const char* text)
  {
    return [this, kind, text] {
      Open(kind, nullptr, 900, 700);
      if (::testing::Test::HasFatalFailure())
        return;
      QWidget* top = WidgetOf(window->GetWindowPane())->window();
      QAbstractButton* button = ShownButton(top, QString::fromUtf8(text));
      for (QTabBar* tabs : top->findChildren<QTabBar*>())
        for (int page = 0; !button && page < tabs->count(); ++page) {
          tabs->setCurrentIndex(page);
          ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
          button = ShownButton(top, QString::fromUtf8(text));
        }
      ASSERT_NE(button, nullptr) << kind << " shows no " << text;
      ASSERT_TRUE(VelUI::QtTests::User::Click(button));
    };
  }

  // A step of `kind` in its pane, for the dialogs made here on its settings.
  template <typename T>
  T& Step(const char* kind)
  {
    Open(kind, nullptr, 900, 700);
    return dynamic_cast<T&>(*activity);
  }
};

TEST_F(DialogSizes, EverySettingsDialogFitsA1024By768Screen)
{
  double cruiseValue = 1.0;
  bool confirmed = false;
  PanelKitLib::CMYKColor colour;
  TrappingPairs::TrappingPair pair;
  StepKernel::Template target;
  std::unique_ptr<ContainerBrowser> browser;
  struct Case {
    const char* name;
    std::function<void()> open;
  };
  const Case cases[] = {
    {"PostScript clip rectangle", PaneButton("PSOu", "Clip rectangle...")},
    {"registration marks", PaneButton("PSOu", "Marks...")},
    {"PostScript separations", PaneButton("PSOu", "Separations...")},
    {"output colour management", PaneButton("PSOu", "Color management...")},
    {"flattening", PaneButton("PSOu", "Flattening options...")},
    {"PostScript more settings", PaneButton("PSOu", "More settings...")},
    {"open-document settings", PaneButton("PSOu", "File and font settings...")},
    {"PDF registration marks", PaneButton("PDFo", "Marks...")},
    {"open colour management", PaneButton("OpnF", "Color management...")},
    {"font folders", PaneButton("OpnF", "Font folders...")},
    {"trapping pairs", PaneButton("Trap", "Trapping Pairs…")},
    {"input colour management",
     [&] {
       auto& step = Step<PagoraProcessor::PSImportActivity>("PSIN");
       EditInputColorMgmtSettings(step.mColorManagement, step)->Open(pane);
     }},
    {"preflight controls",
     [&] {
       auto& step = Step<PagoraProcessor::PSImportActivity>("PSIN");
       window->DoShowModalWindow(Halix::CreateCruiseSetupWindow(step, nullptr), pane);
     }},
    {"preflight value",
     [&] {
       VelUI::gApplication->DoShowModalWindow(new CruiseEditControlWindow("ENTER VALUE", "mm", &cruiseValue, nullptr, &confirmed),
                                 nullptr);
     }},
    {"PDF separations",
     [&] { (new Halix::PDFSeparationsWindow(Step<PagoraProcessor::PDFOutputActivity>("PDFo"), true))->Open(pane); }},
    {"trapping separations", [&] { (new Halix::TrappingSeparationsWindow(pair))->OpenModal(); }},
    {"colour chooser", [&] { (new PanelKitLib::ColorChooserWindow(0x308, colour))->EditColor(); }},
    {"rule editor",
     [&] {
       VelUI::gApplication->DoShowModalWindow(new SnareUI::RuleSheetUI::RuleEditorWindow(RuleSheets::Rule(), 0x308, nullptr), nullptr);
     }},
    {"rename session",
     [&] { VelUI::gApplication->DoShowModalWindow(new SnareUI::ColorPairsUI::RenameSessionWindow("one", {"one", "two"}), nullptr); }},
    {"name template", [&] { TemplateEditor().OpenTemplateEditorModal(target, nullptr, true); }},
    {"server folders",
     [&] {
       Open("PSOu", nullptr, 900, 700);
       browser = std::make_unique<ContainerBrowser>(0x307, 0);
       browser->BrowseURL(kSelectFolder, StepKernel::FileProperty(), window, nullptr);
     }},
    {"localized name",
     [&] {
       // The item of a parameter field's contextual menu.
       Open("Trnf", nullptr, 900, 700);
       Halix::ParameterLinkModel link{activity.get(), VelSys::FourCC("Dv  "), 0};
       VelUI::VelUIMenu menu;
       Halix::SetupPublicContextualMenu(&menu, link);
       VelUI::VelUIMenuItem* item = menu.GetMenuItemWithCommand(Halix::kLocalizedNameCommand);
       ASSERT_NE(item, nullptr);
       Halix::ExecutePublicContextualMenu(item, link);
     }},
    {"preferences", [] { OpenPreferencesWindow(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QSize size = SizeOfWhatOpens(c.open);
    ASSERT_FALSE(size.isEmpty()) << c.name << ": nothing opens";
    EXPECT_LE(size.width() + kFrameWidth, kScreenWidth) << c.name << " is " << size.width() << " wide";
    EXPECT_LE(size.height() + kFrameHeight, kScreenHeight) << c.name << " is " << size.height() << " high";
    if (window)
      Close();
  }
}

} // namespace
