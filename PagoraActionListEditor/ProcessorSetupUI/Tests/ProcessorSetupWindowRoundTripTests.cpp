// Every registered activity kind through the editor window: a step with its defaults and one
// with other stored values are shown, committed without edits, saved and loaded again, and
// nothing of them changes. The test walks the registry, so it grows with every kind and pane.
#include "ProcessorSetupWindowTestSupport.h"

#include "ProcessorSetupUI/Private/Source/ActionListFile.h"

#include "Framework/ActivityRegistration.h"
#include "KVF/KVFFramework.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"

#include <cctype>

namespace {

using namespace WindowTest;
using VelSys::FourCC;

bool IsInteger(const std::string& text)
{
  std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  if (start >= text.size() || text.size() > 9)
    return false;
  for (std::size_t i = start; i < text.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i])))
      return false;
  return true;
}

// Gives every stored value another one, whatever the kind makes of it.
void ChangeValues(Xml::Element& element)
{
  for (std::size_t i = 0; i < element.getChildElementCount(); ++i) {
    Xml::Element& child = *element.getChildElement(i);
    if (child.getName() == "Value") {
      const std::string text = child.getCharData();
      if (text == "True" || text == "False")
        child.setCharData(text == "True" ? "False" : "True");
      else if (IsInteger(text))
        child.setCharData(std::to_string(std::stol(text) + 1));
      else
        child.setCharData(text + "x");
    } else {
      ChangeValues(child);
    }
  }
}

// A step element of the kind with stored values other than its defaults, and what an older or
// newer program may have stored beside them.
std::unique_ptr<Xml::Element> OtherValues(const Xml::Element& defaults)
{
  std::unique_ptr<Xml::Element> element = defaults.clone();
  ChangeValues(*element);
  element->removeAttribute("UniqueID");
  element->setAttribute("UniqueID", "0f0e0d0c-0b0a-4908-8706-050403020100");
  element->setAttribute("Label", "other values");
  element->setAttribute("LocalizedName", "Localised step");
  element->setAttribute("Comment", "not in the document type");
  Xml::Element* retired = element->addElement("Preference");
  retired->setAttribute("Key", "zRet");
  retired->setAttribute("Name", "RetiredParameter");
  retired->setAttribute("Type", "0");
  retired->setAttribute("Public", "True");
  retired->addElement("Value")->setCharData("7");
  return element;
}

struct Catalogue {
  std::vector<StepKernel::Activity*> kinds;
  std::vector<std::unique_ptr<Xml::Element>> elements; // two per kind, in kind order
};

Catalogue MakeCatalogue()
{
  Catalogue catalogue;
  std::vector<unsigned> ids = PagoraProcessor::RegisteredActivityOrder();
  ids.push_back(FourCC("SelF"));
  ids.push_back(PaneKindActivity::kID);
  ids.push_back(EveryTypeActivity::kID); // one parameter of every stored type
  for (unsigned id : ids) {
    StepKernel::Activity* prototype = Kind(id);
    EXPECT_NE(prototype, nullptr) << KVFFramework::KeyTypeToString(id);
    if (!prototype)
      continue;
    WorkflowStep defaults(prototype, nullptr, true);
    catalogue.kinds.push_back(prototype);
    catalogue.elements.push_back(defaults.GetXml()->clone());
    catalogue.elements.push_back(OtherValues(*defaults.GetXml()));
  }
  return catalogue;
}

WorkflowStepList MakeSteps(const Catalogue& catalogue)
{
  WorkflowStepList steps;
  for (std::size_t i = 0; i < catalogue.elements.size(); ++i)
    steps.push_back(std::make_unique<WorkflowStep>(catalogue.kinds[i / 2], catalogue.elements[i]->clone(), false));
  return steps;
}

class WindowRoundTripTest : public WindowFixture {
protected:
  // Shows every step once, from the first row down with the arrow key; the last stays shown
  // and is committed by the save.
  void ShowEveryStep(ProcessorSetupWindow* window)
  {
    ClickRow(window, 0);
    ASSERT_EQ(window->GetShownStep(), Step(window, 0));
    for (int row = 1; row < window->GetNumberOfWorkflowSteps(); ++row) {
      Key(window, Qt::Key_Down);
      ASSERT_EQ(window->GetShownStep(), Step(window, row)) << "row " << row;
    }
  }
};

TEST_F(WindowRoundTripTest, EveryKindSurvivesBeingShownSavedAndLoaded)
{
  const Catalogue catalogue = MakeCatalogue();
  ASSERT_GT(catalogue.kinds.size(), 70u);
  TempFolder folder;

  // What the list is on file when no step was ever shown.
  ASSERT_TRUE(ActionListFile::Save(MakeSteps(catalogue), folder.File("reference.pal")));
  const std::string reference = ReadBytes(folder.File("reference.pal"));

  auto* window = new ProcessorSetupWindow;
  window->ReplaceWorkflowSteps(MakeSteps(catalogue));
  Show(window);
  ShowEveryStep(window);
  ASSERT_TRUE(window->SaveWorkflowSteps(folder.File("shown.pal")));
  EXPECT_EQ(ReadBytes(folder.File("shown.pal")), reference);

  // Loaded again and shown again, each step still holds exactly its element.
  auto* loaded = new ProcessorSetupWindow;
  ASSERT_TRUE(loaded->LoadWorkflowSteps(folder.File("shown.pal")));
  Show(loaded);
  ASSERT_EQ(loaded->GetNumberOfWorkflowSteps(), static_cast<int>(catalogue.elements.size()));
  ShowEveryStep(loaded);
  for (int row = 0; row < loaded->GetNumberOfWorkflowSteps(); ++row) {
    std::unique_ptr<Xml::Element> expected = catalogue.elements[static_cast<std::size_t>(row)]->clone();
    const WorkflowStep* step = loaded->GetWorkflowStep(row);
    expected->setAttribute("Version", "2.0");
    expected->setAttribute("Name", step->GetPrototype()->GetName());
    expected->setAttribute("Key", KVFFramework::KeyTypeToString(step->GetPrototype()->GetActivityID()));
    EXPECT_TRUE(step->GetXml()->equals(*expected))
      << KVFFramework::KeyTypeToString(step->GetPrototype()->GetActivityID()) << (row % 2 ? " other values" : " defaults");
  }
  ASSERT_TRUE(loaded->SaveWorkflowSteps(folder.File("again.pal")));
  EXPECT_EQ(ReadBytes(folder.File("again.pal")), reference);
}

// The kinds whose pane is built show it; every other kind shows the card of a step without
// editor, and the list says which is which.
TEST_F(WindowRoundTripTest, KindsWithAPaneShowItAndTheOthersShowTheirTitleAlone)
{
  const Catalogue catalogue = MakeCatalogue();
  auto* window = new ProcessorSetupWindow;
  WorkflowStepList steps;
  for (StepKernel::Activity* kind : catalogue.kinds)
    steps.push_back(std::make_unique<WorkflowStep>(kind, nullptr, true));
  window->ReplaceWorkflowSteps(std::move(steps));
  Show(window);
  int withPane = 0;
  ClickRow(window, 0);
  for (int row = 0; row < window->GetNumberOfWorkflowSteps(); ++row) {
    if (row > 0)
      Key(window, Qt::Key_Down);
    StepKernel::Activity* kind = catalogue.kinds[static_cast<std::size_t>(row)];
    const std::string name = VelSys::UTF8FromUni16String(window->GetParameterTitle()->GetText());
    EXPECT_NE(name.find(VelSys::UTF8FromUni16String(kind->GetDescription())), std::string::npos) << name;
    if (window->GetShownPane()) {
      ++withPane;
      EXPECT_TRUE(kind->HasEditor());
    }
  }
  EXPECT_GE(withPane, 1) << "the tests' own kind has a pane";
}

} // namespace
