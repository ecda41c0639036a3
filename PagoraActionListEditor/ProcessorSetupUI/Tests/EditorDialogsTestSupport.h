#pragma once
// The editor's server dialogs driven through the Qt layer offscreen against the workflow-server
// stand-in: one QApplication for the run, the Qt factory, a toolkit application, settings in
// memory, and a stand-in with the container, file, resource-tree and colour services.
#include "ContainerServer/ContainerServer.h"
#include "PanelKitLib/HalixServerManager.h"
#include "QMTypes/QM_TDict.h"
#include "QMTypes/QM_TString.h"
#include "QMTypes/QM_TURL.h"
#include "VelSys/Debug.h"
#include "VelSys/Preferences.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Qt/Tests/QtTestSupport.h"
#include "VelUI/Qt/VelUIDefaultImpFactory.h"
#include "VelUI/Qt/VelUIQtSupport.h"

#include "Tools/WorkflowServerStandIn/Services/CfsResourceTreeService.h"
#include "Tools/WorkflowServerStandIn/Services/CfsService.h"
#include "Tools/WorkflowServerStandIn/Services/ContainerService.h"
#include "Tools/WorkflowServerStandIn/Services/FileServerService.h"
#include "Tools/WorkflowServerStandIn/Services/QmcmsService.h"
#include "Tools/WorkflowServerStandIn/WorkflowServer.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace DialogTest {

using VelUI::QtTests::DeliverPostedEvents;
using VelUI::QtTests::EnsureQApplication;
using VelUI::QtTests::WaitUntil;

inline Uni16String U(const std::string& utf8) { return VelSys::Uni16StringFromUTF8(utf8); }
inline std::string S(const Uni16String& text) { return VelSys::UTF8FromUni16String(text); }

inline QWidget* Widget(const VelUI::VelUIPane* pane)
{
  return pane && pane->GetImp() ? static_cast<QWidget*>(pane->GetImp()->GetPlatformHandle()) : nullptr;
}

inline QWidget* Widget(const VelUI::VelUIWindow* window) { return Widget(window->GetWindowPane())->window(); }

// Presses a button through its Qt widget.
inline bool Press(const VelUI::VelUIPaneButton* button)
{
  auto* push = qobject_cast<QPushButton*>(Widget(button));
  if (!push || !push->isEnabled())
    return false;
  push->click();
  return DeliverPostedEvents();
}

// A key as the user types it: into the focused widget of the window, else the window.
inline void Key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
  ASSERT_TRUE(VelUI::QtTests::User::PressIn(window, key, modifiers));
  ASSERT_TRUE(DeliverPostedEvents());
}

// Writes the window's picture to the folder of $VEL_SCREENSHOTS when it is set, so that a
// person can look at it; answers whether the picture has content.
inline bool Picture(QWidget* window, const std::string& name)
{
  window->resize(window->size().expandedTo(window->minimumSizeHint()));
  const QPixmap pixmap = window->grab();
  if (const char* folder = std::getenv("VEL_SCREENSHOTS"))
    pixmap.save(QString::fromUtf8(folder) + "/" + QString::fromStdString(name) + ".png");
  return !pixmap.isNull() && pixmap.width() > 50 && pixmap.height() > 50;
}

// Records the texts that reach the system library's debug output, which the program shows as
// alerts.
struct DebugMessages {
  DebugMessages() { VelSys::setDebugHandler(&Record, this); }
  ~DebugMessages() { VelSys::setDebugHandler(nullptr, nullptr); }
  static void Record(void* self, const char* text) { static_cast<DebugMessages*>(self)->texts.emplace_back(text); }
  std::vector<std::string> texts;
};

class DialogFixture : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    EnsureQApplication();
    VelSys::Preferences::SetMemoryUserSettingsHandler();
  }

  void SetUp() override
  {
    VelUI::VelUIImpFactory::SetDefaultFactoryMaker(&VelUI::VelUIDefaultImpFactory::Make);
    factory = VelUI::VelUIDefaultImpFactory::Make();
    VelUI::VelUIImpFactory::SetInstance(factory.get());
    application = std::make_unique<VelUI::VelUIApplication>();
    application->Initialize();
    application->RunPre();

    StandIn::InstallContainerService(server);
    StandIn::InstallFileServerService(server);
    StandIn::InstallCfsService(server);
    StandIn::InstallCfsResourceTreeService(server);
    StandIn::SetSampleSmartNames(server, "StandIn");
    StandIn::InstallQmcmsService(server);
    server.Start();
    Halix::ServerManager::Instance()->SetOrbelleEngineServer(server.Address());
  }

  void TearDown() override
  {
    VelUI::SetModalHook(nullptr);
    DeliverPostedEvents();
    for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
      if (!window->IsDeletePending())
        delete window;
    DeliverPostedEvents();
    application->Finalize();
    application.reset();
    DeliverPostedEvents();
    VelUI::VelUIImpFactory::SetInstance(nullptr);
    factory.reset();
    server.Stop();
    Halix::ServerManager::Instance()->SetOrbelleEngineServer(std::string());
    gServerContainers.clear();
  }

  // A job container as the container service lists it.
  static QM_TDict Container(const std::string& name, const std::string& url)
  {
    QM_TDict container;
    container.Insert(QM_TString("Name"), QM_TAny(QM_TString(name)));
    container.Insert(QM_TString("URL"), QM_TAny(QM_TURL(QM_TString(url))));
    container.Insert(QM_TString("status"), QM_TAny(QM_TString("Active")));
    return container;
  }

  StandIn::WorkflowServer server;
  std::unique_ptr<VelUI::VelUIImpFactory> factory;
  std::unique_ptr<VelUI::VelUIApplication> application;
};

} // namespace DialogTest
