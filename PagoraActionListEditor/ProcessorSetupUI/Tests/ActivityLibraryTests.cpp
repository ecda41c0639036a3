// The activity catalogue, its tree and the library pane, driven through the Qt layer offscreen.
#include "ProcessorSetupUI/Private/Source/ActivityLibraryPanes.h"
#include "ProcessorSetupUI/Private/Source/ActivityTree.h"

#include "StepKernel/Activity.h"
#include "StepKernel/Tests/StepKernelTestSupport.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Packages.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIDragManager.h"
#include "VelUI/Controls/VelUIPaneStaticTextLightweight.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Qt/Tests/QtTestSupport.h"
#include "VelUI/Qt/VelUIPaneControlsQt.h"
#include "VelUI/Qt/VelUIPaneQt.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelXml/Element.h"

#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace ProcessorSetupUI;
using VelSys::FourCC;

// The smallest concrete activity: a code to be found by and a name to be listed under. Its setup
// of defaults is left empty because these tests look only at codes, names and addresses.
class NamedActivity : public StepKernel::Activity {
public:
  NamedActivity(const char* id, const char* name) : Activity(FourCC(id), name, 0) {}
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override {}
};

void RegisterLibraryActivities()
{
  // The initialiser of a function-local static runs once per process, so tests and fixtures may
  // call this as often as they like without registering the same codes twice.
  static const bool registered = [] {
    // The mixed case matters to the filter tests, where "trap" typed in lower case has to find
    // both "Trap Black" and "trap white". The code tXXX must stay out of this table, because the
    // catalogue below relies on it being unknown.
    const char* kinds[][2] = {{"tTrB", "Trap Black"}, {"tTrW", "trap white"}, {"tSpr", "Spread Black"},
                              {"tSep", "Separate"},   {"tOpn", "Open File"}};
    // The registered objects are not deleted here: later lookups hand out these same pointers, and
    // the tests compare activities by address.
    for (const auto& kind : kinds)
      StepKernel::Activity::RegisterActivity(new NamedActivity(kind[0], kind[1]));
    return true;
  }();
  (void)registered;
}

// Looks the activity up in the registry, so RegisterLibraryActivities must have run before. Tests
// use the result as an identity, not as a copy to compare by content.
StepKernel::Activity* Prototype(const char* id) { return StepKernel::Activity::FindActivity(FourCC(id)); }

// Two sections. 'Prep' lists a code nobody registered; 'Colo' repeats "Trap Black" and holds a
// nested group; an activity sits directly in the first section beside the categories; 'Misc'
// has no icon and no title.
const char* const kCatalogue = R"(<c ID="Root">
  <s ID="Sec1">
    <g ID="Prep"><a ID="tTrB"/><a ID="tSpr"/><a ID="tTrW"/><a ID="tXXX"/></g>
    <g ID="Colo"><a ID="tSep"/><a ID="tTrB"/><g ID="Nest"><a ID="tOpn"/></g></g>
    <a ID="tOpn"/>
  </s>
  <s ID="Sec2">
    <g ID="Misc"><a ID="tOpn"/></g>
  </s>
</c>)";

// Registers the activities before the model is built, since a code without a registered activity
// is left out of the tree. The parsed document dies when this returns, so the model must not
// depend on it afterwards.
std::unique_ptr<ActivityTreeModel> MakeModel(const char* text = kCatalogue)
{
  RegisterLibraryActivities();
  std::unique_ptr<Xml::Element> root = StepKernelTest::Parse(text);
  EXPECT_NE(root, nullptr);
  return std::make_unique<ActivityTreeModel>(*root);
}

const BasicActivityModel& Item(const VelUI::VelUIModel* model)
{
  // Casting to a reference throws std::bad_cast when the item is of another kind, so a wrong item
  // ends the test instead of passing on a null pointer.
  return dynamic_cast<const BasicActivityModel&>(*model);
}

// "name" for groups and leaves, children in brackets.
std::string Describe(const ActivityTreeModel& model, VelUI::VelUIModel* item)
{
  // Starts with the item's own name, which is empty for a group without a title. Such a group is
  // therefore written as its brackets alone, for example "[Open File]" for 'Nest'.
  std::string text = VelSys::UTF8FromUni16String(Item(item).GetName());
  if (model.IsLeaf(item))
    return text;
  text += "[";
  // Recurses in the model's child order and puts a comma before each child but the first. An empty
  // group still gets its brackets, so "Root[]" can be told from a leaf called "Root".
  for (int i = 0; i < model.GetNumberOfChildren(item); ++i)
    text += (i ? "," : "") + Describe(model, model.GetChildItem(item, i));
  return text + "]";
}

TEST(ActivityCatalogue, PacksCodesOfUpToFourBytes)
{
  struct Case {
    std::string text;
    uint32_t code;
  };
  // Bytes are shifted in from the left and a short text is not padded: "AB" gives 0x41 * 256 +
  // 0x42 = 0x4142. A fifth byte is ignored, and a zero byte ends the text, so "A\0B" packs as "A"
  // alone. The explicit length 3 is what keeps that zero byte inside the string.
  const Case cases[] = {{"AB", 0x4142}, {"Prep", FourCC("Prep")}, {"ABCDE", FourCC("ABCD")}, {"", 0},
                        {std::string("A\0B", 3), 0x41}};
  for (const Case& c : cases)
    EXPECT_EQ(PackEntryCode(c.text), c.code) << c.text;
}

TEST(ActivityCatalogue, BuildsCategoriesOfAllSectionsAndLeavesOutUnregisteredActivities)
{
  auto model = MakeModel();
  ASSERT_EQ(model->GetTopLevelEntries().size(), 2u);
  EXPECT_EQ(Describe(*model, model->GetRootItem()), "Root[]"); // nothing until a group is selected
  // Passing -1 joins the children of all sections under the root in document order: 'Prep', 'Colo'
  // and the lone 'tOpn' from the first, then 'Misc' from the second. The tree is not sorted, so
  // "Spread Black" stays behind "Trap Black", and tXXX is missing.
  model->SelectGroup(-1);
  // Titles come from the string table; 'Nest' and 'Misc' have none.
  EXPECT_EQ(Describe(*model, model->GetRootItem()),
            "Root[Prepress[Trap Black,Spread Black,trap white],"
            "Color Separations[Separate,Trap Black,[Open File]],Open File,[Open File]]");
  VelUI::VelUIModel* colour = model->GetChildItem(model->GetRootItem(), 1);
  // A group item carries its catalogue entry, while a leaf carries the registered prototype and
  // has no entry. Code that handles both kinds has to allow for the null.
  EXPECT_EQ(Item(colour).GetFlowEntry()->GetCode(), FourCC("Colo"));
  EXPECT_EQ(Item(model->GetChildItem(colour, 0)).GetActivity(), Prototype("tSep"));
  EXPECT_EQ(Item(model->GetChildItem(colour, 0)).GetFlowEntry(), nullptr);
}

TEST(ActivityCatalogue, SelectingOneSectionOrOnePastTheEnd)
{
  auto model = MakeModel();
  // The index counts from zero, so 1 is the second section, which holds only the untitled 'Misc'.
  model->SelectGroup(1);
  EXPECT_EQ(Describe(*model, model->GetRootItem()), "Root[[Open File]]");
  // An index past the end leaves the earlier selection in place instead of emptying the tree.
  model->SelectGroup(5);
  EXPECT_EQ(Describe(*model, model->GetRootItem()), "Root[[Open File]]");
  // With two sections, 2 is the first invalid index, so this catches a bounds check that is off by
  // one where 5 would not.
  model->SelectGroup(2);
  EXPECT_EQ(Describe(*model, model->GetRootItem()), "Root[[Open File]]");

  // With a single section, choosing it by index and choosing all sections must give the same tree.
  // The section has no ID here, which does not keep its category from being shown.
  auto single = MakeModel(R"(<c><s><g ID="Prep"><a ID="tSep"/></g></s></c>)");
  single->SelectGroup(0);
  const std::string first = Describe(*single, single->GetRootItem());
  single->SelectGroup(-1);
  EXPECT_EQ(Describe(*single, single->GetRootItem()), first);
  EXPECT_EQ(first, "Root[Prepress[Separate]]");
}

TEST(ActivityCatalogue, TheProgramsCatalogueNamesEveryCategoryItLists)
{
  const VelSys::FileSpec catalogue = VelSys::Packages::GetInstance().GetResource("ProcessorActions.xml");
  ASSERT_TRUE(catalogue.IsValid());
  std::unique_ptr<ActivityTreeModel> model = ReadActivityCatalogue();
  ASSERT_NE(model, nullptr);
  int categories = 0;
  // Only the direct children of the sections count as categories; groups nested deeper are not
  // looked at. Each one needs both a title and an image name, so a category added to the resource
  // needs both as well.
  for (const auto& section : model->GetTopLevelEntries())
    for (const auto& category : section->GetChildren()) {
      ++categories;
      EXPECT_FALSE(model->GetGroupName(static_cast<int>(category->GetCode())).empty()) << category->GetCode();
      EXPECT_FALSE(CategoryImageName(category->GetCode()).empty()) << category->GetCode();
    }
  // The fixed count keeps the loops above from passing on an empty catalogue, and has to change
  // together with the number of categories in the resource.
  EXPECT_EQ(categories, 9);
}

TEST(ActivityCatalogue, TheBuiltInCatalogueIsTheResourceAsTheReaderReadsIt)
{
  const VelSys::FileSpec catalogue = VelSys::Packages::GetInstance().GetResource("ProcessorActions.xml");
  ASSERT_TRUE(catalogue.IsFile());
  // Binary mode keeps line ends as they are, because the comparison with the built-in text is byte
  // for byte.
  std::ifstream in(catalogue.GetPath(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(BuiltInCatalogueText(), bytes);
  const std::unique_ptr<Xml::Element> root = StepKernelTest::Parse(bytes.c_str());
  ASSERT_NE(root, nullptr);
  // The text and the entry list are two separate built-in forms of the same catalogue. Checking
  // the entries against a fresh parse of the resource means a change to the XML has to be carried
  // into both.
  const std::vector<CatalogueEntry> read = CatalogueEntries(*root);
  const std::span<const CatalogueEntry> builtIn = BuiltInCatalogueEntries();
  EXPECT_TRUE(std::ranges::equal(builtIn, read));
  // The model made from the entries is the one made from the document.
  RegisterLibraryActivities();
  ActivityTreeModel fromEntries(builtIn);
  ActivityTreeModel fromDocument(*root);
  fromEntries.SelectGroup(-1);
  fromDocument.SelectGroup(-1);
  // The two models come from different constructors, one taking entries and one taking the
  // document, so equal descriptions show that both routes build the same tree.
  EXPECT_EQ(Describe(fromEntries, fromEntries.GetRootItem()), Describe(fromDocument, fromDocument.GetRootItem()));
}

// The model's entries flattened as CatalogueEntries lists them.
std::vector<CatalogueEntry> Flattened(const ActivityTreeModel& model)
{
  std::vector<CatalogueEntry> entries;
  // The lambda receives itself as its first argument because it has no name to call itself by. It
  // writes an entry before its children, so the depths alone are enough to rebuild the nesting. A
  // section with one category and one activity comes out at depths 1, 2, 3.
  const auto add = [&entries](const auto& self, const FlowEntry& entry, int depth) -> void {
    entries.push_back({depth, entry.GetCode()});
    for (const auto& child : entry.GetChildren())
      self(self, *child, depth + 1);
  };
  for (const auto& entry : model.GetTopLevelEntries())
    add(add, *entry, 1);
  return entries;
}

TEST(ActivityCatalogue, ACatalogueOtherThanTheBuiltInOneIsReadFromItsFile)
{
  VelSys::Packages& packages = VelSys::Packages::GetInstance();
  // Kept so that the resource folder can be put back after each read; the Packages instance is
  // shared by the whole process.
  const VelSys::FileSpec resources = packages.GetResourceFolder();
  const std::string builtIn(BuiltInCatalogueText());
  // A writable array, because mkdtemp replaces the X characters in place with the name of the
  // folder it creates.
  char pattern[] = "/tmp/catalogue-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  // The section in the first case has no ID, which gives code 0; its category and activity follow
  // at depths 2 and 3.
  std::vector<CatalogueEntry> ownEntries = {{1, 0}, {2, PackEntryCode("Prep")}, {3, PackEntryCode("tSep")}};
  std::vector<CatalogueEntry> withASection = {{1, PackEntryCode("Xtra")}};
  const std::vector<CatalogueEntry> builtInEntries(BuiltInCatalogueEntries().begin(), BuiltInCatalogueEntries().end());
  // The built-in entries go in front of 'Xtra', matching the place where the new section is
  // inserted into the text below.
  withASection.insert(withASection.begin(), builtInEntries.begin(), builtInEntries.end());
  // A catalogue of its own, and the built-in text with a section more: each read from the file.
  std::string extended = builtIn;
  // Searching from the end finds the closing tag of the root, so the new section becomes the last
  // one, at depth 1.
  extended.insert(extended.rfind("</catalogue>"), "<section ID=\"Xtra\"/>");
  const struct {
    std::string text;
    std::vector<CatalogueEntry> entries;
  } cases[] = {{R"(<c><s><g ID="Prep"><a ID="tSep"/></g></s></c>)", ownEntries}, {extended, withASection}};
  // Writes the text as the catalogue, points the packages at the temporary folder, reads, and
  // restores the real folder before returning. Each call overwrites the file of the call before.
  const auto readFrom = [&](const std::string& text) {
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before it is read below.
    std::ofstream(folder + "/ProcessorActions.xml", std::ios::binary | std::ios::trunc) << text;
    packages.SetResourceFolder(VelSys::FileSpec::FromPath(folder));
    std::unique_ptr<ActivityTreeModel> model = ReadActivityCatalogue();
    packages.SetResourceFolder(resources);
    return model;
  };
  for (const auto& [text, entries] : cases) {
    std::unique_ptr<ActivityTreeModel> model = readFrom(text);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(Flattened(*model), entries);
  }
  // The built-in text one byte apart: the first category's ID "Docu" read as "Docv".
  std::string oneByte = builtIn;
  const std::size_t id = oneByte.find("<category ID=\"Docu\"");
  ASSERT_NE(id, std::string::npos);
  // The offset is the length of the tag up to and including "Doc", 17 characters, so it lands on
  // the 'u'. The text keeps its length, and a comparison by size alone would take it for the
  // built-in one.
  oneByte[id + std::string("<category ID=\"Doc").size()] = 'v';
  std::unique_ptr<ActivityTreeModel> model = readFrom(oneByte);
  ASSERT_NE(model, nullptr);
  const std::vector<CatalogueEntry> read = Flattened(*model);
  // Finding 'Docv' and no 'Docu' shows that the entries came from the altered file and not from
  // the built-in list.
  EXPECT_NE(std::find(read.begin(), read.end(), CatalogueEntry{2, PackEntryCode("Docv")}), read.end());
  EXPECT_EQ(std::find(read.begin(), read.end(), CatalogueEntry{2, PackEntryCode("Docu")}), read.end());
  std::filesystem::remove_all(folder);
}

TEST(ActivityCatalogue, EntriesNestByDepth)
{
  RegisterLibraryActivities();
  auto model = MakeModel(R"(<c><s ID="Edit"><g ID="Prep"><a ID="tSep"/></g><g ID="Docu"/></s><s ID="Outp"/></c>)");
  // Depth is the only sign of nesting. 'Docu' at depth 2 after 'tSep' at depth 3 climbs back to
  // become a second child of 'Edit', and 'Outp' at depth 1 starts a new section.
  const std::vector<CatalogueEntry> entries = {{1, PackEntryCode("Edit")}, {2, PackEntryCode("Prep")},
                                               {3, PackEntryCode("tSep")}, {2, PackEntryCode("Docu")},
                                               {1, PackEntryCode("Outp")}};
  ActivityTreeModel fromEntries(entries);
  ASSERT_EQ(fromEntries.GetTopLevelEntries().size(), 2u);
  const FlowEntry& edit = *fromEntries.GetTopLevelEntries()[0];
  ASSERT_EQ(edit.GetChildren().size(), 2u);
  EXPECT_EQ(edit.GetChildren()[0]->GetCode(), PackEntryCode("Prep"));
  ASSERT_EQ(edit.GetChildren()[0]->GetChildren().size(), 1u);
  EXPECT_EQ(edit.GetChildren()[0]->GetChildren()[0]->GetCode(), PackEntryCode("tSep"));
  EXPECT_EQ(edit.GetChildren()[1]->GetCode(), PackEntryCode("Docu"));
  EXPECT_EQ(fromEntries.GetTopLevelEntries()[1]->GetCode(), PackEntryCode("Outp"));
  model->SelectGroup(-1);
  fromEntries.SelectGroup(-1);
  EXPECT_EQ(Describe(fromEntries, fromEntries.GetRootItem()), Describe(*model, model->GetRootItem()));
  // An entry deeper than one below the last hangs one below it.
  ActivityTreeModel skipping(std::vector<CatalogueEntry>{{1, 1}, {3, 2}});
  // Depth 3 directly after depth 1 skips a level, so entry 2 is treated as if it had depth 2 and
  // becomes a child of entry 1. It is neither dropped nor made a section.
  ASSERT_EQ(skipping.GetTopLevelEntries().size(), 1u);
  EXPECT_EQ(skipping.GetTopLevelEntries()[0]->GetChildren().size(), 1u);
}

TEST(ActivityDragData, CarriesThePrototypesAddressInEightBytes)
{
  RegisterLibraryActivities();
  ActivityTreeMimeData dragged(Prototype("tSep"));
  EXPECT_EQ(dragged.GetFormat(), "application/vnd.vexo.processor.activity");
  const std::vector<unsigned char> bytes = dragged.GetData();
  // The payload is the pointer itself and not a description of the activity, so it has a meaning
  // only inside the process that wrote it.
  EXPECT_EQ(bytes.size(), 8u);
  ActivityTreeMimeData read;
  read.SetData(bytes);
  EXPECT_EQ(read.activity, Prototype("tSep"));
  // Three bytes cannot hold an address. The reader then sets the activity to null instead of
  // keeping the one it read just before.
  read.SetData({1, 2, 3});
  EXPECT_EQ(read.activity, nullptr);
}

TEST(ActivityFilter, KeepsNamesHoldingEveryWord)
{
  struct Case {
    const char16_t* text;
    const char16_t* name;
    bool accepted;
  };
  // The text is split at spaces, and each word must occur somewhere in the name, in any order and
  // regardless of case. "trap b" fails on "trap white" because it has no 'b', while "b trap" finds
  // "Trap Black". A text without words accepts every name.
  const Case cases[] = {
      {u"", u"Trap Black", true},           {u"trap b", u"Trap Black", true},
      {u"  trap   b ", u"Trap Black", true}, {u"trap b", u"trap white", false},
      {u"b trap", u"Trap Black", true},     {u"spread", u"Trap Black", false},
      {u" ", u"anything", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ActivityFilter(Uni16String(reinterpret_cast<const Uni16Char*>(c.text)))
                  .AcceptByName(reinterpret_cast<const Uni16Char*>(c.name)),
              c.accepted)
        << VelSys::UTF8FromUni16String(reinterpret_cast<const Uni16Char*>(c.text));
}

// The activities the action list asks to add ('AdAc'), in order.
struct AddedActivities : VelSys::Listener {
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter* parameter) override
  {
    // Other messages reach this listener too and are passed over. The cast to a reference throws
    // if the message ever arrives with another kind of parameter.
    if (message == kAddActivityMessage)
      added.push_back(dynamic_cast<ActionListView::AddActivityParameter&>(*parameter).GetActivity());
    return false;
  }
  std::vector<StepKernel::Activity*> added;
};

// The library pane in a window on the Qt layer, with the catalogue above.
class LibraryPaneTest : public VelUI::QtTests::QtFixture {
protected:
  void SetUp() override
  {
    // The base fixture comes first, since the line after next already uses the application it
    // provides.
    QtFixture::SetUp();
    // The window part joins the command chain, as the program's run does: keys reach the panes.
    application->RunPre();
    model = MakeModel();
    model->SelectGroup(-1);
    window = new VelUI::VelUIWindow(0x1101, FourCC("libr"), nullptr);
    // The rectangle is given as top, left, bottom, right: 500 - 100 = 400 pixels high and 500 -
    // 100 = 400 wide.
    VelUI::GetWindowImpQt(window)->SetWindowRectangle({100, 100, 500, 600});
    library = new ActivityTreeContainerPane(window->GetWindowPane());
    auto* layout = new VelUI::VelUIBorderLayout(0, 0);
    layout->SetCenter(library, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
    window->GetWindowPane()->SetLayout(layout);
    // The pane receives a plain pointer and the fixture keeps ownership, so the model has to
    // outlive the pane.
    library->SetActionsModel(model.get());
    window->Show(nullptr);
    window->GetWindowPane()->UpdateGeometry();
    QWidget* shown = Widget(*window->GetWindowPane())->window();
    // Showing a window takes effect through the event loop, so the tests may only click, type or
    // grab pixels once it is visible.
    ASSERT_TRUE(VelUI::QtTests::WaitUntil([shown] { return shown->isVisible(); }));
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the layout it posted
  }
  void TearDown() override
  {
    // The window goes first, while the model its library pane was given still exists. The base
    // fixture is torn down last because the window belongs to its Qt layer.
    delete window;
    model.reset();
    QtFixture::TearDown();
  }

  // The names the action list shows, top to bottom.
  std::vector<std::string> ShownActions() const
  {
    std::vector<std::string> names;
    // The display order holds indices into the model, after sorting and filtering. A row on screen
    // and an index in the model are therefore different numbers, and names must be looked up
    // through this list.
    for (int index : library->GetActionList()->GetFrame()->GetDisplayOrder())
      names.push_back(VelSys::UTF8FromUni16String(Item(library->GetActionModel().GetItem(index)).GetName()));
    return names;
  }
  void SelectCategory(int row)
  {
    VelUI::VelUIListSelection* selection = library->GetCategoryList()->GetSelection();
    // Clearing first leaves exactly one row selected, whatever was selected before. The change is
    // made on the selection itself, without mouse or keyboard, so these tests do not depend on
    // focus.
    selection->Clear();
    selection->SetSelected(row, true);
  }
  QLineEdit* SearchField() const
  {
    // Reaches through the platform half of the search field to the real line edit, so that tests
    // can type into it. Returns null when the half is of another type, which the caller checks.
    auto* half = dynamic_cast<VelUI::VelUIPaneSearchFieldImpQt*>(library->GetSearchField()->GetImp());
    return half ? half->GetLineEdit() : nullptr;
  }
  QWidget* Widget(const VelUI::VelUIPane& pane) const { return VelUI::GetPaneImpQt(pane)->GetWidget(); }
  // The middle of a row of a list's frame, away from its text.
  QPoint RowPoint(const VelUI::VelUIPaneListView& list, int row) const
  {
    const int height = list.GetRowHeight();
    // Six pixels in from the right edge, halfway down the row. With rows 20 pixels high, row 2
    // would give y = 2 * 20 + 10 = 50. Being clear of the text keeps a colour sample from hitting
    // a letter.
    return QPoint(Widget(*list.GetFrame())->width() - 6, row * height + height / 2);
  }
  // The colour a user sees there.
  QColor ColourAt(const VelUI::VelUIPaneListView& list, int row) const
  {
    QWidget* frame = Widget(*list.GetFrame());
    // Draws the frame afresh into an image and reads one pixel, so the result is what the widget
    // paints now, not what the screen last showed.
    return frame->grab().toImage().pixelColor(RowPoint(list, row));
  }
  std::string SelectedAction() const
  {
    const VelUI::VelUIListSelection* selection = library->GetActionList()->GetSelection();
    // None or several selected gives "?", which matches no activity name, and the first element is
    // read only when there is exactly one. The selection holds model indices, so no display order
    // is needed here.
    if (selection->GetSize() != 1)
      return "?";
    return VelSys::UTF8FromUni16String(Item(library->GetActionModel().GetItem(*selection->Begin())).GetName());
  }

  std::unique_ptr<ActivityTreeModel> model;
  VelUI::VelUIWindow* window = nullptr;
  ActivityTreeContainerPane* library = nullptr;
};

TEST_F(LibraryPaneTest, AllComesFirstSelectedAndListsEachActivityOnceInNameOrder)
{
  // Row 0 is "All", added by the pane, so the categories of the catalogue start at row 1. The last
  // name is empty because 'Misc' has no title.
  VelUI::VelUIDefaultListModel& categories = library->GetCategoryModel();
  std::vector<std::string> names;
  for (int row = 0; row < categories.GetNumberOfItems(); ++row)
    names.push_back(VelSys::UTF8FromUni16String(Item(categories.GetItem(row)).GetName()));
  // The activity placed beside the categories gets no row of its own.
  EXPECT_EQ(names, (std::vector<std::string>{"All", "Prepress", "Color Separations", ""}));
  EXPECT_TRUE(library->GetCategoryList()->GetSelection()->IsSelected(0));
  // "Trap Black" stands in the catalogue twice and "Open File" three times, yet each is listed
  // once. The order is by name, unlike the tree, which keeps the order of the document.
  EXPECT_EQ(ShownActions(), (std::vector<std::string>{"Open File", "Separate", "Spread Black", "Trap Black", "trap white"}));

  SelectCategory(2);
  EXPECT_EQ(ShownActions(), (std::vector<std::string>{"Separate", "Trap Black"})); // not the nested group's
  SelectCategory(0);
  EXPECT_EQ(ShownActions().size(), 5u);
}

TEST_F(LibraryPaneTest, TypedWordsNarrowTheActionsAndExtraSpacesChangeNothing)
{
  QLineEdit* field = SearchField();
  ASSERT_NE(field, nullptr);
  struct Case {
    const char* typed;
    std::vector<std::string> shown;
  };
  // A word may match in the middle of a name: "a" finds "Separate" and drops only "Open File".
  // Empty text brings the full list back after "nothing" has emptied it.
  const Case cases[] = {
      {"trap b", {"Trap Black"}},
      {"  trap   b  ", {"Trap Black"}},
      {"a", {"Separate", "Spread Black", "Trap Black", "trap white"}},
      {"black", {"Spread Black", "Trap Black"}},
      {"nothing", {}},
      {"", {"Open File", "Separate", "Spread Black", "Trap Black", "trap white"}},
  };
  for (const Case& c : cases) {
    // Empties the field first, so that each case is typed into a blank field and not onto the end
    // of the previous one.
    ASSERT_TRUE(VelUI::QtTests::User::Retype(field, QString(), Qt::Key_Backspace));
    ASSERT_TRUE(VelUI::QtTests::User::Type(QString::fromUtf8(c.typed)));
    EXPECT_EQ(ShownActions(), c.shown) << '"' << c.typed << '"';
  }
  // The filter stays when another category is chosen.
  ASSERT_TRUE(VelUI::QtTests::User::Type("trap"));
  // The category holds "Separate" and "Trap Black"; the word still in the field leaves only the
  // second.
  SelectCategory(2);
  EXPECT_EQ(ShownActions(), (std::vector<std::string>{"Trap Black"}));
}

TEST_F(LibraryPaneTest, CategoriesShowTheirIconAndACodeWithoutOneShowsNone)
{
  const auto& cache = library->GetCategoryList()->GetFrame()->GetPaneCache();
  // Must be fatal, because the loop below indexes the first four rows of the cache.
  ASSERT_GE(cache.size(), 4u);
  std::vector<std::string> images;
  for (std::size_t row = 0; row < 4; ++row) {
    auto* pane = dynamic_cast<CategoryPane*>(cache[row].at(0));
    ASSERT_NE(pane, nullptr);
    images.push_back(pane->GetImageName());
  }
  EXPECT_EQ(images, (std::vector<std::string>{"All", "Prepress", "ColorSeparations", ""}));
}

// In the narrowest editor window the library is 240 pixels wide: each list's names end in an
// ellipsis inside the list, none runs past its edge, and a row shows its whole name as a tooltip.
TEST_F(LibraryPaneTest, NamesOfANarrowLibraryEndInsideTheirListAndShowWholeAsTooltips)
{
  // Right 340 less left 100 gives the 240 pixels of the narrow library.
  VelUI::GetWindowImpQt(window)->SetWindowRectangle({100, 100, 500, 340});
  window->GetWindowPane()->UpdateGeometry();
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the layout it posted
  struct Case {
    const VelUI::VelUIPaneListView* list;
    int row;
    const char* name;
  };
  for (const Case& c : {Case{library->GetCategoryList(), 2, "Color Separations"},
                        Case{library->GetActionList(), 2, "Spread Black"}}) {
    SCOPED_TRACE(c.name);
    QWidget* frame = Widget(*c.list->GetFrame());
    // The part of the list a user sees: the frame as its scroll view and window clip it.
    const int frameRight = c.list->GetFrame()->GetWindowBounds().left + frame->visibleRegion().boundingRect().right() + 1;
    std::vector<VelUI::VelUIPane*> panes;
    c.list->GetFrame()->GetAllSubPanes(panes);
    int texts = 0;
    for (const VelUI::VelUIPane* pane : panes) {
      const auto* text = dynamic_cast<const VelUI::VelUIPaneStaticTextLightweight*>(pane);
      // Hidden and empty texts are skipped: the untitled category, for one, has nothing to be cut
      // off.
      if (!text || !text->IsVisible() || text->GetText().empty())
        continue;
      ++texts;
      // Both edges are in window coordinates. QRect::right() is the last pixel inside, one less
      // than left plus width, which is why one is added to it above for comparison with the pane's
      // right edge.
      EXPECT_LE(text->GetWindowBounds().right, frameRight) << VelSys::UTF8FromUni16String(text->GetText());
    }
    // Without this count the test would pass if no text pane were found at all.
    EXPECT_GT(texts, 1);

    const QPoint at(frame->width() / 2, c.row * c.list->GetRowHeight() + c.list->GetRowHeight() / 2);
    // A tooltip event goes to the innermost widget under the mouse, so a child at that point is
    // preferred, and the frame serves when there is none. The position is then translated into
    // that widget's coordinates.
    QWidget* target = frame->childAt(at) ? frame->childAt(at) : frame;
    QHelpEvent help(QEvent::ToolTip, target->mapFrom(frame, at), frame->mapToGlobal(at));
    QApplication::sendEvent(target, &help);
    EXPECT_EQ(QToolTip::text().toStdString(), c.name);
    // Hidden before the next case, so that a tooltip left over from this one cannot answer for it.
    QToolTip::hideText();
  }
  // A picture is saved only when this variable names a folder; the checks do not depend on it.
  const char* folder = std::getenv("VEL_TEST_PICTURES");
  if (folder && *folder)
    Widget(*library)->grab().save(QDir(QString::fromUtf8(folder)).filePath("library-240.png"));
}

TEST_F(LibraryPaneTest, DoubleClickingAnActivityBroadcastsItsPrototype)
{
  AddedActivities listener;
  ActionListView* list = library->GetActionList();
  list->AddListener(&listener);
  QWidget* frame = Widget(*list->GetFrame());
  ASSERT_NE(frame, nullptr);
  const int rowHeight = list->GetRowHeight();
  ASSERT_GT(rowHeight, 0);
  const QPoint second(20, rowHeight + rowHeight / 2); // "Separate"
  QTest::mouseClick(frame, Qt::LeftButton, {}, second);
  EXPECT_TRUE(listener.added.empty()); // one click selects only
  // Without the wait Qt could join the single click to the next press and see the double click too
  // early.
  VelUI::QtTests::TurnLoop(QApplication::doubleClickInterval() + 20); // past the click above
  ASSERT_TRUE(VelUI::QtTests::User::DoubleClick(frame, second));
  EXPECT_EQ(listener.added, (std::vector<StepKernel::Activity*>{Prototype("tSep")}));

  // Below the last row nothing is hit.
  listener.added.clear();
  // Five rows end at 5 row heights, so 7 row heights is two below the last. The point must still
  // lie inside the frame, or the click would miss the list and prove nothing.
  const QPoint below(20, rowHeight * 5 + rowHeight * 2);
  ASSERT_LT(below.y(), frame->height());
  ASSERT_TRUE(VelUI::QtTests::User::DoubleClick(frame, below));
  EXPECT_TRUE(listener.added.empty());
  // The listener is a local object while the list lives on until TearDown, so it has to be taken
  // off before it goes out of scope.
  list->RemoveListener(&listener);
}

// How far apart two colours are, channel by channel at the most.
int Distance(const QColor& a, const QColor& b)
{
  // The largest single channel difference counts, not the sum: (10, 20, 30) and (15, 60, 35) are
  // 40 apart.
  return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

TEST_F(LibraryPaneTest, TheSelectedCategoryAndTheClickedActionShowTheHighlight)
{
  namespace User = VelUI::QtTests::User;
  VelUI::VelUIPaneListView* categories = library->GetCategoryList();
  ActionListView* actions = library->GetActionList();
  const auto name = [](const QColor& colour) { return colour.name().toStdString(); };
  // "All" is selected from the start and stands out from the other categories.
  const QColor all = ColourAt(*categories, 0);
  const QColor plain = ColourAt(*categories, 1);
  EXPECT_GT(Distance(all, plain), 40) << name(all) << " " << name(plain);
  // The reference for a row without highlight, taken before the click. The three rows checked next
  // must all be close to it, which shows that no action starts out selected.
  const QColor unselected = ColourAt(*actions, 1);
  for (int row = 0; row < 3; ++row)
    EXPECT_LT(Distance(ColourAt(*actions, row), unselected), 24) << row;

  ASSERT_TRUE(User::Click(Widget(*actions->GetFrame()), RowPoint(*actions, 1)));
  // The outcome of the wait is not checked here; on a timeout the comparison below fails and
  // prints what was selected instead.
  VelUI::QtTests::WaitUntil([this] { return SelectedAction() == "Separate"; });
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the repaint it posted
  EXPECT_EQ(SelectedAction(), "Separate");
  // The clicked row has the highlight of a list with the focus; its neighbours have none.
  const QColor clicked = ColourAt(*actions, 1);
  EXPECT_GT(Distance(clicked, unselected), 60) << name(clicked);
  // The colour of "All" was taken while its list did not have the focus, so a clicked row in the
  // focused list must be told apart from it as well as from a plain row.
  EXPECT_GT(Distance(clicked, all), 40) << "the focused list's highlight differs from the other's";
  EXPECT_LT(Distance(ColourAt(*actions, 0), unselected), 24);
  EXPECT_LT(Distance(ColourAt(*actions, 2), unselected), 24);
  // The category keeps its highlight while the action list has the focus.
  EXPECT_LT(Distance(ColourAt(*categories, 0), all), 8);

  const QImage shot = VelUI::GetWindowImpQt(window)->GetWidget()->grab().toImage();
  EXPECT_TRUE(shot.save(QDir::current().filePath("library-selection.png")));
}

TEST_F(LibraryPaneTest, TheListsAnswerTheKeyboardAsDesktopListsDo)
{
  namespace User = VelUI::QtTests::User;
  AddedActivities listener;
  ActionListView* actions = library->GetActionList();
  actions->AddListener(&listener);
  // The click both selects the first row and gives the list the focus, and the key presses below
  // need that focus to reach it.
  ASSERT_TRUE(User::Click(Widget(*actions->GetFrame()), RowPoint(*actions, 0)));
  ASSERT_TRUE(User::IsFocusIn(Widget(*actions->GetFrame())));
  EXPECT_EQ(SelectedAction(), "Open File");

  struct Step {
    Qt::Key key;
    const char* selected;
    const char* added; // the prototype's code, or null
  };
  // The steps build on each other, each starting from the selection the last one left. Down on the
  // last row and Up on the first change nothing, so the selection does not wrap round. Return and
  // the keypad's Enter both add the selected activity and leave it selected.
  const Step steps[] = {
      {Qt::Key_Down, "Separate", nullptr},   {Qt::Key_Return, "Separate", "tSep"},
      {Qt::Key_End, "trap white", nullptr},  {Qt::Key_Down, "trap white", nullptr},
      {Qt::Key_Enter, "trap white", "tTrW"}, {Qt::Key_Up, "Trap Black", nullptr},
      {Qt::Key_Home, "Open File", nullptr},  {Qt::Key_Up, "Open File", nullptr},
  };
  for (const Step& step : steps) {
    // Cleared before each key, so that a broadcast is credited to the step that caused it and
    // arrow keys are shown to add nothing.
    listener.added.clear();
    ASSERT_TRUE(User::Press(step.key));
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    EXPECT_EQ(SelectedAction(), step.selected) << step.key;
    EXPECT_EQ(listener.added, step.added ? std::vector<StepKernel::Activity*>{Prototype(step.added)}
                                         : std::vector<StepKernel::Activity*>{})
        << step.key;
  }
  // With nothing selected, Return adds nothing.
  actions->GetSelection()->Clear();
  listener.added.clear();
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  EXPECT_TRUE(listener.added.empty());

  // The category list moves with the arrows and shows the actions of the category moved to.
  VelUI::VelUIPaneListView* categories = library->GetCategoryList();
  ASSERT_TRUE(User::Click(Widget(*categories->GetFrame()), RowPoint(*categories, 0)));
  ASSERT_TRUE(User::Press(Qt::Key_Down));
  VelUI::QtTests::WaitUntil([categories] { return categories->GetSelection()->IsSelected(1); });
  EXPECT_TRUE(categories->GetSelection()->IsSelected(1));
  // "All" is row 0, so one step down reaches "Prepress". Its activities appear in name order,
  // although the catalogue lists "Trap Black" first.
  EXPECT_EQ(ShownActions(), (std::vector<std::string>{"Spread Black", "Trap Black", "trap white"}));
  ASSERT_TRUE(User::Press(Qt::Key_End));
  EXPECT_TRUE(categories->GetSelection()->IsSelected(3));
  ASSERT_TRUE(User::Press(Qt::Key_Home));
  EXPECT_TRUE(categories->GetSelection()->IsSelected(0));
  EXPECT_EQ(ShownActions().size(), 5u);
  listener.added.clear();
  ASSERT_TRUE(User::Press(Qt::Key_Return));
  EXPECT_TRUE(listener.added.empty()) << "a category is not an action";
  actions->RemoveListener(&listener);
}

TEST_F(LibraryPaneTest, DraggingAnActivityCarriesOnlyThatActivityAndTheLibraryTakesNoDrops)
{
  ActionListTransferHandler handler;
  // A selection of its own, separate from the one on screen, lets the handler be tried without
  // touching the pane's lists.
  VelUI::VelUIListSelection selection;
  VelUI::VelUIDefaultListModel& actions = library->GetActionModel();
  // An empty selection still yields a data object, one without formats, and not null. The caller
  // owns what CreateData returns.
  std::unique_ptr<VelUI::VelUIDataObject> empty(handler.CreateData(actions, selection));
  EXPECT_EQ(empty->GetNumberOfFormats(), 0u);
  EXPECT_FALSE(handler.CanCreateData(actions, selection));
  // The position is searched for by prototype because the selection takes model indices, which
  // need not follow the order on screen.
  int trapBlack = -1;
  for (int row = 0; row < actions.GetNumberOfItems(); ++row)
    if (Item(actions.GetItem(row)).GetActivity() == Prototype("tTrB"))
      trapBlack = row;
  ASSERT_NE(trapBlack, -1);
  selection.SetSelected(trapBlack, true);
  EXPECT_TRUE(handler.CanCreateData(actions, selection));
  std::unique_ptr<VelUI::VelUIDataObject> data(handler.CreateData(actions, selection));
  ASSERT_TRUE(data->HasFormat(ActivityTreeMimeData::sMimeType));
  ActivityTreeMimeData read;
  read.SetData(data->GetMimeData(ActivityTreeMimeData::sMimeType)->GetData());
  EXPECT_EQ(read.activity, Prototype("tTrB"));
  // Even data in the format this handler produces is refused, so an activity dragged from the
  // library cannot be dropped back into it.
  EXPECT_FALSE(handler.CanAcceptData(actions, *data, 0));
}

TEST_F(LibraryPaneTest, WithoutACatalogueBothListsStayEmptyButAll)
{
  library->SetActionsModel(nullptr);
  // Passing null replaces the catalogue set in SetUp; the row "All" belongs to the pane and
  // remains, with nothing to list.
  EXPECT_EQ(library->GetCategoryModel().GetNumberOfItems(), 1);
  EXPECT_TRUE(ShownActions().empty());
}

TEST_F(LibraryPaneTest, ADropIsFollowedOnlyForADragOfThisProcessNamingARegisteredPrototype)
{
  // A real activity at a real address that was never registered, so only the registry can tell it
  // from a prototype.
  NamedActivity unregistered("tUnr", "Never registered");
  const auto dataOf = [](std::vector<unsigned char> bytes) {
    auto data = std::make_unique<VelUI::VelUIDataObject>();
    data->AddMimeData(new VelUI::VelUIPersistentMimeData(bytes, ActivityTreeMimeData::sMimeType));
    return data;
  };
  // The bytes are well formed and name a registered prototype, so the first refusal below can come
  // only from the missing drag source.
  const auto registered = dataOf(ActivityTreeMimeData(Prototype("tTrB")).GetData());
  // No drag of this process is under way: data from another program.
  EXPECT_EQ(DroppedActivity(*registered), nullptr);

  // A drag of this process is under way while the library's action list is its source.
  VelUI::VelUIDragManager::Instance()->SetSource(library->GetActionList());
  // The same data as before is now accepted; the source set on the drag manager is the only
  // difference.
  EXPECT_EQ(DroppedActivity(*registered), Prototype("tTrB"));
  ActivityTreeMimeData foreign;
  foreign.activity = &unregistered;
  EXPECT_EQ(DroppedActivity(*dataOf(foreign.GetData())), nullptr);
  // Eight bytes have the right length but name no registered prototype. An address taken from
  // dropped data must be matched against the registry before anything is read through it.
  EXPECT_EQ(DroppedActivity(*dataOf({0xde, 0xad, 0xbe, 0xef, 0xde, 0xad, 0xbe, 0xef})), nullptr);
  EXPECT_EQ(DroppedActivity(*dataOf({1, 2})), nullptr);
  // The drag manager is shared by the whole process, so a source left set would make later tests
  // believe a drag is still under way.
  VelUI::VelUIDragManager::Instance()->SetSource(nullptr);
}

} // namespace
