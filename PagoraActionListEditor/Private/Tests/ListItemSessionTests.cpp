// List items edited in their panes as an operator edits them (a row removed, moved by dragging,
// added, removed and added before one save), each edit saved with Ctrl+S: in the saved file
// every item keeps what it carried as read (a localized name, an attribute of another program, a
// comment, a field the kind does not write), a new item carries nothing, and what a removed item
// carried is gone with it. The lists are in the form the program itself writes, and in one the
// kind reads otherwise ("40.0").
#include "Private/Tests/EditorShellTestSupport.h"
#include "VelUI/Qt/Tests/QtUserInput.h"

#include "Activities/ProcessorActionLib.h"
#include "KVF/KVFFramework.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/PaneListView.h"
#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Core/VelUISubPaneIterator.h"
#include "VelUI/Models/VelUIListModel.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIDragManager.h"
#include "VelUI/Qt/VelUIClipboardQt.h"
#include "VelUI/Qt/VelUIMimeConvertorQt.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelXml/Comment.h"
#include "VelXml/Element.h"

#include <QApplication>
#include <QDrag>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace EditorShellTests;
namespace fs = std::filesystem;
namespace User = VelUI::QtTests::User;

namespace {

// What a stored item carries beside its values, and its values as the operator names it.
std::string Carried(const Xml::Element& item, const char* nameKey)
{
  std::string text;
  for (const Xml::Element& field : item.elements("Preference"))
    if (field.getAttributeValue("Key") && field.getAttributeValue("Key")->toString() == nameKey)
      text = field.getElement("Value") ? field.getElement("Value")->getCharData() : std::string();
  for (const char* attribute : {"LocalizedName", "Zz"})
    if (const Xml::DataHolder* value = item.getAttributeValue(attribute))
      text += std::string(" ") + attribute + "=" + value->toString();
  for (std::size_t i = 0; i < item.getChildCount(); ++i)
    if (const Xml::Comment* comment = item.getChild(i)->asComment())
      text += " <!--" + comment->getText() + "-->";
  for (const Xml::Element& field : item.elements("Preference"))
    if (field.getAttributeValue("Key") && field.getAttributeValue("Key")->toString() == "Xtra")
      text += " Xtra=" + field.getElement("Value")->getCharData();
  return text;
}

// The items of list parameter `key` of the file's step `index`, each as Carried tells it.
std::vector<std::string> StoredItems(const fs::path& file, std::size_t index, const std::string& key,
                                     const char* nameKey)
{
  std::vector<std::string> items;
  const auto steps = ActionListFile::Load(Spec(file));
  if (!steps || steps->size() <= index)
    return {"<no such step>"};
  for (const Xml::Element& parameter : (*steps)[index]->GetXml()->elements("Preference"))
    if (parameter.getAttributeValue("Key") && parameter.getAttributeValue("Key")->toString() == key)
      for (const Xml::Element& item : parameter.elements("Preference"))
        items.push_back(Carried(item, nameKey));
  return items;
}

Xml::Element* ListOf(Xml::Element& step, const std::string& key)
{
  for (Xml::Element& parameter : step.elements("Preference"))
    if (parameter.getAttributeValue("Key") && parameter.getAttributeValue("Key")->toString() == key)
      return &parameter;
  return nullptr;
}

// Gives the item what another program's list would carry beside its values.
void Decorate(Xml::Element& item, const std::string& name)
{
  item.setAttribute("LocalizedName", name + " local");
  item.setAttribute("Zz", name);
  item.insertChild(0, std::make_unique<Xml::Comment>("about " + name));
}

// A field of the item's record set to `value` (its "Value" text).
void SetField(Xml::Element& item, const std::string& key, const std::string& value)
{
  for (Xml::Element& field : item.elements("Preference"))
    if (field.getAttributeValue("Key")->toString() == key)
      field.getElement("Value")->setCharData(value);
}

// A list of Fit to Paper as the program writes it for a new step (the paper's name first, as
// "Text"), with a third paper, "Letter", holding a field the kind does not write; and of Modify
// Paint, whose values are stored as "40.0", "50.0", "60.0". Every item carries its parts.
void WriteLists(const fs::path& file)
{
  WriteFile(file, ActionListText({"FitP", "ModP"}));
  auto steps = ActionListFile::Load(Spec(file));
  ASSERT_TRUE(steps && steps->size() == 2u);
  Xml::Element& paper = *(*steps)[0]->GetXml();
  Xml::Element* papers = ListOf(paper, "PapL");
  ASSERT_NE(papers, nullptr);
  ASSERT_EQ(papers->getElementCount("Preference"), 2u);
  std::unique_ptr<Xml::Element> letter = papers->getElement("Preference")->clone();
  letter->setAttribute("Key", "3");
  SetField(*letter, "pnam", "Letter");
  SetField(*letter, "Wdth", "612000");
  SetField(*letter, "Hght", "792000");
  auto extra = std::make_unique<Xml::Element>("Preference");
  extra->setAttribute("Key", "Xtra");
  extra->setAttribute("Type", "Text");
  extra->addElement("Value")->setCharData("kept");
  letter->addChild(std::move(extra));
  papers->addChild(std::move(letter));
  for (Xml::Element& item : papers->elements("Preference")) {
    std::string name;
    for (Xml::Element& field : item.elements("Preference"))
      if (field.getAttributeValue("Key")->toString() == "pnam")
        name = field.getElement("Value")->getCharData();
    Decorate(item, name);
  }

  Xml::Element& paint = *(*steps)[1]->GetXml();
  Xml::Element* values = ListOf(paint, "ValL");
  ASSERT_NE(values, nullptr);
  int n = 0;
  for (const auto& [name, value] : {std::pair{"Cyan", "40.0"}, {"Magenta", "50.0"}, {"Yellow", "60.0"}}) {
    Xml::Element& item = *values->addElement("Preference");
    item.setAttribute("Key", std::to_string(++n));
    item.setAttribute("Type", "Record");
    const std::tuple<const char*, const char*, std::string> fields[] = {
        {"pnam", "UnicodeText", name}, {"OvPR", "Boolean", "False"}, {"Valu", "Real", value}};
    for (const auto& [key, type, text] : fields) {
      Xml::Element& field = *item.addElement("Preference");
      field.setAttribute("Key", key);
      field.setAttribute("Type", type);
      field.addElement("Value")->setCharData(text);
    }
    Decorate(item, name);
  }
  ASSERT_TRUE(ActionListFile::Save(*steps, Spec(file)));
}

// The list of the shown pane.
Halix::DynamicListPane* ShownList(ProcessorSetupWindow* window)
{
  for (VelUI::VelUISubPaneIteratorRecursive it(window->GetShownPane(), 0); *it != nullptr; ++it)
    if (auto* list = dynamic_cast<Halix::DynamicListPane*>(*it))
      return list;
  return nullptr;
}

// The cell of the list's row that shows `text` in a field, as the operator finds the row.
QWidget* CellShowing(Halix::DynamicListPane* list, const QString& text)
{
  for (QLineEdit* edit : WidgetOf(static_cast<const VelUI::VelUIPane*>(list))->findChildren<QLineEdit*>())
    if (edit->isVisible() && edit->text() == text)
      return edit->parentWidget();
  return nullptr;
}

bool Showing(ProcessorSetupWindow* window, int row)
{
  QWidget* frame = WidgetOf(static_cast<const VelUI::VelUIPane*>(window->GetStepList()->GetFrame()));
  const int height = window->GetStepList()->GetFrame()->GetRowHeight();
  QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(40, row * height + height / 2));
  return WaitUntil([&] { return window->GetShownStep() == window->GetWorkflowStep(row) && ShownList(window); });
}

// A click into the row that shows `text`, then on the list's remove button.
void Remove(Halix::DynamicListPane* list, const QString& text)
{
  QWidget* cell = CellShowing(list, text);
  ASSERT_NE(cell, nullptr) << text.toStdString();
  const int rows = list->GetListModel()->GetNumberOfItems();
  ASSERT_TRUE(User::Click(cell, QPoint(1, cell->height() / 2)));
  ASSERT_TRUE(WaitUntil([&] { return !list->GetListView()->GetSelection()->IsEmpty(); }));
  ASSERT_TRUE(User::Click(WidgetOf(static_cast<const VelUI::VelUIPane*>(list->GetRemoveButton()))));
  ASSERT_TRUE(WaitUntil([&] { return list->GetListModel()->GetNumberOfItems() == rows - 1; }));
  ASSERT_TRUE(DeliverPostedEvents());
}

void Add(Halix::DynamicListPane* list)
{
  const int rows = list->GetListModel()->GetNumberOfItems();
  ASSERT_TRUE(User::Click(WidgetOf(static_cast<const VelUI::VelUIPane*>(list->GetAddButton()))));
  ASSERT_TRUE(WaitUntil([&] { return list->GetListModel()->GetNumberOfItems() == rows + 1; }));
  ASSERT_TRUE(DeliverPostedEvents());
}

// Drags the row that shows `text` with the mouse by the edge of its cell and drops it in the
// list's free space below the last row (a row's cells take drops of their own): the row moves to
// the end. The drag starts through Qt as the operator's press and move start it; the offscreen
// platform runs no native drag, so the drag over the window and the drop are handed to the
// toolkit's drag manager as the Qt layer hands a drag of this process (docs/qt-platform.md).
void MoveToEnd(ProcessorSetupWindow* window, Halix::DynamicListPane* list, const QString& text)
{
  QWidget* cell = CellShowing(list, text);
  ASSERT_NE(cell, nullptr) << text.toStdString();
  VelUI::VelUIWindowImpQt* half = VelUI::GetWindowImpQt(window);
  QWidget* frame = WidgetOf(static_cast<const VelUI::VelUIPane*>(list->GetListView()->GetFrame()));
  const int below = list->GetListModel()->GetNumberOfItems() * list->GetListView()->GetRowHeight();
  ASSERT_LT(below + 4, frame->height()) << "no free space below the rows";
  const QPoint at = frame->mapTo(half->GetWidget(), QPoint(20, (below + frame->height()) / 2)) -
                    QPoint(0, half->GetClientTop());
  const VelSys::TemplatePoint<int> point(at.y(), at.x());
  bool started = false;
  VelUI::TransferAction dropped = VelUI::kTransferNone;
  VelUI::VelUIDragSourceImpQt::SetDragHook([&](QDrag& drag, Qt::DropActions) {
    started = true;
    const std::unique_ptr<VelUI::VelUIDataObject> data = VelUI::ReadMimeData(*drag.mimeData());
    VelUI::VelUIDragManager& manager = *VelUI::VelUIDragManager::Instance();
    manager.TrackDragOver(window->GetWindowPane(), point, data.get(), VelUI::kTransferMove, 0);
    manager.TrackDragOver(window->GetWindowPane(), point, data.get(), VelUI::kTransferMove, 0);
    dropped = manager.TrackDrop(point, data.get(), VelUI::kTransferMove, 0);
    return Qt::MoveAction;
  });
  const QPoint from(1, cell->height() / 2);
  const QPoint to = from + QPoint(0, -(QApplication::startDragDistance() + 4));
  QTest::mousePress(cell, Qt::LeftButton, {}, from);
  QTest::mouseMove(cell, to);
  QTest::mouseRelease(cell, Qt::LeftButton, {}, to);
  VelUI::VelUIDragSourceImpQt::SetDragHook(nullptr);
  ASSERT_TRUE(DeliverPostedEvents());
  ASSERT_TRUE(started) << "no drag started";
  ASSERT_EQ(dropped, VelUI::kTransferMove) << "the list took no drop";
}

// Ctrl+S, as the operator saves.
bool Save(ProcessorSetupWindow* window)
{
  Press(window, Qt::Key_S, Qt::ControlModifier);
  return WaitUntil([&] { return !window->IsDirty(); });
}

// A home without the operator's settings and the two lists written afresh.
class ListItemSession : public ::testing::Test {
protected:
  void SetUp() override
  {
    ClearPreferences();
    ProcessorActionLibInitialize();
    fs::remove_all(file.parent_path());
    WriteLists(file);
  }

  // The program started on the file, the step at `row` shown; `edits` edits its list as the
  // operator does, each part saved with Ctrl+S; the window is closed afterwards.
  void Edit(int row, const std::function<void(ProcessorSetupWindow*, Halix::DynamicListPane*)>& edits)
  {
    RunProgram({QString::fromStdString(file.string())}, [&] {
      ProcessorSetupWindow* window = FrontEditor();
      WaitForConnectionSheets();
      ASSERT_TRUE(Showing(window, row));
      edits(window, ShownList(window));
      Press(window, Qt::Key_W, Qt::ControlModifier);
      WaitUntil([] { return EditorWindows().empty(); });
    });
    EXPECT_EQ(UnexpectedDialogs(), 0);
  }

  const fs::path file = TemporaryHome() / "items" / "lists.pal";
};

} // namespace

TEST_F(ListItemSession, EachPaperKeepsWhatItCarriedThroughRemovesMovesAndAdditions)
{
  const auto papers = [&] { return StoredItems(file, 0, "PapL", "pnam"); };
  const std::string a4 = "A4 LocalizedName=A4 local Zz=A4 <!--about A4-->";
  const std::string letter = "Letter LocalizedName=Letter local Zz=Letter <!--about Letter--> Xtra=kept";
  ASSERT_EQ(papers(), (std::vector<std::string>{a4, "A3 LocalizedName=A3 local Zz=A3 <!--about A3-->", letter}));

  std::vector<std::vector<std::string>> saved;
  Edit(0, [&](ProcessorSetupWindow* window, Halix::DynamicListPane* list) {
    // A3 removed: A4 and Letter keep theirs.
    Remove(list, "A3");
    ASSERT_TRUE(Save(window));
    saved.push_back(papers());
    // A4 moved below Letter: each keeps its own.
    MoveToEnd(window, list, "A4");
    ASSERT_TRUE(Save(window));
    saved.push_back(papers());
    // A paper added: it carries nothing, the others keep theirs.
    Add(list);
    ASSERT_TRUE(Save(window));
    saved.push_back(papers());
    // A4 removed and a paper added before one save: the new one takes nothing of A4.
    Remove(list, "A4");
    Add(list);
    ASSERT_TRUE(Save(window));
    saved.push_back(papers());
  });
  ASSERT_EQ(saved.size(), 4u);
  EXPECT_EQ(saved[0], (std::vector<std::string>{a4, letter}));
  EXPECT_EQ(saved[1], (std::vector<std::string>{letter, a4}));
  EXPECT_EQ(saved[2], (std::vector<std::string>{letter, a4, ""}));
  EXPECT_EQ(saved[3], (std::vector<std::string>{letter, "", ""}));
}

// Modify Paint writes "40" for the "40.0" stored, so that no item reads back as written.
TEST_F(ListItemSession, EachPaintValueStoredOtherwiseKeepsWhatItCarried)
{
  const auto values = [&] { return StoredItems(file, 1, "ValL", "pnam"); };
  const auto carried = [](const std::string& name) {
    return name + " LocalizedName=" + name + " local Zz=" + name + " <!--about " + name + "-->";
  };
  std::vector<std::vector<std::string>> saved;
  Edit(1, [&](ProcessorSetupWindow* window, Halix::DynamicListPane* list) {
    Remove(list, "Magenta");
    Add(list);
    ASSERT_TRUE(Save(window));
    saved.push_back(values());
    MoveToEnd(window, list, "Cyan");
    ASSERT_TRUE(Save(window));
    saved.push_back(values());
  });
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0], (std::vector<std::string>{carried("Cyan"), carried("Yellow"), "Name"}));
  EXPECT_EQ(saved[1], (std::vector<std::string>{carried("Yellow"), "Name", carried("Cyan")}));
}
