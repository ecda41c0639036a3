#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"

#include "Private/Source/ActionListEditorApplication.h"
#include "Private/Source/ServerControl.h"
#include "ProcessorSetupUI/Private/Source/ActionListFolders.h"
#include "ProcessorSetupUI/Private/Source/ActivityLibraryPanes.h"
#include "ProcessorSetupUI/Private/Source/ActivityTree.h"
#include "ProcessorSetupUI/Private/Source/PublicParameterListPane.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"

#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/StringViewRenderer.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelSys/Timer.h"
#include "VelSys/UrlMasking.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneFactory.h"
#include "VelUI/Controls/VelUIFileBrowser.h"
#include "VelUI/Controls/VelUIPaneEditText.h"
#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIPaneSplitView.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneStringView.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUILocalization.h"
#include "VelUI/Core/VelUIPlatform.h"
#include "VelUI/Core/VelUIMenuBar.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Core/VelUISubPaneIterator.h"
#include "VelUI/Core/VelUITheme.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUICardLayout.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelUI/Models/VelUIModelImager.h"
#include "VelUI/Models/VelUIModelRenderers.h"
#include "VelUI/Models/VelUIPaneLayout.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIStringModelStrategies.h"

#include <algorithm>
#include <utility>

using VelSys::FourCC;

namespace {

constexpr unsigned int kWindowLayer = 0x13102;
constexpr unsigned int kSheetAlertLayer = 0x307;
constexpr const char* kTable = "ProcessorSetupUI";
constexpr unsigned int kModule = FourCC("PWFS");

double sServerCheckInterval = 1.0;
// How often a window that asked for the server check looks whether its outcome has come.
constexpr double kServerOutcomeInterval = 0.1;

// The smallest window that shows the three sides usably.
constexpr unsigned int kMinimumWidth = 760;
constexpr unsigned int kMinimumHeight = 360;
// As the window narrows, the split views give way first to first: the library down to its two
// columns, then the step side down to its action column (the label and public columns scroll
// into view), and only then the parameter side, whose pane scrolls.
constexpr int kStepColumnWidths[] = {175, 100, 50};
constexpr unsigned int kLibraryMinimum = 240;
constexpr unsigned int kStepSideMinimum = 200;
constexpr unsigned int kParameterSideMinimum = 220;
// Room for the window manager's frame while the window is not shown yet.
constexpr int kFrameAllowanceWidth = 16;
constexpr int kFrameAllowanceHeight = 40;
constexpr int kActiveScreen = -3;
// How far a new editor window lies below and right of the last one.
constexpr int kCascadeStep = 30;

Uni16String Text(const char* key) { return VelSys::Localization::GetString(key, kTable); }

Uni16String DefaultTableText(const char* key) { return VelSys::Localization::GetString(key, std::string()); }

void Replace(Uni16String& text, const char* placeholder, const Uni16String& value)
{
  const Uni16String marker = VelSys::Uni16StringFromUTF8(placeholder);
  for (std::size_t at = text.find(marker); at != Uni16String::npos; at = text.find(marker, at + value.size()))
    text.replace(at, marker.size(), value);
}

ActionListEditorApplication* Application() { return ActionListEditorApplication::Instance(); }

// Whether the focus is on the pane or inside it.
bool FocusIsIn(const VelUI::VelUIPane* pane)
{
  if (!pane)
    return false;
  if (pane->HasFocus())
    return true;
  for (VelUI::VelUISubPaneIteratorRecursive it(const_cast<VelUI::VelUIPane*>(pane), 0); *it; ++it)
    if ((*it)->HasFocus())
      return true;
  return false;
}

// The outer split view: its divider is the palette's plain mid tone.
class DividerSplitView : public VelUI::VelUIPaneSplitView {
public:
  DividerSplitView(VelUI::VelUIPane* parent, unsigned int id, Orientation orientation)
    : VelUI::VelUIPaneSplitView(parent, id, orientation)
  {
  }

  void DrawDivider(VelUI::VelUIDrawing& drawing, const Rectangle& area) override
  {
    drawing.SetFillColor(VelUI::Colors::System(VelUI::SystemColor::kMid), 1.0);
    drawing.FillRectangle(area);
  }
};

} // namespace

// Cells of the step list ---------------------------------------------------------------------

namespace {

// The label cell: its editor opens as wide as the cell, not at the width of the label's text.
class LabelRenderer : public Halix::StringViewRenderer {
public:
  using StringViewRenderer::StringViewRenderer;
  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override
  {
    auto* view = static_cast<VelUI::VelUIPaneStringView*>(StringViewRenderer::CreatePane(parent));
    view->SetEditorFillsCard();
    return view;
  }
};

} // namespace

// The label column edits the step's label. A URL's password in it is shown masked, and an edit
// that leaves the mask keeps the stored password.
class LabelConvertor : public VelUI::VelUIStringConvertor {
public:
  Uni16String GetString(const VelUI::VelUIModel& model) const override
  {
    const auto* step = dynamic_cast<const WorkflowStep*>(&model);
    return step ? VelSys::MaskUrlPasswordInValue(step->GetLabel()) : Uni16String();
  }
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override
  {
    if (auto* step = dynamic_cast<WorkflowStep*>(&model))
      step->SetLabel(VelSys::KeepMaskedUrlPasswords(text, step->GetLabel()));
  }
};

class ProcessorSetupWindow::PublicModelImager : public VelUI::VelUIModelImager {
public:
  VelUI::VelUIDrawingImage* GetImage(const VelUI::VelUIModel& model) const override;
};

class ProcessorSetupWindow::PublicTooltipFormatter : public VelUI::VelUIModelFormatter {
public:
  Uni16String GetString(const VelUI::VelUIModel& model) const override;
};

class ProcessorSetupWindow::InfoPaneFactory : public VelUI::VelUIPaneFactory {
public:
  VelUI::VelUIPane* Create(VelUI::VelUIPane* parent) const override;
};

VelUI::VelUIDrawingImage* ProcessorSetupWindow::PublicModelImager::GetImage(const VelUI::VelUIModel& model) const
{
  const auto* step = dynamic_cast<const WorkflowStep*>(&model);
  if (!step || step->GetPublicParameterCount() == 0)
    return nullptr;
  return VelUI::VelUIResourceManager::Instance()->GetImage("ParameterPublic", "Action");
}

Uni16String ProcessorSetupWindow::PublicTooltipFormatter::GetString(const VelUI::VelUIModel&) const
{
  return Text("ACTION HAS PUBLIC PARAMETERS");
}

VelUI::VelUIPane* ProcessorSetupWindow::InfoPaneFactory::Create(VelUI::VelUIPane* parent) const
{
  auto* pane = new VelUI::VelUIPaneContaining(parent, 0u);
  auto* text = new VelUI::VelUIPaneStaticText(pane, 0u, Text("PWFS/wind/DRAG ACTION HERE TO ADD TO ACTIONLIST"),
                                              VelUI::kTextAlignCenter);
  text->SetTextMultilined(true);
  auto* layout = new VelUI::VelUIBorderLayout(5, 5);
  layout->SetCenter(text, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  pane->SetLayout(layout);
  return pane;
}

// Construction -------------------------------------------------------------------------------

ProcessorSetupWindow::ProcessorSetupWindow()
  : VelUI::VelUIWindow(kWindowLayer, kModule, nullptr)
{
  mPaneParameters.editable = true;
  PushLocalizationSetup(kModule, kTable);
  SetText(GetLocalizedStringAsUni16String("ACTIONLIST"));

  VelUI::VelUIPane* root = GetWindowPane();
  mSplitView = new DividerSplitView(root, 0u, VelUI::VelUIPaneSplitView::kSideBySide);
  mSplitView->SetDividerWidth(1);

  mLibraryPane = new ProcessorSetupUI::ActivityTreeContainerPane(mSplitView);
  mLibraryPane->SetMinimumSize(kLibraryMinimum, 0);
  mLibraryPane->GetActionList()->AddListener(this);
  LoadCatalogue();
  if (VelUI::VelUIListSelection* selection = mLibraryPane->GetActionList()->GetSelection())
    selection->AddListener(this);
  mSplitView->AddView(mLibraryPane, 1);

  auto* inner = new VelUI::VelUIPaneSplitView(mSplitView, 0u, VelUI::VelUIPaneSplitView::kSideBySide);
  inner->SetDividerWidth(0);
  BuildStepSide(inner);
  BuildParameterSide(inner);
  mSplitView->AddView(inner, 1);
  inner->SetMinimumSize(kStepSideMinimum + kParameterSideMinimum, 0);

  mStepList->SetModel(&mSteps);
  mSplitView->AddListener(this);

  auto* column = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 0);
  column->AddItem(mSplitView, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  column->AddItem(BuildServerStatus(root), 0);
  root->SetLayout(column);
  root->UpdateGeometry();
  Pack();
  PopLocalizationSetup();

  unsigned int width = 0, height = 0;
  GetSize(width, height);
  // Narrower than its panes, the window still works: the split views give way and the
  // parameter pane scrolls. It shrinks to small screens and to a doubled scale.
  SetMinAndMaxSize(std::min(width > 300 ? width - 300 : 0, kMinimumWidth), std::min(height, kMinimumHeight), 0, 0);

  SetStepListRows(20);
  root->UpdateGeometry();
  Pack();
  FitOnScreen();
  Place(nullptr);
  TakePlace();

  mSteps.AddListener(this);
  // A control that tells no model changes values too: the window compares them after each input.
  if (VelUI::gApplication)
    VelUI::gApplication->GetOperatorInputBroadcaster().AddListener(this);
  SetFileSpec(VelSys::FileSpec());
  // A new, empty list is not changed: it becomes so with its first edit.
  mStepList->SetShowInfoPane(true);
}

void ProcessorSetupWindow::FitOnScreen()
{
  const Rectangle usable = VelUI::VelUIScreen::GetApplicationUsableBounds(kActiveScreen);
  if (usable.IsEmpty())
    return;
  Rectangle frame;
  GetOuterBoundingBox(frame);
  unsigned int width = 0, height = 0;
  GetSize(width, height);
  // The frame and the menu bar come on top of the client area.
  const int extraWidth = std::max(kFrameAllowanceWidth, frame.GetWidth() - static_cast<int>(width));
  const int extraHeight = std::max(kFrameAllowanceHeight, frame.GetHeight() - static_cast<int>(height));
  const auto fit = [](unsigned int size, int room, unsigned int floor) {
    return room > 0 && static_cast<int>(size) > room ? std::max(static_cast<unsigned int>(room), floor) : size;
  };
  const unsigned int fittedWidth = fit(width, usable.GetWidth() - extraWidth, kMinimumWidth);
  const unsigned int fittedHeight = fit(height, usable.GetHeight() - extraHeight, kMinimumHeight);
  if (fittedWidth != width || fittedHeight != height)
    SetSize(fittedWidth, fittedHeight);
}

ProcessorSetupWindow* ProcessorSetupWindow::FrontEditorWindow() const
{
  for (VelUI::VelUIWindowListIterator at = VelUI::VelUIWindowList::Front(); *at; --at) {
    auto* editor = dynamic_cast<ProcessorSetupWindow*>(*at);
    if (editor && editor != this && editor->IsVisible())
      return editor;
  }
  return nullptr;
}

void ProcessorSetupWindow::TakePlace()
{
  // One place for all editor windows, written when a shown window closes: a window that was
  // never shown (its file could not be read) leaves the place alone.
  SetRestoreWindowLayoutOptions(kRestoreLayoutOneGroup | kRestoreLayoutSize | kRestoreLayoutNotOnRemove);
  if (const ProcessorSetupWindow* front = FrontEditorWindow()) {
    CascadeFrom(*front);
    return;
  }
  if (RestoreLayout()) {
    FitOnScreen();
    KeepOnScreens();
  }
}

void ProcessorSetupWindow::CascadeFrom(const VelUI::VelUIWindow& last)
{
  const Rectangle usable = VelUI::VelUIScreen::GetApplicationUsableBounds(kActiveScreen);
  if (usable.IsEmpty())
    return;
  Rectangle lastClient, lastFrame;
  last.GetContentBoundingBox(lastClient);
  last.GetOuterBoundingBox(lastFrame);
  if (lastFrame.IsEmpty())
    lastFrame = lastClient;
  // The frame around the client area (title bar and menu bar above it), as the window manager
  // drew the last one: the new window gets the same. At least the allowances, for a frame not
  // known yet.
  const int frameTop = std::max(lastClient.top - lastFrame.top, kFrameAllowanceHeight - kFrameAllowanceWidth / 2);
  const int frameLeft = std::max(lastClient.left - lastFrame.left, kFrameAllowanceWidth / 2);
  const int frameRight = std::max(lastFrame.right - lastClient.right, kFrameAllowanceWidth / 2);
  const int frameBottom = std::max(lastFrame.bottom - lastClient.bottom, kFrameAllowanceWidth / 2);
  // The client area's room, the whole frame kept on the screen.
  const int right = usable.right - frameRight;
  const int bottom = usable.bottom - frameBottom;
  Point origin(lastClient.top + kCascadeStep, lastClient.left + kCascadeStep);
  // No room left below and right of the last one: again from the top-left corner.
  if (origin.h + lastClient.GetWidth() > right || origin.v + lastClient.GetHeight() > bottom)
    origin = Point(usable.top + frameTop, usable.left + frameLeft);
  SetOrigin(origin);
  SetSize(static_cast<unsigned int>(std::max(std::min(lastClient.GetWidth(), right - origin.h), 0)),
          static_cast<unsigned int>(std::max(std::min(lastClient.GetHeight(), bottom - origin.v), 0)));
}

void ProcessorSetupWindow::LoadCatalogue()
{
  mActivityTreeModel = ProcessorSetupUI::ReadActivityCatalogue();
  if (mActivityTreeModel)
    mLibraryPane->SetActionsModel(mActivityTreeModel.get());
}

void ProcessorSetupWindow::BuildStepSide(VelUI::VelUIPaneSplitView* inner)
{
  auto* side = new VelUI::VelUIPaneContaining(inner, 0u);
  auto* outer = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, static_cast<unsigned int>(-2));
  outer->AddItem(new VelUI::VelUIAreaLayout(1, 1), 0);
  auto* column = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, static_cast<unsigned int>(-1));

  auto* header = new ProcessorSetupUI::HeaderPane(side);
  auto* title = new VelUI::VelUIPaneStaticText(header, 0u, Text("SELECTED ACTIONS"), VelUI::kTextAlignLeft);
  title->SetThemeID(FourCC("smal"), VelUI::VelUITheme::GetThemeByID(FourCC("smal")));
  auto* headerBox = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 0);
  headerBox->AddItem(new VelUI::VelUIAreaLayout(7, 0), 0);
  headerBox->AddItem(title, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  header->SetLayout(headerBox);
  column->AddItem(header, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);

  mStepList = new VelUI::VelUIPaneListView(side, 0u);
  SetUpStepList();
  column->AddItem(mStepList, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);

  outer->AddItem(column, 1);
  side->SetLayout(outer);
  side->SetMinimumSize(kStepSideMinimum, 0);
  inner->AddView(side, 0);
}

void ProcessorSetupWindow::SetUpStepList()
{
  mStepList->SetNumberOfColumns(3);
  const char* titles[] = {"ACTION", "LABEL", "PUBLIC"};
  for (int column = 0; column < 3; ++column) {
    mStepList->SetColumnName(column, GetLocalizedStringAsUni16String(titles[column]));
    mStepList->SetColumnMinimumWidth(column, kStepColumnWidths[column]);
    mStepList->SetColumnWidth(column, kStepColumnWidths[column]);
    mStepList->SetColumnSelectable(column, false);
  }
  mStepList->SetRenderer(0, new VelUI::VelUIStaticTextRenderer(new VelUI::VelUIStringModelFormatter, 1,
                                                               VelUI::kTextAlignLeft, VelUI::kTruncateMiddle, false));
  mStepList->SetRenderer(1, new LabelRenderer(new LabelConvertor, nullptr));
  mStepList->SetRenderer(2, new VelUI::VelUIImageRenderer(
                              new PublicModelImager,
                              VelUI::VelUIResourceManager::Instance()->GetImage("ParameterPublic", "Action"),
                              new PublicTooltipFormatter, 0));
  mStepList->SetSelectionMode(VelUI::VelUIPaneListView::kSelectionMultiple);
  mStepSelection = mStepList->GetSelection();
  mStepSelection->AddListener(this);
  mStepList->AddListener(this);
  mStepList->SetShowHeader(true);
  mStepList->SetColumnResizePolicy(0);
  // Narrowed with the window, the list scrolls to the columns it cannot show.
  mStepList->SetHorizontalScrollBarPolicy(VelUI::VelUIPaneScrollView::kPolicyAsNeeded);
  mStepList->SetInnerDragAndDropEnabled(true);
  mStepList->SetAcceptDrops(true);
  InstallStepTransferHandler();
  mStepList->SetInfoPaneFactory(new InfoPaneFactory);
  mStepList->SetFocusFrameEnabled(false);
  // Steps are chosen more than labelled: Tab leaves the keyboard on the rows (the arrows, Delete),
  // F2 opens the current step's label.
  mStepList->GetFrame()->SetTabOpensCell(false);
  SetStepListRows(10);
}

void ProcessorSetupWindow::SetStepListRows(int rows)
{
  // The list scrolls sideways when narrowed, so its standard width is that of its columns.
  int width = 0;
  for (int column = 0; column < mStepList->GetNumberOfColumns(); ++column)
    width += std::max(mStepList->GetDesiredColumnWidth(column), column < 3 ? kStepColumnWidths[column] : 0);
  mStepList->SetViewportStandardSize(static_cast<unsigned int>(width),
                                     static_cast<unsigned int>(rows * std::max(mStepList->GetRowHeight(), 1)));
  mStepList->UpdateGeometry();
}

void ProcessorSetupWindow::BuildParameterSide(VelUI::VelUIPaneSplitView* inner)
{
  auto* side = new VelUI::VelUIPaneContaining(inner, 0u);
  auto* column = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, static_cast<unsigned int>(-1));

  auto* header = new ProcessorSetupUI::HeaderPane(side);
  mParameterTitle = new VelUI::VelUIPaneStaticText(header, 0u, Uni16String(), VelUI::kTextAlignLeft);
  mParameterTitle->SetPrototypeText(
    std::string("1234567890123456789012345678901234567890123456789012345678901234567890"));
  mParameterTitle->SetTruncateMode(VelUI::kTruncateEnd);
  mParameterTitle->SetThemeID(FourCC("smal"), VelUI::VelUITheme::GetThemeByID(FourCC("smal")));
  auto* headerBox = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 0);
  headerBox->AddItem(new VelUI::VelUIAreaLayout(5, 0), 0);
  headerBox->AddItem(mParameterTitle, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  headerBox->AddItem(new VelUI::VelUIAreaLayout(5, 0), 0);
  header->SetLayout(headerBox);
  column->AddItem(header, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);

  mCardHost = new VelUI::VelUIPaneContaining(side, 0u);
  mCardLayout = new VelUI::VelUICardLayout;
  mCardHost->SetLayout(mCardLayout);
  auto* empty = new VelUI::VelUIPaneContaining(mCardHost, 0u);
  empty->SetLayout(new VelUI::VelUIBorderLayout(5, 5));
  mCardLayout->AddCard(kEmptyCard, empty);
  mPublicParameterPane = new PublicParameterListPane(mCardHost);
  mCardLayout->AddCard(kPublicCard, mPublicParameterPane);
  mCardLayout->ShowCard(kEmptyCard);
  column->AddItem(mCardHost, 2, VelUI::kSizeHintFill, VelUI::kSizeHintFill);

  side->SetLayout(column);
  side->SetMinimumSize(kParameterSideMinimum, 0);
  inner->AddView(side, 1);
}

VelUI::VelUILayout* ProcessorSetupWindow::BuildServerStatus(VelUI::VelUIPane* root)
{
  auto* row = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 3, 5);
  mServerLamp = new VelUI::VelUIPaneImage(root, 0u);
  row->AddItem(mServerLamp, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  mServerStatus = new VelUI::VelUIPaneStaticText(root, 0u, Uni16String(), VelUI::kTextAlignLeft);
  // Sized by a short text, not the server's name: the window's width is the panes' to decide.
  mServerStatus->SetPrototypeText(std::string("No workflow server is set"));
  mServerStatus->SetTruncateMode(VelUI::kTruncateEnd);
  mServerStatus->SetThemeID(FourCC("smal"), VelUI::VelUITheme::GetThemeByID(FourCC("smal")));
  row->AddItem(mServerStatus, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  ServerControl::Instance()->AddListener(this);
  UpdateServerStatus();
  return row;
}

void ProcessorSetupWindow::UpdateServerStatus()
{
  const ServerControl* server = ServerControl::Instance();
  const char* key = "SERVER STATUS NOT REACHED";
  switch (server->GetConnectionState()) {
  case ServerControl::ConnectionState::kNoServer: key = "SERVER STATUS NO SERVER"; break;
  case ServerControl::ConnectionState::kNoUser: key = "SERVER STATUS NO USER"; break;
  case ServerControl::ConnectionState::kConnecting: key = "SERVER STATUS CONNECTING"; break;
  case ServerControl::ConnectionState::kLogOnRefused:
    key = server->IsPasswordNeeded() ? "SERVER STATUS PASSWORD NEEDED" : "SERVER STATUS LOGON REFUSED";
    break;
  case ServerControl::ConnectionState::kLoggedIn: key = "SERVER STATUS LOGGED ON"; break;
  case ServerControl::ConnectionState::kNotReached: break;
  }
  Uni16String text = Text(key);
  Replace(text, "__SERVER_NAME__", VelSys::Uni16StringFromUTF8(server->GetServer()));
  // A refused field's message stands until the field is edited; the lamp goes on telling.
  mServerStatus->SetText(mEditMessage.empty() ? text : mEditMessage);
  const bool connecting = server->GetConnectionState() == ServerControl::ConnectionState::kConnecting;
  mServerLampName = server->IsLoggedIn() ? "Led_Green" : connecting ? "Led_Orange" : "Led_Red";
  mServerLamp->SetImage(mServerLampName, "VelUI");
}

ProcessorSetupWindow::~ProcessorSetupWindow()
{
  mGoing = true;
  if (mFollowsRefusedField && IsListeningTo(mRefusedField))
    mRefusedField->RemoveListener(this);
  ForgetShownStep();
  if (mTimer)
    mTimer->Stop();
  if (mLibraryPane) {
    mLibraryPane->GetActionList()->RemoveListener(this);
    mLibraryPane->GetActionList()->SetModel(nullptr);
  }
  mSteps.RemoveListener(this);
  if (mStepList)
    mStepList->RemoveListener(this);
  if (mStepSelection)
    mStepSelection->RemoveListener(this);
  if (mStepList)
    mStepList->SetModel(nullptr);
  if (mPublicParameterPane)
    mPublicParameterPane->Clear();
  // The hidden library is still a child of the split view, which takes it along.
  if (mSplitView && mSplitView->GetNumberOfViews() == 1) {
    GetWindowPane()->SetLayout(nullptr);
    delete mSplitView;
    mSplitView = nullptr;
  }
  mTimer.reset();
}

void ProcessorSetupWindow::SetServerCheckInterval(double seconds) { sServerCheckInterval = seconds; }

// Title and file ---------------------------------------------------------------------------

void ProcessorSetupWindow::SetFileSpec(const VelSys::FileSpec& file)
{
  if (file != mFile)
    mFileIdentity.reset();
  mFile = file;
  SetDocumentFileSpec(file);
  Uni16String name = file.IsValid() ? file.GetName() : Uni16String();
  if (name.empty())
    name = GetDefaultName();
  PushLocalizationSetup(kModule, kTable);
  Uni16String title = GetLocalizedStringAsUni16String("ACTIONLIST");
  PopLocalizationSetup();
  title += u": ";
  title += name;
  SetText(title);
}

Uni16String ProcessorSetupWindow::GetDefaultName() const
{
  Uni16String name = VelUI::VelUILocalization::GetString(FourCC("wind"), kModule, "UNTITLED", kTable);
  name += u".pal";
  return name;
}

void ProcessorSetupWindow::SetDirty(bool dirty)
{
  // Marking is a change of the list itself; clearing means the list was just saved or read,
  // so none of its steps differs from the file any more.
  mListChanged = dirty;
  if (!dirty) {
    // What the shown pane holds goes into its step first, so that its values are the saved ones.
    mComparing = true;
    CommitShownStep();
    mComparing = false;
    for (int row = 0; row < mSteps.GetNumberOfItems(); ++row)
      static_cast<WorkflowStep*>(mSteps.GetItem(row))->MarkSaved();
    mOtherStepsChanged = Known::kUnchanged;
    if (mShownStep && mShownStep->IsEditing())
      mShownStep->GetActivity()->SetActivityDirty(false);
  }
  UpdateDirtyMark();
}

bool ProcessorSetupWindow::SaveWorkflowSteps(const VelSys::FileSpec& file)
{
  // Over its own file only while that is still the file it read or wrote; a file removed since
  // is written anew.
  const bool own = mFile.IsValid() && ActionListFile::GetSaveFileSpec(file) == mFile && mFileIdentity;
  const ActionListSaveResult result = ActionListFile::SaveWorkflowSteps(*this, file, own ? &*mFileIdentity : nullptr);
  if (result.changed) {
    AskBeforeOverwriting();
    return false;
  }
  if (result)
    mFileIdentity = result.identity;
  return static_cast<bool>(result);
}

bool ProcessorSetupWindow::LoadWorkflowSteps(const VelSys::FileSpec& file, ActionListReadResult* failure)
{
  ActionListReadResult read;
  ActionListReadResult& answer = failure ? *failure : read;
  const bool loaded = ActionListFile::LoadWorkflowSteps(*this, file, &answer);
  if (loaded)
    mFileIdentity = answer.identity;
  return loaded;
}

std::vector<const WorkflowStep*> ProcessorSetupWindow::GetWorkflowSteps() const
{
  std::vector<const WorkflowStep*> steps;
  steps.reserve(static_cast<std::size_t>(mSteps.GetNumberOfItems()));
  for (int row = 0; row < mSteps.GetNumberOfItems(); ++row)
    steps.push_back(static_cast<const WorkflowStep*>(mSteps.GetItem(row)));
  return steps;
}

void ProcessorSetupWindow::CommitShownPane()
{
  if (mShownPane)
    mShownPane->CommitChanges();
}

void ProcessorSetupWindow::ReplaceWorkflowSteps(WorkflowStepList steps)
{
  // The steps go, and with them the elements the public list points into.
  ForgetShownStep();
  if (mPublicParameterPane)
    mPublicParameterPane->Clear();
  mSteps.BeginAction();
  mSteps.Clear();
  for (auto& step : steps)
    mSteps.PushBackItem(step.release());
  mSteps.EndAction();
}

void ProcessorSetupWindow::SelectFirstStep()
{
  if (mSteps.GetNumberOfItems() == 0)
    return;
  mStepSelection->Clear();
  mStepSelection->SetSelected(0, true);
}

void ProcessorSetupWindow::ShowSaveFailedAlert(const ActionListSaveResult& result)
{
  // A new file that could not be made (a name too long for the folder) left nothing on disk.
  Uni16String message = Text(result.file.IsValid() && !result.file.DoesExist() ? "CANNOT CREATE ACTION LIST"
                                                                              : "CANNOT SAVE ACTION LIST");
  if (!result.error.empty()) {
    message += u"\n\n";
    message += VelSys::Uni16StringFromUTF8(result.error);
  }
  auto* alert = new VelUI::VelUIAlertWindow(kSheetAlertLayer, FourCC("Xerr"), message, DefaultTableText("OK"));
  alert->SetIcon(VelUI::kIconStop);
  alert->Place(nullptr);
  DoShowModalWindow(alert);
}

// Commands and keys ------------------------------------------------------------------------

bool ProcessorSetupWindow::IsLibraryShown() const { return mSplitView && mSplitView->GetNumberOfViews() == 2; }

bool ProcessorSetupWindow::CanDeleteOrCopy() const
{
  if (!mStepSelection->IsEmpty())
    return true;
  return mPublicMode && mPublicParameterPane->HasSelectedRows() && mPublicParameterPane->HasListFocus();
}

bool ProcessorSetupWindow::UpdateMenuItemSelf(VelUI::VelUIMenuItem& item)
{
  const unsigned int code = item.GetCommandID();
  if (code == FourCC("Dele") || code == FourCC("copy") || code == FourCC("cut ")) {
    item.SetEnabled(CanDeleteOrCopy());
    return true;
  }
  if (code == FourCC("past")) {
    item.SetEnabled(ClipboardWorkflowSteps().GetNumberOfItems() > 0);
    return true;
  }
  if (code == FourCC("Libr")) {
    item.SetEnabled(true);
    item.SetText(DefaultTableText(IsLibraryShown() ? "View/menu/HIDE LIBRARY" : "View/menu/SHOW LIBRARY"));
    return true;
  }
  if (code == FourCC("PubP")) {
    item.SetEnabled(true);
    item.SetText(DefaultTableText(mPublicMode ? "View/menu/SHOW ALL PARAMETERS" : "View/menu/SHOW PUBLIC PARAMETERS"));
    return true;
  }
  // A list with a file may be saved empty: emptied, it is a change as the close question asks
  // about it. A new empty list has nothing to save.
  const bool savable = mSteps.GetNumberOfItems() > 0 || mFile.IsValid();
  if (code == FourCC("save")) {
    CheckShownStepValues(false);
    // A value still being typed is a change too: saving commits it first.
    item.SetEnabled((IsDirty() || HasFocusedEdit()) && savable);
    return true;
  }
  if (code == FourCC("saas")) {
    item.SetEnabled(savable);
    return true;
  }
  return VelUI::VelUIWindow::UpdateMenuItemSelf(item);
}

bool ProcessorSetupWindow::ExecuteMenuItemSelf(VelUI::VelUIMenuItem& item)
{
  // The command went through the commit of the focused field: a refusal told before is over.
  ClearEditMessage();
  const unsigned int code = item.GetCommandID();
  const bool publicFocus = mPublicMode && mPublicParameterPane->HasListFocus();
  if (code == FourCC("Dele")) {
    if (!mPublicMode) {
      if (mStepSelection->IsEmpty())
        return VelUI::VelUIWindow::ExecuteMenuItemSelf(item);
      DeleteSelection();
      return true;
    }
    if (!publicFocus)
      return VelUI::VelUIWindow::ExecuteMenuItemSelf(item);
    DeletePublicParameters();
    return true;
  }
  if (code == FourCC("copy")) {
    if (FocusIsIn(mStepList))
      CopyToClipboard();
    return true;
  }
  if (code == FourCC("cut ")) {
    if (!mPublicMode) {
      if (!mStepSelection->IsEmpty()) {
        // A cut step is gone from the list, so the clipboard must hold its pending edit.
        CommitShownStep();
        CutSelection();
      }
    } else if (publicFocus) {
      DeletePublicParameters();
    }
    return true;
  }
  if (code == FourCC("past")) {
    if (ClipboardWorkflowSteps().GetNumberOfItems() == 0)
      return VelUI::VelUIWindow::ExecuteMenuItemSelf(item);
    PasteFromClipboard();
    return true;
  }
  if (code == FourCC("Libr")) {
    ToggleViewLibrary();
    return true;
  }
  if (code == FourCC("PubP")) {
    ToggleViewPublicParameters();
    return true;
  }
  if (code == FourCC("save")) {
    if (mFile.IsValid() && ActionListFile::HasListExtension(mFile))
      SaveWorkflowSteps(mFile);
    else
      StartSaveBrowser();
    return true;
  }
  if (code == FourCC("saas")) {
    StartSaveBrowser();
    return true;
  }
  return VelUI::VelUIWindow::ExecuteMenuItemSelf(item);
}

void ProcessorSetupWindow::ToggleViewPublicParameters()
{
  mPublicMode = !mPublicMode;
  SwitchActionParameters();
}

void ProcessorSetupWindow::ToggleViewLibrary()
{
  if (mSplitView->GetNumberOfViews() == 2) {
    mSplitView->RemoveView(0);
    mLibraryPane->Hide();
  } else {
    mSplitView->InsertView(0, mLibraryPane, 0);
    mLibraryPane->Show();
  }
  GetWindowPane()->UpdateGeometry();
}

void ProcessorSetupWindow::HandleEvent(VelUI::VelUIEvent& event)
{
  auto* key = dynamic_cast<VelUI::VelUIKeyboardEvent*>(&event);
  if (key && event.GetType() == FourCC("keyd")) {
    constexpr unsigned int kEscape = 53, kBackspace = 51, kForwardDelete = 117;
    constexpr unsigned int kCommand = 0x100, kOption = 0x800;
    if (key->GetKey() == kEscape) {
      // The quick way out, but a changed list asks first, as closing does.
      event.Handled();
      if (DoClose())
        DelayedDelete();
      return;
    }
    if (key->GetKey() == kBackspace || key->GetKey() == kForwardDelete) {
      // A key that comes up from a control of the step's pane or of the library (a check box,
      // a table's row) was that control's: it removes no step.
      const bool inControl = FocusIsIn(mCardHost) || FocusIsIn(mLibraryPane);
      if (FocusIsIn(mStepList) || (!mPublicMode && !mStepSelection->IsEmpty() && !inControl)) {
        event.Handled();
        DeleteSelection();
        return;
      }
      if (mPublicParameterPane->HasListFocus()) {
        event.Handled();
        DeletePublicParameters();
        return;
      }
    }
    if ((key->GetModifiers() & (kCommand | kOption)) == (kCommand | kOption) &&
        (key->GetChar() == u'f' || key->GetChar() == u'F') && mLibraryPane && mLibraryPane->GetSearchField()) {
      // Selected, so that the filter typed next replaces the old one.
      mLibraryPane->GetSearchField()->SetFocus();
      mLibraryPane->GetSearchField()->SelectAll();
    }
  }
  VelUI::VelUIWindow::HandleEvent(event);
}

// Closing and saving -----------------------------------------------------------------------

bool ProcessorSetupWindow::DoCloseSelf()
{
  // A value still being typed belongs to the list, so closing (the close box, a quit) asks about
  // it; a text its field refuses keeps the window open with the field to put it right.
  mCommittingToClose = true;
  const bool committed = CommitFocusedEdit();
  mCommittingToClose = false;
  if (!committed) {
    if (Application())
      Application()->CancelQuit();
    return false;
  }
  // The mark as the values are now: an answer may have changed them since the last check. Once
  // the operator chose not to save, the changes are dropped and nothing is asked again.
  if (!mDiscardingChanges)
    CheckShownStepValues(true);
  // An empty list closes without a question only when nothing of it is lost: a new list. One
  // read from a file and emptied is a change like any other.
  if (!IsDirty() || (mSteps.GetNumberOfItems() == 0 && !mFile.IsValid())) {
    const bool closed = VelUI::VelUIWindow::DoCloseSelf();
    // The next window comes back here, as large.
    if (closed && IsVisible())
      SaveLayout();
    if (closed && Application())
      Application()->EditorWindowClosed(this);
    return closed;
  }
  if (!mSaveAlert) {
    mSaveAlert = new VelUI::VelUISaveChangesAlertWindow(kSheetAlertLayer, FourCC("SVAl"), FourCC("null"));
    mSaveAlert->SetDocumentName(mFile.IsValid() ? mFile.GetName() : Uni16String());
    mSaveAlert->Place(nullptr);
    DoShowModalWindow(mSaveAlert);
  }
  return false;
}

VelSys::FileSpec ProcessorSetupWindow::ProposedSaveFile() const
{
  const VelSys::FileSpec folder = ServerControl::Instance()->GetActionListFolder();
  if (mFile.IsValid() && mFile.DoesExist()) {
    if (ActionListFile::HasListExtension(mFile))
      return mFile;
    const VelSys::FileSpec pal = ActionListFile::GetSaveFileSpec(mFile);
    // Without a server the list's own folder is the best guess.
    return folder.IsValid() ? folder.GetChild(pal.GetNameUTF8()) : pal;
  }
  // A new list starts where the operator saved or opened last, else in the server's folder,
  // else at home.
  const std::string name = VelSys::UTF8FromUni16String(GetDefaultName());
  const VelSys::FileSpec start = ActionListStartFolder(folder);
  return start.IsValid() ? start.GetChild(name) : VelSys::FileSpec();
}

void ProcessorSetupWindow::StartSaveBrowser(const VelSys::FileSpec& proposed)
{
  auto* browser = new VelUI::VelUIFileBrowser(FourCC("XmlO"));
  browser->SetFilter(new ActionListFilter, true);
  // The dialog hands back the name as typed: the window makes its ".pal" name and asks before
  // that replaces a file other than the one chosen (SaveToChosenFile). Completed in the dialog,
  // "plan" or "plan.xml" would reach the window as a ".pal" name nobody was asked about.
  browser->SetPreserveSaveFileExtension(false);
  mSaveBrowser = browser;
  const Uni16String prompt = Text("XmlO/fibr/SAVE ACTIONLIST");
  const VelSys::FileSpec proposal = proposed.IsValid() ? proposed : ProposedSaveFile();
  if (proposal.IsValid())
    browser->ShowDialogToChooseFileForSave(prompt.c_str(), proposal, this, nullptr);
  else
    browser->ShowDialogToChooseFileForSave(prompt.c_str(), GetDefaultName(), this, nullptr);
}

void ProcessorSetupWindow::SaveToChosenFile(const VelSys::FileSpec& chosen)
{
  // The dialog asked about the chosen name only; the list is written under its ".pal" name.
  const VelSys::FileSpec target = ActionListFile::GetSaveFileSpec(chosen);
  if (target != chosen && target.DoesExist()) {
    Uni16String message = Text("REPLACE ACTION LIST __FILE_NAME__");
    Replace(message, "__FILE_NAME__", target.GetName());
    mFileToReplace = chosen;
    mReplaceAlert = new VelUI::VelUIAlertWindow(kSheetAlertLayer, FourCC("Repl"), message, Text("REPLACE"),
                                                DefaultTableText("CANCEL"));
    // Return (and Space, the focus being on Cancel) keeps the file: only the Replace button
    // itself replaces it.
    mReplaceAlert->SetAcceptPaneID(mReplaceAlert->GetCancelButton()->GetID());
    mReplaceAlert->SetDefaultFocusedPane(mReplaceAlert->GetCancelButton());
    mReplaceAlert->Place(nullptr);
    DoShowModalWindow(mReplaceAlert);
    mReplaceAlert->GetCancelButton()->SetFocus();
    return;
  }
  // A pending quit goes on once the list is saved, or once the operator answered whether to
  // overwrite a file another program changed.
  if (SaveWorkflowSteps(chosen) || !mChangedAlert)
    if (ActionListEditorApplication* application = Application())
      application->ResendQuitIfNeeded();
}

void ProcessorSetupWindow::AskBeforeOverwriting()
{
  if (mChangedAlert)
    return;
  Uni16String message = Text("ACTION LIST CHANGED __FILE_NAME__");
  Replace(message, "__FILE_NAME__", mFile.GetName());
  mChangedAlert = new VelUI::VelUIAlertWindow(kSheetAlertLayer, FourCC("Chgd"), message, Text("OVERWRITE"),
                                              DefaultTableText("CANCEL"));
  mChangedAlert->SetIcon(VelUI::kIconCaution);
  // As before a replacement: Return, Space and Escape keep the other program's file.
  mChangedAlert->SetAcceptPaneID(mChangedAlert->GetCancelButton()->GetID());
  mChangedAlert->SetDefaultFocusedPane(mChangedAlert->GetCancelButton());
  mChangedAlert->Place(nullptr);
  DoShowModalWindow(mChangedAlert);
  mChangedAlert->GetCancelButton()->SetFocus();
}

void ProcessorSetupWindow::CloseAfterAnswer()
{
  if (DoClose())
    DelayedDelete();
  if (ActionListEditorApplication* application = Application())
    application->ResendQuitIfNeeded();
  mSaveAlert = nullptr;
}

void ProcessorSetupWindow::OnModalizerClosedSelf(VelUI::VelUIModalizerObject* closed)
{
  if (closed && closed == mSaveBrowser) {
    VelUI::VelUIFileBrowser* browser = mSaveBrowser;
    mSaveBrowser = nullptr;
    VelSys::FileSpec chosen;
    const bool picked = browser->GetFinalUserAction() && browser->GetSelectedSpec(chosen, 0);
    browser->DelayedDelete();
    if (picked) {
      RememberActionListFolder(chosen);
      SaveToChosenFile(chosen);
    }
    else if (ActionListEditorApplication* application = Application())
      application->CancelQuit();
    return;
  }
  if (closed && closed == mReplaceAlert) {
    const bool replace = mReplaceAlert->GetAnswer() == VelUI::kAnswerYes;
    mReplaceAlert = nullptr;
    if (replace) {
      if (SaveWorkflowSteps(mFileToReplace) || !mChangedAlert)
        if (ActionListEditorApplication* application = Application())
          application->ResendQuitIfNeeded();
      mFileToReplace = VelSys::FileSpec();
    } else {
      // Cancel keeps the file and goes back to the save dialog, on the name chosen, to choose
      // another; a pending quit waits for that dialog's answer.
      StartSaveBrowser(std::exchange(mFileToReplace, VelSys::FileSpec()));
    }
    return;
  }
  if (closed && closed == mChangedAlert) {
    const bool overwrite = mChangedAlert->GetAnswer() == VelUI::kAnswerYes;
    mChangedAlert = nullptr;
    const bool closing = std::exchange(mCloseAfterChangedAlert, false);
    if (overwrite) {
      mFileIdentity.reset();
      SaveWorkflowSteps(mFile);
      if (closing)
        CloseAfterAnswer();
      else if (ActionListEditorApplication* application = Application())
        application->ResendQuitIfNeeded();
    } else if (ActionListEditorApplication* application = Application()) {
      application->CancelQuit();
    }
    return;
  }
  if (closed && closed == mSaveAlert) {
    switch (mSaveAlert->GetAnswer()) {
    case VelUI::kAnswerYes:
      // A list read from another kind of file is saved through the browser, as the Save
      // command does: written silently, its ".pal" twin could replace a file nobody chose.
      if (mFile.IsValid() && mFile.DoesExist() && ActionListFile::HasListExtension(mFile)) {
        if (!SaveWorkflowSteps(mFile) && mChangedAlert) {
          // Closed, or not, once the operator answered whether to overwrite.
          mSaveAlert = nullptr;
          mCloseAfterChangedAlert = true;
        } else {
          CloseAfterAnswer();
        }
      } else {
        mSaveAlert = nullptr;
        StartSaveBrowser();
      }
      return;
    case VelUI::kAnswerNo:
      mDiscardingChanges = true;
      VelUI::VelUIWindow::SetDirty(false);
      CloseAfterAnswer();
      return;
    case VelUI::kAnswerCancel:
      if (ActionListEditorApplication* application = Application())
        application->CancelQuit();
      mSaveAlert = nullptr;
      return;
    default:
      mSaveAlert = nullptr;
      return;
    }
  }
}

// Refused field texts ----------------------------------------------------------------------

namespace {

// A menu item's text as a command's name: without mnemonic marks and a trailing ellipsis.
Uni16String CommandName(const Uni16String& item)
{
  Uni16String name;
  for (std::size_t at = 0; at < item.size(); ++at) {
    if (item[at] == u'&' && at + 1 < item.size())
      ++at;
    name += item[at];
  }
  for (const Uni16String& ellipsis : {Uni16String(u"\u2026"), Uni16String(u"...")})
    if (name.size() >= ellipsis.size() && name.compare(name.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0)
      name.erase(name.size() - ellipsis.size());
  while (!name.empty() && name.back() == u' ')
    name.pop_back();
  return name;
}

} // namespace

void ProcessorSetupWindow::EditRefused(VelUI::VelUIPane& field, const VelUI::VelUIEditRefusal& refusal)
{
  if (mGoing || !mServerStatus)
    return;
  Uni16String message = VelUI::DescribeRefusal(refusal.text, refusal.why);
  Uni16String command = CommandName(refusal.command);
  // A close that a quit asked for (the desktop's, a signal's, the end of a conversion) stopped
  // the quit.
  if (command.empty() && mCommittingToClose)
    command = Application() && Application()->IsQuitPending()
                  ? CommandName(VelUI::VelUIStandardMenuItems::GetStandardMenuItemText(FourCC("quit")))
                  : Text("REFUSED CLOSE COMMAND");
  Uni16String kept = Text(command.empty() ? "REFUSED FIELD KEEPS ITS VALUE" : "REFUSED __COMMAND__ STOPPED");
  Replace(kept, "__COMMAND__", command);
  message += u' ';
  message += kept;
  ClearEditMessage();
  mEditMessage = message;
  mRefusedField = &field;
  mFollowsRefusedField = !field.IsListener(this);
  field.AddListener(this);
  mServerStatus->SetText(mEditMessage);
}

void ProcessorSetupWindow::ClearEditMessage()
{
  // A field that went (a list row removed with its cells) ended the window's listening itself.
  if (mFollowsRefusedField && IsListeningTo(mRefusedField))
    mRefusedField->RemoveListener(this);
  mFollowsRefusedField = false;
  mRefusedField = nullptr;
  if (mEditMessage.empty())
    return;
  mEditMessage.clear();
  UpdateServerStatus();
}

// Server check -----------------------------------------------------------------------------

void ProcessorSetupWindow::ShowSelfBefore()
{
  if (mServerChecked || mTimer)
    return;
  mTimer = std::make_unique<VelSys::Timer>(sServerCheckInterval);
  mTimer->SetTask([this] { CheckConnectionToServer(); });
  mTimer->Start();
}

void ProcessorSetupWindow::ShowSelfAfter()
{
  VelUI::VelUIWindow::ShowSelfAfter();
  // A new window has the keyboard on its steps, so that a paste or typing goes to no field the
  // operator did not choose (Qt would give it to the first field, the library's filter).
  if (!std::exchange(mShownOnce, true))
    mStepList->GetFrame()->SetFocus();
}

namespace {

// What the editor window says when the program is not logged on.
Uni16String NotLoggedOnText(const ServerControl& server)
{
  const char* key = "SERVER __SERVER_NAME__ NOT REACHED";
  switch (server.GetConnectionState()) {
  case ServerControl::ConnectionState::kNoServer: key = "NO WORKFLOW SERVER SET"; break;
  case ServerControl::ConnectionState::kNoUser: key = "NO USER NAME SET FOR __SERVER_NAME__"; break;
  case ServerControl::ConnectionState::kLogOnRefused:
    key = server.IsPasswordNeeded() ? "SERVER __SERVER_NAME__ NEEDS PASSWORD" : "SERVER __SERVER_NAME__ REFUSED LOGON";
    break;
  case ServerControl::ConnectionState::kConnecting:
  case ServerControl::ConnectionState::kNotReached:
  case ServerControl::ConnectionState::kLoggedIn:
    // A server this run was connected to has gone away.
    if (!server.GetConnectedServer().empty() && server.GetConnectedServer() == server.GetServer())
      key = "CONNECTION TO SERVER __SERVER_NAME__ LOST";
    break;
  }
  Uni16String message = Text(key);
  Replace(message, "__SERVER_NAME__", VelSys::Uni16StringFromUTF8(server.GetServer()));
  return message;
}

} // namespace

void ProcessorSetupWindow::CheckConnectionToServer()
{
  if (!IsVisible() || mServerChecked)
    return;
  ServerControl* server = ServerControl::Instance();
  if (!mServerCheckAsked) {
    mServerCheckAsked = true;
    server->CheckConnection();
    if (mTimer)
      mTimer->SetInterval(std::min(sServerCheckInterval, kServerOutcomeInterval));
  }
  // The check runs on its own; the window is told its outcome on a later tick.
  if (server->IsChecking())
    return;
  mServerChecked = true;
  if (mTimer)
    mTimer->Stop();
  // Said once until the settings or the outcome change: not again by every window, nor while
  // the preferences show it.
  if (server->IsLoggedIn() || server->IsStateTold())
    return;
  server->NoteStateTold();
  auto* alert =
    new VelUI::VelUIAlertWindow(kSheetAlertLayer, FourCC("Xerr"), NotLoggedOnText(*server), DefaultTableText("OK"));
  alert->SetIcon(VelUI::kIconStop);
  alert->Place(nullptr);
  DoShowModalWindow(alert);
}
