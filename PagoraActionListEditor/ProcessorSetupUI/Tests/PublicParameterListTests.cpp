// The public-parameter list filled from steps, on the Qt layer offscreen.
#include "ProcessorSetupUI/Private/Source/PublicParameterListPane.h"
#include "ProcessorSetupUI/Tests/ProcessorSetupTestSupport.h"

#include "PanelKitLib/PaneListView.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Qt/Tests/QtTestSupport.h"
#include "VelUI/Qt/VelUIWindowQt.h"

#include <algorithm>

namespace {

using namespace ProcessorSetupTest;

class NamedKind : public StepKernel::Activity {
public:
  NamedKind(const char* id, const char* name) : Activity(FourCC(id), name, 0) {}
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override {}
};

class PublicParameterListTest : public VelUI::QtTests::QtFixture {
protected:
  void SetUp() override
  {
    QtFixture::SetUp();
    static const bool registered = [] {
      StepKernel::Activity::RegisterActivity(new NamedKind("tPuA", "Trim"));
      StepKernel::Activity::RegisterActivity(new NamedKind("tPuB", "Bleed"));
      return true;
    }();
    (void)registered;
    // Step 0 (Trim): three public parameters, one with a localised name and one without any
    // name; step 1 (Bleed): one; step 2 (Trim): none public.
    Add("tPuA", R"(<pws.activity UniqueID="s0">)"
                R"(<Preference Key="Wdth" Name="Width" Type="0" Public="True"/>)"
                R"(<Preference Key="Hght" Name="Height" LocalizedName="Sheet height" Type="0" Public="True"/>)"
                R"(<Preference Key="Priv" Name="Private" Type="0" Public="False"/>)"
                R"(<Preference Key="Anon" Type="0" Public="True"/>)"
                R"(</pws.activity>)");
    Add("tPuB", R"(<pws.activity UniqueID="s1"><Preference Key="Amnt" Name="Amount" Type="0" Public="True"/></pws.activity>)");
    Add("tPuA", R"(<pws.activity UniqueID="s2"><Preference Key="Wdth" Name="Width" Type="0"/></pws.activity>)");

    window = new VelUI::VelUIWindow(0x1101, FourCC("publ"), nullptr);
    VelUI::GetWindowImpQt(window)->SetWindowRectangle({100, 100, 400, 600});
    pane = new PublicParameterListPane(window->GetWindowPane());
    auto* layout = new VelUI::VelUIBorderLayout(0, 0);
    layout->SetCenter(pane, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
    window->GetWindowPane()->SetLayout(layout);
    window->Show(nullptr);
    window->GetWindowPane()->UpdateGeometry();
  }
  void TearDown() override
  {
    delete window;
    steps.Clear();
    QtFixture::TearDown();
  }
  void Add(const char* kind, const char* element)
  {
    steps.PushBackItem(new WorkflowStep(Prototype(FourCC(kind)), Parse(element).release(), false));
  }
  void Show(std::vector<int> rows)
  {
    VelUI::VelUIListSelection selection;
    for (int row : rows)
      selection.SetSelected(row, true);
    pane->SetPublicParameters(selection, steps);
  }
  // "name/action" of every row in model order.
  std::vector<std::string> Rows()
  {
    std::vector<std::string> rows;
    VelUI::VelUIDefaultListModel& list = pane->GetListModel();
    for (int row = 0; row < list.GetNumberOfItems(); ++row) {
      auto& item = dynamic_cast<PublicParameterModel&>(*list.GetItem(row));
      rows.push_back(VelSys::UTF8FromUni16String(item.GetString()) + "/" +
                     VelSys::UTF8FromUni16String(PublicParameterListPane::ActionFormatter().GetString(item)));
    }
    return rows;
  }
  bool ActionColumnShown() const { return pane->GetListView()->IsColumnVisible(PublicParameterListPane::kActionColumn); }

  VelUI::VelUIDefaultListModel steps;
  VelUI::VelUIWindow* window = nullptr;
  PublicParameterListPane* pane = nullptr;
};

TEST_F(PublicParameterListTest, ListsTheSelectedStepsParametersAndShowsTheActionOnlyForSeveral)
{
  struct Case {
    std::vector<int> selected;
    std::vector<std::string> rows;
    bool actionShown;
  };
  const std::vector<std::string> first = {"Width/Trim", "Sheet height/Trim", "/Trim"};
  const Case cases[] = {
      {{0}, first, false},
      {{0, 1}, {"Width/Trim", "Sheet height/Trim", "/Trim", "Amount/Bleed"}, true},
      {{1, 2}, {"Amount/Bleed"}, true},
      {{2}, {}, false},
      {{}, {"Width/Trim", "Sheet height/Trim", "/Trim", "Amount/Bleed"}, true},
  };
  for (const Case& c : cases) {
    Show(c.selected);
    EXPECT_EQ(Rows(), c.rows) << c.selected.size();
    EXPECT_EQ(ActionColumnShown(), c.actionShown) << c.selected.size();
  }
  // Refilling replaces the rows rather than adding to them.
  Show({0});
  Show({0});
  EXPECT_EQ(Rows(), first);
  pane->Clear();
  EXPECT_TRUE(Rows().empty());
}

TEST_F(PublicParameterListTest, SortingByActionGroupsByActionThenOrdersByName)
{
  Add("tPuB", R"(<pws.activity UniqueID="s3"><Preference Key="Angl" Name="angle" Type="0" Public="True"/></pws.activity>)");
  Show({});
  VelUI::VelUIDefaultListModel& list = pane->GetListModel();
  std::vector<VelUI::VelUIModel*> rows;
  for (int row = 0; row < list.GetNumberOfItems(); ++row)
    rows.push_back(list.GetItem(row));
  const auto names = [&] {
    std::vector<std::string> out;
    for (VelUI::VelUIModel* row : rows)
      out.push_back(VelSys::UTF8FromUni16String(dynamic_cast<PublicParameterModel&>(*row).GetString()));
    return out;
  };
  PublicParameterListPane::ActionComparator byAction;
  std::stable_sort(rows.begin(), rows.end(), [&](auto* a, auto* b) { return byAction.Less(*a, *b); });
  EXPECT_EQ(names(), (std::vector<std::string>{"Amount", "angle", "", "Sheet height", "Width"}));
  PublicParameterListPane::PublicParameterComparator byName;
  std::stable_sort(rows.begin(), rows.end(), [&](auto* a, auto* b) { return byName.Less(*a, *b); });
  EXPECT_EQ(names(), (std::vector<std::string>{"", "Amount", "angle", "Sheet height", "Width"}));
}

} // namespace
