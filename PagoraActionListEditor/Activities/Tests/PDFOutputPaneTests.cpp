// The PDF output pane driven through the Qt layer: flavours and their records, the compliance
// text, the couplings between the switches, the numbers that reach the step on commit, and
// stored steps that come back unchanged when shown and committed without an edit.
#include "ActivityPaneTestSupport.h"

#include "Activities/PDFOutputActivityPane.h"
#include "Framework/Tests/FrameworkTestSupport.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/TemplateButton.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneTabs.h"
#include "VelUI/Core/VelUIPaneContaining.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace {

using namespace ActivityPaneTest;
using PagoraProcessor::PDFOutputActivityPane;

// Opens a "PDFo" step in its pane and lets the tests act as a user would. Controls are found by
// title or through the pane's getters, and their state is read from the Qt widgets, while Commit
// and StoredStep give the step's side. Comparing the two shows whether a rule changed only the
// display or the step too.
class PDFOutputPane : public PaneHost {
protected:
  // Without an argument the pane shows a new step, otherwise the stored one.
  void Show(const Xml::Element* stored = nullptr) { Open("PDFo", stored, 760, 620); }
  PDFOutputActivityPane& Pane() { return *dynamic_cast<PDFOutputActivityPane*>(pane); }
  // Finds only boxes that exist already, so a box on a later page needs ShowTab first. The check
  // is an EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
  HalixCheckBox* Box(const char* title)
  {
    HalixCheckBox* box = PaneWithText<HalixCheckBox>(pane, title);
    EXPECT_NE(box, nullptr) << title;
    return box;
  }
  static bool Enabled(const VelUI::VelUIPane* pane) { return WidgetOf(pane)->isEnabled(); }
  // A widget that is not a button counts as not ticked.
  static bool Ticked(const VelUI::VelUIPane* box)
  {
    auto* button = qobject_cast<QAbstractButton*>(WidgetOf(box));
    return button != nullptr && button->isChecked();
  }
  // Handles a combo box, a plain line edit and a compound widget with a line edit inside. The
  // fallback text matches no expected value, so a missing field fails the comparison and names the
  // cause.
  static std::string Shown(const VelUI::VelUIPane* popupOrField)
  {
    QWidget* widget = WidgetOf(popupOrField);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
      return combo->currentText().toStdString();
    auto* field = qobject_cast<QLineEdit*>(widget);
    if (field == nullptr)
      field = widget->findChild<QLineEdit*>();
    return field != nullptr ? field->text().toStdString() : "<no field>";
  }
  std::string Compliance() { return VelSys::UTF8FromUni16String(Pane().GetComplianceText()->GetText()); }
  // Posted events are delivered before returning, so that work queued by the switch is done when
  // the caller looks for controls. The ASSERT leaves only this helper, not the calling test.
  void ShowTab(int index)
  {
    auto* tabs = PanesOf<VelUI::VelUIPaneTabs>(pane).at(0);
    tabs->SetActiveTab(index);
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  }
  // Whether the user can pick item `index` of a popup.
  static bool ItemEnabled(const VelUI::VelUIPane* popup, int index)
  {
    // Relies on the combo using a QStandardItemModel, the model QComboBox creates by default;
    // index counts from 0.
    auto* combo = qobject_cast<QComboBox*>(WidgetOf(popup));
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    return model->item(index)->isEnabled();
  }
  // Commits the pane as a side effect, so typed numbers reach the step with each call.
  std::string Stored(const char* key) { return StoredValue(*Commit(), key); }
};

// Each integer one more, each switch flipped, each text longer: a step other than the defaults.
void ChangeValues(Xml::Element& element)
{
  // Walks down to the "Value" elements and alters only their text; keys and structure stay as they
  // are. For example 300 becomes 301, True becomes False, and 0.125 becomes 0.125x because the
  // point rules it out as an integer.
  for (std::size_t i = 0; i < element.getChildElementCount(); ++i) {
    Xml::Element& child = *element.getChildElement(i);
    if (child.getName() != "Value") {
      ChangeValues(child);
      continue;
    }
    const std::string text = child.getCharData();
    // At most eight digits count as a number, so the conversion and the added one cannot overflow:
    // 99999999 becomes 100000000. The cast is needed because isdigit is undefined for negative
    // char values. Empty text is not a number and becomes x.
    const bool integer = !text.empty() && text.size() < 9 &&
                         std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (text == "True" || text == "False")
      child.setCharData(text == "True" ? "False" : "True");
    else if (integer)
      child.setCharData(std::to_string(std::stol(text) + 1));
    else
      child.setCharData(text + "x");
  }
}

TEST_F(PDFOutputPane, NewStepShowsPressWithItsRulesAndMarksNothingChanged)
{
  Show();
  EXPECT_EQ(Shown(Pane().GetFlavourPopup()), "For press");
  // Press keeps layers: PDF 1.5, without JDF.
  EXPECT_EQ(Compliance(), "PDF 1.5 compliant");
  EXPECT_FALSE(Enabled(Box("Generate normalized PDF")));
  EXPECT_FALSE(Enabled(Box("Add all page boxes")));
  EXPECT_FALSE(Enabled(Box("Add composite on page 1")));
  // The other pages are built when first shown, and follow the rules then.
  EXPECT_EQ(Pane().GetDownsampleEntry(), nullptr);
  const char* const names[] = {"general", "optimize", "text", "color", "images", "certified"};
  // Visiting all six tabs also builds their pages, which the title lookups after the loop depend
  // on.
  for (int tab = 0; tab < 6; ++tab) {
    ShowTab(tab);
    Picture((std::string("PDFo-") + names[tab]).c_str());
  }
  // A page built late is laid out like the first.
  for (const char* title : {"Flatten overprints", "Embed images", "Vectorize text", "Target size"})
    EXPECT_GT(WidgetOf(Box(title))->width(), 40) << title;
  // Disabled controls still show the step's values: 300 here although downsampling is off.
  EXPECT_FALSE(Enabled(Pane().GetDownsampleEntry()));
  EXPECT_FALSE(Enabled(Box("Embed images"))); // link type None
  EXPECT_TRUE(Ticked(Box("Embed images")));
  EXPECT_FALSE(Enabled(Pane().GetSeparationsButton()));
  EXPECT_FALSE(Enabled(Pane().GetIncludeListButton()));
  EXPECT_FALSE(Enabled(Pane().GetInfoTemplateButton()));
  EXPECT_FALSE(Enabled(Box("Copy PDF")));
  EXPECT_FALSE(Enabled(Pane().GetProfilePath()));
  EXPECT_EQ(Shown(Pane().GetDownsampleEntry()), "300");
  EXPECT_EQ(Shown(Pane().GetLinkTypePopup()), "None");
  EXPECT_EQ(Shown(Pane().GetCompressionPopup()), "Lossless compression");
  // Building the pages and applying the rules to them must not count as an edit.
  EXPECT_FALSE(activity->IsActivityDirty());
}

TEST_F(PDFOutputPane, FlavoursKeepTheirValuesAcrossSwitches)
{
  Show();
  // These edits give flavour 1 values that differ from its factory defaults, so that coming back
  // to them can be told apart from a reset.
  Click(Box("Add notes"));
  ShowTab(1);
  Click(Box("Ignore screening errors")); // the step's own, not the flavour's
  ShowTab(4);
  Click(Box("Use image downsampling at"));
  Type(Pane().GetDownsampleEntry(), "250");
  Choose(Pane().GetLinkTypePopup(), "OPI");

  // The switch puts the current flavour's values aside and shows those of the new one, so 96
  // replaces the typed 250.
  Choose(Pane().GetFlavourPopup(), "Normalized PDF");
  EXPECT_EQ(Compliance(), "Orbelle Engine/Cartova/Quintrel");
  EXPECT_EQ(Shown(Pane().GetLinkTypePopup()), "Vexo");
  EXPECT_FALSE(ItemEnabled(Pane().GetLinkTypePopup(), 1)); // no OPI with normalized output
  EXPECT_EQ(Shown(Pane().GetDownsampleEntry()), "96");
  EXPECT_TRUE(Enabled(Box("Add all page boxes")));
  EXPECT_TRUE(activity->IsActivityDirty());
  {
    // Committing in the middle must not lose what was put aside for the first flavour. NScE is
    // already 1 here because the screening switch belongs to the step and ignores the flavour.
    auto stored = Commit();
    EXPECT_EQ(StoredValue(*stored, "Flav"), "7");
    EXPECT_EQ(StoredValue(*stored, "PLnk"), "2");
    EXPECT_EQ(StoredValue(*stored, "Norm"), "1");
    EXPECT_EQ(StoredValue(*stored, "Sre2"), "96");
    EXPECT_EQ(StoredValue(*stored, "NScE"), "1");
  }

  // Back to press: the step's own values, its link type and typed number included.
  Choose(Pane().GetFlavourPopup(), "For press");
  EXPECT_EQ(Compliance(), "PDF 1.5 compliant");
  EXPECT_EQ(Shown(Pane().GetLinkTypePopup()), "OPI");
  EXPECT_EQ(Shown(Pane().GetDownsampleEntry()), "250");
  // Norm returns to 0 with the flavour, while NScE stays 1.
  auto stored = Commit();
  for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
         {"Flav", "1"}, {"PLnk", "1"}, {"Norm", "0"}, {"Note", "1"}, {"Suse", "1"}, {"Sre2", "250"}, {"NScE", "1"}})
    EXPECT_EQ(StoredValue(*stored, key), value) << key;

  // A first visit of a flavour shows its factory defaults, not the step's.
  Choose(Pane().GetFlavourPopup(), "For viewing");
  EXPECT_EQ(Shown(Pane().GetDownsampleEntry()), "72");
  EXPECT_FALSE(Ticked(Box("Add notes")));
}

// Sets the stored value of parameter `key`.
void SetStored(Xml::Element& step, const char* key, const char* value)
{
  // Looks only at direct children and writes to the first child element of the match. An unknown
  // key changes nothing and is not reported.
  for (std::size_t i = 0; i < step.getChildElementCount(); ++i) {
    Xml::Element* parameter = step.getChildElement(i);
    const Xml::DataHolder* held = parameter->getAttributeValue("Key");
    if (held != nullptr && held->toString() == key)
      parameter->getChildElement(0)->setCharData(value);
  }
}

// A switch to each other flavour and back brings every value of the step's flavour back as it
// was stored: the defaults, every value changed (each switch flipped, each number one more,
// whatever the rules would make of the mix) and choices that no item carries (link type,
// orientation, screen registration).
TEST_F(PDFOutputPane, ASwitchAwayAndBackKeepsEveryValueOfTheFlavour)
{
  // Opened only to obtain the XML of a default step, from which the variants are cloned.
  Show();
  auto defaults = FrameworkTest::StoredStep(*activity);
  Close();
  auto changed = defaults->clone();
  // This also moves the flavour from 1 to 2, so the changed steps start out as "For viewing".
  ChangeValues(*changed);
  auto unlisted = defaults->clone();
  auto changedUnlisted = changed->clone();
  for (Xml::Element* step : {unlisted.get(), changedUnlisted.get()})
    for (const auto& [key, value] : {std::pair{"PLnk", "7"}, std::pair{"Orie", "9"}, std::pair{"ScrR", "5"}})
      SetStored(*step, key, value);
  // Maps the stored "Flav" text to the popup title. A step whose flavour is not listed would make
  // at() throw below. Four steps with three other flavours each give twelve round trips.
  const std::map<std::string, const char*> flavours = {
    {"1", "For press"}, {"7", "Normalized PDF"}, {"2", "For viewing"}, {"5", "JDF"}};
  // Only borrows the element; the unique pointers above keep it alive through the loops.
  struct Case {
    const char* name;
    const Xml::Element* step;
  };
  for (const Case& c : {Case{"defaults", defaults.get()}, Case{"every value changed", changed.get()},
                        Case{"unlisted choices", unlisted.get()},
                        Case{"every value changed, unlisted choices", changedUnlisted.get()}}) {
    const char* own = flavours.at(StoredValue(*c.step, "Flav"));
    for (const auto& [number, other] : flavours) {
      // Comparing pointers is enough, since both come from the same map entries.
      if (other == own)
        continue;
      SCOPED_TRACE(std::string(c.name) + ", away to " + other);
      Show(c.step);
      // Taken once the pane is open but before any switch, so it is the state the round trip has
      // to restore.
      auto before = FrameworkTest::StoredStep(*activity);
      Choose(Pane().GetFlavourPopup(), other);
      Choose(Pane().GetFlavourPopup(), own);
      auto after = Commit();
      // Going key by key names the parameter that differs; the comparison of whole elements
      // afterwards also covers what the values alone do not show.
      for (std::size_t i = 0; i < before->getChildElementCount(); ++i) {
        const std::string key = before->getChildElement(i)->getAttributeValue("Key")->toString();
        EXPECT_EQ(StoredValue(*after, key.c_str()), StoredValue(*before, key.c_str())) << key;
      }
      EXPECT_TRUE(after->equals(*before));
      Close();
    }
  }
}

TEST_F(PDFOutputPane, FlavourRecordsAnswerOnlyForTheirNumbers)
{
  Show();
  auto before = FrameworkTest::StoredStep(*activity);
  // The nearest numbers outside 0 to 9. A return of 1 means the number was refused, and the step
  // must then be untouched.
  for (int flavour : {-1, 10})
    EXPECT_EQ(Pane().RestoreFlavour(flavour), 1) << flavour;
  EXPECT_EQ(Pane().SaveFlavour(10), 1);
  EXPECT_TRUE(FrameworkTest::StoredStep(*activity)->equals(*before));
}

TEST_F(PDFOutputPane, JDFOutputPrefixesTheComplianceTextAndTheJDFFlavourKeepsItOn)
{
  // Starts from a new step, where JDF output is off and the boxes that depend on it are locked.
  Show();
  ShowTab(1);
  EXPECT_FALSE(Enabled(Box("Copy PDF")));
  Click(Box("Generate JDF output"));
  EXPECT_EQ(Compliance(), "JDF - PDF 1.5 compliant");
  EXPECT_TRUE(Enabled(Box("Copy PDF")));
  EXPECT_TRUE(Enabled(Box("Collect marks")));

  // In this flavour the switch is both ticked and locked, so the user cannot turn off what the
  // flavour stands for.
  Choose(Pane().GetFlavourPopup(), "JDF");
  EXPECT_FALSE(Enabled(Box("Generate JDF output")));
  EXPECT_TRUE(Ticked(Box("Generate JDF output")));
  EXPECT_EQ(Stored("JdfG"), "1");
}

TEST_F(PDFOutputPane, DownsamplingFromFollowsTheResolutionWhileAMinimumIsAsked)
{
  Show();
  ShowTab(4);
  EXPECT_FALSE(Enabled(Box("For images having at least")));
  // The resolution needs only this switch; the "from" number needs the minimum switch as well.
  Click(Box("Use image downsampling at"));
  EXPECT_TRUE(Enabled(Pane().GetDownsampleEntry()));
  EXPECT_FALSE(Enabled(Pane().GetDownsampleFromEntry()));
  Click(Box("For images having at least"));
  EXPECT_TRUE(Enabled(Pane().GetDownsampleFromEntry()));

  struct Case {
    const char* typed;
    const char* from;
  };
  // The "from" number is one and a half times the resolution with the fraction dropped: 301 gives
  // 451.5, shown as 451, and 7 gives 10.5, shown as 10.
  for (const Case& c : {Case{"300", "450"}, Case{"301", "451"}, Case{"7", "10"}}) {
    Type(Pane().GetDownsampleEntry(), c.typed);
    EXPECT_EQ(Shown(Pane().GetDownsampleFromEntry()), c.from) << c.typed;
  }
  Type(Pane().GetDownsampleEntry(), "301");
  // Typed numbers reach the step only on commit.
  EXPECT_EQ(StoredValue(*FrameworkTest::StoredStep(*activity), "DSfP"), "450");
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "Sre2"), "301");
  EXPECT_EQ(StoredValue(*stored, "DSfP"), "451");

  // Without the minimum the number stays as it is.
  Click(Box("For images having at least"));
  // Following the resolution would give 300 here; 451 staying put shows that the link is off.
  Type(Pane().GetDownsampleEntry(), "200");
  EXPECT_EQ(Shown(Pane().GetDownsampleFromEntry()), "451");
  EXPECT_EQ(Stored("DSfP"), "451");
}

TEST_F(PDFOutputPane, ForcingOpaqueInksToKnockoutFlattensAndLocksFlattening)
{
  Show();
  ShowTab(3);
  // Vectorizing opacity masks locks the overprint flattening, so the next click has to resolve a
  // conflict between the two.
  Click(Box("Vectorize opacity masks"));
  ASSERT_TRUE(Ticked(Box("Vectorize opacity masks")));
  EXPECT_FALSE(Enabled(Box("Flatten overprints")));

  // One click ticks the three flattening boxes, locks "Enable", and clears and locks the opacity
  // mask box.
  Click(Box("Force opaque inks to knockout"));
  for (const char* title : {"Enable", "Flatten overprints", "Also flatten black overprints"})
    EXPECT_TRUE(Ticked(Box(title))) << title;
  EXPECT_FALSE(Enabled(Box("Enable")));
  EXPECT_FALSE(Ticked(Box("Vectorize opacity masks")));
  EXPECT_FALSE(Enabled(Box("Vectorize opacity masks")));
  EXPECT_TRUE(Enabled(Box("Ignore overprints on top of placed artwork")));
  // Flattening drops the version to 1.3 only without layers; press keeps them.
  EXPECT_EQ(Compliance(), "PDF 1.5 compliant");
  ShowTab(0);
  // The box is ticked in a new step, so this click removes the layers, and flattening then brings
  // the version down from 1.5 to 1.3.
  Click(Box("Keep PDF 1.5 layer properties"));
  EXPECT_EQ(Compliance(), "PDF 1.3 compliant");
  ShowTab(3);
  EXPECT_FALSE(Enabled(Box("Enable"))); // still locked after the version check

  // Releasing the switch unlocks "Enable" but undoes nothing: the flattening values stay 1 and the
  // opacity masks stay 0 in the stored step.
  Click(Box("Force opaque inks to knockout"));
  EXPECT_TRUE(Enabled(Box("Enable")));
  auto stored = Commit();
  for (const char* key : {"PFlE", "PFlO", "PFbo"})
    EXPECT_EQ(StoredValue(*stored, key), "1") << key;
  EXPECT_EQ(StoredValue(*stored, "VcOp"), "0");
  EXPECT_EQ(StoredValue(*stored, "NoOO"), "0");
}

TEST_F(PDFOutputPane, IncludeAndExcludeSeparationsExcludeEachOther)
{
  Show();
  ShowTab(3);
  // Ticking either box clears the other and locks the other's button, so the last one clicked
  // wins.
  Click(Box("Exclude or remap separations"));
  EXPECT_TRUE(Enabled(Pane().GetSeparationsButton()));
  Click(Box("Include separations"));
  EXPECT_FALSE(Ticked(Box("Exclude or remap separations")));
  EXPECT_FALSE(Enabled(Pane().GetSeparationsButton()));
  EXPECT_TRUE(Enabled(Pane().GetIncludeListButton()));
  Click(Box("Exclude or remap separations"));
  EXPECT_FALSE(Ticked(Box("Include separations")));
  EXPECT_FALSE(Enabled(Pane().GetIncludeListButton()));
  // The earlier choice must be cleared in the step too, not only on screen.
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "NoSp"), "1");
  EXPECT_EQ(StoredValue(*stored, "IncS"), "0");
}

TEST_F(PDFOutputPane, LinkTypeNoneEmbedsImagesAndSeparatedOutputGovernsTheComposite)
{
  Show();
  ShowTab(4);
  // Any link type other than None would do to unlock the box; it starts out ticked and locked.
  Choose(Pane().GetLinkTypePopup(), "Vexo");
  EXPECT_TRUE(Enabled(Box("Embed images")));
  // Unticks embedding and ticks copying, the reverse of what link type None demands, so the switch
  // back has something to correct.
  Click(Box("Embed images"));
  Click(Box("Copy linked files next to output"));
  Choose(Pane().GetLinkTypePopup(), "None");
  EXPECT_TRUE(Ticked(Box("Embed images")));
  EXPECT_FALSE(Ticked(Box("Copy linked files next to output")));
  EXPECT_FALSE(Enabled(Box("Copy linked files next to output")));

  ShowTab(0);
  // Separated output only makes the composite available; it does not tick it.
  Click(Box("Generate separated PDF"));
  EXPECT_TRUE(Enabled(Box("Add composite on page 1")));
  EXPECT_FALSE(Ticked(Box("Add composite on page 1")));
  Click(Box("Add composite on page 1"));
  // Turning separated output off again clears the composite as well as locking it, so no composite
  // is stored without separated output.
  Click(Box("Generate separated PDF"));
  EXPECT_FALSE(Ticked(Box("Add composite on page 1")));
  EXPECT_FALSE(Enabled(Box("Add composite on page 1")));
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "Cmp1"), "0");
  EXPECT_EQ(StoredValue(*stored, "PemI"), "1");
  EXPECT_EQ(StoredValue(*stored, "CpLn"), "0");
}

TEST_F(PDFOutputPane, PreviewKindChangesTheUnitAndIsStoredAsTheIncludePreviewSwitch)
{
  Show();
  EXPECT_EQ(VelSys::UTF8FromUni16String(Pane().GetPreviewUnitText()->GetText()), "ppi");
  // Only the unit changes with the kind. The number stays 72, now counted in KB.
  Choose(Pane().GetPreviewKindPopup(), "Maximum size");
  EXPECT_EQ(VelSys::UTF8FromUni16String(Pane().GetPreviewUnitText()->GetText()), "KB");
  EXPECT_EQ(Shown(Pane().GetPreviewResolutionEntry()), "72");
  // Ppri holds the kind: 0 for a maximum size, 1 for a resolution.
  EXPECT_EQ(Stored("Ppri"), "0");
  // This click unticks the box, which hides the whole group of preview controls instead of
  // disabling them.
  Click(Box("Add standard preview"));
  EXPECT_FALSE(WidgetOf(Pane().GetPreviewBox())->isVisible());
  Picture("PDFo-no-standard-preview");
  Click(Box("Add standard preview"));
  Choose(Pane().GetPreviewKindPopup(), "Resolution");
  EXPECT_EQ(Stored("Ppri"), "1");
}

TEST_F(PDFOutputPane, NumbersOutsideTheirRangeAreRefused)
{
  Show();
  ShowTab(2);
  // One above the highest accepted percentage: 100 is what ends up stored, while 40 is taken as
  // typed.
  Type(Pane().GetSubsetEntry(), "101");
  EXPECT_EQ(Stored("Fsst"), "100");
  Type(Pane().GetSubsetEntry(), "40");
  EXPECT_EQ(Stored("Fsst"), "40");
  // Vectorized text leaves no fonts to subset, so the number no longer applies.
  Click(Box("Vectorize text"));
  EXPECT_FALSE(Enabled(Pane().GetSubsetEntry()));
}

// The shared settings dialogs open as sheets over the pane; cancelled, they leave the step as
// it was.
TEST_F(PDFOutputPane, OptionsButtonsOpenTheSharedDialogsAsSheets)
{
  Show();
  ShowTab(3);
  Click(Box("Color management"));
  std::string before;
  // Taken after the click above, so that edit is part of the expected state and only the dialogs
  // could cause a difference.
  FrameworkTest::StoredStep(*activity, &before);
  struct Case {
    VelUI::VelUIPane* button;
    int tab;
    const char* title;
  };
  for (const Case& c : {Case{Pane().GetFlatteningButton(), 3, "Flattening options"},
                        Case{Pane().GetColorManagementButton(), 3, "Color management"},
                        Case{PaneWithText<VelUI::VelUIPaneButton>(pane, "Marks..."), 0, "Registration marks"}}) {
    // The button's page has to be in front before it is clicked; the marks button sits on the
    // first tab, the others on the fourth.
    ShowTab(c.tab);
    ASSERT_NE(c.button, nullptr) << c.title;
    Click(c.button);
    // A sheet is recognised as a visible top-level window that is window-modal, which sets it
    // apart from the window hosting the pane.
    QWidget* sheet = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->windowModality() == Qt::WindowModal)
        sheet = top;
    ASSERT_NE(sheet, nullptr) << c.title;
    // Qt uses [*] in a title as the placeholder for its modified marker, so it is removed before
    // comparing.
    EXPECT_EQ(sheet->windowTitle().remove("[*]").toStdString(), c.title);
    QAbstractButton* cancel = nullptr;
    // The ampersand that marks a button's shortcut key is removed, so "&Cancel" matches too.
    for (QAbstractButton* button : sheet->findChildren<QAbstractButton*>())
      if (button->text().remove(QLatin1Char('&')) == "Cancel")
        cancel = button;
    ASSERT_NE(cancel, nullptr) << c.title;
    // Becomes null if closing deletes the sheet, so the wait below can accept a deleted sheet as
    // well as a hidden one without touching a dangling pointer.
    QPointer<QWidget> closed(sheet);
    cancel->click();
    VelUI::QtTests::WaitUntil([&closed] { return closed.isNull() || !closed->isVisible(); });
    EXPECT_TRUE(closed.isNull() || !closed->isVisible()) << c.title;
  }
  std::string after;
  FrameworkTest::StoredStep(*activity, &after);
  EXPECT_EQ(after, before);
}

// A stored step, shown and committed without an edit, is stored byte for byte as it was: the
// defaults, every value changed, and older or odd steps whose values the pane's rules would
// change if the user touched them.
TEST_F(PDFOutputPane, StoredStepsComeBackUnchanged)
{
  Show();
  auto defaults = FrameworkTest::StoredStep(*activity);
  Close();
  auto other = defaults->clone();
  // Gives a step whose values differ from the defaults, so a pane that wrote defaults back on
  // commit would be noticed.
  ChangeValues(*other);
  struct Case {
    const char* name;
    const Xml::Element* step;
  };
  for (const Case& c : {Case{"defaults", defaults.get()}, Case{"other values", other.get()}}) {
    Show(c.step);
    std::string before, after;
    // Read from the step after the pane has opened, so the comparison covers what the commit does.
    FrameworkTest::StoredStep(*activity, &before);
    Commit();
    FrameworkTest::StoredStep(*activity, &after);
    EXPECT_EQ(after, before) << c.name;
    // The dirty flag has to stay clear as well, since committing without an edit is no change.
    EXPECT_FALSE(activity->IsActivityDirty()) << c.name;
    Close();
  }
}

// A reader step, which has no item in the popup, opens with its rules applied to what the pane
// shows (flattened, no layers: PDF 1.3) but keeps its stored values until the user edits.
TEST_F(PDFOutputPane, ReaderStepShowsItsRulesWithoutChangingTheStep)
{
  Show();
  // A default step relabelled as flavour 3 keeps its stored layers switched on, which contradicts
  // the rules of that flavour. The pane therefore shows 1.3 where the same values under flavour 1
  // give 1.5.
  auto stored = FrameworkTest::StoredStep(*activity);
  Close();
  SetStored(*stored, "Flav", "3");
  Show(stored.get());
  EXPECT_EQ(Compliance(), "PDF 1.3 compliant");
  EXPECT_EQ(Shown(Pane().GetFlavourPopup()), "For press"); // no item: the popup keeps its first
  for (const char* title : {"Keep PDF 1.5 layer properties"})
    EXPECT_FALSE(Enabled(Box(title))) << title;
  // The flattening boxes are locked because flavour 3 dictates them.
  ShowTab(3);
  for (const char* title : {"Enable", "Flatten overprints", "Also flatten black overprints"})
    EXPECT_FALSE(Enabled(Box(title))) << title;
  // Both texts come from the step, not the pane, so a commit that wrote the displayed rule results
  // into the step would make them differ.
  std::string before, after;
  FrameworkTest::StoredStep(*activity, &before);
  Commit();
  FrameworkTest::StoredStep(*activity, &after);
  EXPECT_EQ(after, before);
}

} // namespace
