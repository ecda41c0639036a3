// The PostScript import pane driven through the Qt layer: the toolbar and its cards, the
// enabling every card switch re-applies, the image resolution in its unit, the colour list's
// rows, the OPI card's folder mappings on commit, the ink-book row, and that showing and
// committing a stored step changes nothing; then every dialog the cards open (font folders,
// colour management, the template editor, the server browser of the path fields, the colour
// chooser and the colour list's file dialogs) answered with OK, Cancel and the close box.
#include "ActivityPaneTestSupport.h"

#include "Activities/PSImportActivity.h"
#include "Activities/PSImportColorsPane.h"
#include "Activities/PSImportPane.h"
#include "Activities/ProcessorActionLib.h"
#include "ContainerServer/ContainerServer.h"
#include "Framework/FolderMappingPanes.h"
#include "Framework/PictureFolderMappingList.h"
#include "Framework/Tests/FrameworkTestSupport.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixComboBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/HalixServerManager.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/StringEditEntry.h"
#include "PanelKitLib/TemplateButton.h"
#include "ProcessorSetupUI/Private/Source/ContainerBrowser.h"
#include "ProcessorSetupUI/Private/Source/InkBooks.h"
#include "ProcessorSetupUI/Private/Source/TemplateWindow.h"
#include "QMTypes/QM_TDict.h"
#include "QMTypes/QM_TString.h"
#include "QMTypes/QM_TURL.h"
#include "StepKernel/PWSDatum.h"
#include "Tools/WorkflowServerStandIn/Services/ContainerService.h"
#include "Tools/WorkflowServerStandIn/Services/FileServerService.h"
#include "Tools/WorkflowServerStandIn/WorkflowServer.h"
#include "VelGenLib/Messages.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Tests/TemporaryFolder.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneDisclosablePane.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneIndicators.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneTreeView.h"
#include "VelUI/Controls/VelUIPaneTreeViewFrame.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Qt/Tests/QtHeaderTitles.h"
#include "VelUI/Qt/VelUIQtSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace ActivityPaneTest;
using Halix::PSImportPane;
using PagoraProcessor::PSImportActivity;
using PagoraProcessor::PSImportColor;
using VelSys::FourCC;

// Common fixture of the PostScript import tests. PaneHost supplies the open pane and its activity;
// the helpers here reach into both, so a test can act through the widgets and then read the result
// from the step's own members or from its stored XML. Pointers and references taken from the pane
// or activity belong to one Open and have to be fetched again after a Close.
class ImportPane : public PaneHost {
protected:
  void TearDown() override
  {
    // The ink-book table is a global that outlives the fixture. A test that fills it would
    // otherwise leave its books to whichever test runs next.
    gColorInkBooksDB.clear();
    PaneHost::TearDown();
  }

  // A cast to a reference throws when the object has another type, so opening the wrong kind of
  // step ends the test here instead of letting it work on a wrong pointer.
  PSImportPane& Pane() { return dynamic_cast<PSImportPane&>(*pane); }
  PSImportActivity& Import() { return dynamic_cast<PSImportActivity&>(*activity); }
  // The card constant doubles as the index of the toolbar button, so the order of the constants
  // and that of the buttons must agree. Going through the button runs the same switching code that
  // the operator's click does.
  void ShowCard(int card) { Click(Pane().GetToolbar()->GetButton(card)); }
  VelUI::VelUIPaneContaining* Card(int card) { return Pane().GetCard(card); }
  static bool Enabled(const VelUI::VelUIPane* pane) { return pane->IsEnabled(); }
  static std::string Shown(const VelUI::VelUIPane* field)
  {
    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(field));
    // A pane whose widget is no line edit yields a marker text, so the comparison in the test
    // fails with a readable value instead of crashing on a null pointer.
    return edit ? edit->text().toStdString() : "<no field>";
  }
  // The values the colour, gradation and OPI enabling follow, all on or all off.
  void SetEnablingSources(bool on)
  {
    // The values are written straight into the step and no pane is told of it. The enabling on the
    // cards therefore stays as it was until something re-applies it, which is what the enabling
    // test relies on.
    PagoraProcessor::ImportSettings& settings = Import().mImportSettings;
    settings.ConvertCVC = on;
    settings.BlendOptimize = on;
    settings.OpiSwap = on;
  }
  std::string Description()
  {
    return VelSys::UTF8FromUni16String(Pane().GetToolbar()->GetDescriptionText()->GetText());
  }
  // Builds a step from the defaults, lets the caller alter it and returns only its XML; the step
  // itself is destroyed on return. The XML can be given to Open any number of times, and it also
  // serves as the expected value when a committed property is compared.
  std::unique_ptr<Xml::Element> StepWith(const std::function<void(PSImportActivity&)>& change)
  {
    ProcessorActionLibInitialize();
    std::unique_ptr<StepKernel::Activity> step(StepKernel::Activity::CreateActivity(FourCC("PSIN")));
    step->SetupDefaults(nullptr);
    change(dynamic_cast<PSImportActivity&>(*step));
    return FrameworkTest::StoredStep(*step);
  }
  // Showing the stored step and committing it without an edit stores it byte for byte again.
  void ExpectUnchangedByCommit()
  {
    // The first text is taken from the live activity at the moment of the call, not from the XML
    // the pane was opened with. A caller that has already edited the step would therefore be
    // comparing against the edited state.
    std::string before, after;
    FrameworkTest::StoredStep(*activity, &before);
    Commit();
    FrameworkTest::StoredStep(*activity, &after);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(activity->IsActivityDirty());
  }
};

TEST_F(ImportPane, ANewPaneShowsThePageCardAndEachButtonItsCard)
{
  Open("PSIN", nullptr, 760, 600);
  EXPECT_EQ(Pane().GetShownCard(), PSImportPane::kPageCard);
  EXPECT_EQ(Pane().GetToolbar()->GetSelectedIndex(), 0);
  EXPECT_EQ(Description(), "Page settings");
  EXPECT_TRUE(Card(PSImportPane::kPageCard)->IsDeepVisible());
  // Building the pane and filling its fields must not count as an edit.
  EXPECT_FALSE(activity->IsActivityDirty());
  Picture("PSIN-page");

  struct Case {
    int card;
    const char* description;
    const char* picture;
  };
  // The page card comes last because it is already showing at the start: a click on its button
  // would switch nothing. At the end it proves the way back to the first card, with a picture name
  // of its own so that it does not collide with the one taken on opening.
  const Case cases[] = {
    {PSImportPane::kFontCard, "Font settings", "PSIN-fonts"},
    {PSImportPane::kColorCard, "Color settings", "PSIN-colors"},
    {PSImportPane::kGradationCard, "Blends, shadings and gradations", "PSIN-gradations"},
    {PSImportPane::kLinksCard, "Links", "PSIN-links"},
    {PSImportPane::kOPICard, "OPI", "PSIN-opi"},
    {PSImportPane::kImageCard, "Image settings", "PSIN-images"},
    {PSImportPane::kGeneralCard, "General settings", "PSIN-general"},
    {PSImportPane::kCertifiedPDFCard, "Certified PDF", "PSIN-certified"},
    {PSImportPane::kPageCard, "Page settings", "PSIN-page-again"},
  };
  for (const Case& c : cases) {
    ShowCard(c.card);
    EXPECT_EQ(Pane().GetShownCard(), c.card);
    EXPECT_EQ(Description(), c.description);
    // The card is asked for its visibility as well as its number, since the shown-card index alone
    // would not reveal a card that stayed hidden.
    EXPECT_TRUE(Card(c.card)->IsDeepVisible()) << c.description;
    Picture(c.picture);
  }
  // Nine switches have gone by without an edit, so the step must still count as untouched.
  EXPECT_FALSE(activity->IsActivityDirty());
}

TEST_F(ImportPane, EveryCardSwitchReappliesTheColourBlendAndOPIEnabling)
{
  Open("PSIN", nullptr, 760, 600);
  // The panes are picked by their position among those of their type on the card. Adding a popup
  // or entry ahead of them shifts the index, and the test would then watch another control.
  auto* convertTo = PanesOf<HalixPopup>(Card(PSImportPane::kColorCard)).at(0);
  auto* blends = PanesOf<Halix::DoubleEditEntry>(Card(PSImportPane::kGradationCard)).at(0);
  auto* sampleExtension = PanesOf<Halix::StringEditEntry>(Card(PSImportPane::kOPICard)).at(0);
  auto* mappings = PanesOf<FolderMappingPane>(Card(PSImportPane::kOPICard)).at(0);
  // The defaults leave these two disabled. That is checked first because finding them enabled
  // later would otherwise prove nothing.
  EXPECT_FALSE(Enabled(convertTo));
  EXPECT_FALSE(Enabled(blends));

  // Values changed behind the cards' backs show on the next switch, whichever card it shows.
  SetEnablingSources(true);
  // The links card holds none of the four panes checked below, so they can only become enabled if
  // a switch refreshes the hidden cards as well as the one coming up.
  ShowCard(PSImportPane::kLinksCard);
  EXPECT_TRUE(Enabled(convertTo));
  EXPECT_TRUE(Enabled(blends));
  EXPECT_TRUE(Enabled(sampleExtension));
  EXPECT_TRUE(Enabled(mappings));
  SetEnablingSources(false);
  ShowCard(PSImportPane::kPageCard);
  EXPECT_FALSE(Enabled(convertTo));
  EXPECT_FALSE(Enabled(blends));
  EXPECT_FALSE(Enabled(sampleExtension));
  EXPECT_FALSE(Enabled(mappings));

  // A click on the button already chosen changes nothing.
  SetEnablingSources(true);
  // The page card is already up from the step before, so no switch takes place and the popup keeps
  // its disabled state although its source value is now on.
  ShowCard(PSImportPane::kPageCard);
  EXPECT_FALSE(Enabled(convertTo));

  // Within the OPI card its own box does the same at once.
  SetEnablingSources(false);
  // With the sources off again this switch brings the cards back to the disabled state, so the
  // click below takes OpiSwap from 0 to 1 and the enabling that follows comes from the box alone.
  ShowCard(PSImportPane::kOPICard);
  Click(PaneWithText<HalixCheckBox>(Card(PSImportPane::kOPICard), "Perform OPI swap"));
  EXPECT_EQ(Import().mImportSettings.OpiSwap, 1);
  EXPECT_TRUE(Enabled(sampleExtension));
  EXPECT_TRUE(activity->IsActivityDirty());
}

TEST_F(ImportPane, TheImageResolutionIsShownInItsUnitAndStoredInPixelsPerInch)
{
  // 254 pixels per inch is exactly 100 per centimetre (254 / 2.54), so both units show a whole
  // number and no rounding blurs the comparison.
  auto stored = StepWith([](PSImportActivity& step) { step.mImportSettings.TiffResolution.SetValue(254); });
  Open("PSIN", stored.get(), 760, 600);
  ShowCard(PSImportPane::kImageCard);
  VelUI::VelUIPaneContaining* card = Card(PSImportPane::kImageCard);
  auto* entry = PanesOf<Halix::DoubleEditEntry>(card).at(0);
  // The third popup of the card is the unit. It is found by position, so another popup placed
  // before it would change the index.
  auto* unit = PanesOf<HalixPopup>(card).at(2);
  EXPECT_EQ(Shown(entry), "254");
  Choose(unit, "ppcm");
  EXPECT_EQ(Shown(entry), "100");
  // Changing the unit changes only what is displayed. The stored value must be the one the step
  // came with, not a value converted to centimetres or converted there and back.
  EXPECT_EQ(StoredValue(*Commit(), "PTrs"), StoredValue(*stored, "PTrs"));
  Type(entry, "50");
  Picture("PSIN-images-ppcm");
  // 50 per centimetre times 2.54 gives 127 per inch. The typed number is read in the unit on
  // display, while the property keeps pixels per inch.
  EXPECT_DOUBLE_EQ(Import().mImportSettings.TiffResolution.GetValue(), 127.0);
  Choose(unit, "ppi");
  EXPECT_EQ(Shown(entry), "127");
  auto committed = Commit();
  // The expected text comes from storing a fresh step set to 127, so the test does not depend on
  // how the number is written in the XML.
  EXPECT_EQ(StoredValue(*committed, "PTrs"), StoredValue(*StepWith([](PSImportActivity& step) {
              step.mImportSettings.TiffResolution.SetValue(127);
            }), "PTrs"));
}

TEST_F(ImportPane, AnAddedColourRowIsTheUsersWithoutColourAndReachesTheStep)
{
  // Both settings are run because a new row takes its convert mark from "Convert all custom
  // colors", while everything else about it stays the same.
  for (int convertAll : {0, 1}) {
    // On the first pass nothing has been opened yet, so Close has to cope with that. On the second
    // it removes the pane of the previous step before the next one is opened.
    Close();
    auto stored = StepWith([convertAll](PSImportActivity& step) {
      step.mImportSettings.ConvertAllCustomColors = convertAll;
    });
    Open("PSIN", stored.get(), 760, 700);
    ShowCard(PSImportPane::kColorCard);
    auto* colors = PanesOf<PSImportColorsPane>(Card(PSImportPane::kColorCard)).at(0);
    // The colour list sits inside a disclosable pane. It is opened, and the posted events are
    // delivered, before the add button is clicked, so that the click meets a list that has been
    // laid out.
    PanesOf<VelUI::VelUIPaneDisclosablePane>(Card(PSImportPane::kColorCard)).at(0)->SetDisclosed(true);
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    Click(colors->GetListPane()->GetAddButton());
    // An assertion rather than an expectation, because the next line takes a reference to row 0
    // and would have nothing to refer to in an empty list.
    ASSERT_EQ(Import().mSeparations.GetNumberOfItems(), 1);
    const PSImportColor& row = *Import().mSeparations.GetColor(0);
    EXPECT_EQ(row.name, "xxx");
    EXPECT_EQ(row.rename, "");
    // The four bytes are copied into a vector of int so that a failure prints numbers instead of
    // characters.
    EXPECT_EQ(std::vector<int>(row.cmyk, row.cmyk + 4), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(row.originFlags, PSImportColor::kUserDefined);
    EXPECT_EQ(row.convert, convertAll == 1);
    EXPECT_FALSE(row.exclude);
    EXPECT_TRUE(activity->IsActivityDirty());
    if (convertAll == 1)
      Picture("PSIN-colors-row");
    auto committed = Commit();
    // The committed XML is read into a second, independent activity. This shows that the row was
    // really written, which the first activity's memory could not show. The defaults are set up
    // before the read, so the XML is laid over a complete step.
    std::unique_ptr<StepKernel::Activity> read(StepKernel::Activity::CreateActivity(FourCC("PSIN")));
    read->SetupDefaults(nullptr);
    read->ReadPropertiesFromXML(committed.get());
    const PagoraProcessor::PSImportColorList& readBack = dynamic_cast<PSImportActivity&>(*read).mSeparations;
    ASSERT_EQ(readBack.GetNumberOfItems(), 1);
    EXPECT_EQ(readBack.GetColor(0)->name, "xxx");
    EXPECT_EQ(readBack.GetColor(0)->convert, convertAll == 1);
  }
}

TEST_F(ImportPane, TheColourListShowsEveryColumnTitleWholeAtThePanesStandardSize)
{
  Open("PSIN");
  ShowCard(PSImportPane::kColorCard);
  auto* colors = PanesOf<PSImportColorsPane>(Card(PSImportPane::kColorCard)).at(0);
  PanesOf<VelUI::VelUIPaneDisclosablePane>(Card(PSImportPane::kColorCard)).at(0)->SetDisclosed(true);
  // The list is disclosed before the pane is fitted, so the titles are measured with the list
  // open. No size is given to Open here because the standard size is the very thing under test.
  FitToStandardSize();
  for (int row = 0; row < 2; ++row)
    Click(colors->GetListPane()->GetAddButton());
  // Comparing with an empty vector instead of asking whether the result is empty makes a failure
  // list the titles that were cut.
  EXPECT_EQ(VelUI::QtTests::CutHeaderTitles(*colors->GetListPane()->GetListView()->GetListHeader()),
            std::vector<std::string>{});
  Picture("import-colour-list");
}

TEST_F(ImportPane, ConvertingAllCustomColoursLeavesTheUsersRowsAlone)
{
  auto stored = StepWith([](PSImportActivity&) {});
  Open("PSIN", stored.get(), 760, 700);
  PagoraProcessor::PSImportColorList& colors = Import().mSeparations;
  // The user's row stands between two found ones. The third row shows that the conversion skips
  // the user's row and goes on, instead of stopping there.
  for (unsigned char origin : {PSImportColor::kFoundInFile, PSImportColor::kUserDefined, PSImportColor::kFoundInFile}) {
    auto row = std::make_unique<PSImportColor>();
    // Each row starts with convert off and exclude on. Ticking the box therefore has to change
    // both marks on the found rows, and a row left alone is recognisable by its exclude mark. The
    // names count up from "Red 0" with the length of the list.
    row->SetData("Red " + std::to_string(colors.GetNumberOfItems()), "", 0, 0, 0, 255, origin, false, true);
    colors.InsertColor(colors.GetNumberOfItems(), std::move(row));
  }
  ShowCard(PSImportPane::kColorCard);
  auto* all = PaneWithText<HalixCheckBox>(Card(PSImportPane::kColorCard), "Convert all custom colors");
  Click(all);
  // On found rows convert goes on and exclude goes off with it, as the two may not be on together.
  // The user's row keeps exactly what it was given.
  EXPECT_TRUE(colors.GetColor(0)->convert && !colors.GetColor(0)->exclude);
  EXPECT_TRUE(!colors.GetColor(1)->convert && colors.GetColor(1)->exclude);
  EXPECT_TRUE(colors.GetColor(2)->convert && !colors.GetColor(2)->exclude);
  // Unticking is not an undo: the found rows lose convert but do not get back the exclude mark
  // they began with, so both marks end up off.
  Click(all);
  EXPECT_TRUE(!colors.GetColor(0)->convert && !colors.GetColor(0)->exclude);
  EXPECT_TRUE(colors.GetColor(1)->exclude);
}

TEST_F(ImportPane, CommitWritesTheOPIFolderMappings)
{
  auto stored = StepWith([](PSImportActivity& step) {
    step.mImportSettings.OpiSwap = 1;
    step.mFolderMappings.GetMappings() = {{"/Volumes/Jobs", "smb://server/jobs"}};
  });
  Open("PSIN", stored.get(), 760, 600);
  ShowCard(PSImportPane::kOPICard);
  auto* mappings = PanesOf<FolderMappingPane>(Card(PSImportPane::kOPICard)).at(0);
  // The row added next is addressed as row 1 below, which is right only if exactly the stored
  // mapping is there beforehand.
  ASSERT_EQ(mappings->GetNumberOfRows(), 1);
  Click(mappings->GetAddButton());
  // Column 0 takes the local folder and column 1 the server address. The umlaut makes the text
  // pass through the conversion to UTF-16 and back to UTF-8 with a character outside ASCII.
  mappings->SetRowText(1, 0, VelSys::Uni16StringFromUTF8("/Users/Ärger/Bilder"));
  mappings->SetRowText(1, 1, VelSys::Uni16StringFromUTF8("smb://server/bilder"));
  Picture("PSIN-opi-mappings");
  EXPECT_EQ(Import().mFolderMappings.GetMappings().size(), 1u); // only the commit writes them
  Commit();
  // The order counts as well: the stored mapping stays first and the new one follows it.
  EXPECT_EQ(Import().mFolderMappings.GetMappings(),
            (std::vector<PagoraProcessor::PictureFolderMappingList::FolderMapping>{
              {"/Volumes/Jobs", "smb://server/jobs"}, {"/Users/Ärger/Bilder", "smb://server/bilder"}}));
}

TEST_F(ImportPane, TheInkBookRowShowsTheBooksNameAndStoresTheChosenOnesInternalName)
{
  // Each entry pairs the internal name with the name shown. The table is filled before the pane is
  // opened because the row's choices come from it, and TearDown empties it again.
  gColorInkBooksDB = {{VelSys::Uni16StringFromUTF8("b1"), VelSys::Uni16StringFromUTF8("One")},
                      {VelSys::Uni16StringFromUTF8("b2"), VelSys::Uni16StringFromUTF8("Two")}};
  auto stored = StepWith([](PSImportActivity& step) {
    step.mInkBooks.PreferredVexoInkBook.SetString(VelSys::Uni16StringFromUTF8("b1"));
  });
  Open("PSIN", stored.get(), 760, 600);
  ShowCard(PSImportPane::kColorCard);
  auto* combo = qobject_cast<QComboBox*>(WidgetOf(PanesOf<HalixComboBox>(Card(PSImportPane::kColorCard)).at(0)));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->currentText().toStdString(), "One");
  // Looking up "One" for the stored "b1" and putting it into the row must not count as an edit.
  EXPECT_FALSE(activity->IsActivityDirty());
  // Emitting the signal runs the connected handlers as a choice of the second entry would, without
  // opening the drop-down list. The click into the line edit and the Return key then finish the
  // entry as a user would.
  emit combo->activated(1);
  ASSERT_TRUE(VelUI::QtTests::User::Click(combo->lineEdit()));
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
  // The result of the wait is not used; a change that never arrives is reported by the two
  // expectations below.
  VelUI::QtTests::WaitUntil([&] { return activity->IsActivityDirty(); });
  EXPECT_EQ(VelSys::UTF8FromUni16String(Import().mInkBooks.PreferredVexoInkBook.GetString()), "b2");
  EXPECT_TRUE(activity->IsActivityDirty());
}

TEST_F(ImportPane, CheckBoxesEnableWhatDependsOnThemAndLinkChoicesStayOneOfThree)
{
  Open("PSIN", nullptr, 760, 600);
  PagoraProcessor::ImportSettings& settings = Import().mImportSettings;
  // Looking up a box also brings its card to the front, so a click wrapped around this call always
  // lands on a visible card.
  auto box = [this](int card, const char* title) {
    ShowCard(card);
    return PaneWithText<HalixCheckBox>(Card(card), title);
  };

  // Page: the page number and which pages follow "Import page", keeping their values.
  auto* pageNumber = PanesOf<Halix::StringEditEntry>(Card(PSImportPane::kPageCard)).at(0);
  EXPECT_FALSE(Enabled(pageNumber));
  Click(box(PSImportPane::kPageCard, "Import page"));
  // The field shows 1 as soon as it can be edited: the value was there all the time, and only the
  // enabling followed the box.
  EXPECT_TRUE(Enabled(pageNumber));
  EXPECT_EQ(Shown(pageNumber), "1");

  // Certified PDF: the bounding boxes need both the import and the re-preflight.
  auto* overwrite = box(PSImportPane::kCertifiedPDFCard, "Overwrite the input file when preflighting again");
  // Both boxes are fetched before anything is switched on, so that their enabling can be watched
  // in stages: with the import alone "overwrite" becomes usable, and "boxes" only once the second
  // preflight is on too.
  auto* boxes = box(PSImportPane::kCertifiedPDFCard, "Get all bounding boxes for the preflight report");
  EXPECT_FALSE(Enabled(overwrite));
  Click(box(PSImportPane::kCertifiedPDFCard, "Certified import"));
  EXPECT_TRUE(Enabled(overwrite));
  EXPECT_FALSE(Enabled(boxes));
  Click(box(PSImportPane::kCertifiedPDFCard, "Preflight again if the profile does not match"));
  EXPECT_TRUE(Enabled(boxes));

  // Links: a click puts its own choice on and the other two of the column off, even when it
  // clicks the choice already on; the other columns keep theirs.
  ShowCard(PSImportPane::kLinksCard);
  // Row by row (place, import, skip), each with the OPI, EPS and linked-data choices.
  auto choices = PanesOf<HalixCheckBox>(Card(PSImportPane::kLinksCard));
  // Nine boxes are the least the layout needs; the card may hold more after them. An index is row
  // times 3 plus column, so 4 is row 1 (import) and column 1 (EPS).
  ASSERT_GE(choices.size(), 9u);
  Click(choices[4]); // EPS, import all
  EXPECT_EQ(std::vector<int>({settings.EPSPlaceAll, settings.EPSImportAll, settings.EPSSkipAll}),
            std::vector<int>({0, 1, 0}));
  // A plain check box would go off at a second click. Here the choice has to stay on, since
  // otherwise none of the three would be chosen.
  Click(choices[4]);
  EXPECT_EQ(settings.EPSImportAll, 1);
  // The TIFF column still has its default, skip, which shows that the EPS click reached only its
  // own column.
  EXPECT_EQ(std::vector<int>({settings.TiffPlaceAll, settings.TiffImportAll, settings.TiffSkipAll}),
            std::vector<int>({0, 0, 1}));
  // The widget is asked as well as the setting, because a click can toggle the display by itself
  // and leave it at odds with the stored value.
  EXPECT_TRUE(WidgetOf(choices[4])->property("checked").toBool());

  // Fonts: real text switches the replacement fonts on; switching it off again leaves them on.
  Click(box(PSImportPane::kFontCard, "Convert to real text"));
  EXPECT_EQ(settings.UseStandardFonts, 1);
  // The box is looked up and clicked a second time. The dependency works in one direction only, so
  // the replacement fonts stay at 1.
  Click(box(PSImportPane::kFontCard, "Convert to real text"));
  EXPECT_EQ(settings.UseStandardFonts, 1);
  EXPECT_TRUE(activity->IsActivityDirty());
}

TEST_F(ImportPane, ConvertAndExcludeCellsAreNeverBothOnAndMarkTheRowTheUsers)
{
  Open("PSIN", nullptr, 760, 700);
  PagoraProcessor::PSImportColorList& colors = Import().mSeparations;
  auto found = std::make_unique<PSImportColor>();
  // The row comes in as found, with convert and exclude both off. That is the state the last click
  // has to restore for the user mark to disappear.
  found->SetData("Found 1", "", 10, 20, 30, 40, PSImportColor::kFoundInFile, false, false);
  colors.InsertColor(0, std::move(found));
  ShowCard(PSImportPane::kColorCard);
  PanesOf<VelUI::VelUIPaneDisclosablePane>(Card(PSImportPane::kColorCard)).at(0)->SetDisclosed(true);
  ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  auto* colorsPane = PanesOf<PSImportColorsPane>(Card(PSImportPane::kColorCard)).at(0);
  // The shown row's cells: PS, USER, EXCLUDE, CONVERT.
  auto cells = [&] {
    std::vector<VelUI::VelUIPaneCheckBox*> shown;
    for (auto* cell : PanesOf<VelUI::VelUIPaneCheckBox>(colorsPane->GetListPane()->GetListView()))
      if (cell->IsDeepVisible())
        shown.push_back(cell);
    return shown;
  };
  // Guards the indices 0 to 3 used from here on.
  ASSERT_EQ(cells().size(), 4u);
  // The two origin columns only report where the row came from; the user cannot tick them.
  EXPECT_FALSE(Enabled(cells()[0]));
  EXPECT_FALSE(Enabled(cells()[1]));
  // The reference points to the row inside the step, so after each click it shows what the pane
  // has written there.
  const PSImportColor& row = *colors.GetColor(0);

  Click(cells()[3]); // convert on: the user's now
  EXPECT_TRUE(row.convert);
  // The user mark is added to the found mark and does not replace it, so the row still remembers
  // that it came from a file.
  EXPECT_EQ(row.originFlags, PSImportColor::kFoundInFile | PSImportColor::kUserDefined);
  Click(cells()[2]); // exclude on puts convert off
  EXPECT_TRUE(row.exclude);
  EXPECT_FALSE(row.convert);
  Click(cells()[2]); // back to how the row came: no longer the user's
  EXPECT_FALSE(row.exclude);
  EXPECT_EQ(row.originFlags, PSImportColor::kFoundInFile);
  // The row is back at its first values, but the step remains dirty: the flag records that edits
  // were made, not whether they add up to a difference.
  EXPECT_TRUE(activity->IsActivityDirty());
}

TEST_F(ImportPane, AStoredStepShownOnEveryCardAndCommittedIsStoredUnchanged)
{
  // The values are picked so that a pane which tidied them up would be caught: a resolution with a
  // fraction that rounding would lose, two choices on in a column that allows one, and real text
  // without the replacement fonts that a click on its box would switch on.
  auto stored = StepWith([](PSImportActivity& step) {
    step.mUseRealText = 1; // without the replacement fonts: showing must not switch them on
    step.mImportSettings.UseStandardFonts = 0;
    step.mImportSettings.TiffResolution.SetValue(254.5);
    step.mImportSettings.EPSPlaceAll = 1; // two choices of one column on: kept as stored
    step.mImportSettings.ImportCADLines = 0;
    step.mImportSettings.SingleSeparationName.SetString(VelSys::Uni16StringFromUTF8("Black"));
    step.mFolderMappings.GetMappings() = {{"/a", "smb://b"}};
    step.mCruiseSettings.ReadFromPWSDatum(PWSList());
    step.mSeparations.AddColorMapping("Red 032 C", "Red", 0, 100, 100, 0, PSImportColor::kUserDefined, true, false);
  });
  Open("PSIN", stored.get(), 760, 700);
  // The card constants run from 0 without gaps, so counting up to kNumberOfCards visits every card
  // and lets each switch re-apply the enabling to these unusual values.
  for (int card = 0; card < PSImportPane::kNumberOfCards; ++card)
    ShowCard(card);
  ShowCard(PSImportPane::kPageCard);
  ExpectUnchangedByCommit();
}

// How the operator leaves a dialog.
enum class Answer { kOK, kCancel, kCloseBox };

const char* AnswerName(Answer answer)
{
  // The names for OK and Cancel are also what Leave compares with the button labels, so they must
  // match the labels exactly. "close box" is used in messages only, as that answer needs no
  // button.
  return answer == Answer::kOK ? "OK" : answer == Answer::kCancel ? "Cancel" : "close box";
}

// Adds the means to open a dialog, change something in it and leave it. A modal dialog holds up
// the click that opened it, so its answer has to be arranged beforehand through the modal hook; a
// sheet lets the click return and is looked for afterwards. RunDialog handles both, and TearDown
// removes the hook and the template editor again.
class ImportPaneDialogs : public ImportPane {
protected:
  void SetUp() override
  {
    ImportPane::SetUp();
    TemplateEditorInit(); // the program's template editor behind the template buttons
  }
  void TearDown() override
  {
    // The hook installed by RunDialog refers to that function's local variables. If an assertion
    // ends RunDialog early its own reset is skipped, and this one keeps the hook from being called
    // with those variables gone.
    VelUI::SetModalHook(nullptr);
    Halix::TemplateButton::SetTemplateEditor(nullptr);
    ImportPane::TearDown();
  }

  static void Leave(QWidget* dialog, Answer answer)
  {
    if (answer == Answer::kCloseBox) {
      // The close is queued because Leave can run inside the hook. The call returns first, and the
      // dialog's own event loop then carries out the close.
      QMetaObject::invokeMethod(dialog, &QWidget::close, Qt::QueuedConnection);
      return;
    }
    // Only visible buttons count, and the ampersand that marks the keyboard shortcut is taken out,
    // so "&Cancel" matches "Cancel".
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      if (button->isVisible() && button->text().remove('&') == AnswerName(answer)) {
        QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
        return;
      }
    ADD_FAILURE() << "no button " << AnswerName(answer);
  }

  // Clicks `button`, lets `edit` change something in the dialog or window it opens (an
  // application-modal one or a sheet on the pane's window), then leaves it with `answer`.
  void RunDialog(VelUI::VelUIPane* button, const std::function<void(QWidget*)>& edit, Answer answer)
  {
    // A failed assertion returns from this helper alone and not from the test that called it, so
    // the caller's checks still run.
    ASSERT_NE(button, nullptr);
    RunDialog([button] { Click(button); }, edit, answer);
  }
  // The same with the operator's own way of opening it.
  void RunDialog(const std::function<void()>& open, const std::function<void(QWidget*)>& edit, Answer answer)
  {
    // The pane's own window is remembered so that the search for a sheet cannot mistake it for the
    // dialog.
    QWidget* host = WidgetOf(window->GetWindowPane())->window();
    bool answered = false;
    VelUI::SetModalHook([&](QWidget* modal) {
      // Menus reach the hook too and are passed over. The flag is set before the edit runs, so a
      // further modal window opened meanwhile is not answered as if it were the dialog.
      if (answered || qobject_cast<QMenu*>(modal) != nullptr)
        return;
      answered = true;
      edit(modal->window());
      Leave(modal->window(), answer);
    });
    // For an application-modal dialog the hook does its work during this call, and the answer is
    // known when it returns. If the flag is still off, what opened must be a sheet.
    open();
    if (!answered) {
      QWidget* sheet = nullptr;
      // A sheet is recognised as a visible top-level window, other than the host, that blocks some
      // other window. If several qualify, the last one found is used.
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top != host && top->isVisible() && top->windowModality() != Qt::NonModal)
          sheet = top;
      ASSERT_NE(sheet, nullptr) << "nothing opened";
      answered = true;
      edit(sheet);
      Leave(sheet, answer);
    }
    // The answer is a queued click.
    const auto stillOpen = [host] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top != host && top->isVisible() && top->windowModality() != Qt::NonModal)
          return true;
      return false;
    };
    // Waits for the queued answer to take effect. The outcome is not read here, since the
    // expectation at the end checks it once the remaining events have been delivered.
    VelUI::QtTests::WaitUntil([&] { return !stillOpen(); });
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    VelUI::SetModalHook(nullptr);
    EXPECT_FALSE(stillOpen()) << "still open";
  }

  static void Tick(QWidget* dialog, const char* text)
  {
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
      if (box->isVisible() && box->text().remove('&') == text) {
        // The click toggles, so a box that starts ticked loses its tick. The font folder case uses
        // this: its list holds folders at first and is expected to be empty after the click.
        box->click();
        ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
        return;
      }
    ADD_FAILURE() << "no check box " << text;
  }
  // Replaces the text of the template editor's name field.
  static void TypeTemplateName(QWidget* dialog, const char* text)
  {
    QLineEdit* name = nullptr;
    // The name field is found through the program's own window list: of the windows shown, the one
    // whose template parts include a name entry lying in this dialog. Windows that are no template
    // editor have no such entry and are skipped.
    for (VelUI::VelUIWindow* shown : VelUI::VelUIWindowList::GetWindowList())
      if (TemplateWindowParts parts = GetTemplateWindowParts(shown);
          parts.nameEntry != nullptr && WidgetOf(parts.nameEntry)->window() == dialog)
        name = qobject_cast<QLineEdit*>(WidgetOf(parts.nameEntry));
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(VelUI::QtTests::User::Retype(name, QString::fromUtf8(text), Qt::Key_unknown));
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  }
};

TEST_F(ImportPaneDialogs, EachCardsDialogKeepsItsChangeOnOkAndLeavesTheStepOnCancelOrTheCloseBox)
{
  // One dialog per case. The last function tells whether the edit has reached the step; it has to
  // be false for the step as stored, because the Cancel and close box runs check exactly that.
  struct Case {
    const char* name;
    int card;
    std::function<VelUI::VelUIPane*(VelUI::VelUIPaneContaining*)> button;
    std::function<void(QWidget*)> edit;
    std::function<bool(PSImportActivity&)> changed;
  };
  const Case cases[] = {
    {"font folders", PSImportPane::kFontCard,
     [](VelUI::VelUIPaneContaining* card) { return PaneWithText<VelUI::VelUIPaneButton>(card, "Font folders..."); },
     [](QWidget* dialog) { Tick(dialog, "PS default fonts"); },
     [](PSImportActivity& step) { return step.mFontSettings.mFontFolders.GetFolders().empty(); }},
    {"colour management", PSImportPane::kColorCard,
     [](VelUI::VelUIPaneContaining* card) {
       return PaneWithText<VelUI::VelUIPaneButton>(card, "Color management...");
     },
     [](QWidget* dialog) { Tick(dialog, "Enable color management"); },
     [](PSImportActivity& step) { return step.mColorManagement.EnableColorManagement != 0; }},
    {"extracted images' template", PSImportPane::kImageCard,
     [](VelUI::VelUIPaneContaining* card) { return PanesOf<Halix::TemplateButton>(card).at(0); },
     [](QWidget* dialog) { TypeTemplateName(dialog, "extracted_1.tif"); },
     [](PSImportActivity& step) { return step.mTemplate.GetTemplateName() == "extracted_1.tif"; }},
    {"re-preflight template", PSImportPane::kCertifiedPDFCard,
     [](VelUI::VelUIPaneContaining* card) { return PanesOf<Halix::TemplateButton>(card).at(0); },
     [](QWidget* dialog) { TypeTemplateName(dialog, "again.pdf"); },
     [](PSImportActivity& step) { return step.mRePreflightTemplate.GetTemplateName() == "again.pdf"; }},
  };
  // Colour management is stored as off, so that ticking its box is a real change and the untouched
  // step does not already look changed.
  auto stored = StepWith([](PSImportActivity& step) {
    step.mImportOnOff = 1; // the re-preflight template is usable
    step.mColorManagement.EnableColorManagement = 0;
  });
  // Each answer starts from the same stored XML in a newly opened pane, so no run can see what an
  // earlier one left behind.
  for (const Case& c : cases)
    for (Answer answer : {Answer::kCancel, Answer::kCloseBox, Answer::kOK}) {
      SCOPED_TRACE(std::string(c.name) + ", " + AnswerName(answer));
      Close();
      Open("PSIN", stored.get(), 760, 700);
      ShowCard(c.card);
      std::string before, after;
      // Taken once the card is up, so any difference between the two texts can only come from the
      // dialog.
      FrameworkTest::StoredStep(*activity, &before);
      RunDialog(c.button(Card(c.card)), c.edit, answer);
      FrameworkTest::StoredStep(*activity, &after);
      if (answer == Answer::kOK) {
        EXPECT_TRUE(c.changed(Import()));
        EXPECT_NE(after, before);
        EXPECT_TRUE(activity->IsActivityDirty());
      } else {
        EXPECT_FALSE(c.changed(Import()));
        EXPECT_EQ(after, before);
        EXPECT_FALSE(activity->IsActivityDirty());
      }
    }
}

TEST_F(ImportPaneDialogs, ADoubleClickOnAColourEditsItInTheChooserAndOnlyOkKeepsTheNewColour)
{
  // Four different values, so that a chooser which mixed up two channels would show it.
  auto stored = StepWith([](PSImportActivity& step) {
    step.mSeparations.AddColorMapping("Red 032 C", "", 10, 20, 30, 40, PSImportColor::kUserDefined, false, false);
  });
  for (Answer answer : {Answer::kCancel, Answer::kCloseBox, Answer::kOK}) {
    SCOPED_TRACE(AnswerName(answer));
    Close();
    Open("PSIN", stored.get(), 760, 700);
    ShowCard(PSImportPane::kColorCard);
    PanesOf<VelUI::VelUIPaneDisclosablePane>(Card(PSImportPane::kColorCard)).at(0)->SetDisclosed(true);
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    auto* colours = PanesOf<PSImportColorsPane>(Card(PSImportPane::kColorCard)).at(0);
    // The list has a single row, so one patch should be visible; the loop filters out those the
    // view keeps hidden.
    VelUI::VelUIPaneColorPatch* patch = nullptr;
    for (auto* shown : PanesOf<VelUI::VelUIPaneColorPatch>(colours->GetListPane()->GetListView()))
      if (shown->IsDeepVisible())
        patch = shown;
    ASSERT_NE(patch, nullptr);
    std::string before, after;
    FrameworkTest::StoredStep(*activity, &before);
    std::vector<std::string> shown;
    RunDialog(
      [patch] {
        // Waits a little longer than the double-click interval, so that an earlier click cannot
        // pair up with the first of the two below.
        VelUI::QtTests::TurnLoop(QApplication::doubleClickInterval() + 20);
        QTest::mouseClick(WidgetOf(patch), Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseClick(WidgetOf(patch), Qt::LeftButton, {}, QPoint(4, 4));
      },
      [&shown](QWidget* dialog) {
        std::vector<QLineEdit*> entries;
        for (QLineEdit* entry : dialog->findChildren<QLineEdit*>())
          if (entry->isVisible())
            entries.push_back(entry);
        // The order in which Qt returns child widgets says nothing about where they appear.
        // Sorting by height within the dialog puts the entries in reading order, so index 0 is the
        // topmost field.
        std::sort(entries.begin(), entries.end(), [dialog](QWidget* a, QWidget* b) {
          return a->mapTo(dialog, QPoint()).y() < b->mapTo(dialog, QPoint()).y();
        });
        // A failed assertion leaves only this lambda. RunDialog still answers the dialog, and the
        // list of shown values stays empty, which the comparison after it reports.
        ASSERT_EQ(entries.size(), 4u);
        for (QLineEdit* entry : entries)
          shown.push_back(entry->text().toStdString());
        // Tab ends the entry as a user would, and the next line checks that the focus has moved on
        // to the second field before the dialog is answered.
        ASSERT_TRUE(VelUI::QtTests::User::Retype(entries[0], "55", Qt::Key_Tab));
        EXPECT_TRUE(VelUI::QtTests::User::IsFocusIn(entries[1]));
        ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
      },
      answer);
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "20", "30", "40"}));
    const PSImportColor& row = *Import().mSeparations.GetColor(0);
    FrameworkTest::StoredStep(*activity, &after);
    if (answer == Answer::kOK) {
      // Only the first channel takes the new value: 10 becomes 55, and 20, 30 and 40 are carried
      // through unchanged.
      EXPECT_EQ(std::vector<int>(row.cmyk, row.cmyk + 4), (std::vector<int>{55, 20, 30, 40}));
      EXPECT_NE(after, before);
      EXPECT_TRUE(activity->IsActivityDirty());
    } else {
      EXPECT_EQ(std::vector<int>(row.cmyk, row.cmyk + 4), (std::vector<int>{10, 20, 30, 40}));
      EXPECT_EQ(after, before);
      EXPECT_FALSE(activity->IsActivityDirty());
    }
  }
}

// The path fields browse the workflow server with the program's container browser, here
// against the stand-in's job container.
class ImportPaneServerBrowser : public ImportPaneDialogs {
protected:
  void SetUp() override
  {
    ImportPaneDialogs::SetUp();
    QM_TDict container;
    container.Insert(QM_TString("Name"), QM_TAny(QM_TString("Work")));
    container.Insert(QM_TString("URL"), QM_TAny(QM_TURL(QM_TString("smb://standin/Work/"))));
    container.Insert(QM_TString("status"), QM_TAny(QM_TString("Active")));
    QM_TDict containers;
    containers.Insert(QM_TString("1"), QM_TAny(container));
    StandIn::InstallContainerService(server);
    StandIn::InstallFileServerService(server);
    StandIn::SetJobContainers(server, containers);
    // Two files and two folders, told apart by the last argument. File and folder fields can thus
    // each start at one entry and move to the other.
    StandIn::AddFolderEntry(server, "file://standin/Work", "smb://standin/Work/a.ink", false);
    StandIn::AddFolderEntry(server, "file://standin/Work", "smb://standin/Work/Archive/", true);
    StandIn::AddFolderEntry(server, "file://standin/Work", "smb://standin/Work/b.ink", false);
    StandIn::AddFolderEntry(server, "file://standin/Work", "smb://standin/Work/Jobs/", true);
    // The content is in place before the server starts. Its address is then made known, and only
    // after that are the containers updated, since that update needs a server to ask.
    server.Start();
    Halix::ServerManager::Instance()->SetOrbelleEngineServer(server.Address());
    ContainerServerUpdate();
    HalixRemoteEditPath::msCreateRemoteFileBrowserHandler = &CreateContainerBrowser;
  }
  void TearDown() override
  {
    // The base classes are torn down while the server and the browser handler are still there.
    // Afterwards the globals are put back one by one, so that a later test neither browses a
    // stopped server nor sees this one's containers.
    ImportPaneDialogs::TearDown();
    HalixRemoteEditPath::msCreateRemoteFileBrowserHandler = nullptr;
    server.Stop();
    Halix::ServerManager::Instance()->SetOrbelleEngineServer(std::string());
    gServerContainers.clear();
  }

  // Google Test builds a new fixture for each test, so no two tests share a server.
  StandIn::WorkflowServer server;
};

TEST_F(ImportPaneServerBrowser, EachPathFieldTakesTheChosenFileOrFolderOnSelectOnly)
{
  struct Case {
    const char* name;
    int card;
    std::size_t field; // among the card's path fields
    std::function<StepKernel::FileProperty&(PSImportActivity&)> property;
    const char* start;  // where the browser opens
    int row;            // the row chosen there
    const char* chosen; // what the field then holds
  };
  // The start always differs from the chosen entry, so an accepted choice cannot be mistaken for
  // an untouched field. The row depends on the kind of field: row 0 is a.ink for a file, row 1 is
  // Jobs for the folder. The lambdas declare a reference result because without it they would
  // return a copy, and setting the address would not reach the step.
  const Case cases[] = {
    {"ink book", PSImportPane::kColorCard, 0, [](PSImportActivity& step) -> auto& { return step.mInkBook; },
     "smb://standin/Work/b.ink", 0, "smb://standin/Work/a.ink"},
    {"colour book", PSImportPane::kColorCard, 1, [](PSImportActivity& step) -> auto& { return step.mColorBook; },
     "smb://standin/Work/b.ink", 0, "smb://standin/Work/a.ink"},
    {"OPI root folder", PSImportPane::kOPICard, 0,
     [](PSImportActivity& step) -> auto& { return step.mOPIRootFolder; }, "smb://standin/Work/Archive/", 1,
     "smb://standin/Work/Jobs/"},
    {"certified input profile", PSImportPane::kCertifiedPDFCard, 0,
     [](PSImportActivity& step) -> auto& { return step.mCertifiedInputProfile; }, "smb://standin/Work/b.ink", 0,
     "smb://standin/Work/a.ink"},
  };
  for (const Case& c : cases)
    for (Answer answer : {Answer::kCancel, Answer::kCloseBox, Answer::kOK}) {
      SCOPED_TRACE(std::string(c.name) + ", " + AnswerName(answer));
      auto stored = StepWith([&c](PSImportActivity& step) {
        step.mImportSettings.OpiSwap = 1; // every path field usable
        step.mImportSettings.EnablePsinColorBook = 1;
        step.mImportOnOff = 1;
        c.property(step).SetURL(VelSys::FileSpecURL(c.start));
      });
      Close();
      Open("PSIN", stored.get(), 760, 760);
      ShowCard(c.card);
      // On the colour card the path fields are reached only after the disclosable pane has been
      // opened; the other cards show theirs at once.
      if (c.card == PSImportPane::kColorCard) {
        PanesOf<VelUI::VelUIPaneDisclosablePane>(Card(c.card)).at(0)->SetDisclosed(true);
        ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
      }
      HalixRemoteEditPath* field = PanesOf<HalixRemoteEditPath>(Card(c.card)).at(c.field);
      ASSERT_TRUE(field->IsEnabled());
      std::string before, after;
      FrameworkTest::StoredStep(*activity, &before);

      // The click returns with the browser up as a sheet, so the test can drive it directly and
      // needs no modal hook.
      Click(field->GetBrowseButton());
      auto* browser = dynamic_cast<ContainerBrowser*>(field->GetBrowser());
      ASSERT_NE(browser, nullptr) << "the browser is up while it is a sheet";
      QWidget* sheet = WidgetOf(browser->GetWindow()->GetWindowPane())->window();
      // The sheet has to be on screen and its pending events handled before a click into the list
      // can meet a row.
      ASSERT_TRUE(VelUI::QtTests::WaitUntil([sheet] { return sheet->isVisible(); }));
      ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
      const int height = browser->GetTreeView()->GetRowHeight();
      // The click goes to the middle of the chosen row: with rows 20 high, row 1 is hit at 20 + 10
      // = 30. This counts from the top of the frame, so the list must not be scrolled.
      QTest::mouseClick(WidgetOf(browser->GetTreeView()->GetFrame()), Qt::LeftButton, {},
                        QPoint(40, c.row * height + height / 2));
      ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
      if (answer == Answer::kOK)
        Click(browser->GetSelectButton());
      else if (answer == Answer::kCancel)
        Click(browser->GetCancelButton());
      else
        sheet->close();
      // The field gives up its browser once the choice is over. Reading the step before that could
      // miss a value still on its way.
      VelUI::QtTests::WaitUntil([field] { return field->GetBrowser() == nullptr; });
      EXPECT_EQ(field->GetBrowser(), nullptr) << "still browsing";

      FrameworkTest::StoredStep(*activity, &after);
      if (answer == Answer::kOK) {
        EXPECT_EQ(c.property(Import()).GetURL().GetURLString(), c.chosen);
        EXPECT_NE(after, before);
        EXPECT_TRUE(activity->IsActivityDirty());
      } else {
        EXPECT_EQ(c.property(Import()).GetURL().GetURLString(), c.start);
        EXPECT_EQ(after, before);
        EXPECT_FALSE(activity->IsActivityDirty());
      }
    }
}

// Fixture for saving and loading the colour list through the file dialogs. ShowColours brings up
// the list, PressAndChoose answers the dialog through the modal hook, and Rows turns the step's
// colours into text that can be compared before and after. Messages to the user are collected
// instead of shown.
class ImportColourListFiles : public ImportPane {
protected:
  // The colour card with its list of custom colours open.
  PSImportColorsPane& ShowColours()
  {
    ShowCard(PSImportPane::kColorCard);
    PanesOf<VelUI::VelUIPaneDisclosablePane>(Card(PSImportPane::kColorCard)).at(0)->SetDisclosed(true);
    // An expectation, because Google Test's fatal assertions can only be used in functions that
    // return nothing, and this one returns the pane.
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    return *PanesOf<PSImportColorsPane>(Card(PSImportPane::kColorCard)).at(0);
  }
  // Presses Save or Load and chooses `path` in the file dialog, or cancels it when `path` is
  // empty; answers the file name the dialog proposed.
  std::string PressAndChoose(VelUI::VelUIPane* button, const std::string& path)
  {
    std::string proposed;
    bool shown = false;
    VelUI::SetModalHook([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (dialog == nullptr)
        return;
      shown = true;
      // Asking for value 0 gives an empty string when nothing is selected, so a dialog without a
      // proposal yields an empty name instead of failing.
      proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName().toStdString();
      if (path.empty()) {
        dialog->reject();
        return;
      }
      dialog->selectFile(QString::fromStdString(path));
      // QFileDialog keeps accept protected, while its base class has it public. The call is
      // virtual, so the file dialog's own version still runs.
      static_cast<QDialog*>(dialog)->accept();
    });
    Click(button);
    // The dialog may appear only after the click has returned, so the hook stays installed until
    // it has been seen.
    VelUI::QtTests::WaitUntil([&] { return shown; });
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    // The hook refers to this function's local variables and must be gone before they are.
    VelUI::SetModalHook(nullptr);
    EXPECT_TRUE(shown) << "no file dialog";
    return proposed;
  }
  // One line per row: name, new name, CMYK, origin, convert and exclude.
  std::string Rows()
  {
    std::string text;
    const PagoraProcessor::PSImportColorList& colors = Import().mSeparations;
    for (int i = 0; i < colors.GetNumberOfItems(); ++i) {
      // The first of the three colours, for example, starts as "Red 032 C>Red 0 100 100 0",
      // followed by its origin flags and "convert". One text for the whole list lets a failure
      // show every row.
      const PSImportColor& c = *colors.GetColor(i);
      text += c.name + ">" + c.rename;
      for (unsigned char v : c.cmyk)
        text += " " + std::to_string(v);
      text += " o" + std::to_string(c.originFlags) + (c.convert ? " convert" : "") + (c.exclude ? " exclude" : "") +
              "\n";
    }
    return text;
  }
  std::unique_ptr<Xml::Element> ThreeColours()
  {
    // The rows cover the three allowed states: convert on, exclude on, and neither. The second
    // name carries an accented letter and XML's special characters, so it survives a save and load
    // only if it is escaped and encoded properly.
    return StepWith([](PSImportActivity& step) {
      PagoraProcessor::PSImportColorList& colors = step.mSeparations;
      colors.AddColorMapping("Red 032 C", "Red", 0, 100, 100, 0, PSImportColor::kUserDefined, true, false);
      colors.AddColorMapping("Gold \xC3\xA9 <&>", "", 0, 0, 0, 255, PSImportColor::kUserDefined, false, true);
      colors.AddColorMapping("Silver", "Argent", 10, 0, 0, 20, PSImportColor::kUserDefined, false, false);
    });
  }

  VelSysTesting::TemporaryFolder folder;
  std::vector<std::string> messages;
  // Declared after the list it writes to. Members are destroyed in reverse order, so the sink is
  // gone before the list.
  VelGen::ScopedMessageSink sink{[this](const VelGen::UserMessage& message) {
    messages.push_back(VelSys::UTF8FromUni16String(message.text));
  }};
};

TEST_F(ImportColourListFiles, AListSavedAndLoadedIntoAnotherStepGivesTheSameRows)
{
  auto stored = ThreeColours();
  Open("PSIN", stored.get(), 760, 700);
  PSImportColorsPane* colours = &ShowColours();
  const std::string saved = Rows();
  ASSERT_EQ(Import().mSeparations.GetNumberOfItems(), 3);
  // The proposed name is fixed and independent of the name chosen: the dialog offers
  // ColorList.xml, and the file is written as list.xml.
  EXPECT_EQ(PressAndChoose(colours->GetSaveButton(), folder / "list.xml"), "ColorList.xml");
  EXPECT_TRUE(std::filesystem::exists(folder / "list.xml"));
  EXPECT_EQ(Rows(), saved);
  // Saving only reads the list, so the step stays untouched.
  EXPECT_FALSE(activity->IsActivityDirty());

  Close();
  Open("PSIN", nullptr, 760, 700);
  // The old pane went with Close, so the pointer is set to the colours pane of the new one.
  colours = &ShowColours();
  PressAndChoose(colours->GetLoadButton(), folder / "list.xml");
  EXPECT_EQ(Rows(), saved);
  EXPECT_TRUE(activity->IsActivityDirty());
  PressAndChoose(colours->GetLoadButton(), folder / "list.xml"); // merged into itself: no change
  EXPECT_EQ(Rows(), saved);
  // The route through the file must end in the same stored property as the original step, not just
  // in the same rows on display.
  EXPECT_EQ(StoredValue(*Commit(), "Psep"), StoredValue(*stored, "Psep"));
  EXPECT_TRUE(messages.empty());
}

TEST_F(ImportColourListFiles, ACancelledDialogOrAFileThatIsNoColourListChangesNothing)
{
  // The stored step is a temporary that lives only until this statement ends, so it serves for the
  // opening alone.
  Open("PSIN", ThreeColours().get(), 760, 700);
  PSImportColorsPane& colours = ShowColours();
  const std::string before = Rows();
  PressAndChoose(colours.GetSaveButton(), "");
  PressAndChoose(colours.GetLoadButton(), "");
  // A cancelled save must not leave even an empty file behind.
  EXPECT_TRUE(folder.Entries().empty());
  EXPECT_EQ(Rows(), before);
  EXPECT_FALSE(activity->IsActivityDirty());
  EXPECT_TRUE(messages.empty());

  struct Case {
    const char* name;
    std::string bytes;
  };
  // Each content fails in its own way: broken XML, binary data, valid XML of another kind, and the
  // right root element with entries that lack a name. The binary text is given its length of 12
  // explicitly, since it would otherwise end at the first zero byte, after 4.
  const Case cases[] = {
    {"cut short", "<Colorlist><ColorMap><Name>Gold</Name>"},
    {"preflight controls", std::string("velc\0\0\0\x01\0\0\0\0", 12)},
    {"action list", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pws.activities Version=\"1.0\"><pws.activity "
                    "Version=\"2.0\" Name=\"PSImport\" Key=\"PSIN\"><Preference Key=\"Pone\" Name=\"OnePage\" "
                    "Type=\"14\">1</Preference></pws.activity></pws.activities>\n"},
    {"another empty document", "<TrapDefinitions/>"},
    {"colour maps without names", "<Colorlist><ColorMap><Color><C>1</C><M>2</M><Y>3</Y><K>4</K></Color>"
                                  "</ColorMap></Colorlist>"},
  };
  // All files are loaded into the same open pane, so the rows must come through every failure and
  // not just the first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    // The file is named after its case, which lets the last check look for that name in the
    // message.
    VelSysTesting::WriteBytes(folder / c.name, c.bytes);
    PressAndChoose(colours.GetLoadButton(), folder / c.name);
    EXPECT_EQ(Rows(), before);
    EXPECT_FALSE(activity->IsActivityDirty());
    // Exactly one message per file. It is an assertion because the next line reads the first
    // entry.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(c.name), std::string::npos) << messages[0]; // names the file
  }
}

} // namespace
