// Not a test: what an operator's input costs in the pane of a step that holds a large list, and
// how showing and opening such a step grow with the list (EditorShellBenchmark inputs).
//
// For a Select File step of 1, 1,000, 10,000 and 100,000 list items and an Open File step of 1,
// 2,000 and 20,000 folder-mapping records (or the kinds and sizes given, "SelF 500 OpnF 9"):
// opens a list of that one step with File > Open, shows the step again and again (the step
// list's selection cleared and set, as a click on its row does), and gives inputs through the
// Qt layer: a click on the pane's background, a tick of a check box (the first with a text,
// Select File's "overwrite" box; when the box is out of view it is reached with Shift+Tab and
// ticked with Space) and a committed field. For
// Select File the field is a click into the entry's name field, Ctrl+A, two characters and Tab;
// for Open File a click into the client folder cell of the folder mapping's first row (the row
// selected by a click before), which turns the cell into its edit field, Ctrl+A, two characters
// and Return; then a row is added with the mapping's add button and removed with its remove
// button, and the middle row is selected and removed. Each input is timed until every event it
// posted was delivered: the median of the main thread's processor time, with the median by the
// clock beside it. A case that stops says why and makes the status 1. Run it on a desktop-sized
// screen, as the tests do:
//   QT_QPA_PLATFORM=offscreen:configfile=PagoraActionListEditor/Private/Tests/offscreen-1600x1000.json
#include "Private/Tests/EditorShellTestSupport.h"

#include "Framework/FolderMappingPanes.h"
#include "KVF/KVFFramework.h"
#include "PanelKitLib/PaneListView.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "PanelKitLib/ActivityPane.h"
#include "StepKernel/Activity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/ParameterXML.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneStringView.h"
#include "VelUI/Core/VelUISubPaneIterator.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUISelectionSuspender.h"
#include "VelXml/Element.h"
#include "VelXml/OutStream.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace EditorShellTests;
namespace fs = std::filesystem;
namespace User = VelUI::QtTests::User;

namespace {

double ThreadMilliseconds()
{
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Figure {
  std::vector<double> processor;
  std::vector<double> clock;
  static double Median(std::vector<double> runs)
  {
    if (runs.empty())
      return -1;
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
  }
  double Processor() const { return Median(processor); }
  double Clock() const { return Median(clock); }
};

// Runs `act` and turns the loop until what it posted was delivered.
bool Time(Figure& figure, const std::function<::testing::AssertionResult()>& act)
{
  QElapsedTimer clock;
  clock.start();
  const double start = ThreadMilliseconds();
  const ::testing::AssertionResult acted = act();
  const double acting = ThreadMilliseconds() - start;
  if (!acted)
    std::fprintf(stderr, "%s\n", acted.message());
  const bool done = acted && DeliverPostedEvents();
  figure.processor.push_back(ThreadMilliseconds() - start);
  figure.clock.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
  if (getenv("INPUT_BENCHMARK_TRACE"))
    std::fprintf(stderr, "  %.3f ms, %.3f ms the input itself\n", figure.processor.back(), acting);
  return done;
}

struct Case {
  std::string kind; // "SelF" or "OpnF"
  int rows;
  Case(std::string kind, int rows) : kind(std::move(kind)), rows(rows) {}
  Figure open, show, click, tick, field;
  Figure add, remove; // Open File's folder mapping: a row added, and removed again
  Figure removeMiddle; // and the middle row removed
  bool failed = false;
};

std::string ListText(const Xml::Element& step)
{
  Xml::StringOutStream text;
  step.toStream(text);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pws.activities>\n" + text.GetString() + "\n</pws.activities>\n";
}

std::string KeyOf(const Xml::Element& element)
{
  const auto* key = element.getAttributeValue("Key");
  return key ? key->toString() : std::string();
}

// A list of one step of the kind with its defaults, the list parameter `key` holding `count`
// items made by `item` (the number from 1, the empty "Preference" element of the item).
std::string OneStepText(const char* kind, const char* key, int count,
                        const std::function<void(int, Xml::Element&)>& item)
{
  const WorkflowStep defaults(StepKernel::Activity::FindActivity(KVFFramework::StringToKeyType(kind)), nullptr, true);
  std::unique_ptr<Xml::Element> step = defaults.GetXml()->clone();
  step->setAttribute("Key", kind);
  for (Xml::Element& parameter : step->elements("Preference")) {
    if (KeyOf(parameter) != key)
      continue;
    parameter.removeAllChildren();
    for (int i = 1; i <= count; ++i) {
      Xml::Element& each = *parameter.addElement("Preference");
      each.setAttribute("Key", std::to_string(i));
      item(i, each);
    }
  }
  return ListText(*step);
}

// Each item of Select File selects by a name that starts with a text, so that its name field shows.
std::string SelectFileText(int items)
{
  const WorkflowStep defaults(StepKernel::Activity::FindActivity(KVFFramework::StringToKeyType("SelF")), nullptr, true);
  std::unique_ptr<Xml::Element> first;
  for (const Xml::Element& parameter : defaults.GetXml()->elements("Preference"))
    if (KeyOf(parameter) == "SelL" && parameter.getChildElementCount() > 0)
      first = parameter.getChildElement(0)->clone();
  for (Xml::Element& field : first->elements("Preference"))
    if (KeyOf(field) == "Sval")
      StepKernel::SetStoredValueText(field, "0");
  return OneStepText("SelF", "SelL", items, [&](int, Xml::Element& item) {
    if (const Xml::DataHolder* type = first->getAttributeValue("Type"))
      item.setAttribute("Type", type->toString());
    for (const Xml::Element& field : first->elements("Preference"))
      item.addChild(field.clone());
  });
}

std::string OpenFileText(int records)
{
  return OneStepText("OpnF", "Pmap", records, [](int i, Xml::Element& record) {
    record.setAttribute("Type", "Record");
    const std::string number = std::to_string(i);
    const std::pair<const char*, std::string> fields[] = {{"ClientFolderName", "/Volumes/Pictures/job " + number},
                                                         {"ServerFolderName", "smb://server/pictures/job " + number}};
    for (const auto& [name, value] : fields) {
      Xml::Element& child = *record.addElement("Preference");
      child.setAttribute("Key", std::string(name) == "ClientFolderName" ? "Pcli" : "Pser");
      child.setAttribute("Name", name);
      child.setAttribute("Type", "Text");
      StepKernel::SetStoredValueText(child, value);
    }
  });
}

// A step whose list 'ROLi' holds names (the orders of separations, "ROSP", and of layers,
// "ROLY", given as the kind): `rows` items like its first default one, "Name 1", "Name 2" ...
std::string NameListText(const std::string& kind, int rows)
{
  const WorkflowStep defaults(StepKernel::Activity::FindActivity(KVFFramework::StringToKeyType(kind.c_str())), nullptr,
                              true);
  std::unique_ptr<Xml::Element> first;
  for (const Xml::Element& parameter : defaults.GetXml()->elements("Preference"))
    if (KeyOf(parameter) == "ROLi" && parameter.getChildElementCount() > 0)
      first = parameter.getChildElement(0)->clone();
  return OneStepText(kind.c_str(), "ROLi", rows, [&](int i, Xml::Element& item) {
    if (const Xml::DataHolder* type = first->getAttributeValue("Type"))
      item.setAttribute("Type", type->toString());
    StepKernel::SetStoredValueText(item, "Name " + std::to_string(i));
  });
}

// "LayV": a layer versioning step of that many versions of one layer each; "PSIN": an import
// step of that many separations. Each item is written by the list parameter itself.
std::string ListRowsText(const std::string& kind, int rows)
{
  const bool versions = kind == "LayV";
  const char* key = versions ? "VerL" : "Psep";
  std::unique_ptr<StepKernel::Activity> step(StepKernel::Activity::CreateActivity(KVFFramework::StringToKeyType(kind)));
  auto* list = dynamic_cast<StepKernel::ListProperty*>(
    StepKernel::FindParameter(step->GetParameters(), KVFFramework::StringToKeyType(key))->GetProperty());
  PWSList items;
  for (int i = 1; i <= rows; ++i) {
    const std::string name = (versions ? "Version " : "Spot ") + std::to_string(i);
    PWSRecord record;
    record.SetKey(KVFFramework::StringToKeyType(versions ? "pnam" : "Psef"), PWSDatum(name));
    if (versions) {
      PWSRecord layer;
      layer.SetKey(KVFFramework::StringToKeyType("pnam"), PWSDatum("Text " + std::to_string(i)));
      PWSList layers;
      layers.AppendItem(layer);
      record.SetKey(KVFFramework::StringToKeyType("LayL"), layers);
    } else {
      record.SetKey(KVFFramework::StringToKeyType("PseK"), PWSDatum(i % 100));
    }
    items.AppendItem(record);
  }
  list->ReadFromPWSDatum(items);
  return OneStepText(kind.c_str(), key, rows, [&](int i, Xml::Element& item) { list->WriteItemToXml(i - 1, item); });
}

ProcessorSetupWindow* EditorOf(const fs::path& file)
{
  for (ProcessorSetupWindow* window : EditorWindows())
    if (window->GetFileSpec() == Spec(file))
      return window;
  return nullptr;
}

void ShowRow(ProcessorSetupWindow& window, int row)
{
  VelUI::VelUIListSelection* selection = window.GetStepSelection();
  VelUI::VelUISelectionSuspender<VelUI::VelUIListSelection> suspended(*selection);
  selection->Clear();
  if (row >= 0)
    selection->SetSelected(row, true);
}

template <class Widget>
Widget* FirstUsable(QWidget* pane, const std::function<bool(Widget*)>& wanted = nullptr)
{
  for (Widget* widget : pane->findChildren<Widget*>())
    if (widget->isVisible() && widget->isEnabled() && (!wanted || wanted(widget)))
      return widget;
  return nullptr;
}

// The part of the pane that shows in its scroll view.
QRect VisiblePart(QWidget* pane) { return pane->visibleRegion().boundingRect(); }

// A point of the pane's visible part that no control covers.
bool BackgroundPoint(QWidget* pane, QPoint& point)
{
  const QRect visible = VisiblePart(pane);
  for (int y = visible.bottom() - 3; y > visible.top(); y -= 7)
    for (int x = visible.right() - 3; x > visible.left(); x -= 7)
      if (pane->childAt(x, y) == nullptr) {
        point = QPoint(x, y);
        return true;
      }
  return false;
}

FolderMappingPane* ShownMappings(ProcessorSetupWindow& window)
{
  for (VelUI::VelUISubPaneIteratorRecursive it(window.GetShownPane(), 0); *it != nullptr; ++it)
    if (auto* mappings = dynamic_cast<FolderMappingPane*>(*it))
      return mappings;
  return nullptr;
}

// The cell of the first row and column, as it shows.
VelUI::VelUIPaneStringView* FirstCell(FolderMappingPane& mappings)
{
  const VelUI::VelUIPaneListViewFrame& frame = *mappings.GetListView()->GetFrame();
  if (frame.GetFirstRow() != 0 || frame.GetPaneCache().empty())
    return nullptr;
  return dynamic_cast<VelUI::VelUIPaneStringView*>(frame.GetPaneCache().front().at(0));
}

// A click into the cell's text (its row selected), which turns it into its edit field, the text
// typed over what it holds, and Return.
::testing::AssertionResult RetypeCell(VelUI::VelUIPaneStringView& cell, const QString& text)
{
  QWidget* shown = WidgetOf(cell.GetStaticText());
  if (auto clicked = User::Click(shown, QPoint(8, shown->height() / 2)); !clicked)
    return clicked;
  QWidget* field = WidgetOf(cell.GetEditField());
  if (!cell.IsEditModeActive() || !User::IsFocusIn(field))
    return ::testing::AssertionFailure() << "a click into the selected row's cell does not open its field";
  if (auto selected = User::Press(Qt::Key_A, Qt::ControlModifier); !selected)
    return selected;
  if (auto typed = User::Type(text); !typed)
    return typed;
  return User::Press(Qt::Key_Return);
}

void Measure(Case& measured, const fs::path& file, int runs)
{
  RunProgram({}, [&] {
    auto fail = [&](const char* what) {
      std::fprintf(stderr, "%s %d: %s\n", measured.kind.c_str(), measured.rows, what);
      measured.failed = true;
    };
    // Opening: once in a process, as the operator opens a list.
    AnswerDialogs({ChooseFile(file)});
    ProcessorSetupWindow* untitled = FrontEditor();
    if (!Time(measured.open, [&] {
          Press(untitled, Qt::Key_O, Qt::ControlModifier);
          return ::testing::AssertionResult(WaitUntil([&] { return EditorOf(file) && EditorOf(file)->IsVisible(); }, 600000));
        }))
      return fail("the list does not open");
    ProcessorSetupWindow& window = *EditorOf(file);
    for (int run = 0; run <= runs; ++run) {
      ShowRow(window, -1);
      DeliverPostedEvents();
      Figure& show = measured.show;
      Time(show, [&] {
        ShowRow(window, 0);
        return ::testing::AssertionSuccess();
      });
      if (run == 0) // the first warms the caches
        show.processor.clear(), show.clock.clear();
    }
    QWidget* pane = WidgetOf(window.GetShownPane());
    if (!pane)
      return fail("no pane shows");
    // The first check box with a text of its own (not a row's), the overwrite box of Select File.
    QCheckBox* box = FirstUsable<QCheckBox>(pane, [](QCheckBox* each) { return !each->text().isEmpty(); });
    if (!box)
      return fail("no check box");
    const auto reachable = [](QWidget* widget) {
      QWidget* top = widget->window();
      const QPoint at = widget->mapTo(top, widget->rect().center());
      const QWidget* hit = top->rect().contains(at) ? top->childAt(at) : nullptr;
      return hit == widget || widget->isAncestorOf(hit);
    };
    QPoint background;
    if (!BackgroundPoint(pane, background))
      return fail("no background to click");
    for (int run = 0; run < runs; ++run)
      Time(measured.click, [&] { return User::Click(pane, background); });
    // Out of view, it is reached with Tab and ticked with Space.
    const bool byKey = !reachable(box);
    // Shift+Tab, round the window from its end: Tab would walk every cell of the lists before
    // the box.
    if (byKey && !User::TabTo(box, true))
      return fail("Shift+Tab does not reach the check box");
    for (int run = 0; run < runs; ++run)
      Time(measured.tick, [&] { return byKey ? User::Press(Qt::Key_Space) : User::Click(box); });
    // The name field of Select File's entry.
    for (int run = 0; run < runs && measured.kind == "SelF"; ++run) {
      QLineEdit* field = FirstUsable<QLineEdit>(pane);
      if (!field)
        return fail("no field");
      Time(measured.field, [&] { return User::Retype(field, QString::number(10 + run), Qt::Key_Tab); });
    }
    // The client folder of the folder mapping's first row: the row selected by a click, then
    // a click of its own (after the double-click time) into the cell each time.
    if (measured.kind != "OpnF")
      return;
    FolderMappingPane* mappings = ShownMappings(window);
    VelUI::VelUIPaneStringView* cell = mappings ? FirstCell(*mappings) : nullptr;
    if (!cell)
      return fail("no folder mapping cell shows");
    QWidget* row = WidgetOf(cell->GetStaticText());
    if (!User::Click(row, QPoint(8, row->height() / 2)) || !DeliverPostedEvents())
      return fail("the folder mapping's row is not selected by a click");
    for (int run = 0; run < runs; ++run) {
      QTest::qWait(QApplication::doubleClickInterval() + 50);
      if (!Time(measured.field, [&] { return RetypeCell(*cell, QString::number(10 + run)); }))
        return fail("the folder mapping's cell does not take the text");
      if (cell->IsEditModeActive() || cell->GetStaticText()->GetText() != VelSys::Uni16StringFromUTF8(std::to_string(10 + run)))
        return fail("Return does not end the cell's edit with the text typed");
      if (run == 0 && !window.IsDirty())
        return fail("the typed cell does not mark the list");
    }
    // A row added at the end (selected and scrolled to) and removed again.
    const int rows = mappings->GetNumberOfRows();
    for (int run = 0; run < runs; ++run) {
      Time(measured.add, [&] { return User::Click(WidgetOf(mappings->GetAddButton())); });
      if (mappings->GetNumberOfRows() != rows + 1)
        return fail("the add button adds no row");
      Time(measured.remove, [&] { return User::Click(WidgetOf(mappings->GetRemoveButton())); });
      if (mappings->GetNumberOfRows() != rows)
        return fail("the remove button removes no row");
    }
    // The middle row selected and shown, removed with the remove button, and a row added at the
    // end again (not timed), so that each run removes from a list of the same length.
    VelUI::VelUIListSelection* selection = mappings->GetListView()->GetSelection();
    for (int run = 0; run < runs && selection; ++run) {
      const int middle = rows / 2;
      {
        VelUI::VelUISelectionSuspender<VelUI::VelUIListSelection> suspended(*selection);
        selection->Clear();
        selection->SetSelected(middle, true);
      }
      mappings->GetListView()->ScrollTo(middle);
      DeliverPostedEvents();
      Time(measured.removeMiddle, [&] { return User::Click(WidgetOf(mappings->GetRemoveButton())); });
      if (mappings->GetNumberOfRows() != rows - 1)
        return fail("the remove button removes no row from the middle");
      if (!User::Click(WidgetOf(mappings->GetAddButton())) || !DeliverPostedEvents() ||
          mappings->GetNumberOfRows() != rows)
        return fail("the add button adds no row after a removal from the middle");
    }
  });
}

} // namespace

int RunInputBenchmark(int argc, char** argv)
{
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  std::vector<Case> cases;
  if (argc > 3) {
    for (int i = 3; i + 1 < argc; i += 2)
      cases.push_back({argv[i], std::atoi(argv[i + 1])});
  } else {
    for (int items : {1, 1000, 10000, 100000})
      cases.push_back({"SelF", items});
    for (int records : {1, 2000, 20000})
      cases.push_back({"OpnF", records});
  }
  for (Case& each : cases) {
    const fs::path file = TemporaryHome() / (each.kind + "-" + std::to_string(each.rows) + ".pal");
    WriteFile(file, each.kind == "SelF"   ? SelectFileText(each.rows)
                    : each.kind == "OpnF" ? OpenFileText(each.rows)
                    : each.kind == "LayV" || each.kind == "PSIN" ? ListRowsText(each.kind, each.rows)
                                          : NameListText(each.kind, each.rows));
    Measure(each, file, runs);
  }
  std::printf("inputs in the pane of one step, %d runs; main thread processor ms (clock ms), medians\n", runs);
  std::printf("  step  rows       open               show             click            tick             field"
              "            add              remove           remove middle\n");
  for (const Case& each : cases) {
    std::printf("  %s %7d", each.kind.c_str(), each.rows);
    for (const Figure* figure :
         {&each.open, &each.show, &each.click, &each.tick, &each.field, &each.add, &each.remove, &each.removeMiddle})
      std::printf("  %8.2f (%7.2f)", figure->Processor(), figure->Clock());
    std::printf("%s\n", each.failed ? "  (failed)" : "");
  }
  // A case that stopped is a failure of the run, so that a check that runs it sees it.
  for (const Case& each : cases)
    if (each.failed)
      return 1;
  return 0;
}
