// The separations dialog of the PDF output step, opened over the step's pane as the pane opens
// it: the mappings with their protected process colours, the exclude and include patterns that
// only OK stores, and Cancel putting everything back.
#include "ActivityPaneTestSupport.h"

#include "Activities/PDFOutputActivity.h"
#include "Activities/PDFOutputActivityPane.h"
#include "Activities/PDFSeparationsWindow.h"
#include "Activities/PSOutputActivity.h"
#include "Activities/PSSeparationsWindow.h"
#include "GeometryActivityTestSupport.h"
#include "Framework/ExcludeSeparationList.h"
#include "Framework/SeparationMappings.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/PaneListView.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUIStringListModel.h"
#include "VelUI/Models/VelUIStringModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPointer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace ActivityPaneTest;
using Halix::PDFSeparationsWindow;
using PagoraProcessor::SeparationMappings;

class PDFSeparations : public PaneHost {
protected:
  void SetUp() override
  {
    PaneHost::SetUp();
    Open("PDFo", nullptr, 760, 620);
  }
  // A dialog over the pane, as its options buttons open it.
  PDFSeparationsWindow* OpenDialog(bool excludeMode)
  {
    auto& step = dynamic_cast<PagoraProcessor::PDFOutputActivity&>(*activity);
    auto* dialog = new PDFSeparationsWindow(step, excludeMode);
    if (excludeMode)
      dialog->SetSeparationMappingsModel(Mappings());
    dialog->Open(pane);
    EXPECT_TRUE(VelUI::QtTests::WaitUntil([dialog] { return dialog->IsVisible(); }));
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents()); // the layout it posted
    return dialog;
  }
  SeparationMappings* Mappings()
  {
    return GeometryTest::FindProperty<SeparationMappings>(*activity, "PSos");
  }
  std::vector<Uni16String> Patterns(const char* key)
  {
    return GeometryTest::FindProperty<PagoraProcessor::ExcludeSeparationList>(*activity, key)->GetPatterns();
  }
  static std::vector<Uni16String> U(std::initializer_list<const char*> texts)
  {
    std::vector<Uni16String> list;
    for (const char* text : texts)
      list.push_back(VelSys::Uni16StringFromUTF8(text));
    return list;
  }
  // The shown cells of a list, row by row.
  static std::vector<VelUI::VelUIPaneEditEntry*> Cells(Halix::DynamicListPane* list)
  {
    std::vector<VelUI::VelUIPaneEditEntry*> cells;
    for (auto* cell : PanesOf<VelUI::VelUIPaneEditEntry>(list->GetListView()))
      if (cell->IsDeepVisible())
        cells.push_back(cell);
    return cells;
  }
  static void Answer(PDFSeparationsWindow* dialog, bool ok)
  {
    Click(ok ? dialog->GetYesButton() : dialog->GetCancelButton());
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  }
  static bool Enabled(const VelUI::VelUIPane* pane) { return WidgetOf(pane)->isEnabled(); }
  // The dialog's own picture, in the folder VEL_TEST_PICTURES names, if any.
  static void DialogPicture(PDFSeparationsWindow* dialog, const char* name)
  {
    const char* folder = std::getenv("VEL_TEST_PICTURES");
    if (folder == nullptr || *folder == '\0')
      return;
    QDir().mkpath(QString::fromUtf8(folder));
    QWidget* top = WidgetOf(dialog->GetWindowPane())->window();
    EXPECT_TRUE(top->grab().save(QDir(QString::fromUtf8(folder)).filePath(QString(name) + ".png")));
  }
};

TEST_F(PDFSeparations, ProcessColoursCannotBeMappingSourcesInTheirExactSpelling)
{
  PDFSeparationsWindow* dialog = OpenDialog(true);
  Click(dialog->GetMappingsList()->GetAddButton());
  ASSERT_EQ(Mappings()->GetNumberOfItems(), 1);
  PagoraProcessor::SeparationMapping* mapping = Mappings()->GetMapping(0);
  EXPECT_TRUE(mapping->GetFrom().empty());
  EXPECT_TRUE(mapping->IsToBePrinted());
  auto cells = Cells(dialog->GetMappingsList());
  ASSERT_EQ(cells.size(), 2u);

  struct Case {
    const char* typed;
    const char* kept;
  };
  for (const Case& c : {Case{"PANTONE 485 C", "PANTONE 485 C"}, Case{"Magenta", "PANTONE 485 C"},
                        Case{"magenta", "magenta"}, Case{"Cyan", "magenta"}, Case{"Yellowish", "Yellowish"}}) {
    Type(cells[0], c.typed);
    EXPECT_EQ(VelSys::UTF8FromUni16String(mapping->GetFrom()), c.kept) << c.typed;
    EXPECT_EQ(VelSys::UTF8FromUni16String(cells[0]->GetText()), c.kept) << c.typed;
  }
  Type(cells[1], "Black");
  EXPECT_EQ(VelSys::UTF8FromUni16String(mapping->GetTo()), "Black");
  DialogPicture(dialog, "PDsp-exclude");
  Answer(dialog, true);
  EXPECT_EQ(Mappings()->GetNumberOfItems(), 1);
  EXPECT_TRUE(activity->IsActivityDirty());
}

TEST_F(PDFSeparations, ExcludePatternsAreStoredOnOkOnly)
{
  PDFSeparationsWindow* dialog = OpenDialog(true);
  EXPECT_FALSE(Enabled(dialog->GetNamesList()));
  Click(dialog->GetExcludeBox());
  EXPECT_TRUE(Enabled(dialog->GetNamesList()));
  Click(dialog->GetNamesList()->GetAddButton());
  Click(dialog->GetNamesList()->GetAddButton());
  EXPECT_EQ(dialog->GetNamesModel()->GetString(0), VelSys::Uni16StringFromUTF8("xx*"));
  EXPECT_TRUE(Patterns("PSOE").empty());
  Answer(dialog, true);
  EXPECT_EQ(Patterns("PSOE"), U({"xx*", "xx*"})); // a pattern entered twice is kept twice
  EXPECT_EQ(StoredValue(*Commit(), "PSEE"), "1");

  // Shown again, the dialog starts from the stored patterns; OK with none left empties them.
  dialog = OpenDialog(true);
  ASSERT_EQ(dialog->GetNamesModel()->GetNumberOfItems(), 2);
  for (int row = 1; row >= 0; --row) {
    VelUI::VelUIListSelection* selection = dialog->GetNamesList()->GetListView()->GetSelection();
    selection->Clear();
    selection->SetSelected(row, true);
    Click(dialog->GetNamesList()->GetRemoveButton());
  }
  EXPECT_EQ(dialog->GetNamesModel()->GetNumberOfItems(), 0);
  Answer(dialog, true);
  EXPECT_TRUE(Patterns("PSOE").empty());
}

TEST_F(PDFSeparations, CancelPutsBackPatternsSwitchesAndMappings)
{
  Mappings()->AppendMapping().SetFrom(VelSys::Uni16StringFromUTF8("Spot 1"));
  Mappings()->GetMapping(0)->SetTo(VelSys::Uni16StringFromUTF8("Black"));
  activity->SetActivityDirty(false);

  PDFSeparationsWindow* dialog = OpenDialog(true);
  Click(dialog->GetExcludeBox());
  Click(dialog->GetNamesList()->GetAddButton());
  Click(dialog->GetMappingsList()->GetAddButton());
  Type(Cells(dialog->GetMappingsList()).at(0), "Spot 2");
  ASSERT_EQ(Mappings()->GetNumberOfItems(), 2);
  Answer(dialog, false);

  EXPECT_TRUE(Patterns("PSOE").empty());
  ASSERT_EQ(Mappings()->GetNumberOfItems(), 1);
  EXPECT_EQ(VelSys::UTF8FromUni16String(Mappings()->GetMapping(0)->GetFrom()), "Spot 1");
  EXPECT_EQ(VelSys::UTF8FromUni16String(Mappings()->GetMapping(0)->GetTo()), "Black");
  EXPECT_EQ(StoredValue(*FrameworkTest::StoredStep(*activity), "PSEE"), "0");
  EXPECT_FALSE(activity->IsActivityDirty());
}

// Each pattern and mapping keeps the stored item it was read as through the dialog: OK with a
// pattern removed and one added, and Cancel after a mapping was edited.
TEST_F(PDFSeparations, EachRowKeepsTheItemItWasReadAs)
{
  auto* exclude = GeometryTest::FindProperty<PagoraProcessor::ExcludeSeparationList>(*activity, "PSOE");
  exclude->Clear();
  exclude->AddSeparation(VelSys::Uni16StringFromUTF8("Spot*"), 11);
  exclude->AddSeparation(VelSys::Uni16StringFromUTF8("Var*"), 12);
  Mappings()->AppendMapping().SetFrom(VelSys::Uni16StringFromUTF8("Spot 1"));
  Mappings()->GetMapping(0)->SetTo(VelSys::Uni16StringFromUTF8("Black"));
  Mappings()->GetMapping(0)->SetItemIds({21, 22});

  PDFSeparationsWindow* dialog = OpenDialog(true);
  Click(dialog->GetExcludeBox());
  VelUI::VelUIListSelection* selection = dialog->GetNamesList()->GetListView()->GetSelection();
  selection->Clear();
  selection->SetSelected(0, true);
  Click(dialog->GetNamesList()->GetRemoveButton());
  Click(dialog->GetNamesList()->GetAddButton());
  Answer(dialog, true);
  EXPECT_EQ(exclude->GetPatterns(), U({"Var*", "xx*"}));
  EXPECT_EQ(exclude->GetItemIds(), (std::vector<uint64_t>{12, 0}));

  dialog = OpenDialog(true);
  Type(Cells(dialog->GetMappingsList()).at(0), "Spot 2");
  Answer(dialog, false);
  ASSERT_EQ(Mappings()->GetNumberOfItems(), 1);
  EXPECT_EQ(Mappings()->GetMapping(0)->GetItemIds(), (PagoraProcessor::SeparationMapping::ItemIds{21, 22}));
  EXPECT_EQ(exclude->GetItemIds(), (std::vector<uint64_t>{12, 0}));
}

TEST_F(PDFSeparations, IncludeModeEditsOnlyTheIncludePatterns)
{
  PDFSeparationsWindow* dialog = OpenDialog(false);
  EXPECT_EQ(dialog->GetMappingsList(), nullptr);
  EXPECT_EQ(dialog->GetExcludeBox(), nullptr);
  EXPECT_TRUE(Enabled(dialog->GetNamesList()));
  Click(dialog->GetNamesList()->GetAddButton());
  DialogPicture(dialog, "PDsp-include");
  Answer(dialog, true);
  EXPECT_EQ(Patterns("InSL"), U({"xx*"}));
  EXPECT_TRUE(Patterns("PSOE").empty());
}

TEST_F(PDFSeparations, ThePaneOptionsButtonsOpenTheDialogInItsMode)
{
  auto& pdfPane = dynamic_cast<PagoraProcessor::PDFOutputActivityPane&>(*pane);
  PanesOf<VelUI::VelUIPaneTabs>(pane).at(0)->SetActiveTab(3);
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  Click(PaneWithText<HalixCheckBox>(pane, "Include separations"));
  Click(pdfPane.GetIncludeListButton());
  QWidget* sheet = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->windowModality() == Qt::WindowModal)
      sheet = top;
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->windowTitle().remove("[*]").toStdString(), "Include only these separations");
  auto buttons = sheet->findChildren<QAbstractButton*>();
  QAbstractButton* cancel = nullptr;
  for (QAbstractButton* button : buttons)
    if (button->text().remove(QLatin1Char('&')) == "Cancel")
      cancel = button;
  ASSERT_NE(cancel, nullptr);
  QPointer<QWidget> closed(sheet);
  cancel->click();
  VelUI::QtTests::WaitUntil([&closed] { return closed.isNull() || !closed->isVisible(); });
  EXPECT_TRUE(closed.isNull() || !closed->isVisible());
}

// The exclude lists of both separations dialogs, the PostScript and the PDF one, over a new step
// as the editor makes it: its defaults stored and read back, so that its empty list holds the one
// empty pattern an empty list is stored as.
class SeparationsDialogs : public PaneHost {
protected:
  struct Shown {
    SettingsDialog* dialog;
    Halix::DynamicListPane* names;
    HalixCheckBox* exclude;
  };
  Shown OpenDialog(const std::string& kind)
  {
    Shown shown{};
    if (kind == "PSOu") {
      auto& step = dynamic_cast<PagoraProcessor::PSOutputActivity&>(*activity);
      auto* dialog = new Halix::PSSeparationsWindow(step);
      dialog->SetSeparationMappingsModel(&step.GetOutputSeparations());
      shown = {dialog, dialog->GetExcludeList(), dialog->GetExcludeBox()};
    } else {
      auto& step = dynamic_cast<PagoraProcessor::PDFOutputActivity&>(*activity);
      auto* dialog = new PDFSeparationsWindow(step, true);
      dialog->SetSeparationMappingsModel(GeometryTest::FindProperty<SeparationMappings>(*activity, "PSos"));
      shown = {dialog, dialog->GetNamesList(), dialog->GetExcludeBox()};
    }
    shown.dialog->Open(pane);
    EXPECT_TRUE(VelUI::QtTests::WaitUntil([&shown] { return shown.dialog->IsVisible(); }));
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    return shown;
  }
  // The rows of a list, as texts.
  static std::vector<std::string> Rows(const Halix::DynamicListPane& list)
  {
    std::vector<std::string> rows;
    const VelUI::VelUIListModel* model = list.GetListModel();
    for (int i = 0; model != nullptr && i < model->GetNumberOfItems(); ++i)
      rows.push_back(VelSys::UTF8FromUni16String(dynamic_cast<VelUI::VelUIStringModel&>(*model->GetItem(i)).GetString()));
    return rows;
  }
  std::vector<std::string> Patterns()
  {
    std::vector<std::string> patterns;
    for (const Uni16String& pattern :
         GeometryTest::FindProperty<PagoraProcessor::ExcludeSeparationList>(*activity, "PSOE")->GetPatterns())
      patterns.push_back(VelSys::UTF8FromUni16String(pattern));
    return patterns;
  }
};

// The stored empty list shows no row in either dialog; "+" shows the one new row, and OK stores
// that pattern alone; OK without a row keeps the list as the file holds it.
TEST_F(SeparationsDialogs, ANewStepsListShowsNoRowAndPlusStoresTheNewPatternAlone)
{
  using Strings = std::vector<std::string>;
  for (const char* kind : {"PSOu", "PDFo"}) {
    auto stored = FrameworkTest::StoredStep(*GeometryTest::NewStep(kind));
    for (const bool plus : {false, true}) {
      SCOPED_TRACE(std::string(kind) + (plus ? ", +" : ""));
      Open(kind, stored.get(), 760, 620);
      ASSERT_EQ(Patterns(), Strings{""}); // as the file holds an empty list
      Shown shown = OpenDialog(kind);
      EXPECT_EQ(Rows(*shown.names), Strings{});
      if (plus) {
        Click(shown.exclude);
        Click(shown.names->GetAddButton());
        EXPECT_EQ(Rows(*shown.names), Strings{"xx*"});
      }
      Click(shown.dialog->GetYesButton());
      ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
      auto committed = Commit();
      EXPECT_EQ(Patterns(), plus ? Strings{"xx*"} : Strings{""});
      const Xml::Element* list = FrameworkTest::StoredParameter(*committed, "PSOE");
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->getElementCount("Preference"), 1u);
      Close();
    }
  }
}

} // namespace
