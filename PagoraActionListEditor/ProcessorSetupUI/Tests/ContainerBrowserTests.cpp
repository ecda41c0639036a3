// The container browser as the operator drives it: rows clicked and double-clicked, the folder
// popup chosen, keys typed and buttons pressed on the real window, against the stand-in.
#include "EditorDialogsTestSupport.h"

#include "ProcessorSetupUI/Private/Source/ContainerBrowser.h"
#include "StepKernel/Properties.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneStaticTextLightweight.h"
#include "VelUI/Controls/VelUIPaneTreeView.h"
#include "VelUI/Controls/VelUIPaneTreeViewFrame.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelUI/Models/VelUITreeSelection.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>

namespace {

using namespace DialogTest;

std::string Name(VelUI::VelUIModel* item)
{
  auto* text = dynamic_cast<VelUI::VelUIStringModel*>(item);
  return text ? S(text->GetString()) : std::string();
}

Uni16String Text(const char* key) { return VelSys::Localization::GetString(key, "ProcessorSetupUI"); }

class ContainerBrowserTest : public DialogFixture {
protected:
  void SetUp() override
  {
    DialogFixture::SetUp();
    QM_TDict containers;
    containers.Insert(QM_TString("1"), QM_TAny(Container("Work", "smb://standin/Work/")));
    containers.Insert(QM_TString("2"), QM_TAny(Container("Away", "smb://elsewhere/Away/")));
    StandIn::SetJobContainers(server, containers);
    // Listed in an order that is not the rows' order.
    StandIn::AddFolderEntry(server, "file://standin/Work", "smb://standin/Work/Jobs/", true);
    StandIn::AddFolderEntry(server, "file://standin/Work", "smb://standin/Work/b.pdf", false);
    StandIn::AddFolderEntry(server, "file://standin/Work", "smb://standin/Work/Archive/", true);
    StandIn::AddFolderEntry(server, "file://standin/Work", "smb://standin/Work/a.PDF", false);
    StandIn::AddFolderEntry(server, "file://standin/Work/Jobs", "smb://standin/Work/Jobs/1001/", true);
    StandIn::AddFolderEntry(server, "file://standin/Work/Jobs", "smb://standin/Work/Jobs/plan.pal", false);
    StandIn::AddFolderEntry(server, "file://standin/Work/Jobs/1001", "smb://standin/Work/Jobs/1001/x.pdf", false);
    ContainerServerUpdate();

    host = new VelUI::VelUIWindow(0x1102, VelSys::FourCC("host"), nullptr);
    host->SetMinAndMaxSize(500, 400, 0, 0);
    host->Show(nullptr);
    ASSERT_TRUE(WaitUntil([this] { return Widget(host)->isVisible(); }));
  }

  void TearDown() override
  {
    browser.reset();
    DialogFixture::TearDown();
  }

  // A sheet on the host window, as a path field of an editor window opens it.
  ContainerBrowser& Browse(SelectionType type, const std::string& start)
  {
    browser = std::make_unique<ContainerBrowser>(0x307, 0);
    const StepKernel::FileProperty property(start.empty() ? VelSys::FileSpecURL() : VelSys::FileSpecURL(start));
    browser->BrowseURL(type, property, host, host);
    QWidget* window = Widget(browser->GetWindow());
    EXPECT_TRUE(WaitUntil([window] { return window->isVisible(); }));
    EXPECT_TRUE(DeliverPostedEvents()); // the layout it posted
    return *browser;
  }

  std::vector<std::string> Rows() const
  {
    std::vector<std::string> names;
    VelUI::VelUIPaneTreeViewFrame* frame = browser->GetTreeView()->GetFrame();
    for (const VelUI::VelUITreePath& path : frame->GetRowPaths())
      names.push_back(Name(VelUI::GetItem(*frame->GetModel(), path)));
    return names;
  }

  std::string SelectedRow() const
  {
    VelUI::VelUIPaneTreeViewFrame* frame = browser->GetTreeView()->GetFrame();
    VelUI::VelUITreeSelection* selection = frame->GetSelection();
    if (selection->IsEmpty())
      return {};
    return Name(VelUI::GetItem(*frame->GetModel(), *selection->Begin()));
  }

  std::vector<std::string> PopupItems() const
  {
    std::vector<std::string> items;
    for (const Uni16String& item : browser->GetDirectoryPopup()->GetStringList())
      items.push_back(S(item));
    return items;
  }

  QPoint RowCentre(int row) const
  {
    const int height = browser->GetTreeView()->GetRowHeight();
    return QPoint(40, row * height + height / 2);
  }

  void ClickRow(int row, bool twice = false)
  {
    QWidget* frame = Widget(browser->GetTreeView()->GetFrame());
    if (twice)
      EXPECT_TRUE(VelUI::QtTests::User::DoubleClick(frame, RowCentre(row)));
    else
      QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier, RowCentre(row));
    EXPECT_TRUE(DeliverPostedEvents());
  }

  void ChoosePopupItem(int index)
  {
    auto* combo = qobject_cast<QComboBox*>(Widget(browser->GetDirectoryPopup()));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    ASSERT_TRUE(DeliverPostedEvents());
  }

  QWidget* BrowserWidget() const { return Widget(browser->GetWindow()); }
  bool SelectEnabled() const { return Widget(browser->GetSelectButton())->isEnabled(); }
  std::string SelectTitle() const { return S(browser->GetSelectButton()->GetText()); }

  int FileServerCalls(const std::string& call) const
  {
    int count = 0;
    for (const std::string& entry : server.CallLog())
      count += entry == "FileServer." + call ? 1 : 0;
    return count;
  }

  VelUI::VelUIWindow* host = nullptr;
  std::unique_ptr<ContainerBrowser> browser;
};

TEST_F(ContainerBrowserTest, ASelectedFolderNamesTheSelectButtonAndTheChosenFolderEndsWithASlash)
{
  Browse(kSelectFolder, "smb://standin/Work/Archive/");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Archive", "Jobs"})); // folders only, in name order
  EXPECT_EQ(SelectedRow(), "Archive");
  EXPECT_TRUE(SelectEnabled());
  EXPECT_EQ(PopupItems(), (std::vector<std::string>{"Work@standin", S(Text("Brws/wind/CONTAINERS"))}));
  EXPECT_EQ(S(browser->GetWindow()->GetText()), S(Text("Brws/wind/SELECT FOLDER")));
  EXPECT_TRUE(Picture(BrowserWidget(), "ContainerBrowser-folder"));

  ClickRow(1);
  EXPECT_EQ(SelectTitle(), S(Text("Brws/wind/SELECT")) + " \"Jobs\"");
  ASSERT_TRUE(Press(browser->GetSelectButton()));

  EXPECT_FALSE(BrowserWidget()->isVisible());
  ASSERT_TRUE(browser->UserSelectedFile());
  EXPECT_EQ(browser->GetSelectedFile(), "smb://standin/Work/Jobs/");
  EXPECT_EQ(browser->GetSelectedFileRelative(), browser->GetSelectedFile());
  StepKernel::FileProperty chosen;
  browser->GetSelectedURL(chosen);
  EXPECT_EQ(chosen.GetURL(), VelSys::FileSpecURL("smb://standin/Work/Jobs/"));
}

TEST_F(ContainerBrowserTest, AContainerAsStartLeavesSelectDisabledAndAnEmptyStartShowsTheContainers)
{
  Browse(kSelectFolder, "smb://standin/Work/");
  EXPECT_FALSE(SelectEnabled());
  EXPECT_EQ(SelectedRow(), "Work@standin");
  EXPECT_EQ(PopupItems(), std::vector<std::string>{S(Text("Brws/wind/CONTAINERS"))});
  // A container of another server carries that server's name.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Away@elsewhere", "Work@standin"}));

  Browse(kSelectFolder, "");
  EXPECT_EQ(PopupItems(), std::vector<std::string>{S(Text("Brws/wind/CONTAINERS"))});
  EXPECT_FALSE(Widget(browser->GetNewFolderButton())->isEnabled());
}

TEST_F(ContainerBrowserTest, FileModeOpensFoldersAndAcceptsAFileWithReturn)
{
  Browse(kSelectFile, "smb://standin/Work/b.pdf");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"a.PDF", "Archive", "b.pdf", "Jobs"}));
  EXPECT_EQ(SelectedRow(), "b.pdf");
  EXPECT_FALSE(Widget(browser->GetNewFolderButton())->isVisible());

  ClickRow(3); // Jobs
  EXPECT_EQ(SelectTitle(), S(Text("Brws/wind/OPEN")) + " \"Jobs\"");
  ASSERT_TRUE(Press(browser->GetSelectButton()));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1001", "plan.pal"}));
  EXPECT_TRUE(BrowserWidget()->isVisible());

  ClickRow(1);
  EXPECT_EQ(SelectTitle(), S(Text("Brws/wind/SELECT")) + " \"plan.pal\"");
  Key(BrowserWidget(), Qt::Key_Return);
  ASSERT_TRUE(browser->UserSelectedFile());
  EXPECT_EQ(browser->GetSelectedFile(), "smb://standin/Work/Jobs/plan.pal");
}

TEST_F(ContainerBrowserTest, DoubleClicksOpenFoldersAcceptAFolderWithoutSubFoldersAndAFile)
{
  Browse(kSelectFolder, "smb://standin/Work/Archive/");
  ClickRow(1, true); // Jobs has a sub-folder: it opens
  EXPECT_EQ(Rows(), std::vector<std::string>{"1001"});
  EXPECT_TRUE(BrowserWidget()->isVisible());
  ClickRow(0, true); // 1001 has none: it is chosen
  ASSERT_TRUE(browser->UserSelectedFile());
  EXPECT_EQ(browser->GetSelectedFile(), "smb://standin/Work/Jobs/1001/");

  Browse(kSelectFile, "smb://standin/Work/Jobs/plan.pal");
  ClickRow(1, true);
  ASSERT_TRUE(browser->UserSelectedFile());
  EXPECT_EQ(browser->GetSelectedFile(), "smb://standin/Work/Jobs/plan.pal");
}

TEST_F(ContainerBrowserTest, ThePopupMovesUpAndReselectsTheFolderLeftCtrlUpStopsAtTheContainers)
{
  Browse(kSelectFolder, "smb://standin/Work/Jobs/1001/");
  EXPECT_EQ(PopupItems(), (std::vector<std::string>{"Jobs", "Work@standin", S(Text("Brws/wind/CONTAINERS"))}));

  ChoosePopupItem(2); // two levels up: the container list, with the container that was left
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Away@elsewhere", "Work@standin"}));
  EXPECT_EQ(SelectedRow(), "Work@standin");
  EXPECT_EQ(PopupItems(), std::vector<std::string>{S(Text("Brws/wind/CONTAINERS"))});

  const std::size_t calls = server.CallLog().size();
  Key(BrowserWidget(), Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Away@elsewhere", "Work@standin"}));
  EXPECT_EQ(server.CallLog().size(), calls);

  Key(BrowserWidget(), Qt::Key_Down, Qt::ControlModifier); // opens the selected container
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Archive", "Jobs"}));
  ClickRow(1);
  Key(BrowserWidget(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Rows(), std::vector<std::string>{"1001"});
  Key(BrowserWidget(), Qt::Key_Up, Qt::ControlModifier); // back up, with Jobs selected
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Archive", "Jobs"}));
  EXPECT_EQ(SelectedRow(), "Jobs");
}

TEST_F(ContainerBrowserTest, AFolderIsListedOnceUntilRefreshed)
{
  Browse(kSelectFile, "smb://standin/Work/b.pdf");
  const int listed = FileServerCalls("Children");
  // Expanding a sub-folder asks once; closing and opening it again does not.
  VelUI::VelUIPaneTreeView* view = browser->GetTreeView();
  VelUI::VelUITreePath jobs;
  for (const VelUI::VelUITreePath& path : view->GetFrame()->GetRowPaths())
    if (Name(VelUI::GetItem(*view->GetFrame()->GetModel(), path)) == "Jobs")
      jobs = path;
  ASSERT_TRUE(jobs.IsValid());
  view->SetExpanded(jobs, true);
  WaitUntil([&] { return FileServerCalls("Children") == listed + 1; });
  EXPECT_EQ(FileServerCalls("Children"), listed + 1);
  view->SetExpanded(jobs, false);
  view->SetExpanded(jobs, true);
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_EQ(FileServerCalls("Children"), listed + 1);

  StandIn::AddFolderEntry(server, "file://standin/Work", "smb://standin/Work/c.pdf", false);
  Key(BrowserWidget(), Qt::Key_F5);
  EXPECT_GE(FileServerCalls("Children"), listed + 2);
  EXPECT_EQ(Rows().size(), 5u);
}

TEST_F(ContainerBrowserTest, CtrlWTakesTheSelectedFolder)
{
  Browse(kSelectFolder, "smb://standin/Work/Archive/");
  ClickRow(1);
  Key(BrowserWidget(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(BrowserWidget()->isVisible());
  ASSERT_TRUE(browser->UserSelectedFile());
  EXPECT_EQ(browser->GetSelectedFile(), "smb://standin/Work/Jobs/");
}

TEST_F(ContainerBrowserTest, CancelAndEscapeLeaveNoChoice)
{
  Browse(kSelectFolder, "smb://standin/Work/Archive/");
  ASSERT_TRUE(Press(browser->GetCancelButton()));
  EXPECT_FALSE(BrowserWidget()->isVisible());
  EXPECT_FALSE(browser->UserSelectedFile());

  Browse(kSelectFolder, "smb://standin/Work/Archive/");
  Key(BrowserWidget(), Qt::Key_Escape);
  EXPECT_FALSE(BrowserWidget()->isVisible());
  EXPECT_FALSE(browser->UserSelectedFile());
}

// Job containers deeper in the server's tree, as the stand-in's own sample lists them: a
// container is opened, never chosen, by SELECT, Return, a double click or Ctrl+W, at every
// opening and whatever the server's state.
class JobContainersTest : public ContainerBrowserTest {
protected:
  void SetUp() override
  {
    ContainerBrowserTest::SetUp();
    StandIn::SetJobContainers(server, StandIn::SampleJobContainers());
    StandIn::AddFolderEntry(server, "file://standin/Jobs/Job%201002", "smb://standin/Jobs/Job%201002/Out/", true);
    ContainerServerUpdate();
  }
  const std::string containers = S(Text("Brws/wind/CONTAINERS"));
  const std::string empty = S(Text("Brws/wind/EMPTY"));
};

TEST_F(JobContainersTest, AContainerIsNeverChosenAsAFolder)
{
  for (const char* opening : {"first", "again", "after an outage"}) {
    SCOPED_TRACE(opening);
    if (opening == std::string("after an outage")) {
      const unsigned short port = server.Port();
      server.Stop();
      server.Start(port);
    }
    Browse(kSelectFolder, "");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Job 1001@standin", "Job 1002@standin"}));
    EXPECT_EQ(SelectedRow(), "Job 1001@standin");
    EXPECT_FALSE(SelectEnabled());
    EXPECT_EQ(SelectTitle(), S(Text("Brws/wind/SELECT")));
    ClickRow(1);
    EXPECT_FALSE(SelectEnabled());
    Key(BrowserWidget(), Qt::Key_Return);
    EXPECT_TRUE(BrowserWidget()->isVisible());

    // A double click opens the container, with no sub-folder of its own ("Job 1001").
    ClickRow(0, true);
    EXPECT_TRUE(BrowserWidget()->isVisible());
    EXPECT_FALSE(browser->UserSelectedFile());
    EXPECT_EQ(Rows(), std::vector<std::string>{empty});
    EXPECT_EQ(PopupItems(), (std::vector<std::string>{"Job 1001@standin", containers}));
    EXPECT_FALSE(SelectEnabled());
    EXPECT_TRUE(Widget(browser->GetNewFolderButton())->isEnabled()) << "a folder can be made in it";
    Key(BrowserWidget(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(BrowserWidget()->isVisible());
    EXPECT_FALSE(browser->UserSelectedFile()) << "Ctrl+W takes no container";
  }
}

TEST_F(JobContainersTest, AStoredContainerReopensAtTheContainersAndTheFolderPopupEndsThere)
{
  // A container that an older list kept as its folder: shown among the containers, not taken.
  Browse(kSelectFolder, "smb://standin/Jobs/Job%201002/");
  EXPECT_EQ(PopupItems(), std::vector<std::string>{containers});
  EXPECT_EQ(SelectedRow(), "Job 1002@standin");
  EXPECT_FALSE(SelectEnabled());
  Key(BrowserWidget(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(browser->UserSelectedFile());

  // A folder in a container: the popup names the container, then the container list.
  Browse(kSelectFolder, "smb://standin/Jobs/Job%201002/Out/");
  EXPECT_EQ(Rows(), std::vector<std::string>{"Out"});
  EXPECT_EQ(PopupItems(), (std::vector<std::string>{"Job 1002@standin", containers}));
  EXPECT_TRUE(SelectEnabled());
  ChoosePopupItem(1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Job 1001@standin", "Job 1002@standin"}));
  EXPECT_EQ(SelectedRow(), "Job 1002@standin");
  Key(BrowserWidget(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Rows(), std::vector<std::string>{"Out"});
  Key(BrowserWidget(), Qt::Key_Up, Qt::ControlModifier); // straight back to the containers
  EXPECT_EQ(PopupItems(), std::vector<std::string>{containers});
  EXPECT_EQ(SelectedRow(), "Job 1002@standin");
}

// What the tree draws, top to bottom: the text of every shown row's text pane that lies inside
// the part of the tree a user sees and has more than one colour drawn in it.
std::vector<std::string> DrawnRows(const VelUI::VelUIPaneTreeViewFrame& frame)
{
  QWidget* widget = Widget(&frame);
  const QRect seen = widget->visibleRegion().boundingRect();
  const VelSys::TemplateRectangle<int>& origin = frame.GetWindowBounds();
  const QImage picture = widget->grab().toImage();
  std::vector<std::pair<int, std::string>> rows;
  std::vector<VelUI::VelUIPane*> panes;
  frame.GetAllSubPanes(panes);
  for (const VelUI::VelUIPane* pane : panes) {
    const auto* text = dynamic_cast<const VelUI::VelUIPaneStaticTextLightweight*>(pane);
    if (!text || !text->IsDeepVisible())
      continue;
    const VelSys::TemplateRectangle<int>& bounds = text->GetWindowBounds();
    const QRect box(bounds.left - origin.left, bounds.top - origin.top, bounds.right - bounds.left,
                    bounds.bottom - bounds.top);
    const std::string name = S(text->GetText());
    if (box.isEmpty() || !seen.contains(box)) {
      ADD_FAILURE() << "row \"" << name << "\" is drawn at " << box.x() << "," << box.y() << " " << box.width()
                    << "x" << box.height() << ", outside the tree's visible " << seen.width() << "x"
                    << seen.height();
      continue;
    }
    const QImage area = picture.copy(box);
    bool inked = false;
    for (int y = 0; y < area.height() && !inked; ++y)
      for (int x = 0; x < area.width() && !inked; ++x)
        inked = area.pixel(x, y) != area.pixel(0, 0);
    if (name.empty() || !inked)
      ADD_FAILURE() << "row at " << box.y() << " is blank (text \"" << name << "\")";
    rows.emplace_back(box.top(), name);
  }
  std::sort(rows.begin(), rows.end());
  std::vector<std::string> names;
  for (const auto& row : rows)
    names.push_back(row.second);
  return names;
}

// The rows show their names: the containers, a container's folders and the greyed empty hint.
TEST_F(JobContainersTest, EveryRowDrawsItsNameInsideTheTree)
{
  VelUI::VelUIPaneTreeViewFrame* frame = nullptr;
  Browse(kSelectFolder, "");
  frame = browser->GetTreeView()->GetFrame();
  EXPECT_EQ(DrawnRows(*frame), (std::vector<std::string>{"Job 1001@standin", "Job 1002@standin"}));
  ClickRow(0);
  Key(BrowserWidget(), Qt::Key_Right); // expands "Job 1001", which is empty
  EXPECT_EQ(DrawnRows(*frame), (std::vector<std::string>{"Job 1001@standin", empty, "Job 1002@standin"}));
  if (const char* folder = std::getenv("VEL_TEST_PICTURES"); folder && *folder)
    BrowserWidget()->grab().save(QDir(QString::fromUtf8(folder)).filePath("container-browser.png"));

  ClickRow(2, true); // opens "Job 1002"
  EXPECT_EQ(DrawnRows(*frame), std::vector<std::string>{"Out"});
  Browse(kSelectFolder, "smb://standin/Jobs/Job%201001/");
  ClickRow(0, true);
  EXPECT_EQ(DrawnRows(*browser->GetTreeView()->GetFrame()), std::vector<std::string>{empty});
}

TEST_F(JobContainersTest, AnEmptyContainerExpandedSaysItIsEmptyAndTheHintIsNeverSelected)
{
  Browse(kSelectFolder, "");
  ClickRow(0);
  Key(BrowserWidget(), Qt::Key_Right); // expands "Job 1001"
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Job 1001@standin", empty, "Job 1002@standin"}));
  ClickRow(1);
  EXPECT_EQ(SelectedRow(), "Job 1001@standin") << "a click on the hint selects nothing";
  EXPECT_FALSE(SelectEnabled());
  // The arrows pass over it.
  Key(BrowserWidget(), Qt::Key_Down);
  EXPECT_EQ(SelectedRow(), "Job 1002@standin");
  Key(BrowserWidget(), Qt::Key_Up);
  EXPECT_EQ(SelectedRow(), "Job 1001@standin");

  // A shown folder that is empty: its one row stays unselected by clicks and keys alike.
  ClickRow(0, true);
  EXPECT_EQ(Rows(), std::vector<std::string>{empty});
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE(attempt);
    if (attempt == 0)
      ClickRow(0);
    else
      Key(BrowserWidget(), attempt == 1 ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(SelectedRow(), "");
    EXPECT_FALSE(SelectEnabled());
  }
}

// Nothing above a job container shows, and folder mode never chooses a container or a folder
// above one: from every kind of stored folder, with the server reached, in an outage after its
// containers were read, and never read at all; at the start and at every place the popup and
// Ctrl+Up lead to.
TEST_F(JobContainersTest, NothingAboveAContainerShowsOrIsChosenFromAnyStoredFolderInAnyServerState)
{
  // The server lists its containers' folder as well, with a folder beside them.
  StandIn::AddFolderEntry(server, "file://standin/Jobs", "file://standin/Jobs/Job%201001/", true);
  StandIn::AddFolderEntry(server, "file://standin/Jobs", "file://standin/Jobs/Job%201002/", true);
  StandIn::AddFolderEntry(server, "file://standin/Jobs", "file://standin/Jobs/Other/", true);
  StandIn::AddFolderEntry(server, "file://standin/Jobs/Job%201002/Out", "file://standin/Jobs/Job%201002/Out/deep/",
                          true);
  const std::string job = "Job 1002@standin";
  struct Case {
    const char* start;
    std::vector<std::string> popup; // with the containers known
  };
  const std::vector<Case> cases = {
      {"smb://standin/Jobs/Job%201002/Out/deep/", {"Out", job, containers}},
      {"file://standin/Jobs/Job%201002/Out/", {job, containers}},
      {"smb://standin/Jobs/Job%201002/", {containers}}, // a container
      {"smb://standin/Jobs/Other/", {containers}},      // beside the containers: one of them
      {"smb://standin/Jobs/", {containers}},            // above them
      {"smb://standin/", {containers}},
  };
  const unsigned short port = server.Port();
  for (const char* state : {"reached", "in an outage", "never reached"}) {
    SCOPED_TRACE(state);
    server.Stop();
    server.Start(port);
    ContainerServerUpdate();
    if (state != std::string("reached"))
      server.Stop();
    if (state == std::string("never reached"))
      gServerContainers.clear();
    const bool known = state != std::string("never reached");

    // What the window shows now: no level above a container, nothing of it to choose, and no
    // folder to be made but in a container of a server that answers.
    const auto expectInsideContainers = [&](const std::string& where) {
      SCOPED_TRACE(where);
      const std::vector<std::string> popup = PopupItems();
      for (const std::string& item : popup)
        EXPECT_TRUE(item.rfind("Jobs", 0) != 0 && item != "standin" && !item.empty()) << item;
      for (const std::string& row : Rows())
        EXPECT_TRUE(row != "Other" && row.rfind("Jobs", 0) != 0) << row;
      const bool inContainer = popup.size() >= 2;
      if (Widget(browser->GetNewFolderButton())->isEnabled()) {
        EXPECT_TRUE(inContainer && state == std::string("reached"));
      }
      if (SelectEnabled()) {
        EXPECT_TRUE(inContainer && SelectedRow() != job) << SelectedRow();
      }
      if (!known) {
        EXPECT_TRUE(Rows().empty());
      }
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.start);
      Browse(kSelectFolder, c.start);
      EXPECT_EQ(PopupItems(), known ? c.popup : std::vector<std::string>{containers});
      expectInsideContainers("at the start");
      // Every entry of the popup, from the start each time.
      const std::size_t entries = PopupItems().size();
      for (std::size_t entry = 1; entry < entries; ++entry) {
        Browse(kSelectFolder, c.start);
        ChoosePopupItem(static_cast<int>(entry));
        expectInsideContainers("popup entry " + std::to_string(entry));
      }
      // Ctrl+Up to the container list; Ctrl+W there or on the way chooses no container.
      Browse(kSelectFolder, c.start);
      for (int up = 0; up < 4; ++up) {
        Key(BrowserWidget(), Qt::Key_Up, Qt::ControlModifier);
        expectInsideContainers("after Ctrl+Up " + std::to_string(up + 1));
      }
      Key(BrowserWidget(), Qt::Key_W, Qt::ControlModifier);
      EXPECT_FALSE(browser->UserSelectedFile());
    }
  }
}

// The server names its folders with "file" URLs; a step takes every server folder as one "smb"
// URL, a folder's with its slash, however it was reached: made with NEW FOLDER, chosen from the
// listing by SELECT, by a double click, by Return or Ctrl+W, and from a stored value in either
// form.
TEST_F(JobContainersTest, AServerFolderIsChosenAsOneURLWhicheverWayItIsReached)
{
  const std::string twin = "smb://standin/Jobs/Job%201001/twin/";
  VelUI::SetModalHook([](QWidget* modal) {
    ASSERT_TRUE(VelUI::QtTests::User::Click(modal->findChild<QLineEdit*>()));
    ASSERT_TRUE(VelUI::QtTests::User::Type("twin"));
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
  });
  Browse(kSelectFolder, "");
  ClickRow(0, true); // opens "Job 1001"
  ASSERT_TRUE(Press(browser->GetNewFolderButton()));
  VelUI::SetModalHook(nullptr);
  ASSERT_EQ(SelectedRow(), "twin");
  ASSERT_TRUE(Press(browser->GetSelectButton()));
  ASSERT_TRUE(browser->UserSelectedFile());
  EXPECT_EQ(browser->GetSelectedFile(), "smb://standin/Jobs/Job 1001/twin/");
  StepKernel::FileProperty made;
  browser->GetSelectedURL(made);
  EXPECT_EQ(made.GetURL().GetURLString(), twin);

  struct Way {
    const char* what;
    const char* start;
    std::function<void()> choose;
  };
  const std::vector<Way> ways = {
      {"SELECT on its row", twin.c_str(), [&] { ClickRow(0); Press(browser->GetSelectButton()); }},
      {"Return on its row", twin.c_str(), [&] { ClickRow(0); Key(BrowserWidget(), Qt::Key_Return); }},
      {"Ctrl+W", twin.c_str(), [&] { Key(BrowserWidget(), Qt::Key_W, Qt::ControlModifier); }},
      {"a double click after Ctrl+Down from the containers", "",
       [&] { Key(BrowserWidget(), Qt::Key_Down, Qt::ControlModifier); ClickRow(0, true); }},
      {"stored as the server names it", "file://standin/Jobs/Job%201001/twin", [&] { Press(browser->GetSelectButton()); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    Browse(kSelectFolder, way.start);
    way.choose();
    ASSERT_TRUE(browser->UserSelectedFile());
    StepKernel::FileProperty chosen;
    browser->GetSelectedURL(chosen);
    EXPECT_EQ(chosen.GetURL().GetURLString(), twin);
  }
}

// NEW FOLDER: the name typed into the dialog, which runs its own loop.
class NewFolderTest : public ContainerBrowserTest {
protected:
  static void ClickButton(QWidget* window, const QString& title)
  {
    for (QPushButton* button : window->findChildren<QPushButton*>())
      if (button->text().remove(QLatin1Char('&')) == title) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
      }
    ADD_FAILURE() << "no button " << title.toStdString();
    // Never leave the loop waiting for a person.
    if (auto* any = window->findChild<QPushButton*>())
      any->click();
  }

  // Types `name` into the dialog and answers OK (or Cancel).
  void AnswerNewFolder(const std::string& name, bool ok = true)
  {
    VelUI::SetModalHook([name, ok](QWidget* modal) {
      auto* field = modal->findChild<QLineEdit*>();
      ASSERT_NE(field, nullptr);
      ASSERT_TRUE(VelUI::QtTests::User::Click(field));
      ASSERT_TRUE(VelUI::QtTests::User::Type(QString::fromStdString(name)));
      ClickButton(modal, ok ? "OK" : "Cancel");
    });
  }
};

TEST_F(NewFolderTest, CreatesTheFolderInTheShownOneAndSelectsIt)
{
  Browse(kSelectFolder, "smb://standin/Work/Archive/");
  ASSERT_TRUE(Widget(browser->GetNewFolderButton())->isEnabled());
  AnswerNewFolder("Proofs");
  ASSERT_TRUE(Press(browser->GetNewFolderButton()));
  WaitUntil([this] { return SelectedRow() == "Proofs"; });
  EXPECT_EQ(FileServerCalls("CreateFolder"), 1);
  EXPECT_EQ(SelectedRow(), "Proofs");
  EXPECT_EQ(SelectTitle(), S(Text("Brws/wind/SELECT")) + " \"Proofs\"");
  ASSERT_TRUE(Press(browser->GetSelectButton()));
  EXPECT_EQ(browser->GetSelectedFile(), "smb://standin/Work/Proofs/");

  // Cancel creates nothing.
  Browse(kSelectFolder, "smb://standin/Work/Archive/");
  AnswerNewFolder("Other", false);
  ASSERT_TRUE(Press(browser->GetNewFolderButton()));
  EXPECT_EQ(FileServerCalls("CreateFolder"), 1);
}

TEST_F(NewFolderTest, NamesThatWouldNotMakeOneFolderHereAreRefusedBeforeAnyServerCall)
{
  for (const char* name : {"", ".", "..", "a/b", "../up", "/"}) {
    SCOPED_TRACE(name);
    Browse(kSelectFolder, "smb://standin/Work/Archive/");
    DebugMessages alerts;
    AnswerNewFolder(name);
    ASSERT_TRUE(Press(browser->GetNewFolderButton()));
    EXPECT_EQ(FileServerCalls("CreateFolder"), 0);
    EXPECT_EQ(alerts.texts, std::vector<std::string>{S(Text("Brws/wind/CREATE FOLDER FAILED"))});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Archive", "Jobs"}));
  }
}

TEST_F(NewFolderTest, ANameTheServerRefusesShowsTheAlertAndLeavesTheList)
{
  Browse(kSelectFolder, "smb://standin/Work/Archive/");
  AnswerNewFolder("Proofs");
  ASSERT_TRUE(Press(browser->GetNewFolderButton()));
  DebugMessages alerts;
  AnswerNewFolder("Proofs"); // the stand-in refuses a name the folder holds
  ASSERT_TRUE(Press(browser->GetNewFolderButton()));
  EXPECT_EQ(FileServerCalls("CreateFolder"), 2);
  EXPECT_EQ(alerts.texts, std::vector<std::string>{S(Text("Brws/wind/CREATE FOLDER FAILED"))});
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Archive", "Jobs", "Proofs"}));
}

TEST_F(ContainerBrowserTest, ApplicationModalBrowsingRunsItsLoopAndReturnsTheChoice)
{
  browser = std::make_unique<ContainerBrowser>(0x308, 0);
  browser->SetMessage(U("Pick the output folder"));
  VelUI::SetModalHook([this](QWidget* modal) {
    if (modal != BrowserWidget())
      return;
    EXPECT_EQ(SelectedRow(), "Archive");
    ClickRow(1);
    Press(browser->GetSelectButton());
  });
  browser->BrowseURL(kSelectFolder, StepKernel::FileProperty(VelSys::FileSpecURL("smb://standin/Work/Archive/")),
                     application.get(), nullptr);
  EXPECT_EQ(S(browser->GetWindow()->GetText()), "Pick the output folder");
  ASSERT_TRUE(browser->UserSelectedFile());
  EXPECT_EQ(browser->GetSelectedFile(), "smb://standin/Work/Jobs/");
}

TEST_F(ContainerBrowserTest, WithTheServerStoppedTheBrowserSaysSoAndDoesNotHang)
{
  const std::string address = server.Address();
  server.Stop();
  // The refused connection fails at once: the browser comes up saying so.
  Browse(kSelectFolder, "smb://standin/Work/Archive/");
  EXPECT_TRUE(Rows().empty());
  VelUI::VelUIPaneStaticText* status = browser->GetServerStatusText();
  EXPECT_TRUE(Widget(status)->isVisible());
  EXPECT_NE(S(status->GetText()).find(address), std::string::npos);
  EXPECT_TRUE(Picture(BrowserWidget(), "ContainerBrowser-no-server"));

  // The container list of the last update stays; only the server's folders are gone.
  ChoosePopupItem(1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Away@elsewhere", "Work@standin"}));
  EXPECT_FALSE(Widget(status)->isVisible());
}

TEST_F(ContainerBrowserTest, ARefreshAfterTheServerVanishedLeavesNothingToSelect)
{
  Browse(kSelectFolder, "smb://standin/Work/Archive/");
  ASSERT_FALSE(Rows().empty());
  EXPECT_TRUE(SelectEnabled());
  server.Stop();
  Key(BrowserWidget(), Qt::Key_F5);
  WaitUntil([this] { return Rows().empty(); });
  EXPECT_TRUE(Rows().empty());
  EXPECT_FALSE(SelectEnabled());
  EXPECT_EQ(SelectTitle(), S(Text("Brws/wind/SELECT")));
}

TEST_F(NewFolderTest, WithTheServerGoneNewFolderSaysSoAndIsDisabled)
{
  Browse(kSelectFolder, "smb://standin/Work/Archive/");
  ASSERT_TRUE(Widget(browser->GetNewFolderButton())->isEnabled());
  const std::string address = server.Address();
  server.Stop();
  DebugMessages alerts;
  bool asked = false;
  VelUI::SetModalHook([&asked](QWidget* modal) {
    asked = true;
    ClickButton(modal, "Cancel");
  });
  ASSERT_TRUE(Press(browser->GetNewFolderButton()));
  EXPECT_FALSE(asked) << "no name is asked for";
  ASSERT_EQ(alerts.texts.size(), 1u);
  EXPECT_FALSE(Widget(browser->GetNewFolderButton())->isEnabled());
  EXPECT_TRUE(Widget(browser->GetServerStatusText())->isVisible());
  EXPECT_EQ(alerts.texts[0], S(browser->GetServerStatusText()->GetText())) << "the alert says what the status says";
  EXPECT_NE(alerts.texts[0].find(address), std::string::npos) << alerts.texts[0];

  // Opened again while the server is gone: disabled from the start.
  Browse(kSelectFolder, "smb://standin/Work/Archive/");
  EXPECT_FALSE(Widget(browser->GetNewFolderButton())->isEnabled());
}

TEST_F(ContainerBrowserTest, RowIconsFollowTheExtensionWhateverItsCase)
{
  Browse(kSelectFile, "smb://standin/Work/b.pdf");
  VelUI::VelUIPaneTreeViewFrame* frame = browser->GetTreeView()->GetFrame();
  // a.PDF, Archive, b.pdf, Jobs: both PDFs draw one picture, the folders another. Each pair is
  // compared while neither of its rows is selected.
  const auto icon = [&](int row) {
    const int height = frame->GetRowHeight();
    return Widget(frame)->grab().toImage().copy(0, row * height, 40, height);
  };
  ClickRow(1);
  EXPECT_EQ(icon(0), icon(2));
  ClickRow(0);
  EXPECT_EQ(icon(1), icon(3));
  EXPECT_NE(icon(2), icon(3));
}

} // namespace
