// The file-selection pane driven as an operator drives it: its rows with their own buttons, the
// editor of the selected entry, and what a commit stores.
#include "ActivityPaneTestSupport.h"

#include "Activities/SelectFileActivity.h"
#include "Framework/Tests/FrameworkTestSupport.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/StringEditEntry.h"
#include "PanelKitLib/TemplateButton.h"
#include "StepKernel/PWSDatum.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneDataEntry.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIListSelection.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace ActivityPaneTest;
using PagoraProcessor::SelectFileActivity;
using VelSys::FourCC;

PWSRecord ByName(int condition, const char* name)
{
  PWSRecord record;
  record.SetKey(FourCC("Sopt"), PWSDatum(std::string("N")));
  record.SetKey(FourCC("Sval"), PWSDatum(condition));
  record.SetKey(FourCC("Sstr"), PWSDatum(VelSys::Uni16StringFromUTF8(name)));
  return record;
}

// The four characters of a code.
std::string CodeText(uint32_t code)
{
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8)
    text += static_cast<char>((code >> shift) & 0xFFu);
  return text;
}

PWSRecord ByDocumentType() // no criteria keys at all
{
  PWSRecord record;
  record.SetKey(FourCC("Sopt"), PWSDatum(std::string("A")));
  return record;
}

// A stored step holding these records.
std::unique_ptr<Xml::Element> StepWith(const std::vector<PWSRecord>& records)
{
  SelectFileInitialise();
  SelectFileActivity step;
  step.SetupDefaults(nullptr);
  PWSList list;
  for (const PWSRecord& record : records)
    list.AppendItem(record);
  step.GetSelectList().ReadFromPWSDatum(list);
  return FrameworkTest::StoredStep(step);
}

// The entries a stored step reads back as.
struct ReadBack {
  explicit ReadBack(const Xml::Element& stored)
  {
    step.SetupDefaults(nullptr);
    step.ReadPropertiesFromXML(&stored);
  }
  PagoraProcessor::SelectFileItemModel& Entry(int index) { return step.GetSelectList().GetEntry(index); }
  int Count() { return step.GetSelectList().GetEntryCount(); }
  const PWSDatum* Key(int index, const char* key) { return Entry(index).GetSettings().GetKey(FourCC(key)); }
  SelectFileActivity step;
};

class SelectFilePane : public PaneHost {
protected:
  struct Row {
    VelUI::VelUIPaneCheckBox* allFiles;
    VelUI::VelUIPaneStaticText* text;
    VelUI::VelUIPaneImagePushButton* remove;
    VelUI::VelUIPaneImagePushButton* add;
  };

  // The shown rows, top to bottom.
  std::vector<Row> Rows()
  {
    std::vector<Row> rows;
    auto* list = PanesOf<VelUI::VelUIPaneListView>(pane).at(0);
    for (auto* text : PanesOf<VelUI::VelUIPaneStaticText>(list)) {
      if (!text->IsDeepVisible())
        continue;
      VelUI::VelUIPane* row = text->GetParent();
      auto boxes = PanesOf<VelUI::VelUIPaneCheckBox>(row);
      auto buttons = PanesOf<VelUI::VelUIPaneImagePushButton>(row);
      if (boxes.size() == 1 && buttons.size() == 2)
        rows.push_back({boxes[0], text, buttons[0], buttons[1]});
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
      return WidgetOf(a.text)->mapToGlobal(QPoint()).y() < WidgetOf(b.text)->mapToGlobal(QPoint()).y();
    });
    return rows;
  }
  std::string Text(const Row& row) { return VelSys::UTF8FromUni16String(row.text->GetText()); }
  std::vector<int> Selected()
  {
    VelUI::VelUIListSelection* selection = PanesOf<VelUI::VelUIPaneListView>(pane).at(0)->GetSelection();
    return {selection->Begin(), selection->End()};
  }
  // The popup that holds an item of that text.
  std::vector<VelUI::VelUIPanePopup*> PopupsWith(const char* item)
  {
    std::vector<VelUI::VelUIPanePopup*> found;
    for (auto* popup : PanesOf<VelUI::VelUIPanePopup>(pane))
      for (int i = 0; i < popup->GetNumberOfItems(); ++i)
        if (VelSys::UTF8FromUni16String(popup->GetString(i)) == item)
          found.push_back(popup);
    return found;
  }
  VelUI::VelUIPanePopup* PopupWith(const char* item) { return PopupsWith(item).at(0); }
  static bool Enabled(const VelUI::VelUIPane* pane) { return WidgetOf(pane)->isEnabled(); }
  static std::string Shown(const VelUI::VelUIPanePopup* popup)
  {
    return qobject_cast<QComboBox*>(WidgetOf(popup))->currentText().toStdString();
  }
  VelUI::VelUIPaneDataEntry* LabelEntry() { return PanesOf<VelUI::VelUIPaneDataEntry>(pane).at(0); }
};

TEST_F(SelectFilePane, NewStepShowsOneRowThatCannotBeRemoved)
{
  Open("SelF");
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Text(rows[0]), "Select files whose name is anything");
  EXPECT_FALSE(WidgetOf(rows[0].remove)->isEnabled());
  EXPECT_TRUE(WidgetOf(rows[0].add)->isEnabled());
  EXPECT_EQ(Selected(), std::vector<int>{0});
  EXPECT_EQ(Shown(PopupWith("By name")), "By name");
  EXPECT_EQ(Shown(PopupWith("is anything")), "is anything");
  // "Is anything" needs no name: the name field and its template button are hidden.
  auto templates = PanesOf<Halix::TemplateButton>(pane);
  ASSERT_EQ(templates.size(), 1u);
  EXPECT_FALSE(templates[0]->IsDeepVisible());
  EXPECT_FALSE(activity->IsActivityDirty());
  Picture("SelF-new");
}

TEST_F(SelectFilePane, AddCopiesTheRowAfterItAndRemoveSelectsTheRowBefore)
{
  auto stored = StepWith({ByName(2, "proof"), ByDocumentType()});
  Open("SelF", stored.get());
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Text(rows[0]), "Select files whose name contains proof");
  EXPECT_EQ(Text(rows[1]), "Select files Pagora file with a number of separations more than 0");
  EXPECT_TRUE(WidgetOf(rows[0].remove)->isEnabled());

  Click(rows[1].allFiles); // selects nothing, but ticks row 1 only
  Click(rows[0].add);
  rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Text(rows[1]), Text(rows[0]));
  EXPECT_EQ(Selected(), std::vector<int>{1});
  EXPECT_EQ(Shown(PopupWith("By name")), "By name");
  EXPECT_TRUE(activity->IsActivityDirty());

  auto committed = Commit();
  ReadBack back(*committed);
  ASSERT_EQ(back.Count(), 3);
  EXPECT_EQ(back.Entry(1).GetKind(), "N");
  EXPECT_EQ(back.Key(1, "Sstr")->GetUni16String(), VelSys::Uni16StringFromUTF8("proof"));
  EXPECT_FALSE(back.Entry(0).GetAllFiles());
  EXPECT_FALSE(back.Entry(1).GetAllFiles());
  EXPECT_TRUE(back.Entry(2).GetAllFiles());

  // Removing row 0 selects the row that takes its place; the last row cannot go.
  Click(Rows()[0].remove);
  EXPECT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Selected(), std::vector<int>{0});
  Click(Rows()[0].remove);
  rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Text(rows[0]), "Select files Pagora file with a number of separations more than 0");
  EXPECT_FALSE(WidgetOf(rows[0].remove)->isEnabled());
  Picture("SelF-rows");
}

// Keys routed as the running program routes them: through the command chain to the focused pane.
class SelectFilePaneInChain : public SelectFilePane {
protected:
  void SetUp() override
  {
    SelectFilePane::SetUp();
    application->RunPre();
  }
  void TearDown() override
  {
    Close();
    application->RunPost();
    SelectFilePane::TearDown();
  }
};

// Space gives a row's all-files box what a click gives it, where the operator has the keyboard:
// on the row (a click on its text selects it and gives the list the keyboard, the arrows move
// it) or on the box itself (a click on the box leaves it there).
TEST_F(SelectFilePaneInChain, SpaceTicksARowsAllFilesBoxAsAClickDoes)
{
  namespace User = VelUI::QtTests::User;
  auto stored = StepWith({ByName(2, "proof"), ByDocumentType()});
  Open("SelF", stored.get());
  auto ticks = [this] {
    std::vector<bool> on;
    for (const Row& row : Rows())
      on.push_back(row.allFiles->IsSelected());
    return on;
  };
  auto space = [] {
    ASSERT_TRUE(User::Press(Qt::Key_Space));
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  };
  QWidget* list = WidgetOf(PanesOf<VelUI::VelUIPaneListView>(pane).at(0));

  Click(Rows()[1].text);
  ASSERT_EQ(Selected(), std::vector<int>{1});
  ASSERT_TRUE(User::IsFocusIn(list));
  space();
  EXPECT_EQ(ticks(), (std::vector<bool>{false, true}));
  EXPECT_TRUE(activity->IsActivityDirty()) << "a tick by key changes the step as a click does";
  ASSERT_TRUE(User::Press(Qt::Key_Up));
  ASSERT_EQ(Selected(), std::vector<int>{0});
  space();
  space();
  space();
  EXPECT_EQ(ticks(), (std::vector<bool>{true, true}));
  EXPECT_EQ(Selected(), std::vector<int>{0});
  EXPECT_TRUE(User::IsFocusIn(list));

  Click(Rows()[1].allFiles);
  EXPECT_EQ(ticks(), (std::vector<bool>{true, false}));
  EXPECT_TRUE(User::IsFocusIn(WidgetOf(Rows()[1].allFiles))) << "the clicked box keeps the keyboard";
  space();
  EXPECT_EQ(ticks(), (std::vector<bool>{true, true}));
  space();
  EXPECT_EQ(ticks(), (std::vector<bool>{true, false}));
  EXPECT_EQ(Selected(), std::vector<int>{0}) << "a box ticks without selecting its row";

  auto committed = Commit();
  ReadBack back(*committed);
  ASSERT_EQ(back.Count(), 2);
  EXPECT_TRUE(back.Entry(0).GetAllFiles());
  EXPECT_FALSE(back.Entry(1).GetAllFiles());
}

TEST_F(SelectFilePane, DocumentTypePagesFollowTheFormat)
{
  auto stored = StepWith({ByDocumentType()});
  Open("SelF", stored.get());
  EXPECT_EQ(Shown(PopupWith("By name")), "By document type");
  auto comparisons = PopupsWith("equal to");
  ASSERT_EQ(comparisons.size(), 2u);
  EXPECT_EQ(Shown(comparisons[0]), "more than");
  EXPECT_TRUE(Enabled(comparisons[0]));
  EXPECT_FALSE(Enabled(comparisons[1])); // a Pagora document has no page count
  Picture("SelF-documenttype");

  Choose(PopupWith("PostScript"), "PDF");
  EXPECT_TRUE(Enabled(comparisons[1]));
  EXPECT_TRUE(activity->IsActivityDirty());
  EXPECT_EQ(Text(Rows()[0]), "Select files PDF file with a number of separations more than 0");
  Choose(comparisons[1], "less than");

  auto committed = Commit();
  ReadBack back(*committed);
  EXPECT_EQ(back.Key(0, "SFFm")->GetEnumeration(), FourCC("PDF_"));
  EXPECT_EQ(back.Key(0, "PgOp")->GetInteger(), 1);
  EXPECT_EQ(back.Key(0, "BOri")->GetEnumeration(), FourCC("OrAl"));
  EXPECT_EQ(back.Key(0, "BWma")->GetInteger(), static_cast<int32_t>(72000.0 * 2000 / 25.4));

  Choose(PopupWith("PDF"), "Pagora");
  EXPECT_FALSE(Enabled(comparisons[1]));
}

TEST_F(SelectFilePane, ChangingTheKindReplacesTheCriteria)
{
  auto stored = StepWith({ByName(2, "proof")});
  Open("SelF", stored.get());
  Choose(PopupWith("By name"), "By document type");
  EXPECT_EQ(Text(Rows()[0]), "Select files Pagora file with a number of separations more than 0");
  auto committed = Commit();
  ReadBack back(*committed);
  EXPECT_EQ(back.Entry(0).GetKind(), "A");
  EXPECT_EQ(back.Key(0, "Sstr"), nullptr);
  EXPECT_EQ(back.Key(0, "Send"), nullptr);
  ASSERT_NE(back.Key(0, "SFFm"), nullptr);
}

TEST_F(SelectFilePane, NameConditionLabelAndOverwriteReachTheEntry)
{
  Open("SelF");
  Choose(PopupWith("is anything"), "ends with");
  auto templates = PanesOf<Halix::TemplateButton>(pane);
  EXPECT_TRUE(templates.at(0)->IsDeepVisible());
  auto names = PanesOf<Halix::StringEditEntry>(pane);
  ASSERT_EQ(names.size(), 1u);
  ASSERT_TRUE(names[0]->IsDeepVisible());
  Type(names[0], "_final.pdf");
  EXPECT_EQ(Text(Rows()[0]), "Select files whose name ends with _final.pdf");

  // The label is edited only for files taken from actions.
  EXPECT_FALSE(Enabled(LabelEntry()));
  Choose(PopupWith("From inputs"), "From actions");
  ASSERT_TRUE(Enabled(LabelEntry()));
  EXPECT_EQ(VelSys::UTF8FromUni16String(LabelEntry()->GetText()), "*");
  Type(LabelEntry(), "Proofs");
  Click(PaneWithText<VelUI::VelUIPaneCheckBox>(pane, "Overwrite the file smart name"));
  Picture("SelF-byname");

  auto committed = Commit();
  ReadBack back(*committed);
  EXPECT_EQ(back.Key(0, "Sval")->GetInteger(), 1);
  EXPECT_EQ(back.Key(0, "Sstr")->GetUni16String(), VelSys::Uni16StringFromUTF8("_final.pdf"));
  EXPECT_EQ(back.Entry(0).GetSelectFrom().GetValue(), static_cast<int32_t>(FourCC("Sact")));
  EXPECT_EQ(back.Entry(0).GetLabel(), "Proofs");
  EXPECT_TRUE(back.Entry(0).GetOverwrite());

  // Back to the inputs: the label stays but cannot be edited.
  Choose(PopupWith("From actions"), "From inputs");
  EXPECT_FALSE(Enabled(LabelEntry()));
  EXPECT_EQ(VelSys::UTF8FromUni16String(LabelEntry()->GetText()), "Proofs");
}

// Committing without an edit stores what was shown: every value of a stored step, in its
// stored form; a new step gains only the by-name keys at the values that stand for them.
TEST_F(SelectFilePane, CommitWithoutEditsKeepsEveryValue)
{
  PWSRecord document = ByDocumentType();
  document.SetKey(FourCC("SFFm"), PWSDatum::MakeEnumeration(FourCC("PS__")));
  document.SetKey(FourCC("ABox"), PWSDatum::MakeEnumeration(FourCC("Trim")));
  document.SetKey(FourCC("Sval"), PWSDatum(0));
  document.SetKey(FourCC("Ssta"), PWSDatum(4));
  document.SetKey(FourCC("PgOp"), PWSDatum(1));
  document.SetKey(FourCC("PgCt"), PWSDatum(12));
  document.SetKey(FourCC("BWmi"), PWSDatum(7200));
  document.SetKey(FourCC("BWma"), PWSDatum(720000));
  document.SetKey(FourCC("BHmi"), PWSDatum(3600));
  document.SetKey(FourCC("BHma"), PWSDatum(360000));
  document.SetKey(FourCC("BOri"), PWSDatum::MakeEnumeration(FourCC("OrLs")));
  document.SetKey(FourCC("From"), PWSDatum::MakeEnumeration(FourCC("Sact")));
  document.SetKey(FourCC("FrmL"), PWSDatum(std::string("Proofs")));
  document.SetKey(FourCC("Sall"), PWSDatum(true));
  document.SetKey(FourCC("OvFS"), PWSDatum(true));
  PWSRecord named = ByName(7, "^[A-Z]+_\\d+\\.pdf$");
  named.SetKey(FourCC("Ssta"), PWSDatum(3));
  named.SetKey(FourCC("Send"), PWSDatum(40));
  auto stored = StepWith({named, document});
  Open("SelF", stored.get());
  EXPECT_EQ(Text(Rows().at(0)), "Select files whose name matches the regular expression ^[A-Z]+_\\d+\\.pdf$");
  Click(Rows().at(1).text);
  EXPECT_EQ(Selected(), std::vector<int>{1});
  EXPECT_EQ(Shown(PopupWith("By name")), "By document type");
  EXPECT_EQ(Shown(PopupWith("Pagora")), "PostScript");
  EXPECT_EQ(Shown(PopupWith("Portrait")), "Landscape");
  EXPECT_EQ(Shown(PopupWith("Media box")), "Trim box");
  EXPECT_TRUE(Enabled(LabelEntry()));
  EXPECT_EQ(VelSys::UTF8FromUni16String(LabelEntry()->GetText()), "Proofs");
  EXPECT_TRUE(PaneWithText<VelUI::VelUIPaneCheckBox>(pane, "Overwrite the file smart name")->IsSelected());
  Picture("SelF-stored");

  // The same keys with the same values; the view's keys come first in a rewritten record.
  auto committed = Commit();
  ReadBack original(*stored), back(*committed);
  ASSERT_EQ(back.Count(), original.Count());
  for (int i = 0; i < original.Count(); ++i) {
    const PWSRecord& was = original.Entry(i).GetSettings();
    const PWSRecord& is = back.Entry(i).GetSettings();
    EXPECT_EQ(is.CountKeys(), was.CountKeys()) << i;
    for (int32_t k = 1; k <= was.CountKeys(); ++k) {
      const uint32_t key = was.GetKeyAt(k);
      ASSERT_NE(is.GetKey(key), nullptr) << i << " " << k;
      EXPECT_EQ(*is.GetKey(key), *was.GetKey(key)) << i << " " << k;
    }
  }
  EXPECT_FALSE(activity->IsActivityDirty());
}

// A stored value that no item of an entry's popup carries is shown as an extra item of its
// number and stays through an edit of another field of the entry, its commit and the step's
// storing; the field edited is stored. Both kinds of entry, each popup of its editor.
TEST_F(SelectFilePane, AValueNoItemCarriesStaysThroughAnEditOfAnotherField)
{
  struct Case {
    const char* key;
    PWSDatum held;
    bool byName;
  };
  const Case cases[] = {
    {"SFFm", PWSDatum::MakeEnumeration(FourCC("TIFF")), false},
    {"ABox", PWSDatum::MakeEnumeration(FourCC("Bogu")), false},
    {"BOri", PWSDatum::MakeEnumeration(FourCC("OrSq")), false},
    {"Sval", PWSDatum(7), false},
    {"PgOp", PWSDatum(-1), false},
    {"From", PWSDatum::MakeEnumeration(FourCC("Sxyz")), false},
    {"Sval", PWSDatum(9), true},
    {"From", PWSDatum::MakeEnumeration(FourCC("Sxyz")), true},
  };
  const auto check = [this](const Case& c) {
    SCOPED_TRACE(std::string(c.key) + (c.byName ? " by name" : " by document type"));
    PWSRecord record = c.byName ? ByName(2, "proof") : ByDocumentType();
    if (!c.byName) {
      record.SetKey(FourCC("SFFm"), PWSDatum::MakeEnumeration(FourCC("PDF_")));
      record.SetKey(FourCC("Ssta"), PWSDatum(3));
    }
    record.SetKey(FourCC(c.key), c.held);
    auto stored = StepWith({ByName(4, ""), record});
    Open("SelF", stored.get());
    Click(Rows().at(1).text);
    ASSERT_EQ(Selected(), std::vector<int>{1});
    // A code among codes is shown by its characters, a number by its number.
    const std::string number = c.held.GetDataType() == PWSDatum::kEnumeration
                                   ? CodeText(static_cast<uint32_t>(c.held.GetInteger()))
                                   : std::to_string(c.held.GetInteger());
    auto showing = PopupsWith(number.c_str());
    EXPECT_EQ(showing.size(), 1u);
    for (auto* popup : showing)
      EXPECT_EQ(Shown(popup), number);

    // Another field of the entry: the name, or the number of separations.
    if (c.byName) {
      Type(PanesOf<Halix::StringEditEntry>(pane).at(0), "final");
    } else {
      std::vector<Halix::IntegerEditEntry*> counts;
      for (auto* edit : PanesOf<Halix::IntegerEditEntry>(pane))
        if (edit->IsDeepVisible())
          counts.push_back(edit);
      ASSERT_EQ(counts.size(), 2u);
      Type(counts[0], "4");
    }
    EXPECT_TRUE(activity->IsActivityDirty());
    auto committed = Commit();
    ReadBack back(*committed);
    ASSERT_EQ(back.Count(), 2);
    ASSERT_NE(back.Key(1, c.key), nullptr);
    EXPECT_EQ(back.Key(1, c.key)->GetInteger(), c.held.GetInteger());
    EXPECT_EQ(back.Key(1, c.key)->GetDataType(), c.held.GetDataType());
    if (c.byName)
      EXPECT_EQ(back.Key(1, "Sstr")->GetUni16String(), VelSys::Uni16StringFromUTF8("final"));
    else
      EXPECT_EQ(back.Key(1, "Ssta")->GetInteger(), 4);
    for (auto* popup : showing)
      EXPECT_EQ(Shown(popup), number);
  };
  for (const Case& c : cases) {
    check(c);
    Close();
  }
}

// The extra item goes once another item is picked, and the pick is stored.
TEST_F(SelectFilePane, AnItemPickedReplacesTheValueNoItemCarries)
{
  PWSRecord record = ByDocumentType();
  record.SetKey(FourCC("BOri"), PWSDatum::MakeEnumeration(FourCC("OrSq")));
  auto stored = StepWith({record});
  Open("SelF", stored.get());
  VelUI::VelUIPanePopup* orientation = PopupWith("OrSq");
  Choose(orientation, "Portrait");
  EXPECT_TRUE(PopupsWith("OrSq").empty());
  auto committed = Commit();
  ReadBack back(*committed);
  EXPECT_EQ(back.Key(0, "BOri")->GetEnumeration(), FourCC("OrPt"));
}

TEST_F(SelectFilePane, CommitWithoutEditsKeepsANewStepsDefaults)
{
  Open("SelF");
  auto committed = Commit();
  EXPECT_FALSE(activity->IsActivityDirty());
  ReadBack back(*committed);
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(back.Entry(0).GetKind(), "N");
  EXPECT_EQ(back.Key(0, "Sval")->GetInteger(), 4);
  EXPECT_EQ(back.Key(0, "Ssta")->GetInteger(), 0);
  EXPECT_EQ(back.Key(0, "Send")->GetInteger(), 500);
  EXPECT_TRUE(back.Key(0, "Sstr")->GetUni16String().empty());
  EXPECT_FALSE(back.Entry(0).GetAllFiles());
  EXPECT_FALSE(back.Entry(0).GetOverwrite());
  EXPECT_EQ(back.Entry(0).GetLabel(), "*");
  EXPECT_EQ(back.Entry(0).GetSelectFrom().GetValue(), static_cast<int32_t>(FourCC("SInp")));
}

// The list opens with a viewport of all its rows up to five, of three rows beyond.
TEST_F(SelectFilePane, ViewportShowsUpToFiveRows)
{
  const struct {
    int entries;
    int rows;
  } cases[] = {{1, 1}, {4, 4}, {5, 5}, {6, 3}, {7, 3}};
  auto listHeight = [this](int entries) {
    auto stored = StepWith(std::vector<PWSRecord>(static_cast<std::size_t>(entries), ByName(2, "a")));
    Open("SelF", stored.get());
    auto* list = PanesOf<VelUI::VelUIPaneListView>(pane).at(0);
    unsigned int width = 0, height = 0;
    list->GetStandardSize(width, height);
    const int rowHeight = list->GetRowHeight();
    Close();
    return std::make_pair(static_cast<int>(height), rowHeight);
  };
  const auto [oneRow, rowHeight] = listHeight(1);
  ASSERT_GT(rowHeight, 0);
  for (const auto& c : cases)
    EXPECT_EQ(listHeight(c.entries).first - oneRow, (c.rows - 1) * rowHeight) << c.entries;
}

// In a window too low for its rows, a fifth entry makes the window one row taller; a sixth
// does not.
TEST_F(SelectFilePane, AFifthEntryGrowsALowWindowByOneRow)
{
  auto stored = StepWith(std::vector<PWSRecord>(4, ByName(2, "a")));
  Open("SelF", stored.get(), 640, 300);
  const int rowHeight = PanesOf<VelUI::VelUIPaneListView>(pane).at(0)->GetRowHeight();
  unsigned int width = 0, before = 0, after = 0;
  window->GetSize(width, before);
  Click(Rows().front().add);
  // The window takes its new size from the event loop.
  VelUI::QtTests::WaitUntil([&] {
    window->GetSize(width, after);
    return after != before;
  });
  EXPECT_EQ(static_cast<int>(after), static_cast<int>(before) + rowHeight);
  EXPECT_EQ(Selected(), std::vector<int>{1});
  Click(Rows().front().add);
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // a resize the new row posted
  window->GetSize(width, before);
  EXPECT_EQ(before, after);
}

// An entry announces a new description only when it differs, so describing the shown rows
// again marks nothing.
TEST(SelectFileItemModel, AnnouncesOnlyAChangedDescription)
{
  struct Counter : VelSys::Listener {
    int changes = 0;
    bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter*) override
    {
      changes += message == FourCC("modc") ? 1 : 0;
      return true;
    }
  } counter;
  PagoraProcessor::SelectFileListModel list;
  list.MakeSelectAnyFile();
  list.MakeSelectAnyFile();
  auto& entry = list.GetEntry(0);
  entry.AddListener(&counter);
  entry.SetDescription(VelSys::Uni16StringFromUTF8("whose name is anything"));
  entry.SetDescription(VelSys::Uni16StringFromUTF8("whose name is anything"));
  EXPECT_EQ(counter.changes, 1);
  entry.RemoveListener(&counter);
  EXPECT_FALSE(list.CanExtractItem(0));
  EXPECT_TRUE(list.CanExtractItem(1));
  EXPECT_TRUE(list.CanInsertItem(2));
  EXPECT_TRUE(list.GetEntry(0).CanBeDeleted());
}

} // namespace
