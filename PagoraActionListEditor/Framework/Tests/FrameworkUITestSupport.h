#pragma once
// What the tests of the settings panes and dialogs share: the Qt layer with an application
// object, a step kind that embeds the shared blocks, a host window, and finding the Qt widgets
// of panes.
#include "Framework/OpenPGFileSettings.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/VelLinkParameters.h"
#include "PanelKitLib/ParameterLinkModel.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Qt/Tests/QtTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

#include <memory>

namespace FrameworkUITest {

// A step kind holding the blocks under test, with the usual records.
class TestActivity : public PagoraProcessor::ProcessorActivity {
public:
  static constexpr unsigned kID = VelSys::FourCC("TFwU");
  TestActivity();
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override;

  PagoraProcessor::OpenPGFileSettings mOpen{true};
  PagoraProcessor::VelLinkParameters mVelLink;
  int32_t mRunMode = 1;
  VelGen::PopupDataModel mOrigin;
  VelGen::PopupDataModel mStart;
};

// Registers the kind once.
void RegisterTestActivity();

Halix::ParameterLinkModel* Link(StepKernel::Activity& activity, const char* key);

Uni16String U(const char* text);
std::string S(const Uni16String& text);

// The widget of a pane's Qt half, or the first widget of that class inside it.
template <typename W>
W* WidgetOf(const VelUI::VelUIPane& pane)
{
  auto* widget = static_cast<QWidget*>(VelUI::GetPaneImp(pane)->GetPlatformHandle());
  if (widget == nullptr)
    return nullptr;
  if (auto* own = qobject_cast<W*>(widget))
    return own;
  return widget->findChild<W*>();
}

// The visible button of that text inside `top`, or null.
QPushButton* FindButton(QWidget* top, const QString& text);
QCheckBox* FindCheckBox(QWidget* top, const QString& text);
void Click(QAbstractButton* button);

// A plain window with a containing pane, for the panes, and the application of the Qt layer.
class FrameworkUIFixture : public VelUI::QtTests::QtFixture {
protected:
  void SetUp() override;
  void TearDown() override;
  // Lays the window's root pane out with `pane` filling it, and shows the window.
  void ShowWithPane(VelUI::VelUIPane* pane, int width = 520, int height = 420);

  std::unique_ptr<TestActivity> activity;
  VelUI::VelUIWindow* window = nullptr;
  VelUI::VelUIPane* root = nullptr;
};

} // namespace FrameworkUITest
