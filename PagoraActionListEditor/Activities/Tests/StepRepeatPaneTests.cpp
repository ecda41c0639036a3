// The step-and-repeat, station-number, trim-and-bleed and staggered-cut panes driven through
// the Qt layer: the interlocks of the full and grid step and repeat, the angle swaps, the
// tabular run list's first row, RESET, the number text's smart names, the trim mode rule and
// the repeat-length field. Every pane is shown and committed without an edit as well, and must
// store its step exactly as it was.
#include "LayerInkPaneTestSupport.h"

#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneEditEntry.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/UnitEdits.h"
#include "ProcessorSetupUI/Private/Source/SmartNames.h"
#include "StepKernel/ListProperty.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneSpinButton.h"

#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

namespace {

using namespace ActivityPaneTest;
using namespace LayerInkPaneTest;

// One fixture serves all the step kinds tested here; the code given to Open selects the pane.
// Titles find the radio buttons, boxes and buttons, while fields without a title are found by
// position.
class StepRepeatPane : public LayerInkPaneHost {
protected:
  // The smart names are global and one test replaces them. They are emptied and the dictionaries
  // rebuilt after each test, so that no later test sees those names.
  void TearDown() override
  {
    gSmartNamesDB.ClearSmartNames();
    gSmartNamesDB.BuildDictionaries();
    LayerInkPaneHost::TearDown();
  }

  Halix::PaneRadioButton* Radio(const char* title) { return PaneWithText<Halix::PaneRadioButton>(pane, title); }
  HalixCheckBox* Box(const char* title) { return PaneWithText<HalixCheckBox>(pane, title); }
  VelUI::VelUIPaneButton* Button(const char* title) { return PaneWithText<VelUI::VelUIPaneButton>(pane, title); }
  // The index counts the distance fields of the whole pane, across its tabs: in the full step and
  // repeat, 0 is a fill size on the first tab and 7 the custom offset on the second. A field added
  // before them shifts these numbers.
  UnitDistanceEdit* Distance(std::size_t index) { return PanesOf<UnitDistanceEdit>(pane).at(index); }
  // This member hides the function of the same name in LayerInkPaneTest, so the tests must qualify
  // that one when they seed a step.
  Halix::IntegerEditEntry* Integer(std::size_t index) { return PanesOf<Halix::IntegerEditEntry>(pane).at(index); }
  VelUI::VelUIPaneTabs* Tabs() { return PanesOf<VelUI::VelUIPaneTabs>(pane).at(0); }
  // The popup whose second item is `item`.
  HalixPopup* PopupWith(const char* item)
  {
    // The second item is enough to tell the angle popup from the others, and an extra item added
    // at the end does not disturb the search. The size is tested first because a popup may have
    // fewer than two items. The title must match exactly: some panes write "90 °" and others
    // "90°".
    for (HalixPopup* popup : PanesOf<HalixPopup>(pane)) {
      const auto items = Items(popup);
      if (items.size() > 1 && items[1] == item)
        return popup;
    }
    return nullptr;
  }
  static std::string Text(const VelUI::VelUIPane* field)
  {
    return qobject_cast<QLineEdit*>(WidgetOf(field))->text().toStdString();
  }
  // Writes out the live step without a commit. It therefore shows which edits reach the step at
  // once, whereas reading the result of Commit shows what the pane holds back until then.
  std::string Stored(const char* key) { return StoredValue(*FrameworkTest::StoredStep(*activity), key); }
  // Showing the stored step and committing it without an edit changes nothing.
  void ExpectShownUnchanged(const char* id, const Xml::Element& stored)
  {
    SCOPED_TRACE(id);
    // Closing first lets a test call this while another pane is shown. Control pointers taken
    // earlier must not be used afterwards. The new pane stays open, and several tests go on to
    // check it.
    Close();
    Open(id, &stored);
    ExpectCommitKeepsTheStoredStep();
  }
};

// The values go straight into the parameters and not through the pane, so a test can store numbers
// that the fields would refuse, such as a count of 0 in the full step and repeat.
std::unique_ptr<Xml::Element> StoredInts(const char* id, std::initializer_list<std::pair<const char*, int32_t>> values)
{
  return StoredWith(id, [&](StepKernel::Activity& step) {
    for (const auto& [key, value] : values)
      *LayerInkPaneTest::Integer(step, key) = value;
  });
}

// ---- full step and repeat ----------------------------------------------------------------

TEST_F(StepRepeatPane, FullNewStepCountsOnceWithoutStaggering)
{
  Open("SRFu");
  EXPECT_EQ(TabTitles(Tabs()), (std::vector<std::string>{"General", "Pattern", "Advanced"}));
  EXPECT_TRUE(Checked(Radio("Count")));
  EXPECT_FALSE(Checked(Radio("Fill size")));
  EXPECT_EQ(Text(Integer(0)), "1");
  EXPECT_EQ(Items(PopupWith("90 °")), (std::vector<std::string>{"0 °", "90 °", "180 °", "270 °"}));
  Picture("SRFu-general");
  ShowTab(Tabs(), 1);
  // Rectangular: every stagger control and both partial-label boxes are off.
  for (VelUI::VelUIPane* control :
       std::initializer_list<VelUI::VelUIPane*>{Distance(7), Radio("Half"), Box("Continuous stagger"),
                                               Box("Include partial labels"), Box("Do not clip partial labels")})
    EXPECT_FALSE(Enabled(control));
  // The half offset stays chosen while its button is disabled, so it is already in force when a
  // pattern enables the stagger controls.
  EXPECT_TRUE(Checked(Radio("Half")));
  Picture("SRFu-pattern");
  ShowTab(Tabs(), 2);
  Picture("SRFu-advanced");
  // Showing the tabs one after another must not count as an edit.
  EXPECT_FALSE(activity->IsActivityDirty());
  ExpectCommitKeepsTheStoredStep();
}

TEST_F(StepRepeatPane, FullPatternsEnableTheirStaggerControls)
{
  Open("SRFu");
  ShowTab(Tabs(), 1);
  // The buttons come in pane order, which is not the order of the stored numbers: button 3 stores
  // 5 and button 4 stores 6.
  auto patterns = PanesOf<VelUI::VelUIPaneImageRadioButton>(pane);
  ASSERT_EQ(patterns.size(), 7u);
  struct Case {
    std::size_t button;
    const char* stored;
    bool straight;  // offset radios and continuous stagger
    bool partial;
  };
  // The last case must stay last, because the checks after the loop need a pattern that allows
  // both an offset and partial labels. Button 6 allows partial labels but no offset, and button 0
  // allows neither.
  const Case cases[] = {{3, "5", true, true},  {1, "1", true, true},   {2, "2", true, true},
                        {6, "4", false, true}, {0, "0", false, false}, {4, "6", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Cleared for each case, so that every click has to mark the step changed by itself.
    activity->SetActivityDirty(false);
    Click(patterns[c.button]);
    EXPECT_TRUE(activity->IsActivityDirty());
    // Read without a commit: a pattern is written to the step as soon as it is clicked.
    EXPECT_EQ(Stored("Patt"), c.stored);
    EXPECT_EQ(Enabled(Box("Continuous stagger")), c.straight);
    EXPECT_EQ(Enabled(Radio("Half")), c.straight);
    EXPECT_FALSE(Enabled(Distance(7))); // the half offset is chosen
    EXPECT_EQ(Enabled(Box("Include partial labels")), c.partial);
    EXPECT_FALSE(Enabled(Box("Do not clip partial labels")));
  }
  // Vertical: the custom offset enables its field; partial labels enable the clip choice.
  auto radios = PanesOf<Halix::PaneRadioButton>(pane);
  Halix::PaneRadioButton* custom = nullptr;
  // The custom offset button has no title, so it cannot be found with Radio and is recognised by
  // its empty text.
  for (auto* radio : radios)
    if (radio->GetText().empty())
      custom = radio;
  ASSERT_NE(custom, nullptr);
  Click(custom);
  EXPECT_TRUE(Enabled(Distance(7)));
  EXPECT_EQ(Stored("StOp"), "0");
  Click(Box("Include partial labels"));
  EXPECT_TRUE(Enabled(Box("Do not clip partial labels")));
  Picture("SRFu-pattern-vertical");
  Click(Radio("Half"));
  EXPECT_FALSE(Enabled(Distance(7)));
  EXPECT_EQ(Stored("StOp"), "1");
}

// Only a change between an upright and a quarter-turned angle swaps the pairs. From 0° to 90°
// margins of 7200 and 14400 become 14400 and 7200, from 90° to 270° they stay swapped, and from
// 270° to 180° they go back.
TEST_F(StepRepeatPane, FullQuarterTurnsSwapMarginsAndDistortions)
{
  auto stored = StoredWith("SRFu", [](StepKernel::Activity& step) {
    *LayerInkPaneTest::Integer(step, "MarV") = 7200;
    *LayerInkPaneTest::Integer(step, "MarH") = 14400;
    *StepKernel::FindParameter(step.GetParameters(), VelSys::FourCC("VDis"))->GetFloat() = 1.5f;
    *StepKernel::FindParameter(step.GetParameters(), VelSys::FourCC("HDis"))->GetFloat() = -2.5f;
    *LayerInkPaneTest::Integer(step, "NCoV") = 3;
  });
  Open("SRFu", stored.get());
  struct Turn {
    const char* angle;
    const char* storedAngle;
    bool swapped;
  };
  // Each turn starts from the angle the previous one left, so the second case proves that going
  // between two quarter turns does not swap again.
  for (const Turn& turn : {Turn{"90 °", "1", true}, Turn{"270 °", "3", true}, Turn{"180 °", "2", false}}) {
    SCOPED_TRACE(turn.angle);
    Choose(PopupWith("90 °"), turn.angle);
    auto step = Commit();
    EXPECT_EQ(StoredValue(*step, "Rang"), turn.storedAngle);
    EXPECT_EQ(StoredValue(*step, "MarV"), turn.swapped ? "14400" : "7200");
    EXPECT_EQ(StoredValue(*step, "MarH"), turn.swapped ? "7200" : "14400");
    EXPECT_EQ(StoredValue(*step, "VDis"), turn.swapped ? "-2.5" : "1.5");
    EXPECT_EQ(StoredValue(*step, "HDis"), turn.swapped ? "1.5" : "-2.5");
    EXPECT_EQ(StoredValue(*step, "NCoV"), "3"); // counts are not swapped
  }
}

// A size and a count exclude each other. A valid size selects the fill mode and sets both counts
// to 1; a valid count selects counting and sets the size to 0. Refused input does neither.
TEST_F(StepRepeatPane, FullSizeSwitchesToFillSizeAndACountBack)
{
  // Counts other than 1 are needed here, or their reset by the size would not show.
  auto stored = StoredInts("SRFu", {{"NCoV", 3}, {"NCoH", 4}});
  Open("SRFu", stored.get());
  Type(Distance(0), "0");
  EXPECT_TRUE(Checked(Radio("Count"))); // a size of 0 changes nothing
  Type(Distance(0), "2");
  EXPECT_TRUE(Checked(Radio("Fill size")));
  EXPECT_EQ(Text(Integer(0)), "1");
  EXPECT_EQ(Text(Integer(1)), "1");
  auto step = Commit();
  EXPECT_EQ(StoredValue(*step, "RMod"), "1");
  EXPECT_EQ(StoredValue(*step, "NCoV"), "1");
  EXPECT_EQ(StoredValue(*step, "NCoH"), "1");
  // The stored number depends on the unit of the field, so only its being set is checked.
  EXPECT_NE(StoredValue(*step, "CylC"), "0");
  Picture("SRFu-fill-size");

  // A count below 1 is refused and the mode stays.
  Type(Integer(1), "0");
  EXPECT_TRUE(Checked(Radio("Fill size")));
  // The count is still the 1 that the size put there, not the 0 just typed.
  EXPECT_EQ(StoredValue(*Commit(), "NCoH"), "1");
  // A count switches back to counting and drops the sizes.
  Type(Integer(1), "5");
  EXPECT_TRUE(Checked(Radio("Count")));
  step = Commit();
  EXPECT_EQ(StoredValue(*step, "RMod"), "0");
  EXPECT_EQ(StoredValue(*step, "NCoH"), "5");
  EXPECT_EQ(StoredValue(*step, "CylC"), "0");
  // The text may carry a unit, so the test looks for the old digit instead of comparing the whole
  // text.
  EXPECT_EQ(Text(Distance(0)).find('2'), std::string::npos);
}

// A refused value leaves the last accepted one in place: 150 keeps -99.5, and -100.01 keeps 100.
// The limit itself is allowed, as 100 shows.
TEST_F(StepRepeatPane, FullDistortionsStayWithinAHundredPerCent)
{
  Open("SRFu");
  auto* vertical = PanesOf<Halix::DoubleEditEntry>(pane).at(0);
  struct Case {
    const char* typed;
    const char* stored;
  };
  for (const Case& c : {Case{"-99.5", "-99.5"}, Case{"150", "-99.5"}, Case{"100", "100"}, Case{"-100.01", "100"}}) {
    SCOPED_TRACE(c.typed);
    Type(vertical, c.typed);
    EXPECT_EQ(StoredValue(*Commit(), "VDis"), c.stored);
  }
  // After the refusal the field again shows the accepted value, with its per cent sign.
  EXPECT_EQ(Text(vertical), "100%");
}

TEST_F(StepRepeatPane, FullShowingAStepChangesNoneOfItsValues)
{
  // Fill size with counts, count mode with sizes, a count of 0, a distortion out of range.
  auto fill = StoredInts("SRFu", {{"RMod", 1}, {"NCoV", 3}, {"NCoH", 0}, {"CylC", 5000}});
  Open("SRFu", fill.get());
  // This step combines the fill mode with a count of 3, which typing a size would have reset to 1.
  // Merely showing it must not run that rule.
  EXPECT_TRUE(Checked(Radio("Fill size")));
  ExpectCommitKeepsTheStoredStep();
  // The temporary step lives until the end of the statement, so passing a reference to it is
  // valid.
  ExpectShownUnchanged("SRFu", *StoredInts("SRFu", {{"CylC", 5000}, {"CylL", 100}, {"NCoV", 0}, {"GAnv", -2}}));
  ExpectShownUnchanged("SRFu", *StoredWith("SRFu", [](StepKernel::Activity& step) {
    *StepKernel::FindParameter(step.GetParameters(), VelSys::FourCC("VDis"))->GetFloat() = 250.125f;
  }));
}

// ---- grid step and repeat --------------------------------------------------------------

TEST_F(StepRepeatPane, GridAcceptsCountsOfZeroAndSpinsThem)
{
  Open("SRGr");
  EXPECT_TRUE(Checked(Radio("Vertical")));
  Picture("SRGr-new");
  // Unlike the full step and repeat, this pane accepts a count of 0.
  Type(Integer(0), "0");
  EXPECT_EQ(Stored("NCoV"), "1"); // not before the commit
  EXPECT_EQ(StoredValue(*Commit(), "NCoV"), "0");
  auto spins = PanesOf<VelUI::VelUIPaneSpinButton>(pane);
  // One spin button for each count; the second belongs to the count that is stored as "NCoH".
  ASSERT_EQ(spins.size(), 2u);
  // The typing above already marked the step, so the flag is cleared to show that spinning marks
  // it too.
  activity->SetActivityDirty(false);
  auto* up = WidgetOf(spins[1])->findChild<QToolButton*>("up");
  ASSERT_NE(up, nullptr);
  // Two clicks take the count from 1 to 3.
  QTest::mouseClick(up, Qt::LeftButton);
  QTest::mouseClick(up, Qt::LeftButton);
  // The new number may appear only after further events, so the test waits for it. The check that
  // follows reports the text if it never came.
  VelUI::QtTests::WaitUntil([&] { return Text(Integer(1)) == "3"; });
  EXPECT_EQ(Text(Integer(1)), "3");
  EXPECT_TRUE(activity->IsActivityDirty());
  EXPECT_EQ(StoredValue(*Commit(), "NCoH"), "3");
  // A fill size below 0 is refused.
  Type(Distance(0), "-1");
  EXPECT_EQ(Stored("CylC"), "0");
}

// The same rule as for the margins of the full step and repeat, applied to the vertical and
// horizontal steps. The sign moves with its value: 1000 and -2000 become -2000 and 1000, and the
// fill size stays where it is.
TEST_F(StepRepeatPane, GridQuarterTurnsSwapTheSteps)
{
  auto stored = StoredInts("SRGr", {{"Rpdv", 1000}, {"Rpdh", -2000}, {"CylC", 300}});
  Open("SRGr", stored.get());
  struct Turn {
    const char* angle;
    const char* storedAngle;
    bool swapped;
  };
  for (const Turn& turn : {Turn{"90 °", "1", true}, Turn{"270 °", "3", true}, Turn{"0 °", "0", false}}) {
    SCOPED_TRACE(turn.angle);
    Choose(PopupWith("90 °"), turn.angle);
    auto step = Commit();
    EXPECT_EQ(StoredValue(*step, "RGAn"), turn.storedAngle);
    EXPECT_EQ(StoredValue(*step, "Rpdv"), turn.swapped ? "-2000" : "1000");
    EXPECT_EQ(StoredValue(*step, "Rpdh"), turn.swapped ? "1000" : "-2000");
    EXPECT_EQ(StoredValue(*step, "CylC"), "300");
  }
  Click(Radio("Horizontal"));
  // The direction reaches the step without a commit, unlike the counts.
  EXPECT_EQ(Stored("Ndir"), "1");
}

TEST_F(StepRepeatPane, GridShowsAStoredStepWithoutChangingIt)
{
  // An angle in degrees that no entry carries stays as stored.
  ExpectShownUnchanged("SRGr", *StoredInts("SRGr", {{"RGAn", 90}, {"NCoV", -1}, {"Ndir", 1}}));
  // Checks the pane that ExpectShownUnchanged left open.
  EXPECT_TRUE(Checked(Radio("Horizontal")));
}

// A grid angle that no entry carries, in degrees or not, is an extra item of its number, kept by
// a commit, until the user chooses a listed angle.
TEST_F(StepRepeatPane, GridAngleNoEntryCarriesIsAnExtraItemUntilAnotherIsChosen)
{
  // The stored angle counts quarter turns, 1 for 90° up to 3 for 270°, so 45 matches no entry.
  auto stored = StoredInts("SRGr", {{"RGAn", 45}});
  Open("SRGr", stored.get());
  HalixPopup* angle = PopupWith("90 °");
  ASSERT_NE(angle, nullptr);
  // The extra item comes last, which leaves "90 °" as the second item and keeps PopupWith working.
  EXPECT_EQ(Items(angle).back(), "45");
  EXPECT_EQ(Shown(angle), "45");
  ExpectCommitKeepsTheStoredStep();
  Choose(angle, "180 °");
  // Choosing a listed angle removes the extra item, so the odd value cannot be chosen again.
  EXPECT_NE(Items(angle).back(), "45");
  EXPECT_EQ(StoredValue(*Commit(), "RGAn"), "2");
}

// ---- station numbers and the nested step and repeat -------------------------------------

TEST_F(StepRepeatPane, StationResetRestoresThePlacementOnly)
{
  // Most of these values differ from the ones Reset restores, so that each restored value is seen
  // to change. Those that Reset must leave alone are set as well, to show that they survive.
  auto stored = StoredWith("StNu", [](StepKernel::Activity& step) {
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, int32_t>>{
           {"Nver", 7200}, {"Nhor", -720}, {"NTsz", 5000}, {"Nsna", 1}, {"Nzig", 0}, {"Nnu1", 1}, {"Nnu0", 0}})
      *LayerInkPaneTest::Integer(step, key) = value;
    Choice(step, "Nori")->SelectChoiceValue(36);
    Choice(step, "NTCo")->SelectChoiceValue(static_cast<int32_t>(VelSys::FourCC("NRDC")));
    Choice(step, "Nsta")->SelectChoiceValue(3);
    Choice(step, "Ndir")->SelectChoiceValue(1);
    GeometryTest::FindProperty<StepKernel::IntegerProperty>(step, "Nnum")->SetValue(7);
    GeometryTest::FindProperty<StepKernel::StringDataEntry>(step, "NnuT")->SetString(VelSys::Uni16StringFromUTF8("no."));
  });
  Open("StNu", stored.get());
  EXPECT_TRUE(Checked(Radio("Horizontal")));
  EXPECT_EQ(Shown(PanesOf<HalixPopup>(pane).at(0)), "Darkest color");
  Picture("StNu-stored");
  Click(Button("Reset"));
  EXPECT_TRUE(activity->IsActivityDirty());
  EXPECT_EQ(Shown(PanesOf<HalixPopup>(pane).at(0)), "Registration color");
  auto step = Commit();
  // The list holds both sides of the rule. The number, offsets, origin, colour, size and "Nsta" go
  // back to their defaults, for example the size from 5000 to 10000, while the direction, the four
  // switches and the text keep the stored values.
  const std::pair<const char*, std::string> expected[] = {
    {"Nnum", "1"}, {"Nver", "0"}, {"Nhor", "0"}, {"Nori", "18"}, {"NTCo", Code("NRgC")}, {"NTsz", "10000"},
    {"Nsta", "0"}, {"Ndir", "1"}, {"Nsna", "1"}, {"Nzig", "0"}, {"Nnu1", "1"}, {"Nnu0", "0"}, {"NnuT", "no."}};
  for (const auto& [key, value] : expected)
    EXPECT_EQ(StoredValue(*step, key), value) << key;
  // The seeded copy is separate from the live step, so Reset has not touched it and it can be
  // shown again.
  ExpectShownUnchanged("StNu", *stored);
}

TEST_F(StepRepeatPane, StationTextShowsSmartNamesAndStoresThemOnCommit)
{
  // The database must be filled before its dictionaries are built, and both before the pane opens
  // and translates the stored text.
  gSmartNamesDB.ClearSmartNames();
  gSmartNamesDB.AddSmartName("file", "Files");
  gSmartNamesDB.BuildDictionaries();
  auto stored = StoredWith("StNu", [](StepKernel::Activity& step) {
    GeometryTest::FindProperty<StepKernel::StringDataEntry>(step, "NnuT")
      ->SetString(VelSys::Uni16StringFromUTF8("w <file/> <nokey/>"));
  });
  Open("StNu", stored.get());
  Halix::PaneEditEntry* text = nullptr;
  // The pane may have several text fields; this one is recognised by the start of its stored text.
  // Searching backwards from position 0 is a test for a prefix.
  for (auto* entry : PanesOf<Halix::PaneEditEntry>(pane))
    if (Text(entry).rfind("w ", 0) == 0)
      text = entry;
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Text(text), "w [File Name] <nokey/>");
  // The shown text is translated back on commit, so the known and the unknown tag must both return
  // to their stored form.
  ExpectCommitKeepsTheStoredStep();

  Type(text, "v [File Name] [Nothing]");
  EXPECT_EQ(Text(text), "v [File Name] [Nothing]");
  EXPECT_EQ(Stored("NnuT"), "w <file/> <nokey/>"); // not before the commit
  // In the other direction [File Name] becomes its tag again, and a bracketed name that the
  // database does not know stays plain text.
  EXPECT_EQ(StoredValue(*Commit(), "NnuT"), "v <file/> [Nothing]");
}

TEST_F(StepRepeatPane, StationNumbersFromASingleFileDisableTheOffsets)
{
  Open("StNu");
  // These pointers belong to the pane now open. After the reopening further down, the fields are
  // looked up again.
  const auto offsets = PanesOf<UnitDistanceEdit>(pane);
  auto origins = PanesOf<VelUI::VelUIPaneImageRadioButton>(pane);
  ASSERT_EQ(origins.size(), 13u); // nine origins, four start corners
  EXPECT_TRUE(origins[4]->IsSelected()); // the centre
  Click(Box("Get station numbers from a single file"));
  EXPECT_FALSE(Enabled(offsets[0]));
  EXPECT_FALSE(Enabled(offsets[1]));
  EXPECT_FALSE(WidgetOf(origins[0])->isEnabled());
  // Committed with the box ticked, so the reopened pane must start with the offsets disabled,
  // without a click.
  auto step = Commit();
  Close();
  Open("StNu", step.get());
  EXPECT_FALSE(Enabled(PanesOf<UnitDistanceEdit>(pane).at(0)));
  // The box is already ticked in the reopened step, so this click clears it and the offsets come
  // back.
  Click(Box("Get station numbers from a single file"));
  EXPECT_TRUE(Enabled(PanesOf<UnitDistanceEdit>(pane).at(1)));
  Click(Radio("Horizontal"));
  EXPECT_EQ(Stored("Ndir"), "1");
  // The last of the nine origins; its number reaches the step at once.
  Click(PanesOf<VelUI::VelUIPaneImageRadioButton>(pane).at(8));
  EXPECT_EQ(Stored("Nori"), "36");
}

TEST_F(StepRepeatPane, NestedShowsItsTabsWithTheStationNumberTexts)
{
  Open("SRNs");
  EXPECT_EQ(TabTitles(Tabs()), (std::vector<std::string>{"General", "Station numbers"}));
  // The titles here have no space before the degree sign, so PopupWith needs "90°" for this pane.
  EXPECT_EQ(Items(PopupWith("90°")), (std::vector<std::string>{"0°", "90°", "180°", "270°"}));
  Picture("SRNs-general");
  Choose(PopupWith("90°"), "180°");
  EXPECT_EQ(StoredValue(*Commit(), "Nang"), "2");
  ShowTab(Tabs(), 1);
  Picture("SRNs-station-numbers");
  Click(Box("Get station numbers from a single file"));
  // The check box on the second tab disables the offsets just as it does in the pane for station
  // numbers alone.
  EXPECT_FALSE(Enabled(PanesOf<UnitDistanceEdit>(pane).at(0)));
  Click(Radio("Horizontal"));
  EXPECT_EQ(Stored("Ndir"), "1");

  // Three layout pictures, none shown, are stored again as they were.
  auto stored = StoredWith("SRNs", [](StepKernel::Activity& step) {
    PWSList rows;
    // Both texts differ from row to row, so a lost, repeated or reordered row would change the
    // stored step.
    for (const char* range : {"1-3", "4", "5-9"}) {
      PWSRecord row;
      row.SetKey(VelSys::FourCC("FTPc"), PWSDatum(std::string("pic") + range));
      row.SetKey(VelSys::FourCC("NRan"), PWSDatum(std::string(range)));
      rows.AppendItem(row);
    }
    GeometryTest::FindProperty<StepKernel::ListProperty>(step, "NLis")->ReadFromPWSDatum(rows);
    *LayerInkPaneTest::Integer(step, "NStS") = 1;
  });
  ExpectShownUnchanged("SRNs", *stored);
}

// ---- tabular step and repeat -----------------------------------------------------------

TEST_F(StepRepeatPane, TabularEditsTheFirstRowAndKeepsTheOthers)
{
  auto stored = StoredWith("SRTb", [](StepKernel::Activity& step) {
    PWSList rows;
    // The rows differ in their vertical step and count, so an edit written to the wrong row would
    // show: the third row has a step of 1002 and a count of 4.
    for (int i = 0; i < 3; ++i) {
      PWSRecord row;
      row.SetKey(VelSys::FourCC("Rpic"), PWSDatum(std::string("/pictures/") + std::to_string(i)));
      row.SetKey(VelSys::FourCC("Rang"), PWSDatum(i == 0 ? 0 : 180));
      row.SetKey(VelSys::FourCC("Rpdv"), PWSDatum(1000 + i));
      row.SetKey(VelSys::FourCC("Rpdh"), PWSDatum(-2000));
      row.SetKey(VelSys::FourCC("Rpnv"), PWSDatum(2 + i));
      row.SetKey(VelSys::FourCC("Rpnh"), PWSDatum(3));
      rows.AppendItem(row);
    }
    GeometryTest::FindProperty<StepKernel::ListProperty>(step, "Repl")->ReadFromPWSDatum(rows);
  });
  Open("SRTb", stored.get());
  // The fields show the first row, whose vertical count is 2 + 0.
  EXPECT_EQ(Text(Integer(0)), "2");
  EXPECT_FALSE(Enabled(Distance(2)));
  EXPECT_FALSE(Enabled(Distance(3)));
  Picture("SRTb-stored");
  ExpectCommitKeepsTheStoredStep();

  Click(Box("Step"));
  EXPECT_TRUE(Enabled(Distance(2)));
  Type(Integer(0), "0"); // refused: at least 1
  // Only this count is accepted, so the first row must end with counts of 2 and 6, and no turn may
  // swap them.
  Type(Integer(1), "6");
  struct Turn {
    const char* angle;
    bool swapped;
  };
  // The last turn goes back to 0°, so the steps end in their first order, 1000 and -2000.
  for (const Turn& turn : {Turn{"90°", true}, Turn{"270°", true}, Turn{"0°", false}}) {
    SCOPED_TRACE(turn.angle);
    Choose(PopupWith("90°"), turn.angle);
    auto rows = StoredList(*Commit(), "Repl");
    PWSRecord first;
    // List items are counted from 1, so item 1 is the first row and item 3 the last of three.
    ASSERT_TRUE(PWSList(rows).GetItem(1, first));
    EXPECT_EQ(first.GetKey(VelSys::FourCC("Rpdv"))->GetInteger(), turn.swapped ? -2000 : 1000);
    EXPECT_EQ(first.GetKey(VelSys::FourCC("Rpdh"))->GetInteger(), turn.swapped ? 1000 : -2000);
    EXPECT_EQ(first.GetKey(VelSys::FourCC("Rpnv"))->GetInteger(), 2);
    EXPECT_EQ(first.GetKey(VelSys::FourCC("Rpnh"))->GetInteger(), 6);
  }
  auto rows = PWSList(StoredList(*Commit(), "Repl"));
  ASSERT_EQ(rows.CountItems(), 3);
  PWSRecord last;
  ASSERT_TRUE(rows.GetItem(3, last));
  // The row was seeded with 180 degrees and holds 2 quarter turns here; the edits to the first row
  // have not reached it.
  EXPECT_EQ(last.GetKey(VelSys::FourCC("Rang"))->GetInteger(), 2);
  EXPECT_EQ(last.GetKey(VelSys::FourCC("Rpdv"))->GetInteger(), 1002);
  EXPECT_EQ(Stored("Rfix"), "1");
}

// A first row's angle that no entry carries is an extra item of its number, kept by a commit,
// until the user chooses a listed angle.
TEST_F(StepRepeatPane, TabularAngleNoEntryCarriesIsAnExtraItemUntilAnotherIsChosen)
{
  auto stored = StoredWith("SRTb", [](StepKernel::Activity& step) {
    PWSRecord row;
    row.SetKey(VelSys::FourCC("Rang"), PWSDatum(45));
    PWSList rows;
    rows.AppendItem(row);
    GeometryTest::FindProperty<StepKernel::ListProperty>(step, "Repl")->ReadFromPWSDatum(rows);
  });
  Open("SRTb", stored.get());
  HalixPopup* angle = PopupWith("90°");
  ASSERT_NE(angle, nullptr);
  // The extra item is the bare number without a degree sign, placed after the four listed angles.
  EXPECT_EQ(Items(angle), (std::vector<std::string>{"0°", "90°", "180°", "270°", "45"}));
  EXPECT_EQ(Shown(angle), "45");
  ExpectCommitKeepsTheStoredStep();

  Choose(angle, "180°");
  // The list is back to its four entries, and the committed row holds 2 for 180°.
  EXPECT_EQ(Items(angle), (std::vector<std::string>{"0°", "90°", "180°", "270°"}));
  PWSRecord first;
  ASSERT_TRUE(PWSList(StoredList(*Commit(), "Repl")).GetItem(1, first));
  EXPECT_EQ(first.GetKey(VelSys::FourCC("Rang"))->GetInteger(), 2);
}

// ---- trim and bleed, staggered cut ------------------------------------------------------

TEST_F(StepRepeatPane, TrimClearingGetFromSingleForcesAutomaticAndEnablesTheEdits)
{
  auto interactive = StoredWith("TrBl", [](StepKernel::Activity& step) {
    *LayerInkPaneTest::Integer(step, "NTrS") = 1;
    Choice(step, "NTrM")->SelectChoiceValue(1);
  });
  Open("TrBl", interactive.get());
  auto trims = PanesOf<UnitDistanceEdit>(pane);
  // The first four fields are the trims and the fifth is the bleed; the loops below stop at four
  // for that reason.
  ASSERT_EQ(trims.size(), 5u);
  EXPECT_TRUE(Checked(Radio("Interactive")));
  EXPECT_TRUE(Enabled(Radio("Automatic")));
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_FALSE(Enabled(trims[i]));
  Picture("TrBl-interactive");
  // Found by position: the first check box governs the trims and the second the bleed. The pointer
  // stays usable because this pane is not closed until the last part of the test.
  HalixCheckBox* trimFromSingle = PanesOf<HalixCheckBox>(pane).at(0);
  // The box was ticked in the stored step, so this click clears it.
  Click(trimFromSingle);
  EXPECT_TRUE(Checked(Radio("Automatic")));
  EXPECT_FALSE(Enabled(Radio("Interactive")));
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_TRUE(Enabled(trims[i]));
  auto step = Commit();
  EXPECT_EQ(StoredValue(*step, "NTrS"), "0");
  EXPECT_EQ(StoredValue(*step, "NTrM"), "0");
  Click(trimFromSingle);
  // Ticking the box again makes Interactive available but does not bring it back, because clearing
  // the box had written Automatic to the step.
  EXPECT_TRUE(Checked(Radio("Automatic")));
  EXPECT_TRUE(Enabled(Radio("Interactive")));
  Click(Radio("Interactive"));
  EXPECT_EQ(Stored("NTrM"), "1");

  // The bleed from the single document disables the bleed edit; negative trims are refused.
  Click(PanesOf<HalixCheckBox>(pane).at(1));
  EXPECT_FALSE(Enabled(trims[4]));
  // The trims accept typing only while this box is clear, so it has to be cleared before the
  // negative value is tried.
  Click(trimFromSingle);
  Type(trims[0], "-1");
  EXPECT_EQ(Stored("Clit"), "0");

  // Without the trim from the single document an Interactive mode shows as Automatic and
  // stays stored until the user changes the trim.
  auto off = StoredWith("TrBl", [](StepKernel::Activity& step) { Choice(step, "NTrM")->SelectChoiceValue(1); });
  // Committing without an edit must keep the stored mode 1, although the pane shows Automatic.
  ExpectShownUnchanged("TrBl", *off);
  EXPECT_TRUE(Checked(Radio("Automatic")));
  EXPECT_FALSE(Enabled(Radio("Automatic")));
  // This time nothing has overwritten the stored mode, so ticking the box makes the pane show
  // Interactive again.
  Click(PanesOf<HalixCheckBox>(pane).at(0));
  EXPECT_TRUE(Checked(Radio("Interactive")));
  EXPECT_EQ(Stored("NTrM"), "1");
}

// The field shows a name in place of a number while the length is not custom. The switch and the
// length are stored apart, so turning the switch off hides the typed length without losing it.
TEST_F(StepRepeatPane, StaggeredRepeatLengthNamesTheSheetHeightUntilItIsCustom)
{
  Open("STCU");
  UnitDistanceEdit* length = Distance(1);
  EXPECT_FALSE(Enabled(length));
  EXPECT_EQ(Text(length), "Sheet height");
  Picture("STCU-new");
  Click(Box("Custom repeat length"));
  EXPECT_TRUE(Enabled(length));
  EXPECT_NE(Text(length), "Sheet height");
  Type(length, "1");
  // The number depends on the unit of the field, so it is remembered and compared later instead of
  // being written out here.
  const std::string typed = Stored("RepL");
  EXPECT_NE(typed, "0");
  Click(Box("Custom repeat length"));
  EXPECT_EQ(Text(length), "Sheet height");
  // The length is kept and only the switch "CRpL" goes back to 0.
  EXPECT_EQ(Stored("RepL"), typed);
  EXPECT_EQ(Stored("CRpL"), "0");
  Click(Box("Blank under path"));
  EXPECT_EQ(Stored("BUnP"), "1");
  // The live step is written out before the pane is closed, so the edits made above are part of
  // what is shown and compared.
  ExpectShownUnchanged("STCU", *FrameworkTest::StoredStep(*activity));
}

TEST_F(StepRepeatPane, StaggeredCutFieldsTakeTheirSmallThemeFontAndShowTheirWholeText)
{
  Open("STCU");
  // QFontInfo describes the font actually used, not the one asked for, so both sizes are compared
  // as they appear on the screen.
  const QFontInfo regular(QApplication::font());
  const std::vector<UnitDistanceEdit*> fields = PanesOf<UnitDistanceEdit>(pane);
  ASSERT_FALSE(fields.empty());
  // Every distance field is checked, including the one that shows "Sheet height" in place of a
  // number.
  for (UnitDistanceEdit* field : fields) {
    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(field));
    ASSERT_NE(edit, nullptr);
    EXPECT_LT(QFontInfo(edit->font()).pointSizeF(), regular.pointSizeF()) << Text(field);
    // The text and the frame fit the field the layout gave it.
    QStyleOptionFrame option;
    option.initFrom(edit);
    // The style gives the rectangle left for the text inside the frame, which is narrower than the
    // widget where the style draws a frame or padding.
    const QRect inside = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    // A line edit scrolls a text that is too wide instead of growing, so part of it would be
    // hidden without any error.
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), inside.width()) << Text(field);
    EXPECT_LE(edit->fontMetrics().height(), edit->height()) << Text(field);
  }
}

} // namespace
