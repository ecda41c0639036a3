// The panes of the smaller output steps driven through the Qt layer: certify, Illustrator,
// CIP3, gravure TIFF and job ticket, thumbnail and print check, OPI, the two device job files
// and the picture-list export.
#include "ActivityPaneTestSupport.h"
#include "StepPaneTestHelpers.h"

#include "PanelKitLib/BoxPopupMenu.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/StringEditEntry.h"
#include "PanelKitLib/TemplateButton.h"
#include "StepKernel/Properties.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/FileSpecURL.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIPaneEditText.h"
#include "VelUI/Controls/VelUIPaneStaticPath.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIWindowList.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ActivityPaneTest;
using namespace StepPaneTest;
using VelSys::FourCC;

// Gathers the controls of the open pane by type. Each call searches the pane again, and the tests
// pick controls by their position in the result, so adding or moving a control of the same type
// shifts those positions.
class OutputStepPane : public StepPane {
protected:
  std::vector<Halix::IntegerEditEntry*> IntegerFields() { return PanesOf<Halix::IntegerEditEntry>(pane); }
  std::vector<HalixPopup*> Popups() { return PanesOf<HalixPopup>(pane); }
  std::vector<std::string> Labels()
  {
    // The texts keep the order in which the panes are found, so comparing the whole list checks
    // wording, number and order of the labels together.
    std::vector<std::string> texts;
    for (Halix::Label* label : PanesOf<Halix::Label>(pane))
      texts.push_back(VelSys::UTF8FromUni16String(label->GetText()));
    return texts;
  }
  // Typing each text in turn: what the step then stores, or the last accepted value.
  struct Entry {
    const char* typed;
    const char* stored;
  };
  // The entries build on each other, since a refused text leaves the value accepted before it.
  // With a range of 0 to 100, typing 100 and then -1 must still store 100.
  void ExpectEntries(VelUI::VelUIPane* field, const char* key, std::initializer_list<Entry> entries)
  {
    for (const Entry& entry : entries) {
      Type(field, entry.typed);
      EXPECT_EQ(Stored(key), entry.stored) << key << " typed " << entry.typed;
    }
  }
};

std::vector<VelUI::VelUIAlertWindow*> Alerts()
{
  std::vector<VelUI::VelUIAlertWindow*> found;
  // Windows already waiting to be deleted are left out, so an alert that has been answered is not
  // counted a second time.
  for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList())
    if (auto* alert = dynamic_cast<VelUI::VelUIAlertWindow*>(window); alert && !window->IsDeletePending())
      found.push_back(alert);
  return found;
}

// Certify ----------------------------------------------------------------------------------------

class CertifyPane : public OutputStepPane {
protected:
  // Looks a field up by the key of the parameter it is linked to, which does not depend on the
  // layout. Fields without a link are skipped, and a key that is not found records a failure and
  // returns null.
  Halix::StringEditEntry* Field(const char* key)
  {
    for (auto* field : PanesOf<Halix::StringEditEntry>(pane))
      if (field->mLink != nullptr && field->mLink->mKey == FourCC(key))
        return field;
    ADD_FAILURE() << key;
    return nullptr;
  }
  // Takes the first multi-line text of the pane as the session comment; at() throws if the pane
  // has none.
  VelUI::VelUIPaneEditText* Comment() { return PanesOf<VelUI::VelUIPaneEditText>(pane).at(0); }
  std::string CommentShown()
  {
    // The widget may be the text editor itself or a container around it. Both are tried, because
    // findChild searches only below the widget and would not find the widget itself.
    QWidget* widget = WidgetOf(Comment());
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget); plain != nullptr)
      return plain->toPlainText().toStdString();
    if (auto* plain = widget->findChild<QPlainTextEdit*>(); plain != nullptr)
      return plain->toPlainText().toStdString();
    return "<no editor>";
  }
  QWidget* CommentEditor()
  {
    QWidget* widget = WidgetOf(Comment());
    if (auto* plain = widget->findChild<QPlainTextEdit*>(); plain != nullptr)
      return plain;
    // Without an inner editor the widget itself receives the clicks and keys.
    return widget;
  }
  // Answers every alert shown; how many there were.
  int DismissAlerts()
  {
    int count = 0;
    // Loops over a list taken beforehand, so closing an alert does not disturb the iteration over
    // the window list.
    for (VelUI::VelUIAlertWindow* alert : Alerts()) {
      ++count;
      EXPECT_EQ(alert->GetModalModeKeyword(), FourCC("CPDF"));
      EXPECT_EQ(VelSys::UTF8FromUni16String(alert->GetMessage()),
                "Please enter a user name before you switch certified PDF on.");
      auto* yes = qobject_cast<QPushButton*>(WidgetOf(alert->GetYesButton()));
      EXPECT_NE(yes, nullptr);
      // The expectation above does not end the function, so the button is tested again before it
      // is used.
      if (yes != nullptr) {
        EXPECT_EQ(yes->text().toStdString(), "&OK") << "the alert's answer with its Alt mnemonic";
        yes->click();
      }
      // Handles the events posted by the click before the next alert is answered or counted, so
      // that the closing can take effect.
      EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
    }
    return count;
  }
};

TEST_F(CertifyPane, NewStepNamesTheEngineAndShowsEveryField)
{
  Open("CPDF");
  EXPECT_FALSE(activity->IsActivityDirty());
  EXPECT_FALSE(Checked(Box("Certified PDF enabled")));
  EXPECT_EQ(Shown(Field("C.un")), "Orbelle Engine");
  // The pane has its own order: the short user name is shown second, although the step declares it
  // after the message.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"User name:", "Short user name:", "Company:", "Street:", "City:",
                                                "State:", "Postal code:", "Country:", "Phone:", "Fax:", "E-mail:",
                                                "Message:", "Session comment:"}));
  Picture("CPDF-new");
  // Comes before the first typing, while the step still holds nothing but its defaults.
  ExpectCommitChangesNothing();

  Type(Field("C.ci"), "Gent");
  EXPECT_TRUE(activity->IsActivityDirty());
  EXPECT_EQ(Stored("C.ci"), "Gent");
}

TEST_F(CertifyPane, SwitchingOnWithoutAUserNameSaysSoEachTimeAndStaysOn)
{
  Open("CPDF");
  // The default user name is still in place, so this first switch-on must bring no alert.
  Click(Box("Certified PDF enabled"));
  EXPECT_EQ(DismissAlerts(), 0) << "a user name is given";
  EXPECT_EQ(Stored("C.on"), "1");
  Click(Box("Certified PDF enabled"));
  EXPECT_EQ(Stored("C.on"), "0");

  // The user name emptied as a user does: everything selected and deleted.
  auto* name = qobject_cast<QLineEdit*>(WidgetOf(Field("C.un")));
  ASSERT_NE(name, nullptr);
  ASSERT_TRUE(VelUI::QtTests::User::Retype(name, QString(), Qt::Key_Backspace));
  // Return ends the edit, so that the empty name has reached the step before the box is clicked.
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
  EXPECT_EQ(Stored("C.un"), "");
  // Two rounds show that the alert comes back at each switch-on and is not a notice given once.
  for (int tick = 0; tick < 2; ++tick) {
    Click(Box("Certified PDF enabled"));
    if (tick == 0 && !Alerts().empty())
      PictureOf(WidgetOf(Alerts()[0]->GetWindowPane()), "CPDF-alert");

    EXPECT_EQ(DismissAlerts(), 1) << "tick " << tick;
    // The alert only informs: after it is answered, the box stays on even though the name is still
    // empty.
    EXPECT_EQ(Stored("C.on"), "1");
    Click(Box("Certified PDF enabled")); // unticking says nothing
    EXPECT_EQ(DismissAlerts(), 0);
    EXPECT_EQ(Stored("C.on"), "0");
  }
}

TEST_F(CertifyPane, TheSessionCommentIsStoredOnlyOnCommit)
{
  auto stored = StepWith("CPDF", {{"C.c1", "First run"}});
  Open("CPDF", stored.get());
  EXPECT_EQ(CommentShown(), "First run");
  ExpectCommitChangesNothing();

  QWidget* editor = CommentEditor();
  ASSERT_TRUE(VelUI::QtTests::User::Click(editor));
  // Moves the cursor behind the existing text, so that the typing is appended and the result is
  // "First run, proofed".
  ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_End, Qt::ControlModifier));
  ASSERT_TRUE(VelUI::QtTests::User::Type(", proofed"));
  // The changed mark may arrive after the key events. The wait gives it time, and the expectation
  // that follows makes the actual check.
  VelUI::QtTests::WaitUntil([this] { return activity->IsActivityDirty(); });
  EXPECT_TRUE(activity->IsActivityDirty());
  // Until the commit the step is marked as changed but still holds the old comment, so code that
  // reads the parameter in between sees the old text.
  EXPECT_EQ(Stored("C.c1"), "First run");
  EXPECT_EQ(StoredValue(*Commit(), "C.c1"), "First run, proofed");
}

// Every small output kind ------------------------------------------------------------------------

// Shown new or from a step with other values, and committed without an edit, a step stays as it
// was and is not marked changed.
TEST_F(OutputStepPane, ShowingAndCommittingChangesNothing)
{
  // The same eleven kinds as in the parameter table of the activity tests; a new small output kind
  // belongs in both lists.
  const char* const kinds[] = {"CPDF", "ILLO", "Cip3", "TIFO", "JTic", "MKTN", "PChk", "TiOp", "DrvX", "CylX", "XPic"};
  for (const char* id : kinds) {
    SCOPED_TRACE(id);
    Open(id);
    EXPECT_FALSE(activity->IsActivityDirty());
    Picture((std::string(id) + "-new").c_str());
    ExpectCommitChangesNothing();
    // No text is left without its translation.
    for (Halix::Label* label : PanesOf<Halix::Label>(pane))
      EXPECT_EQ(VelSys::UTF8FromUni16String(label->GetText()).find("/wind/"), std::string::npos);
    for (HalixPopup* popup : Popups())
      for (const std::string& item : Items(popup))
        EXPECT_EQ(item.find("/wind/"), std::string::npos) << item;
    // Each kind gets a pane of its own, so the previous one is closed before the next is opened.
    Close();
  }
}

// Illustrator ------------------------------------------------------------------------------------

TEST_F(OutputStepPane, IllustratorPaneShowsVersionNamesAsTheyStandAndRefusesAResolutionBelowTwo)
{
  Open("ILLO");
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Include traps:", "Output fully transparent objects:",
                                                "Multistep resolution:", "Compatibility:", "Downsample images:",
                                                "Output:"}));
  // The popups are picked by position below, compatibility first and sampling second, so their
  // number is checked first.
  ASSERT_EQ(Popups().size(), 2u);
  EXPECT_EQ(Items(Popups()[0]), (std::vector<std::string>{"Illustrator 3.0", "Illustrator 5.0", "Illustrator 7.0"}));
  EXPECT_EQ(Current(Popups()[0]), "Illustrator 7.0");
  EXPECT_EQ(Items(Popups()[1]), (std::vector<std::string>{"No sampling", "2 times", "4 times", "8 times"}));
  EXPECT_EQ(Current(Popups()[1]), "2 times");
  auto boxes = PanesOf<HalixCheckBox>(pane);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(Checked(boxes[0]));
  EXPECT_FALSE(Checked(boxes[1]));

  // Starting from 100, 1 is below the minimum and leaves 100, 2 is accepted as the lowest value,
  // 1000000001 is over the maximum and leaves 2, and 300 is accepted.
  ExpectEntries(IntegerFields().at(0), "IRes", {{"1", "100"}, {"2", "2"}, {"1000000001", "2"}, {"300", "300"}});
  Choose(Popups()[0], "Illustrator 3.0");
  EXPECT_EQ(Stored("IMod"), "0");
  // Sampling stores its factor: the fourth item gives "8", not its position 3.
  Choose(Popups()[1], "8 times");
  EXPECT_EQ(Stored("Isam"), "8");
  Click(boxes[0]);
  EXPECT_EQ(Stored("ITrp"), "0");
  EXPECT_TRUE(activity->IsActivityDirty());
}

// A sampling stored by another version, which no item carries, is shown as its number and kept
// through edits of the other fields until the user picks an item.
TEST_F(OutputStepPane, IllustratorKeepsAStoredSamplingNoItemCarriesUntilAnItemIsChosen)
{
  auto stored = StepWith("ILLO", {{"Isam", "3"}});
  Open("ILLO", stored.get());
  HalixPopup* sampling = Popups().at(1);
  // The unknown value is added as an extra last item, so the popup can show it without changing
  // what is stored.
  EXPECT_EQ(Items(sampling), (std::vector<std::string>{"No sampling", "2 times", "4 times", "8 times", "3"}));
  EXPECT_EQ(Current(sampling), "3");
  ExpectCommitChangesNothing();

  Type(IntegerFields().at(0), "300");
  EXPECT_EQ(Stored("IRes"), "300");
  EXPECT_EQ(Stored("Isam"), "3");
  EXPECT_EQ(Current(sampling), "3");

  Choose(sampling, "2 times");
  EXPECT_EQ(Stored("Isam"), "2");
  EXPECT_EQ(Current(sampling), "2 times");
  // Once a regular item is chosen the extra item is gone, so the old value can no longer be picked
  // from the list.
  EXPECT_EQ(Items(sampling), (std::vector<std::string>{"No sampling", "2 times", "4 times", "8 times"}));
  EXPECT_TRUE(activity->IsActivityDirty());
}

// CIP3 -------------------------------------------------------------------------------------------

TEST_F(OutputStepPane, Cip3ResolutionKeepsItsNumberAcrossUnitsAndStartsAtOne)
{
  Open("Cip3");
  ASSERT_EQ(Popups().size(), 2u);
  HalixPopup* sampling = Popups()[0];
  HalixPopup* unit = Popups()[1];
  const std::vector<std::string> samplings = Items(sampling);
  // Eight items cover no sampling and the factors 2 to 8. "None" goes with the stored default of
  // 1, and "8 times" stores "8".
  ASSERT_EQ(samplings.size(), 8u);
  EXPECT_EQ(samplings.front(), "None");
  EXPECT_EQ(samplings[1], "2 times");
  EXPECT_EQ(samplings.back(), "8 times");
  EXPECT_EQ(Current(sampling), "None");
  EXPECT_EQ(Items(unit), (std::vector<std::string>{"ppi", "ppcm"}));
  auto resolution = PanesOf<Halix::DoubleEditEntry>(pane);
  ASSERT_EQ(resolution.size(), 1u);
  EXPECT_EQ(Shown(resolution[0]), "72");

  // Zero is refused and leaves 72, the fraction 72.5 is accepted, 1 is the lowest value allowed,
  // and 0.5 is refused and leaves 1.
  ExpectEntries(resolution[0], "Reso", {{"0", "72"}, {"72.5", "72.5"}, {"1", "1"}, {"0.5", "1"}});
  Type(resolution[0], "72.5");
  EXPECT_EQ(Shown(resolution[0]), "72.5");
  // Changing the unit does not convert the number. A conversion from ppi to ppcm would turn 72.5
  // into about 28.5, but both the field and the stored value must stay at 72.5.
  Choose(unit, "ppcm");
  EXPECT_EQ(Stored("Unit"), "1");
  EXPECT_EQ(Shown(resolution[0]), "72.5");
  EXPECT_EQ(Stored("Reso"), "72.5");
  Choose(sampling, "8 times");
  EXPECT_EQ(Stored("Samp"), "8");
}

// Gravure TIFF -----------------------------------------------------------------------------------

TEST_F(OutputStepPane, GravureTiffNoiseIsAPercentageAndRangesHold)
{
  Open("TIFO");
  auto fields = IntegerFields(); // resolution, noise, minimum fast-forward
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(Shown(fields[0]), "140");
  // The percent sign belongs to the display only; the step stores the plain number.
  EXPECT_EQ(Shown(fields[1]), "3%");
  EXPECT_EQ(Shown(fields[2]), "280");
  ASSERT_EQ(Popups().size(), 2u);
  EXPECT_EQ(Current(Popups()[0]), "ppcm");
  EXPECT_EQ(Current(Popups()[1]), "4 times");
  EXPECT_TRUE(Checked(Box("Compress TIFF")));
  EXPECT_TRUE(Checked(Box("IBM PC byte order")));
  auto labels = Labels();
  ASSERT_EQ(labels.size(), 6u);
  EXPECT_EQ(labels[3], "File options:");

  // Both ends of the range are accepted: 101 leaves the default 3, 100 is stored, -1 leaves 100
  // and 0 is stored.
  ExpectEntries(fields[1], "Nois", {{"101", "3"}, {"100", "100"}, {"-1", "100"}, {"0", "0"}});
  ExpectEntries(fields[0], "Reso", {{"9", "140"}, {"10", "10"}});
  ExpectEntries(fields[2], "TfwM", {{"-1", "280"}, {"0", "0"}});
  Type(fields[1], "3");
  EXPECT_EQ(Shown(fields[1]), "3%");

  Choose(Popups()[0], "ppi");
  EXPECT_EQ(Stored("Tuni"), "0");
  // The 10 comes from the entries typed above, and the new unit leaves it as it is.
  EXPECT_EQ(Shown(fields[0]), "10");
  Click(Box("DeviceN"));
  EXPECT_EQ(Stored("Tdvn"), "1");
  Click(Box("All separations on one cylinder"));
  EXPECT_EQ(Stored("TOne"), "1");
  // "None" stores a factor of 1, not zero.
  Choose(Popups()[1], "None");
  EXPECT_EQ(Stored("Tsam"), "1");
}

// Gravure job ticket -----------------------------------------------------------------------------

TEST_F(OutputStepPane, JobTicketChecksTheSizeOnlyForNewStepsAndShowsTheFolderName)
{
  const char* sizeCheck = "Error when the job and the job ticket differ in size";
  Open("JTic");
  EXPECT_TRUE(Checked(Box(sizeCheck)));
  EXPECT_TRUE(Checked(Box("Compress TIFF")));
  ExpectEntries(IntegerFields().at(0), "Reso", {{"0", "140"}, {"1", "1"}});
  Close();

  // A step stored without the check reads it as off; a chosen folder shows its own name.
  auto step = GeometryTest::NewStep("JTic");
  // The folder is set on the property before storing, so the pane meets it as part of a loaded
  // step.
  GeometryTest::FindProperty<StepKernel::FileProperty>(*step, "TFol")
    ->SetURL(VelSys::FileSpecURL("smb://server/tickets/Job 42/"));
  auto stored = FrameworkTest::StoredStep(*step);
  for (std::size_t i = 0; i < stored->getChildElementCount(); ++i) {
    const Xml::DataHolder* key = stored->getChildElement(i)->getAttributeValue("Key");
    if (key != nullptr && key->toString() == "SizM") {
      // Extraction needs an index among all children, while the outer loop counts child elements
      // only. The two can differ, so the element is looked up again by its pointer.
      for (std::size_t child = 0; child < stored->getChildCount(); ++child)
        if (stored->getChild(child) == stored->getChildElement(i)) {
          stored->extractChild(child);
          // Leaves both loops after the removal, because the indexes no longer match the shortened
          // list.
          break;
        }
      break;
    }
  }
  // Makes sure the record is really gone, so that the unchecked box below is the result of a
  // missing parameter.
  ASSERT_EQ(FrameworkTest::StoredParameter(*stored, "SizM"), nullptr);
  Open("JTic", stored.get());
  EXPECT_FALSE(Checked(Box(sizeCheck)));
  auto folders = PanesOf<HalixRemoteEditPath>(pane);
  ASSERT_EQ(folders.size(), 1u);
  auto paths = PanesOf<VelUI::VelUIPaneStaticPath>(folders[0]);
  ASSERT_EQ(paths.size(), 1u);
  VelUI::VelUIPaneStaticText* shown = paths[0]->GetStaticText();
  ASSERT_NE(shown, nullptr);
  // Only the last part of the path is shown, without its closing slash; the tooltip still carries
  // the path that leads to it.
  EXPECT_EQ(VelSys::UTF8FromUni16String(shown->GetText()), "Job 42");
  EXPECT_NE(VelSys::UTF8FromUni16String(shown->GetTooltip()).find("tickets/Job 42"), std::string::npos);
  Picture("JTic-folder");
  Click(Box(sizeCheck));
  // The user can still switch the check on for a loaded step, and the commit then stores it.
  EXPECT_EQ(StoredValue(*Commit(), "SizM"), "1");
}

// Thumbnail and print check ----------------------------------------------------------------------

TEST_F(OutputStepPane, ThumbnailAndPrintCheckShareTheirWordingAndStoreBoxValues)
{
  struct Case {
    const char* id;
    // True for the kind that also offers a file format, which brings one more label and one more
    // popup.
    bool format;
  };
  for (const Case& c : {Case{"MKTN", false}, Case{"PChk", true}}) {
    SCOPED_TRACE(c.id);
    Open(c.id);
    std::vector<std::string> labels = {"Resolution:", "Noise in gradations:", "Compression:", "Box:", "Output:"};
    if (c.format)
      labels.insert(labels.begin() + 3, "Format:");
    EXPECT_EQ(Labels(), labels);
    EXPECT_EQ(Items(Popups().at(0)), (std::vector<std::string>{"TIFF", "High quality JPEG", "Medium quality JPEG",
                                                               "High compression JPEG"}));
    auto boxes = PanesOf<BoxPopupMenu>(pane);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Current(boxes[0]), "Media box");
    auto fields = IntegerFields();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(Shown(fields[1]), "3%");

    ExpectEntries(fields[0], "Reso", {{"1", "80"}, {"2", "2"}});
    ExpectEntries(fields[1], "Nois", {{"101", "3"}, {"50", "50"}});
    // Trim box stores 4 and art box stores 3, so the values written must come from the items and
    // not from their order.
    Choose(boxes[0], "Trim box");
    EXPECT_EQ(Stored("ABox"), "4");
    Choose(boxes[0], "Art box");
    EXPECT_EQ(Stored("ABox"), "3");
    Choose(Popups().at(0), "Medium quality JPEG");
    EXPECT_EQ(Stored("TCom"), "2");
    if (c.format) {
      EXPECT_EQ(Items(Popups().at(1)), (std::vector<std::string>{"TIFF or JPEG", "EPS"}));
      Choose(Popups().at(1), "EPS");
      EXPECT_EQ(Stored("FFmt"), "1");
    } else {
      // The thumbnail does not declare the format, so no record for it may appear in the stored
      // step.
      EXPECT_EQ(Stored("FFmt"), "<missing>");
    }
    Close();
  }
}

// OPI --------------------------------------------------------------------------------------------

TEST_F(OutputStepPane, OpiResolutionIsKeyedApartAndStartsAtTen)
{
  Open("TiOp");
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Output resolution:", "Output:"}));
  EXPECT_EQ(Shown(IntegerFields().at(0)), "72");
  // 9 lies below the minimum and leaves 72, while 10 is accepted as the lowest value.
  ExpectEntries(IntegerFields().at(0), "Res_", {{"9", "72"}, {"10", "10"}, {"1200", "1200"}});
  // The value lives under "Res_" only; a lookup with the key the other kinds use must find
  // nothing.
  EXPECT_EQ(Stored("Reso"), "<missing>");
}

// Device job files -------------------------------------------------------------------------------

TEST_F(OutputStepPane, DeviceJobFilesChooseTheirObjectsAndKeepCylinderTextsAsTyped)
{
  for (const char* id : {"DrvX", "CylX"}) {
    SCOPED_TRACE(id);
    Open(id);
    auto* all = PaneWithText<Halix::PaneRadioButton>(pane, "All objects");
    auto* selected = PaneWithText<Halix::PaneRadioButton>(pane, "Selections only");
    ASSERT_NE(all, nullptr);
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(Checked(all));
    // Goes to the selection and back, because "1" is the default and would prove nothing without
    // the "0" in between.
    Click(selected);
    EXPECT_EQ(Stored("AAll"), "0");
    EXPECT_TRUE(activity->IsActivityDirty());
    Click(all);
    EXPECT_EQ(Stored("AAll"), "1");
    if (std::string(id) == "DrvX") {
      EXPECT_EQ(Labels(), (std::vector<std::string>{"Objects:", "Output:"}));
    }
    // Only the first kind is closed here. The checks after the loop use the CylX pane, which must
    // therefore stay open and come last in the list.
    if (std::string(id) == "DrvX")
      Close();
  }
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Job number:", "Cylinder width:", "Cylinder repeat:", "Shrink:",
                                                "Output:", "Objects:"}));
  auto texts = PanesOf<Halix::StringEditEntry>(pane);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(Shown(texts[0]), "2500.");
  EXPECT_EQ(Shown(texts[1]), "1365.");
  EXPECT_EQ(Shown(texts[2]), "0.0");
  Type(texts[0], "abc");
  EXPECT_EQ(Stored("MtWd"), "abc");
  // The sign and the decimal comma are kept as typed, since the field holds text and does not read
  // it as a number.
  Type(texts[2], "-0,5");
  EXPECT_EQ(Stored("MShr"), "-0,5");
  Picture("CylX-typed");
}

// Picture-list export ----------------------------------------------------------------------------

TEST_F(OutputStepPane, PictureListExportStoresItsUnitCodeAndKeepsTheBoxInformationItDoesNotShow)
{
  // The box information is on by default, so storing "0" lets the last check tell a kept value
  // from a default put back by the pane.
  auto stored = StepWith("XPic", {{"BxIf", "0"}});
  Open("XPic", stored.get());
  ASSERT_EQ(Popups().size(), 1u);
  EXPECT_EQ(Items(Popups()[0]), (std::vector<std::string>{"mm", "inch"}));
  EXPECT_EQ(Current(Popups()[0]), "mm");
  Choose(Popups()[0], "inch");
  Click(Box("Add mapped pictures"));
  // The values are read from the committed step, after both edits, so the hidden parameter has
  // also gone through the commit.
  auto committed = Commit();
  EXPECT_EQ(StoredValue(*committed, "Unit"), GeometryTest::Code("inch"));
  EXPECT_EQ(StoredValue(*committed, "Xmap"), "1");
  EXPECT_EQ(StoredValue(*committed, "BxIf"), "0");
}

} // namespace
