#pragma once
// Hosting an activity's pane as the editor does: a fresh instance with its defaults, a stored
// step read into it, its pane in a toolkit window on the Qt layer, the dirty flag cleared; then
// committing and storing the step again. Widgets are found in the toolkit's pane tree and
// driven through their Qt halves.
#include "PanelKitLib/ActivityPane.h"
#include "StepKernel/Activity.h"
#include "VelSys/Uni16String.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUISubPaneIterator.h"
#include "VelUI/Qt/Tests/QtTestSupport.h"
#include "VelXml/Element.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace ActivityPaneTest {

// Every pane of class T below `root`, in tree order.
template <typename T>
std::vector<T*> PanesOf(VelUI::VelUIPane* root)
{
  std::vector<T*> found;
  for (VelUI::VelUISubPaneIteratorRecursive it(root, 0); *it != nullptr; ++it)
    if (auto* pane = dynamic_cast<T*>(*it))
      found.push_back(pane);
  return found;
}

// The pane of class T below `root` whose text is `text`; null when none.
template <typename T>
T* PaneWithText(VelUI::VelUIPane* root, const char* text)
{
  for (T* pane : PanesOf<T>(root))
    if (VelSys::UTF8FromUni16String(pane->GetText()) == text)
      return pane;
  return nullptr;
}

inline QWidget* WidgetOf(const VelUI::VelUIPane* pane)
{
  return pane != nullptr ? static_cast<QWidget*>(VelUI::GetPaneImp(*pane)->GetPlatformHandle()) : nullptr;
}

// A left click in the middle of the pane's widget.
void Click(const VelUI::VelUIPane* pane);
// Chooses the item of that text in a popup's combo box as a user does (keys on the open list).
void Choose(const VelUI::VelUIPane* popup, const char* item);
// Replaces the text of an edit field by typing, then presses Return.
void Type(const VelUI::VelUIPane* field, const char* text);

class PaneHost : public VelUI::QtTests::QtFixture {
protected:
  void TearDown() override;
  // Shows a new step of kind `id` (or, with `stored`, that stored step) in its pane.
  void Open(const char* id, const Xml::Element* stored = nullptr, unsigned int width = 640, unsigned int height = 560);
  // Commits the pane, as the editor does before it stores the step, and answers the stored step.
  std::unique_ptr<Xml::Element> Commit();
  // Closes the shown window, so that another step can be opened.
  void Close();
  // Gives the window the size its pane asks for, as small as an editor shows it.
  void FitToStandardSize();
  // Saves a picture of the window as <name>.png in the folder VEL_TEST_PICTURES names, if any.
  void Picture(const char* name);

  std::unique_ptr<StepKernel::Activity> activity;
  VelUI::VelUIWindow* window = nullptr;
  Halix::ActivityPane* pane = nullptr;
};

// The stored text of parameter `key` in a stored step; "<missing>" when it is not there.
std::string StoredValue(const Xml::Element& step, const char* key);

} // namespace ActivityPaneTest
