// The ink pane of the rule editor window, driven through its Qt widgets.
#include "SnareUITestSupport.h"
#include "SnareUI/InkPane.h"
#include "SnareUI/SnareUILocalize.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneComboBox.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include <QCheckBox>
#include <QComboBox>

namespace SnareUITest {
namespace {

using RuleSheets::Ink;
using SnareUI::Localize;
using SnareUI_InkPane::InkPane;

// Puts an ink into the pane and checks what comes out of it: the ink from GetInk, what the
// controls show and how many 'ITCh' messages are sent. Each test fills an Ink, hands it to Build
// and then reads or edits the pane; pane is null until Build has run. Edits go through Choose for
// a list item, TypeInto for free text in a combo box and TypeIntoField for the density. Build
// hooks typeChanges to the pane, so its count runs on over all edits of one test.
class InkPaneTest : public WindowTest {
protected:
  // The listener is added after the constructor and before the pane is shown, so messages sent
  // while showing are counted too. A test that expects a count of 0 covers that step as well.
  void Build(const Ink& ink, SnareUI_InkPane::InkNameProvider names = nullptr)
  {
    pane = new InkPane(ink, root, std::move(names));
    pane->AddListener(&typeChanges);
    ShowFilled(pane);
  }
  // Picks the item of that label in a popup or combo box, as the operator does from its list.
  void Choose(const VelUI::VelUIPane& control, const Uni16String& label)
  {
    auto* box = Find<QComboBox>(control);
    ASSERT_NE(box, nullptr);
    const int index = box->findText(VelUI::ToQString(label));
    // findText gives -1 for a label that is not in the list. The ASSERT then leaves this helper
    // before the index is used, but it returns from the helper alone; the calling test goes on.
    ASSERT_GE(index, 0) << Utf8(label);
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user. It is
    // emitted by hand so that code connected to that signal hears the choice.
    emit box->activated(index);
    // A name picked from the list is taken as a typed one is: on Return or when focus leaves.
    if (box->isEditable()) {
      // Press names no widget, so the click first puts the focus into the line edit that is to get
      // the Return.
      ASSERT_TRUE(VelUI::QtTests::User::Click(box->lineEdit()));
      ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
    }
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  }
  QString Shown(const VelUI::VelUIPane& control) { return Find<QComboBox>(control)->currentText(); }
  // Needs an editable combo box, as lineEdit() is null for others. The old text is removed in a
  // step of its own, which makes an empty text work too: nothing is typed and Return commits the
  // empty box.
  void TypeInto(const VelUI::VelUIPane& combo, const char* text)
  {
    QLineEdit* edit = Find<QComboBox>(combo)->lineEdit();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(VelUI::QtTests::User::Retype(Find<QComboBox>(combo), QString(), Qt::Key_Backspace));
    ASSERT_TRUE(VelUI::QtTests::User::Type(QString::fromUtf8(text)));
    ASSERT_TRUE(VelUI::QtTests::User::Press(Qt::Key_Return));
    EXPECT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  }
  // Which optional rows show, in the pane's order.
  std::vector<bool> Rows()
  {
    // A process ink gives {true, false, true, true, false}: process popup, density and purity
    // show, spot name and printing method do not. The getters are dereferenced, so a hidden row
    // must still have its control.
    return {pane->GetProcessPopup()->IsVisible(), pane->GetSpotNameBox()->IsVisible(),
            pane->GetDensityField()->IsVisible(), pane->GetPureBox()->IsVisible(),
            pane->GetPrintingMethodBox()->IsVisible()};
  }

  struct Counter : VelSys::Listener {
    bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter*) override
    {
      // The comparison adds 1 for 'ITCh' and 0 for other messages.
      count += message == VelSys::FourCC("ITCh");
      return false;
    }
    int count = 0;
  } typeChanges;
  InkPane* pane = nullptr;
};

TEST_F(InkPaneTest, ProcessInkOpensWithItsInkDensityAndPurity)
{
  Ink ink;
  ink.SetType(Ink::Type::ProcessInk);
  ink.SetProcessInkType(Ink::ProcessInkType::Yellow);
  ink.SetDensity(0.25);
  ink.SetPure(true);
  Build(ink);
  EXPECT_EQ(Shown(*pane->GetTypePopup()), VelUI::ToQString(Localize("PROCESS INK")));
  EXPECT_EQ(Shown(*pane->GetProcessPopup()), VelUI::ToQString(Localize("YELLOW")));
  EXPECT_EQ(Rows(), (std::vector<bool>{true, false, true, true, false}));
  EXPECT_EQ(Find<QLineEdit>(*pane->GetDensityField())->text(), QString("25.00%"));
  EXPECT_TRUE(Find<QCheckBox>(*pane->GetPureBox())->isChecked());
  SavePicture(*pane, "ink-process.png");

  Choose(*pane->GetProcessPopup(), Localize("MAGENTA"));
  EXPECT_EQ(pane->GetInk().GetProcessInkType(), Ink::ProcessInkType::Magenta);
  Choose(*pane->GetProcessPopup(), Localize("ANY PROCESS INK"));
  EXPECT_EQ(pane->GetInk().GetProcessInkType(), Ink::ProcessInkType::Any);
  // The field works in percent and the ink in fractions: 0.25 was shown as 25.00%, and 40 typed
  // without a sign is stored as 0.4. The refused -5 below leaves that 0.4 in place.
  TypeIntoField(*pane->GetDensityField(), "40");
  EXPECT_DOUBLE_EQ(pane->GetInk().GetDensity(), 0.4);
  TypeIntoField(*pane->GetDensityField(), "-5");
  EXPECT_DOUBLE_EQ(pane->GetInk().GetDensity(), 0.4) << "a negative density is refused";
  QCheckBox* pure = Find<QCheckBox>(*pane->GetPureBox());
  // A check box reacts to clicks on its indicator and label, not on the empty space beside them.
  // Clicking 5 pixels from the left edge hits it however wide the layout makes the widget.
  QTest::mouseClick(pure, Qt::LeftButton, {}, QPoint(5, pure->height() / 2), 400);
  EXPECT_FALSE(pane->GetInk().IsPure());
  // Changes of process ink, density and purity are not type changes and send no 'ITCh'.
  EXPECT_EQ(typeChanges.count, 0);
}

TEST_F(InkPaneTest, TypeChangeResetsTheSubSelectionsAndRebuildsTheRows)
{
  struct Case {
    const char* type;
    Ink::Type stored;
    const char* slot; // the ink's spot name / printing method afterwards
    std::vector<bool> rows;
  };
  // The cases run in order on one pane, each starting from the type the one before it left.
  // Neighbours must therefore differ, and the first must not be the process ink set below, or no
  // change would be counted.
  const Case cases[] = {
    {"SPOT INK", Ink::Type::SpotInk, "*", {false, true, true, true, false}},
    {"PRINTING METHOD", Ink::Type::PrintingMethod, "unknown", {false, false, false, false, true}},
    {"GRADIENT", Ink::Type::Gradient, "unknown", {false, false, false, false, false}},
    {"PROCESS INK", Ink::Type::ProcessInk, "unknown", {true, false, true, true, false}},
  };
  Ink ink;
  ink.SetType(Ink::Type::ProcessInk);
  // Black rather than Any, so that the first case can show the reset to Any. The density of 0.5,
  // by contrast, has to survive all the changes, even the types that hide its field.
  ink.SetProcessInkType(Ink::ProcessInkType::Black);
  ink.SetDensity(0.5);
  Build(ink);
  int expectedChanges = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Choose(*pane->GetTypePopup(), Localize(c.type));
    EXPECT_EQ(typeChanges.count, ++expectedChanges) << "one 'ITCh' per change";
    EXPECT_EQ(pane->GetInk().GetType(), c.stored);
    // GetSpotName is read for all types: it gives "*", any spot ink, after a change to spot ink
    // and "unknown" after the other three.
    EXPECT_EQ(Utf8(pane->GetInk().GetSpotName()), c.slot);
    EXPECT_EQ(pane->GetInk().GetProcessInkType(), Ink::ProcessInkType::Any);
    EXPECT_DOUBLE_EQ(pane->GetInk().GetDensity(), 0.5);
    EXPECT_EQ(Rows(), c.rows);
  }
  EXPECT_EQ(Shown(*pane->GetProcessPopup()), VelUI::ToQString(Localize("ANY PROCESS INK")));
  Choose(*pane->GetTypePopup(), Localize("SPOT INK"));
  EXPECT_EQ(Shown(*pane->GetSpotNameBox()), VelUI::ToQString(Localize("ANY SPOT INK")));
  SavePicture(*pane, "ink-spot.png");
}

TEST_F(InkPaneTest, SpotNamesComeSortedOnceWithoutProcessInks)
{
  Ink ink;
  ink.SetType(Ink::Type::SpotInk);
  ink.SetSpotName(U("*"));
  Build(ink, [] { return std::vector<std::string>{"Varnish", "Cyan", "PANTONE 485 C", "Black", "Varnish", "cyan"}; });
  QComboBox* box = Find<QComboBox>(*pane->GetSpotNameBox());
  QStringList items;
  for (int i = 0; i < box->count(); ++i)
    items << box->itemText(i);
  // Of the six names, the second Varnish is dropped as a duplicate, and Cyan and Black as process
  // inks. The lower-case cyan stays, so that match minds the case, and it sorts after the
  // capitals. The entry for any spot ink comes first, outside the sorting.
  EXPECT_EQ(items, (QStringList{VelUI::ToQString(Localize("ANY SPOT INK")), "PANTONE 485 C", "Varnish", "cyan"}));
  EXPECT_EQ(Shown(*pane->GetSpotNameBox()), VelUI::ToQString(Localize("ANY SPOT INK")));

  Choose(*pane->GetSpotNameBox(), U("Varnish"));
  EXPECT_EQ(Utf8(pane->GetInk().GetSpotName()), "Varnish");
  TypeInto(*pane->GetSpotNameBox(), "Gold 871");
  EXPECT_EQ(Utf8(pane->GetInk().GetSpotName()), "Gold 871");
  // Typing the label by hand counts as picking it: "*" is stored, not the label's text.
  TypeInto(*pane->GetSpotNameBox(), Utf8(Localize("ANY SPOT INK")).c_str());
  EXPECT_EQ(Utf8(pane->GetInk().GetSpotName()), "*");
  // A real name goes in first; otherwise "*" would already be stored and clearing the box would
  // prove nothing.
  TypeInto(*pane->GetSpotNameBox(), "Gold 871");
  TypeInto(*pane->GetSpotNameBox(), "");
  EXPECT_EQ(Utf8(pane->GetInk().GetSpotName()), "*") << "a cleared name is any spot ink";
}

TEST_F(InkPaneTest, PrintingMethodIsShownByLabelAndStoredByValue)
{
  Ink ink;
  ink.SetType(Ink::Type::PrintingMethod);
  ink.SetPrintingMethod(U("gravure"));
  Build(ink);
  EXPECT_EQ(Shown(*pane->GetPrintingMethodBox()), VelUI::ToQString(Localize("PRINTINGMETHOD/GRAVURE")));
  // The label is what gets picked, but the ink receives the value behind it, "flexo".
  Choose(*pane->GetPrintingMethodBox(), Localize("PRINTINGMETHOD/FLEXO"));
  EXPECT_EQ(Utf8(pane->GetInk().GetPrintingMethod()), "flexo");
  TypeInto(*pane->GetPrintingMethodBox(), "Pad printing");
  EXPECT_EQ(Utf8(pane->GetInk().GetPrintingMethod()), "Pad printing") << "an unknown method is stored as typed";
  SavePicture(*pane, "ink-method.png");
}

TEST_F(InkPaneTest, NoEditLeavesTheInkAsGiven)
{
  Ink ink;
  ink.SetType(Ink::Type::SpotInk);
  ink.SetSpotName(U("Varnish"));
  ink.SetDensity(0.1);
  Build(ink);
  // No name provider was given here, so Varnish comes from the ink alone, and showing the pane
  // must neither replace it nor alter the density.
  EXPECT_TRUE(pane->GetInk() == ink);
  EXPECT_EQ(Utf8(pane->GetInk().GetSpotName()), "Varnish");
  EXPECT_EQ(typeChanges.count, 0);
}

} // namespace
} // namespace SnareUITest
