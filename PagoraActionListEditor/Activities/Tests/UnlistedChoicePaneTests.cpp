// Steps whose stored choice is a value that none of the pane's buttons stands for (written by
// another version or in another language): the radio buttons, image radio buttons and segments
// of that choice show none chosen, the step is committed as it was read, and a click on a
// button stores that button's value.
#include "ActivityPaneTestSupport.h"
#include "LayerInkPaneTestSupport.h"

#include "Framework/PositionPanes.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/PaneSegmentedButton.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneTabs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ActivityPaneTest;
using namespace LayerInkPaneTest;

// A choice stored as a value that none of the items carries.
constexpr int32_t kUnlisted = 7;

class UnlistedChoicePane : public LayerInkPaneHost {
protected:
  // The buttons the user chooses the parameter `key` with, in the pane's order: the linked
  // radio buttons (text or image) and the buttons of a linked corner group, or the segments of
  // a linked segmented button (as the Qt buttons of its segments).
  std::vector<VelUI::VelUIPane*> RadioButtons(const char* key)
  {
    const uint32_t code = VelSys::FourCC(key);
    auto linked = [code](const Halix::ParameterLinkMixin* pane) {
      return pane->mLink != nullptr && pane->mLink->mKey == code;
    };
    std::vector<VelUI::VelUIPane*> buttons;
    for (auto* radio : PanesOf<Halix::PaneRadioButton>(pane))
      if (linked(radio))
        buttons.push_back(radio);
    for (auto* radio : PanesOf<Halix::PaneImageRadioButton>(pane))
      if (linked(radio))
        buttons.push_back(radio);
    for (auto* group : PanesOf<PositionRadioGroup>(pane))
      if (linked(group))
        buttons.insert(buttons.end(), group->GetButtons().begin(), group->GetButtons().end());
    return buttons;
  }
  std::vector<QAbstractButton*> Segments(const char* key)
  {
    for (auto* segmented : PanesOf<ProcessorUI::PaneSegmentedButton>(pane))
      if (segmented->mLink != nullptr && segmented->mLink->mKey == VelSys::FourCC(key))
      {
        const QList<QAbstractButton*> segments = WidgetOf(segmented)->findChildren<QAbstractButton*>();
        return {segments.begin(), segments.end()};
      }
    return {};
  }
  static bool Selected(const VelUI::VelUIPane* button)
  {
    if (auto* image = dynamic_cast<const VelUI::VelUIPaneImageRadioButton*>(button))
      return image->IsSelected();
    return Checked(button);
  }

  // Brings the tab that holds `button` to the front, as a user does, so that it can be clicked.
  void ShowTabOf(const VelUI::VelUIPane* button)
  {
    for (const VelUI::VelUIPane* child = button; child != nullptr; child = child->GetParent())
      if (auto* tabs = dynamic_cast<const VelUI::VelUIPaneTabs*>(child->GetParent()))
        for (int index = 0; index < tabs->GetNumberOfTabs(); ++index)
          if (tabs->GetTabPane(index) == child && tabs->GetActiveTab() != index)
            ShowTab(tabs, index);
  }
  void ClickButton(const VelUI::VelUIPane* button)
  {
    ShowTabOf(button);
    QWidget* widget = WidgetOf(button);
    ASSERT_NE(widget, nullptr);
    if (dynamic_cast<const VelUI::VelUIPaneImageRadioButton*>(button) != nullptr)
      QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    else
      Click(button);
    ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
  }
};

TEST_F(UnlistedChoicePane, ShowsNoButtonChosenKeepsTheStoredValueAndStoresAClickedButton)
{
  struct Case {
    const char* activity;
    const char* key;
    const char* setUp;     // a flag set to 1 first, so that the buttons take part; or null
    bool segmented;
    std::size_t clicked;  // the button (or segment) the user clicks afterwards
    std::string stored;   // what that click stores
  };
  const Case cases[] = {
    {"RchK", "Corn", nullptr, true, 0, Code("roun")},
    {"WiUn", "Corn", nullptr, true, 1, Code("bevl")},
    {"WiUn", "WuAc", nullptr, false, 1, Code("WhSu")},
    {"SelO", "PreS", nullptr, false, 2, Code("SelA")},
    {"TrBl", "NTrM", "NTrS", false, 0, "1"},
    {"Thin", "WhiF", nullptr, false, 1, Code("FxBT")},
    {"VLnk", "SavA", nullptr, false, 1, Code("lyrs")},
    {"StNu", "Ndir", nullptr, false, 1, "1"},
    {"StNu", "Nsta", nullptr, false, 3, "3"},
    {"StNu", "Nori", nullptr, false, 4, "18"},
    {"SRGr", "Nsta", nullptr, false, 1, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.activity) + " " + c.key);
    auto stored = StoredWith(c.activity, [&c](StepKernel::Activity& step) {
      if (c.setUp)
        *Integer(step, c.setUp) = 1;
      Choice(step, c.key)->SelectChoiceValue(kUnlisted);
    });
    ASSERT_EQ(StoredValue(*stored, c.key), std::to_string(kUnlisted));
    Open(c.activity, stored.get(), 900, 700);

    if (c.segmented) {
      const std::vector<QAbstractButton*> segments = Segments(c.key);
      ASSERT_GT(segments.size(), c.clicked);
      for (QAbstractButton* segment : segments)
        EXPECT_FALSE(segment->isChecked()) << segment->toolTip().toStdString();
      ExpectCommitKeepsTheStoredStep();
      QTest::mouseClick(segments[c.clicked], Qt::LeftButton);
      VelUI::QtTests::WaitUntil([&] { return segments[c.clicked]->isChecked(); });
      ASSERT_TRUE(VelUI::QtTests::DeliverPostedEvents());
      EXPECT_TRUE(segments[c.clicked]->isChecked());
    } else {
      const std::vector<VelUI::VelUIPane*> buttons = RadioButtons(c.key);
      ASSERT_GT(buttons.size(), c.clicked);
      for (std::size_t i = 0; i < buttons.size(); ++i)
        EXPECT_FALSE(Selected(buttons[i])) << i;
      ExpectCommitKeepsTheStoredStep();
      ClickButton(buttons[c.clicked]);
      EXPECT_TRUE(Selected(buttons[c.clicked]));
    }
    EXPECT_TRUE(activity->IsActivityDirty());
    auto after = Commit();
    EXPECT_EQ(StoredValue(*after, c.key), c.stored);
    Close();
  }
}

} // namespace
