/*
 * Turns the flat, depth-marked catalogue into FlowEntry objects and builds a fresh toolkit tree
 * from them whenever SelectGroup runs, with leaves that carry prototypes looked up in the activity
 * registry. ReadActivityCatalogue chooses between the compiled-in entries and an XML parse, then
 * selects all groups. The entries stay put while trees come and go, because tree items point at
 * them. Prototypes found on the way are remembered in one process-wide set, and a drop becomes an
 * activity again only if its address is in that set.
 */
#include "ProcessorSetupUI/Private/Source/ActivityTree.h"

#include "KVF/KVFFramework.h"
#include "StepKernel/Activity.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelSys/Packages.h"
#include "VelSys/RegularFile.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIDragManager.h"
#include "VelXml/Document.h"
#include "VelXml/DocumentReader.h"
#include "VelXml/FileSpecInStream.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <string_view>

namespace ProcessorSetupUI {

namespace {

// Prototypes the library found in the registry. Drag data is only ever followed when its
// address is one of these, so a foreign or stale address is never dereferenced.
std::set<const StepKernel::Activity*>& KnownPrototypes()
{
  // Addresses are added and never removed, which relies on prototypes living as long as the
  // process.
  static std::set<const StepKernel::Activity*> known;
  return known;
}

// Whether the file holds exactly `text`; a longer file is refused unread.
bool HoldsText(const VelSys::FileSpec& file, std::string_view text)
{
  std::string bytes;
  return VelSys::ReadRegularFile(file.GetPath(), text.size(), bytes) && bytes == text;
}

// Records each hit, so that a later drop of this activity passes IsRegisteredPrototype; an unknown
// code gives null and leaves the set alone.
StepKernel::Activity* FindPrototype(uint32_t code)
{
  StepKernel::Activity* activity = StepKernel::Activity::FindActivity(code);
  if (activity)
    KnownPrototypes().insert(activity);
  return activity;
}

} // namespace

uint32_t AllActivitiesCode() { return VelSys::FourCC("AllA"); }

// FlowEntry ---------------------------------------------------------------------------------------

FlowEntry::~FlowEntry() = default;

FlowEntry* FlowEntry::AddChild(std::unique_ptr<FlowEntry> child)
{
  mChildren.push_back(std::move(child));
  // The pointer survives later growth of mChildren: the vector moves its unique_ptrs, not the
  // entries.
  return mChildren.back().get();
}

Uni16String FlowEntry::GetName() const
{
  const StepKernel::Activity* activity = FindPrototype(mCode);
  return activity ? activity->GetDescription() : Uni16String();
}

// ActivityTreeModel ------------------------------------------------------------------------------

ActivityTreeModel::ActivityTreeModel(const Xml::Element& root) : ActivityTreeModel(CatalogueEntries(root)) {}

ActivityTreeModel::ActivityTreeModel(std::span<const CatalogueEntry> entries)
{
  InstallNewRoot();
  // The last entry added at each depth: the parent of the next entry one deeper.
  std::vector<FlowEntry*> parents;
  for (const CatalogueEntry& entry : entries) {
    // Depths count from 1. After a first entry at depth 1, a depth of 5 is taken as 2, and 0 or a
    // negative depth as 1.
    const std::size_t depth = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(entry.depth, 1)), 1, parents.size() + 1);
    // Cuts the path back to the new entry's parent: with three levels open and a depth of 2, one
    // is left.
    parents.resize(depth - 1);
    auto added = std::make_unique<FlowEntry>(entry.code);
    parents.push_back(depth == 1 ? mEntries.emplace_back(std::move(added)).get()
                                 : parents.back()->AddChild(std::move(added)));
  }
}

// The base deletes the node tree; its items only point at the entries and never follow them.
ActivityTreeModel::~ActivityTreeModel() = default;

void ActivityTreeModel::InstallNewRoot()
{
  auto* root = new VelUI::VelUIDefaultTreeNode(
      new BasicActivityModel(nullptr, VelSys::Uni16StringFromUTF8("Root"), nullptr), false);
  SetRootNode(root);
  mRootNode = root;
}

Uni16String ActivityTreeModel::GetGroupName(int code) const
{
  const std::string key = "ACTION/" + KVFFramework::KeyTypeToString(static_cast<uint32_t>(code));
  const Uni16String text = VelSys::Localization::GetString(key, "ProcessorActionNames");
  // A result equal to the key counts as a missing title, so no raw "ACTION/" key is shown.
  if (VelSys::UTF8FromUni16String(text) == key)
    return Uni16String();
  return text;
}

// Walks the entry depth first. Without makeNode its children go straight under `parent`, so a
// selected group gets no row of its own, while nested groups always get a node. Only children are
// looked at: a top-level entry without any adds nothing.
void ActivityTreeModel::BuildupGroup(const FlowEntry& entry, VelUI::VelUIDefaultTreeNode& parent, bool makeNode)
{
  VelUI::VelUIDefaultTreeNode* node = &parent;
  if (makeNode) {
    node = new VelUI::VelUIDefaultTreeNode(
        new BasicActivityModel(nullptr, GetGroupName(static_cast<int>(entry.GetCode())), &entry), false);
    InsertChildNode(&parent, parent.GetNumberOfChildren(), node);
  }
  for (const auto& child : entry.GetChildren()) {
    if (!child->GetChildren().empty()) {
      BuildupGroup(*child, *node, true);
      continue;
    }
    StepKernel::Activity* activity = FindPrototype(child->GetCode());
    // An activity that is not registered gets no leaf; a group holding only such codes stays as an
    // empty node.
    if (!activity)
      continue;
    InsertChildNode(node, node->GetNumberOfChildren(),
                    new VelUI::VelUIDefaultTreeNode(new BasicActivityModel(activity, activity->GetDescription(), nullptr), true));
  }
}

void ActivityTreeModel::SelectGroup(int index)
{
  // Checked before Clear, so that a bad index keeps the present tree. With 5 entries, 5 returns
  // here while -1 goes on to build them all.
  if (index >= 0 && static_cast<std::size_t>(index) >= mEntries.size())
    return;
  Clear();
  // BuildupGroup inserts below mRootNode, so the new root must be in place first.
  InstallNewRoot();
  if (index < 0) {
    for (const auto& entry : mEntries)
      BuildupGroup(*entry, *mRootNode, false);
  } else {
    BuildupGroup(*mEntries[static_cast<std::size_t>(index)], *mRootNode, false);
  }
}

std::unique_ptr<ActivityTreeModel> ReadActivityCatalogue()
{
  const std::vector<VelSys::FileSpec> files = VelSys::Packages::GetInstance().GetResourceSpec("ProcessorActions.xml", 1);
  if (files.empty() || !files.front().IsFile())
    return nullptr;
  std::unique_ptr<ActivityTreeModel> model;
  // A file that differs by a single byte from the built-in text is parsed instead.
  if (HoldsText(files.front(), BuiltInCatalogueText())) {
    model = std::make_unique<ActivityTreeModel>(BuiltInCatalogueEntries());
  } else {
    Xml::DocumentReader reader;
    if (!reader.parse(Xml::FileSpecInStream(files.front())) || !reader.getDocument() ||
        !reader.getDocument()->getRoot())
      return nullptr;
    model = std::make_unique<ActivityTreeModel>(*reader.getDocument()->getRoot());
  }
  model->SelectGroup(-1);
  return model;
}

// ActivityTreeMimeData ---------------------------------------------------------------------------

const std::string ActivityTreeMimeData::sMimeType = "application/vnd.vexo.processor.activity";

ActivityTreeMimeData::ActivityTreeMimeData(StepKernel::Activity* activity)
    : VelUI::VelUIMimeData(sMimeType), activity(activity)
{
  // IsRegisteredPrototype will follow any address recorded here, so callers must pass a prototype
  // from the registry or null.
  if (activity)
    KnownPrototypes().insert(activity);
}

std::vector<unsigned char> ActivityTreeMimeData::GetData() const
{
  static_assert(sizeof(activity) == 8, "the drag data holds 8 address bytes");
  std::vector<unsigned char> bytes(sizeof(activity));
  // Copies the pointer's own bytes, not the activity it points to.
  std::memcpy(bytes.data(), &activity, sizeof(activity));
  return bytes;
}

void ActivityTreeMimeData::SetData(const std::vector<unsigned char>& data)
{
  // Cleared first, so that data shorter than 8 bytes leaves null and not an earlier address.
  // Unlike the constructor, this does not record the address, as incoming bytes prove nothing
  // about it.
  activity = nullptr;
  if (data.size() >= sizeof(activity))
    std::memcpy(&activity, data.data(), sizeof(activity));
}

bool IsRegisteredPrototype(const StepKernel::Activity* activity)
{
  // The set compares addresses only; this must come before GetActivityID, which follows the
  // pointer.
  if (!activity || KnownPrototypes().count(activity) == 0)
    return false;
  // The registry keeps its prototypes for the life of the process, so a known one is alive.
  return StepKernel::Activity::FindActivity(activity->GetActivityID()) == activity;
}

bool IsDragFromThisProcess()
{
  VelUI::VelUIDragManager* manager = VelUI::VelUIDragManager::ExistingInstance();
  return manager && manager->GetSource() != nullptr;
}

StepKernel::Activity* DroppedActivity(const VelUI::VelUIDataObject& data)
{
  const VelUI::VelUIMimeData* mime = data.GetMimeData(ActivityTreeMimeData::sMimeType);
  // An address means something only inside the process that wrote it, so the source of the drag is
  // checked before the bytes are read.
  if (!mime || !IsDragFromThisProcess())
    return nullptr;
  ActivityTreeMimeData read;
  read.SetData(mime->GetData());
  return IsRegisteredPrototype(read.activity) ? read.activity : nullptr;
}

} // namespace ProcessorSetupUI
