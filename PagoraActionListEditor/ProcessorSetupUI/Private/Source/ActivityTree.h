#pragma once
// The activity catalogue ("ProcessorActions.xml") as a tree of flow entries, the toolkit tree of
// categories and activities built from it for the library, and the drag data of one activity.
#include "ProcessorSetupUI/Private/Source/ActivityCatalogue.h"
#include "VelSys/Uni16String.h"
#include "VelUI/Core/VelUIMimeData.h"
#include "VelUI/Models/VelUIDefaultTreeModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace StepKernel {
class Activity;
}
namespace Xml {
class Element;
}
namespace VelUI {
class VelUIDataObject;
}

namespace ProcessorSetupUI {

// The code of the library's synthetic "All" category.
uint32_t AllActivitiesCode();

// One catalogue entry: a group when it has children, else an activity identifier.
class FlowEntry : public VelUI::VelUIModel {
public:
  explicit FlowEntry(uint32_t code = 0) : mCode(code) {}
  FlowEntry(const FlowEntry&) = delete;
  FlowEntry& operator=(const FlowEntry&) = delete;
  ~FlowEntry() override;

  uint32_t GetCode() const { return mCode; }
  const std::vector<std::unique_ptr<FlowEntry>>& GetChildren() const { return mChildren; }
  FlowEntry* AddChild(std::unique_ptr<FlowEntry> child);
  // The description of the activity registered under the code; empty when none is.
  Uni16String GetName() const;

private:
  uint32_t mCode;
  std::vector<std::unique_ptr<FlowEntry>> mChildren;
};

// The item of every tree node and of every row of the library's lists.
class BasicActivityModel : public VelUI::VelUIModel {
public:
  BasicActivityModel(StepKernel::Activity* activity, Uni16String name, const FlowEntry* entry)
      : mActivity(activity), mName(std::move(name)), mEntry(entry)
  {
  }
  StepKernel::Activity* GetActivity() const { return mActivity; }
  const Uni16String& GetName() const { return mName; }
  const FlowEntry* GetFlowEntry() const { return mEntry; }

private:
  StepKernel::Activity* mActivity; // registered prototype, not owned; null for groups
  Uni16String mName;
  const FlowEntry* mEntry;         // not owned; null for the root and for activity leaves
};

class ActivityTreeModel : public VelUI::VelUIDefaultTreeModel {
public:
  // Reads the catalogue below `root`; the tree holds only its root until SelectGroup runs.
  explicit ActivityTreeModel(const Xml::Element& root);
  // The catalogue's entries, depth first (CatalogueEntries); an entry deeper than one below the
  // last is taken one below it.
  explicit ActivityTreeModel(std::span<const CatalogueEntry> entries);
  ~ActivityTreeModel() override;

  // The group's title from "ProcessorActionNames"; empty when the table has none.
  Uni16String GetGroupName(int code) const;
  void BuildupGroup(const FlowEntry& entry, VelUI::VelUIDefaultTreeNode& parent, bool makeNode);
  // Rebuilds the tree for the top-level entry at `index`, or for all of them when negative;
  // an index past the entries changes nothing.
  void SelectGroup(int index);

  const std::vector<std::unique_ptr<FlowEntry>>& GetTopLevelEntries() const { return mEntries; }

private:
  void InstallNewRoot();

  std::vector<std::unique_ptr<FlowEntry>> mEntries;
  VelUI::VelUIDefaultTreeNode* mRootNode = nullptr; // owned by the base
};

// Reads the catalogue resource of the application; null when it is missing or unreadable. The
// catalogue the program was built with is taken as read then, without Xerces-C.
std::unique_ptr<ActivityTreeModel> ReadActivityCatalogue();

// One activity dragged out of the library: 8 bytes, the prototype's in-process address.
class ActivityTreeMimeData : public VelUI::VelUIMimeData {
public:
  static const std::string sMimeType;

  explicit ActivityTreeMimeData(StepKernel::Activity* activity = nullptr);
  std::vector<unsigned char> GetData() const override;
  void SetData(const std::vector<unsigned char>& data) override;

  StepKernel::Activity* activity;
};

// True when `activity` is the prototype registered under its own identifier. Never follows a
// pointer that the library did not hand out itself, so stale or foreign addresses are safe.
bool IsRegisteredPrototype(const StepKernel::Activity* activity);

// The prototype named by the activity data of a drop, checked against the registry; null for
// data that did not come from a drag of this process or names no registered prototype.
StepKernel::Activity* DroppedActivity(const VelUI::VelUIDataObject& data);

// True while a drag of this process is under way; drops from other programs carry no
// source here.
bool IsDragFromThisProcess();

} // namespace ProcessorSetupUI
