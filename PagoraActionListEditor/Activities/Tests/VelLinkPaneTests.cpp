// The linked-data merge and update panes driven through the Qt layer: the save choices of the
// merge step and the extra key values of the update step, which reach the step only on commit.
#include "ActivityPaneTestSupport.h"
#include "StepKernel/ListItemIdentity.h"

#include "Framework/Tests/FrameworkTestSupport.h"
#include "Framework/VelLinkPanes.h"
#include "GeometryActivityTestSupport.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/TemplateButton.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PWSDatum.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneTabs.h"

#include <QLineEdit>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

using namespace ActivityPaneTest;
using GeometryTest::Code;
using VelSys::FourCC;

// Fixture for the merge step's pane. Its helpers find a control in `pane` by its button text or by
// its position among the panes of one type, so another template button or integer entry placed
// ahead of these changes what the tests act on.
class VelLinkPane : public PaneHost {
protected:
  Halix::PaneRadioButton* Radio(const char* title) { return PaneWithText<Halix::PaneRadioButton>(pane, title); }
  // The template buttons in tree order: the output template, then the layer name.
  Halix::TemplateButton* LayerNameButton() { return PanesOf<Halix::TemplateButton>(pane).at(1); }
  // Takes the first integer entry in the pane.
  Halix::IntegerEditEntry* Resolution() { return PanesOf<Halix::IntegerEditEntry>(pane).at(0); }
  static bool Enabled(const VelUI::VelUIPane* pane) { return WidgetOf(pane)->isEnabled(); }
  // Reads the text from the Qt widget itself, so it checks what is displayed, not the value held
  // by the property behind it. The field's widget must itself be a QLineEdit, because the cast is
  // used without a null check.
  static std::string Shown(const VelUI::VelUIPane* field)
  {
    return qobject_cast<QLineEdit*>(WidgetOf(field))->text().toStdString();
  }
};

// A new step opens on its second tab (index 1) with files chosen. The layer name and the
// resolution are disabled, each waiting for its own choice: layers for the one, the preview for
// the other.
TEST_F(VelLinkPane, NewStepSavesFilesWithoutPreview)
{
  Open("VLnk");
  auto tabs = PanesOf<VelUI::VelUIPaneTabs>(pane);
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_EQ(tabs[0]->GetActiveTab(), 1);
  EXPECT_TRUE(WidgetOf(Radio("Files"))->property("checked").toBool());
  EXPECT_FALSE(WidgetOf(Radio("Layers"))->property("checked").toBool());
  EXPECT_FALSE(Enabled(LayerNameButton()));
  EXPECT_FALSE(Enabled(Resolution()));
  // The entry shows its default even while it is disabled.
  EXPECT_EQ(Shown(Resolution()), "72");
  EXPECT_FALSE(activity->IsActivityDirty());
  Picture("VLnk-new");
}

// Covers the save choice both ways: clicked in the pane and committed, then read back from the
// stored step.
TEST_F(VelLinkPane, LayersStoreTheirCodeAndEnableTheLayerName)
{
  Open("VLnk");
  Click(Radio("Layers"));
  EXPECT_TRUE(Enabled(LayerNameButton()));
  EXPECT_TRUE(activity->IsActivityDirty());
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "SavA"), Code("lyrs"));

  // A stored step with layers opens with them chosen.
  Close();
  // Opened from the committed element without a click, so the chosen button and the enabled layer
  // name must come from reading the step.
  Open("VLnk", stored.get());
  EXPECT_TRUE(WidgetOf(Radio("Layers"))->property("checked").toBool());
  EXPECT_TRUE(Enabled(LayerNameButton()));

  // Going back must disable the layer name again and store the other code.
  Click(Radio("Files"));
  EXPECT_FALSE(Enabled(LayerNameButton()));
  EXPECT_EQ(StoredValue(*Commit(), "SavA"), Code("fils"));
}

TEST_F(VelLinkPane, PreviewEnablesAResolutionOfAtLeastTen)
{
  Open("VLnk");
  Click(PaneWithText<HalixCheckBox>(pane, "With preview"));
  ASSERT_TRUE(Enabled(Resolution()));
  // 5 is below the minimum of ten, so the commit still stores 72; the 300 typed next is accepted
  // and stored.
  Type(Resolution(), "5");
  EXPECT_EQ(StoredValue(*Commit(), "Reso"), "72");
  Type(Resolution(), "300");
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "Reso"), "300");
  EXPECT_EQ(StoredValue(*stored, "SRGB"), "1");
  Picture("VLnk-preview");

  // Shown again and committed without an edit, the step is stored as it was.
  Close();
  Open("VLnk", stored.get());
  EXPECT_TRUE(Enabled(Resolution()));
  EXPECT_EQ(Shown(Resolution()), "300");
  // The activity itself is serialised before and after the commit, so the comparison covers
  // everything it stores and not just the resolution.
  std::string before, after;
  FrameworkTest::StoredStep(*activity, &before);
  Commit();
  FrameworkTest::StoredStep(*activity, &after);
  EXPECT_EQ(after, before);
  EXPECT_FALSE(activity->IsActivityDirty());
}

// Fixture for the update step, whose extra key values are the list property 'ExKV'. Rows builds
// the expected list, StepWith stores such a list in a step to open, and StoredRows turns a stored
// step back into a list, so tests compare whole lists, order included.
class UpdateVelLinkPane : public VelLinkPane {
protected:
  Halix::DynamicListPane* KeyValues() { return PanesOf<Halix::DynamicListPane>(pane).at(0); }
  // The texts of the shown cells, row by row.
  std::vector<std::string> Cells()
  {
    // Hidden edit entries are skipped, since the list view can hold entries that are not on show.
    // A row gives its key and then its value, so three rows give six texts.
    std::vector<std::string> cells;
    for (auto* cell : PanesOf<VelUI::VelUIPaneEditEntry>(KeyValues()->GetListView()))
      if (cell->IsDeepVisible())
        cells.push_back(VelSys::UTF8FromUni16String(cell->GetText()));
    return cells;
  }
  // Reads the element into a fresh step rather than searching the XML, so the result is what the
  // step's own reader makes of it.
  PWSDatum StoredRows(const Xml::Element& stored)
  {
    auto read = GeometryTest::NewStep("ULnk");
    // Defaults go in before the read, so whatever the read does not set holds its default.
    read->SetupDefaults(nullptr);
    read->ReadPropertiesFromXML(&stored);
    PWSDatum rows;
    GeometryTest::FindProperty<StepKernel::ListProperty>(*read, "ExKV")->SaveToPWSDatum(rows);
    return rows;
  }
  // Each pair becomes one record with the key under 'PKey' and the value under 'PVal'. Pairs are
  // appended as given, so repeated and empty keys stay in the list.
  static PWSList Rows(std::initializer_list<std::pair<const char*, const char*>> pairs)
  {
    PWSList rows;
    for (const auto& [key, value] : pairs) {
      PWSRecord record;
      record.SetKey(FourCC("PKey"), PWSDatum(std::string(key)));
      record.SetKey(FourCC("PVal"), PWSDatum(std::string(value)));
      rows.AppendItem(record);
    }
    return rows;
  }
  std::unique_ptr<Xml::Element> StepWith(const PWSList& rows)
  {
    auto step = GeometryTest::NewStep("ULnk");
    GeometryTest::FindProperty<StepKernel::ListProperty>(*step, "ExKV")->ReadFromPWSDatum(rows);
    // A record index of 6 is stored along with the rows, so comparing whole steps also covers this
    // number.
    GeometryTest::FindProperty<StepKernel::IntegerProperty>(*step, "SlRc")->SetValue(6);
    return FrameworkTest::StoredStep(*step);
  }
};

// Follows one row from the Add button through a commit, then through typed changes and a second
// commit. Before each commit the activity is serialised to show that the change is still in the
// pane only.
TEST_F(UpdateVelLinkPane, AddGivesARowThatReachesTheStepOnlyOnCommit)
{
  Open("ULnk");
  auto tabs = PanesOf<VelUI::VelUIPaneTabs>(pane);
  ASSERT_EQ(tabs.size(), 1u);
  QWidget* tabsWidget = WidgetOf(tabs[0]);
  auto* bar = qobject_cast<QTabBar*>(tabsWidget);
  // The tab pane's widget may be the tab bar itself or a widget that contains it, so both are
  // tried.
  if (bar == nullptr)
    bar = tabsWidget->findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->tabText(0).toStdString(), "Database"); // the merge step's texts
  EXPECT_EQ(bar->currentIndex(), 1);
  EXPECT_TRUE(Cells().empty());

  Click(KeyValues()->GetAddButton());
  EXPECT_EQ(Cells(), (std::vector<std::string>{"xxx", ""}));
  EXPECT_TRUE(activity->IsActivityDirty());
  // The pane already shows the row and the step is dirty, yet the activity still stores no rows.
  EXPECT_EQ(StoredRows(*FrameworkTest::StoredStep(*activity)).CountListItems(), 0);
  Picture("ULnk-added");

  auto stored = Commit();
  EXPECT_EQ(StoredRows(*stored), PWSDatum(Rows({{"xxx", ""}})));

  // A key typed into its cell replaces "xxx" at the next commit.
  std::vector<VelUI::VelUIPaneEditEntry*> cells;
  // Looked up again as panes, because Type needs the control and Cells gives only texts. Index 0
  // is the key and index 1 the value.
  for (auto* cell : PanesOf<VelUI::VelUIPaneEditEntry>(KeyValues()->GetListView()))
    if (cell->IsDeepVisible())
      cells.push_back(cell);
  ASSERT_EQ(cells.size(), 2u);
  Type(cells[0], "Client");
  Type(cells[1], "Proof");
  EXPECT_EQ(StoredRows(*FrameworkTest::StoredStep(*activity)), PWSDatum(Rows({{"xxx", ""}})));
  EXPECT_EQ(StoredRows(*Commit()), PWSDatum(Rows({{"Client", "Proof"}})));
}

// Each row keeps the stored item it was read as through a commit; a row added is new.
TEST_F(UpdateVelLinkPane, EachRowKeepsTheItemItWasReadAs)
{
  auto stored = StepWith(Rows({{"Client", "a"}, {"Job", "b"}}));
  {
    // Read as the editor reads a step it shows.
    StepKernel::ListItemRecorder recorder;
    // The recorder exists only during this call. The two items read meanwhile get distinct nonzero
    // ids, while the row added after it is gone ends up with id 0.
    Open("ULnk", stored.get());
  }
  // This pointer is used again after the commit, so the commit has to update this same property
  // object.
  const auto* list = GeometryTest::FindProperty<StepKernel::ListProperty>(*activity, "ExKV");
  ASSERT_EQ(list->CountItems(), 2);
  // GetItem counts from 1, so the two items are 1 and 2.
  const std::vector<uint64_t> read = {list->GetItem(1)->GetItemId(), list->GetItem(2)->GetItemId()};
  ASSERT_NE(read[0], 0u);
  ASSERT_NE(read[1], read[0]);
  Click(KeyValues()->GetAddButton());
  Commit();
  ASSERT_EQ(list->CountItems(), 3);
  EXPECT_EQ((std::vector<uint64_t>{list->GetItem(1)->GetItemId(), list->GetItem(2)->GetItemId(), list->GetItem(3)->GetItemId()}),
            (std::vector<uint64_t>{read[0], read[1], 0}));
}

// The first and third rows share a key and the second has an empty one. A commit that looked rows
// up by key could merge or drop them; all three must come back in order.
TEST_F(UpdateVelLinkPane, RowsWithTheSameKeyAreStoredInOrderUnchanged)
{
  const PWSList rows = Rows({{"Client", "<file/>"}, {"", "empty key"}, {"Client", "second"}});
  auto stored = StepWith(rows);
  Open("ULnk", stored.get());
  EXPECT_EQ(Cells().size(), 6u);
  std::string before, after;
  FrameworkTest::StoredStep(*activity, &before);
  auto committed = Commit();
  FrameworkTest::StoredStep(*activity, &after);
  EXPECT_EQ(after, before); // the record number too
  EXPECT_EQ(StoredRows(*committed), PWSDatum(rows));
  EXPECT_FALSE(activity->IsActivityDirty());
}

// The record number shows the stored index plus one. A number below 1 is refused like any other
// out of range, and a stored index beyond the range shows clamped but stays on file unless the
// operator types another number.
TEST_F(UpdateVelLinkPane, RecordNumberRefusesZeroAndKeepsAStoredIndexOutOfRange)
{
  struct Case {
    int32_t stored;
    const char* shown;
    const char* typed; // nullptr: not edited
    const char* shownAfter;
    const char* storedAfter;
  };
  // Stored 4 shows as 5. Typing 1 stores 0, and 1000000001 stores 1000000000, the highest index
  // accepted; one more is refused, so 5 and 4 stay. Stored -7 shows as 1 but is still -7 after a
  // commit without typing.
  const Case cases[] = {
      {4, "5", "0", "5", "4"},
      {4, "5", "-3", "5", "4"},
      {4, "5", "1", "1", "0"},
      {4, "5", "1000000001", "1000000001", "1000000000"},
      {4, "5", "1000000002", "5", "4"},
      {2147483647, "1000000001", nullptr, "1000000001", "2147483647"},
      {2147483647, "1000000001", "3", "3", "2"},
      {-7, "1", nullptr, "1", "-7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " typed " + (c.typed ? c.typed : "nothing"));
    auto step = GeometryTest::NewStep("ULnk");
    // Written straight into mValue, not through SetValue, so that the step stores exactly the
    // case's number even when it is out of range.
    GeometryTest::FindProperty<StepKernel::IntegerProperty>(*step, "SlRc")->mValue = c.stored;
    const auto stored = FrameworkTest::StoredStep(*step);
    Open("ULnk", stored.get());
    auto* tabs = qobject_cast<QTabBar*>(WidgetOf(PanesOf<VelUI::VelUIPaneTabs>(pane).at(0)));
    if (tabs == nullptr)
      tabs = WidgetOf(PanesOf<VelUI::VelUIPaneTabs>(pane).at(0))->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    // The pane opens on the other tab, and the record entry has to be on show before a user can
    // type into it. The waits let the tab change and its layout finish first.
    ASSERT_TRUE(VelUI::QtTests::User::Click(tabs, tabs->tabRect(0).center()));
    ASSERT_TRUE(VelUI::QtTests::WaitUntil([tabs] { return tabs->currentIndex() == 0; }));
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the page's layout
    const Halix::IntegerEditEntry* record = PanesOf<VelLinkParametersPane>(pane).at(0)->GetRecordEntry();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Shown(record), c.shown);
    if (c.typed != nullptr) {
      ASSERT_TRUE(VelUI::QtTests::User::Retype(WidgetOf(record), c.typed));
      ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    }
    // Checked before the commit: a refused number is already replaced in the field when the typing
    // ends.
    EXPECT_EQ(Shown(record), c.shownAfter);
    EXPECT_EQ(StoredValue(*Commit(), "SlRc"), c.storedAfter);
    Close();
  }
}

// Opening and committing a new step must not write anything the pane filled in for display.
TEST_F(UpdateVelLinkPane, NewStepCommittedWithoutEditsIsUnchanged)
{
  Open("ULnk");
  std::string before, after;
  FrameworkTest::StoredStep(*activity, &before);
  Commit();
  FrameworkTest::StoredStep(*activity, &after);
  EXPECT_EQ(after, before);
}

} // namespace
