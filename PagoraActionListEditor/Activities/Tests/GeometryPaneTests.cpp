// The panes of the geometry kinds driven through the Qt layer: their interlocks, the values
// typed into them as the steps store them, and the copies that reach a step only on commit.
#include "ActivityPaneTestSupport.h"

#include "Framework/PositionPanes.h"
#include "Framework/Tests/FrameworkTestSupport.h"
#include "GeometryActivityTestSupport.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/UnitEdits.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneTabs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace ActivityPaneTest;
using GeometryTest::Code;
using VelSys::FourCC;

class GeometryPane : public PaneHost {
protected:
  static bool Enabled(const VelUI::VelUIPane* pane) { return WidgetOf(pane)->isEnabled(); }
  static bool Checked(const VelUI::VelUIPane* pane)
  {
    auto* button = qobject_cast<QAbstractButton*>(WidgetOf(pane));
    return button != nullptr && button->isChecked();
  }
  static std::string Shown(const VelUI::VelUIPane* field)
  {
    QWidget* widget = WidgetOf(field);
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (edit == nullptr)
      edit = widget->findChild<QLineEdit*>();
    return edit != nullptr ? edit->text().toStdString() : "<no field>";
  }
  static std::string Current(const VelUI::VelUIPane* popup)
  {
    return qobject_cast<QComboBox*>(WidgetOf(popup))->currentText().toStdString();
  }
  template <typename T>
  T* Nth(std::size_t index)
  {
    auto panes = PanesOf<T>(pane);
    EXPECT_LT(index, panes.size());
    return index < panes.size() ? panes[index] : nullptr;
  }
  HalixCheckBox* Box(const char* title) { return PaneWithText<HalixCheckBox>(pane, title); }
  void ShowTab(int index)
  {
    Nth<VelUI::VelUIPaneTabs>(0)->SetActiveTab(index);
    VelUI::QtTests::TurnLoop(5);
  }
  double StoredNumber(const char* key) { return std::stod(StoredValue(*FrameworkTest::StoredStep(*activity), key)); }
  std::string Stored(const char* key) { return StoredValue(*FrameworkTest::StoredStep(*activity), key); }
  // Shown and committed without an edit, the step is stored byte for byte as it was.
  void ExpectCommitChangesNothing()
  {
    std::string before, after;
    FrameworkTest::StoredStep(*activity, &before);
    Commit();
    FrameworkTest::StoredStep(*activity, &after);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(activity->IsActivityDirty());
  }
};

// ---- Transform

TEST_F(GeometryPane, TransformCenterPaintNeedsPaintsAndSoftMasksCleared)
{
  Open("Trnf");
  Picture("Trnf-transform");
  ShowTab(1);
  Picture("Trnf-options");
  HalixCheckBox* centerPaint = Nth<HalixCheckBox>(7);
  EXPECT_FALSE(Enabled(centerPaint));
  EXPECT_FALSE(Checked(centerPaint));
  EXPECT_TRUE(Checked(Box("Paints")));
  EXPECT_TRUE(Checked(Box("Soft masks")));

  Click(Box("Paints"));
  EXPECT_FALSE(Enabled(centerPaint));
  Click(Box("Soft masks"));
  EXPECT_TRUE(Enabled(centerPaint));
  EXPECT_TRUE(activity->IsActivityDirty());
  Click(centerPaint);
  Click(Box("Soft masks"));
  EXPECT_FALSE(Enabled(centerPaint));
  EXPECT_TRUE(Checked(centerPaint)); // disabled, it keeps its value
  auto stored = Commit();
  EXPECT_EQ(StoredValue(*stored, "Tpai"), "0");
  EXPECT_EQ(StoredValue(*stored, "Tmas"), "1");
  EXPECT_EQ(StoredValue(*stored, "Tcen"), "1");

  // A stored step with both cleared opens with the box enabled.
  Click(Box("Soft masks"));
  stored = Commit();
  Close();
  Open("Trnf", stored.get());
  ShowTab(1);
  EXPECT_TRUE(Enabled(Nth<HalixCheckBox>(7)));
}

TEST_F(GeometryPane, TransformScalesInPerCentAnglesInDegreesAndAtLeastOneRepetition)
{
  Open("Trnf");
  auto doubles = PanesOf<Halix::DoubleEditEntry>(pane); // vertical and horizontal scale, rotation, shear
  ASSERT_EQ(doubles.size(), 4u);
  EXPECT_EQ(Shown(doubles[0]), "100");
  Type(doubles[0], "50");
  EXPECT_EQ(StoredNumber("Scav"), 0.5);
  EXPECT_TRUE(activity->IsActivityDirty());
  Type(doubles[2], "180");
  EXPECT_NEAR(StoredNumber("Angl"), 3.14159265, 1e-8);
  struct Case {
    const char* typed;
    double stored;
  };
  for (const Case& c : {Case{"90", 1.570796325}, Case{"-90", -1.570796325}, Case{"90.001", -1.570796325}}) {
    SCOPED_TRACE(c.typed);
    Type(doubles[3], c.typed);
    EXPECT_EQ(StoredNumber("Shea"), c.stored);
  }

  ShowTab(1);
  Halix::IntegerEditEntry* count = Nth<Halix::IntegerEditEntry>(0);
  Type(count, "0");
  EXPECT_EQ(Stored("Coun"), "1");
  EXPECT_EQ(Shown(count), "1");
  Type(count, "3");
  EXPECT_EQ(Stored("Coun"), "3");
}

TEST_F(GeometryPane, TransformOffsetsAreTypedInTheLengthUnit)
{
  Open("Trnf");
  auto offsets = PanesOf<UnitDistanceDoubleEdit>(pane);
  ASSERT_EQ(offsets.size(), 2u);
  Type(offsets[1], "1 in");
  EXPECT_EQ(StoredNumber("Dh  "), 72000.0);
  EXPECT_EQ(StoredNumber("Dv  "), 0.0);
}

} // namespace
