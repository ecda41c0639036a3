// Every input control of every activity pane, operated once as an operator does it in the
// editor window: a box ticked, another popup item or segment picked, another value typed with
// Return. Each must mark its step changed, and the list saved afterwards must differ from the
// one saved before in that step and in no other. Showing a step marks nothing. The test walks
// the registry and the panes' own widgets, so it grows with every kind and control.
#include "EveryControlWalk.h"

#include "KVF/KVFFramework.h"

#include <sstream>

namespace {

using namespace EveryControl;

class EveryControlTest : public WindowFixture {};

TEST_F(EveryControlTest, EachControlOfEachPaneChangesItsStepInTheSavedFile)
{
  VelUI::SetModalHook(&CancelEveryDialog);
  TempFolder folder;
  int kindsWithPane = 0, operated = 0;
  for (unsigned id : EveryProgramKind()) {
    StepKernel::Activity* kind = Kind(id);
    ASSERT_NE(kind, nullptr);
    const std::string name = KVFFramework::KeyTypeToString(id);
    auto* window = new ProcessorSetupWindow;
    Show(window);
    // Tall enough that no pane scrolls: every control can be clicked where it is.
    Widget(window)->resize(1600, 2400);
    ASSERT_TRUE(DeliverPostedEvents()); // the layout it posted
    window->InsertWorkflowStep(0, kind);
    DeliverPostedEvents();
    QWidget* pane = Widget(window->GetShownPane());
    if (!pane) {
      delete window;
      continue;
    }
    ++kindsWithPane;
    // A step of its own for each control of each page.
    std::vector<std::size_t> counts;
    for (int page = 0; page < PageCount(pane); ++page) {
      ASSERT_TRUE(ShowPage(pane, page)) << name;
      counts.push_back(Controls(pane).size());
    }
    std::size_t total = 0;
    for (std::size_t count : counts)
      total += count;
    for (std::size_t more = 1; more < total; ++more)
      window->InsertWorkflowStep(window->GetNumberOfWorkflowSteps(), kind);
    const VelSys::FileSpec file = folder.File(name + ".pal");
    ASSERT_TRUE(window->SaveWorkflowSteps(file)) << name;
    const auto before = SavedSteps(file);
    ASSERT_EQ(before.size(), std::max<std::size_t>(total, 1)) << name;
    // Showing a step is no edit of it, nor of the one shown before.
    for (int row = 0; row < window->GetNumberOfWorkflowSteps(); ++row) {
      ShowRow(window, row);
      EXPECT_FALSE(window->IsDirty()) << name << " step " << row << ": showing it marks the list changed";
    }

    std::vector<std::string> changed(before.size()); // what was operated on each step
    int row = 0;
    for (int page = 0; page < static_cast<int>(counts.size()); ++page)
      for (std::size_t index = 0; index < counts[static_cast<std::size_t>(page)]; ++index, ++row) {
        std::ostringstream where;
        where << name << " page " << page << " control " << index;
        pane = ShowRow(window, row);
        // What the step shown before holds now counts as saved: only this control's change marks.
        window->SetDirty(false);
        ASSERT_TRUE(ShowPage(pane, page)) << where.str();
        const std::vector<QWidget*> controls = Controls(pane);
        ASSERT_EQ(controls.size(), counts[static_cast<std::size_t>(page)]) << where.str()
                                                                           << ": a new step shows other controls";
        where << " (" << Describe(controls[index]) << ")";
        const std::string failed = Operate(controls[index]);
        CloseDialogs();
        if (!Widget(window)->isActiveWindow())
          Activate(window);
        if (failed == kNothingToOperate)
          continue;
        ++operated;
        if (!failed.empty()) {
          ADD_FAILURE() << where.str() << ": " << failed;
          continue;
        }
        EXPECT_TRUE(WaitUntil([window] { return window->IsDirty(); })) << where.str() << ": the step is not marked changed";
        changed[static_cast<std::size_t>(row)] = where.str();
      }
    ASSERT_TRUE(window->SaveWorkflowSteps(file)) << name;
    delete window;
    ASSERT_TRUE(DeliverPostedEvents());

    const auto after = SavedSteps(file);
    ASSERT_EQ(after.size(), before.size()) << name;
    for (std::size_t step = 0; step < after.size(); ++step) {
      if (!changed[step].empty())
        EXPECT_FALSE(after[step]->equals(*before[step])) << changed[step] << ": the saved step is as before";
      else
        EXPECT_TRUE(after[step]->equals(*before[step])) << name << " step " << step << ": changed, nothing operated";
    }
  }
  EXPECT_GT(kindsWithPane, 30);
  EXPECT_GT(operated, 300);
  VelUI::SetModalHook(nullptr);
}

} // namespace
