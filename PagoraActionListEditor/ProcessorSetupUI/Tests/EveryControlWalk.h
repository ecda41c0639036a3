#pragma once
// What the walks over every control of the panes and of their dialogs share: the controls an
// operator can operate in a window, operating one as an operator does, the pages of a tabbed
// pane, and the steps of a saved list compared for their values.
#include "ProcessorSetupWindowTestSupport.h"

#include "ProcessorSetupUI/Private/Source/ActionListFile.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace EveryControl {

using namespace WindowTest;
namespace User = VelUI::QtTests::User;

inline bool InsideItemView(const QWidget* widget)
{
  for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(up))
      return true;
  return false;
}

// The controls an operator can operate in `root` now (a pane's page, a dialog), in the order of
// the widget tree: fields, popups and combo boxes, check boxes, radio buttons not yet chosen and
// segments. Widgets of another window (a dialog over the pane) are not the root's.
inline std::vector<QWidget*> Controls(QWidget* root)
{
  std::vector<QWidget*> found;
  for (QWidget* widget : root->findChildren<QWidget*>()) {
    if (widget->window() != root->window() || !widget->isVisibleTo(root->window()) || !widget->isEnabled() ||
        InsideItemView(widget))
      continue;
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      // The edit of a combo box is typed into through the box, which keeps the focus.
      if (!edit->isReadOnly() && !qobject_cast<QComboBox*>(edit->parentWidget()))
        found.push_back(widget);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      if (combo->isEditable() || combo->count() > 1)
        found.push_back(widget);
    } else if (qobject_cast<QCheckBox*>(widget)) {
      found.push_back(widget);
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
      if (!radio->isChecked())
        found.push_back(widget);
    } else if (auto* tool = qobject_cast<QToolButton*>(widget)) {
      // Segments; a disclosure triangle (an arrow) only shows or hides more controls.
      if (tool->isCheckable() && !tool->isChecked() && tool->arrowType() == Qt::NoArrow)
        found.push_back(widget);
    }
  }
  return found;
}

// The push buttons of `root` an operator can press (they may open a dialog), in tree order.
inline std::vector<QAbstractButton*> PushButtons(QWidget* root)
{
  std::vector<QAbstractButton*> found;
  for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
    if (button->window() == root->window() && button->isVisibleTo(root->window()) && button->isEnabled() &&
        !button->isCheckable() && !qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button) &&
        !qobject_cast<QToolButton*>(button) && !InsideItemView(button))
      found.push_back(button);
  return found;
}

// The widget, with its tooltip when it shows no text (image segments).
inline std::string Describe(const QWidget* widget)
{
  QString text = User::Describe(widget);
  if (!widget->toolTip().isEmpty())
    text += QStringLiteral(" [%1]").arg(widget->toolTip());
  return text.toStdString();
}

inline constexpr const char* kNothingToOperate = "nothing to operate";

// Operates the control once, as an operator does: a box ticked, another popup item or segment
// picked, another value typed and ended with `end`. Answers what went wrong, or nothing.
inline std::string Operate(QWidget* widget, Qt::Key end = Qt::Key_Return)
{
  auto* combo = qobject_cast<QComboBox*>(widget);
  // A combo box with a list is operated by picking from it; one without is typed into.
  const bool typed = !combo || (combo->isEditable() && combo->count() < 2);
  if (auto* edit = !typed ? nullptr : combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(widget)) {
    const QString before = edit->text();
    for (bool down : {false, true}) {
      if (auto typed = User::Retype(widget, OtherText(before, down), end); !typed)
        return typed.message();
      DeliverPostedEvents();
      if (edit->text() != before)
        return {};
    }
    // A combo box that takes only the names of its (empty) list leaves nothing to operate.
    if (combo)
      return kNothingToOperate;
    return "neither value is taken: shows \"" + edit->text().toStdString() + "\"";
  }
  if (combo) {
    const int before = combo->currentIndex();
    if (auto clicked = User::Click(combo); !clicked)
      return clicked.message();
    WaitUntil([combo] { return combo->view()->isVisible(); });
    if (auto moved = User::Press(before + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up); !moved)
      return moved.message();
    if (auto chosen = User::Press(Qt::Key_Return); !chosen)
      return chosen.message();
    WaitUntil([combo, before] { return combo->currentIndex() != before; });
    return combo->currentIndex() != before ? std::string() : "no other item can be picked";
  }
  auto* button = qobject_cast<QAbstractButton*>(widget);
  const bool before = button->isChecked();
  // Near the left edge: a box stretched by its layout answers only on its box and title.
  const QPoint at = qobject_cast<QToolButton*>(widget) ? QPoint() : QPoint(6, widget->height() / 2);
  if (auto clicked = User::Click(widget, at); !clicked)
    return clicked.message();
  WaitUntil([button, before] { return button->isChecked() != before; });
  return button->isChecked() != before ? std::string() : "the click changes nothing";
}

// Closes what an operation may have opened: sheets and modal dialogs are cancelled.
inline void CloseDialogs()
{
  for (int round = 0; round < 3; ++round) {
    bool closed = false;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible() || top->windowModality() == Qt::NonModal)
        continue;
      if (auto* dialog = qobject_cast<QDialog*>(top))
        dialog->reject();
      else
        top->close();
      closed = true;
    }
    if (!closed)
      return;
    DeliverPostedEvents();
  }
}

inline QTabBar* PageBar(QWidget* root)
{
  for (QTabBar* bar : root->findChildren<QTabBar*>())
    if (bar->window() == root->window() && bar->isVisibleTo(root->window()))
      return bar;
  return nullptr;
}

inline int PageCount(QWidget* root)
{
  QTabBar* bar = PageBar(root);
  return bar ? bar->count() : 1;
}

inline ::testing::AssertionResult ShowPage(QWidget* root, int page)
{
  QTabBar* bar = PageBar(root);
  if (!bar || page == bar->currentIndex())
    return ::testing::AssertionSuccess();
  auto clicked = User::Click(bar, bar->tabRect(page).center());
  if (clicked)
    WaitUntil([bar, page] { return bar->currentIndex() == page; });
  return clicked;
}

// The step elements of a saved list, without their unique identifiers and labels, for comparing
// values; empty when the file cannot be read.
inline std::vector<std::unique_ptr<Xml::Element>> SavedSteps(const VelSys::FileSpec& file)
{
  std::vector<std::unique_ptr<Xml::Element>> steps;
  auto loaded = ActionListFile::Load(file);
  if (!loaded)
    return steps;
  for (const auto& step : *loaded) {
    steps.push_back(step->GetXml()->clone());
    steps.back()->removeAttribute("UniqueID");
    steps.back()->removeAttribute("Label");
  }
  return steps;
}

// Shows the step at `row` alone, as a click on its row does, and lets its pane settle.
inline QWidget* ShowRow(ProcessorSetupWindow* window, int row)
{
  window->GetStepSelection()->Clear();
  window->GetStepSelection()->SetSelected(row, true);
  DeliverPostedEvents();
  return Widget(window->GetShownPane());
}

// A walk runs in shares, side by side, when the build's test list asks for it: VEL_WALK_SHARD
// "i/n" walks the i-th of n parts of the kinds (counted from 1, dealt as WalkedKinds says) and
// keeps what it counted in the folder VEL_WALK_TALLY; a last run with VEL_WALK_TOTALS "n" walks
// nothing and checks the sums. Without them a run walks every kind and checks its own counts.
struct WalkShare {
  int index = 0; // from 1; 0 when the run walks every kind
  int count = 1;
  bool totals = false;
  std::filesystem::path tally;
};

inline WalkShare ThisShare()
{
  WalkShare share;
  const char* tally = std::getenv("VEL_WALK_TALLY");
  if (const char* shard = std::getenv("VEL_WALK_SHARD"); shard && *shard) {
    std::istringstream in(shard);
    char slash = 0;
    in >> share.index >> slash >> share.count;
    EXPECT_TRUE(in && slash == '/' && share.index >= 1 && share.index <= share.count && tally)
        << "VEL_WALK_SHARD \"" << shard << "\" is not i/n, or VEL_WALK_TALLY is not set";
  } else if (const char* totals = std::getenv("VEL_WALK_TOTALS"); totals && *totals) {
    share.totals = true;
    share.count = std::atoi(totals);
    EXPECT_TRUE(share.count >= 1 && tally) << "VEL_WALK_TOTALS \"" << totals << "\", VEL_WALK_TALLY not set";
  }
  if (tally)
    share.tally = tally;
  return share;
}

// What walking a kind costs, in tenths of a second: the dear ones as the unlisted-value walk took
// them in the optimised build (one kind a run), any other kind about what most take.
inline int WalkCost(unsigned id)
{
  static const std::map<unsigned, int> dear = {
      {VelSys::FourCC("PDFo"), 266}, {VelSys::FourCC("PSOu"), 242}, {VelSys::FourCC("SelO"), 116},
      {VelSys::FourCC("Trap"), 86},  {VelSys::FourCC("PSIN"), 72},  {VelSys::FourCC("SRNs"), 64},
      {VelSys::FourCC("SnMr"), 64},  {VelSys::FourCC("GRgM"), 60},  {VelSys::FourCC("SRFu"), 54},
      {VelSys::FourCC("LayV"), 41},
  };
  const auto found = dear.find(id);
  return found == dear.end() ? 12 : found->second;
}

// The kinds this run walks: the program's kinds, or this share of them; none for the totals.
// The dearest kinds are dealt first, each to the share with the least cost so far, so that no
// share runs far longer than the others (dealt in turn, the share with the dearest kind took
// 2.7 times the cheapest and passed CTest's time limit in the sanitizer build on a busy machine).
// Every share deals alike and walks its kinds in the program's order.
inline std::vector<unsigned> WalkedKinds()
{
  const WalkShare share = ThisShare();
  if (share.totals)
    return {};
  const std::vector<unsigned> every = EveryProgramKind();
  if (share.index == 0)
    return every;
  std::vector<unsigned> dearest = every;
  std::stable_sort(dearest.begin(), dearest.end(),
                   [](unsigned a, unsigned b) { return WalkCost(a) > WalkCost(b); });
  std::vector<int> dealt(static_cast<std::size_t>(share.count), 0);
  std::set<unsigned> mine;
  for (unsigned id : dearest) {
    const auto least = std::min_element(dealt.begin(), dealt.end());
    *least += WalkCost(id);
    if (least - dealt.begin() == share.index - 1)
      mine.insert(id);
  }
  std::vector<unsigned> walked;
  std::copy_if(every.begin(), every.end(), std::back_inserter(walked),
               [&](unsigned id) { return mine.count(id) != 0; });
  return walked;
}

// What a walk counts (dialogs found, lists met), by name.
using Tally = std::map<std::string, int>;
inline constexpr const char* kWalkedKinds = "kinds walked by the share";

// The counts of the whole walk, for the running test's checks: `own` when this run walks every
// kind; nothing in a share, which keeps `own` for the totals; the shares' sums in the totals run,
// which fails when a share did not finish its walk.
inline std::optional<Tally> WalkTotals(const Tally& own)
{
  const WalkShare share = ThisShare();
  if (share.index == 0 && !share.totals)
    return own;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test->test_suite_name()) + "." + test->name();
  const auto file = [&](int index) { return share.tally / (name + "." + std::to_string(index)); };
  if (!share.totals) {
    std::error_code made;
    std::filesystem::create_directories(share.tally, made);
    std::ofstream out(file(share.index), std::ios::trunc);
    for (const auto& [what, count] : own)
      out << what << '\t' << count << '\n';
    out << kWalkedKinds << '\t' << WalkedKinds().size() << '\n';
    EXPECT_TRUE(out.flush()) << "cannot keep the counts in " << file(share.index);
    return std::nullopt;
  }
  Tally sums;
  for (int index = 1; index <= share.count; ++index) {
    std::ifstream in(file(index));
    if (!in) {
      ADD_FAILURE() << name << ": share " << index << " of " << share.count << " did not finish its walk (no "
                    << file(index) << ")";
      return std::nullopt;
    }
    std::string line;
    while (std::getline(in, line))
      if (const auto tab = line.rfind('\t'); tab != std::string::npos)
        sums[line.substr(0, tab)] += std::atoi(line.c_str() + tab + 1);
  }
  // The shares walked every kind once.
  EXPECT_EQ(sums[kWalkedKinds], static_cast<int>(EveryProgramKind().size())) << name;
  sums.erase(kWalkedKinds);
  return sums;
}

} // namespace EveryControl

// Each walk is a test program of its own; Qt's font and desktop-bus libraries keep caches for the
// life of the process.
extern "C" const char* __lsan_default_suppressions()
{
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
