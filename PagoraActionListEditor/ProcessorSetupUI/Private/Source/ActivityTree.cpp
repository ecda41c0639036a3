#include "ProcessorSetupUI/Private/Source/ActivityTree.h"

#include "KVF/KVFFramework.h"
#include "StepKernel/Activity.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelSys/Packages.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIDragManager.h"
#include "VelXml/Document.h"
#include "VelXml/DocumentReader.h"
#include "VelXml/Element.h"
#include "VelXml/FileSpecInStream.h"

#include <cstring>
#include <mutex>
#include <set>

namespace ProcessorSetupUI {

namespace {

// Prototypes the library found in the registry. Drag data is only ever followed when its
// address is one of these, so a foreign or stale address is never dereferenced.
std::set<const StepKernel::Activity*>& KnownPrototypes()
{
  static std::set<const StepKernel::Activity*> known;
  return known;
}

StepKernel::Activity* FindPrototype(uint32_t code)
{
  StepKernel::Activity* activity = StepKernel::Activity::FindActivity(code);
  if (activity)
    KnownPrototypes().insert(activity);
  return activity;
}

} // namespace

uint32_t AllActivitiesCode() { return VelSys::FourCC("AllA"); }

uint32_t PackEntryCode(const std::string& text)
{
  uint32_t code = 0;
  for (std::size_t i = 0; i < text.size() && i < 4 && text[i] != '\0'; ++i)
    code = (code << 8) | static_cast<unsigned char>(text[i]);
  return code;
}

// FlowEntry ---------------------------------------------------------------------------------------

FlowEntry::~FlowEntry() = default;

FlowEntry* FlowEntry::AddChild(std::unique_ptr<FlowEntry> child)
{
  mChildren.push_back(std::move(child));
  return mChildren.back().get();
}

Uni16String FlowEntry::GetName() const
{
  const StepKernel::Activity* activity = FindPrototype(mCode);
  return activity ? activity->GetDescription() : Uni16String();
}

// ActivityTreeModel ------------------------------------------------------------------------------

ActivityTreeModel::ActivityTreeModel(const Xml::Element& root)
{
  InstallNewRoot();
  AddXmlElements(nullptr, root);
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

void ActivityTreeModel::AddXmlElements(FlowEntry* parent, const Xml::Element& element)
{
  for (std::size_t index = 0;; ++index) {
    const Xml::Element* child = element.getChildElement(index);
    if (!child)
      break;
    const Xml::DataHolder* id = child->getAttributeValue("ID");
    auto entry = std::make_unique<FlowEntry>(id ? PackEntryCode(id->toString()) : 0);
    FlowEntry* added = parent ? parent->AddChild(std::move(entry)) : mEntries.emplace_back(std::move(entry)).get();
    AddXmlElements(added, *child);
  }
}

Uni16String ActivityTreeModel::GetGroupName(int code) const
{
  const std::string key = "ACTION/" + KVFFramework::KeyTypeToString(static_cast<uint32_t>(code));
  const Uni16String text = VelSys::Localization::GetString(key, "ProcessorActionNames");
  if (VelSys::UTF8FromUni16String(text) == key)
    return Uni16String();
  return text;
}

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
    if (!activity)
      continue;
    InsertChildNode(node, node->GetNumberOfChildren(),
                    new VelUI::VelUIDefaultTreeNode(new BasicActivityModel(activity, activity->GetDescription(), nullptr), true));
  }
}

void ActivityTreeModel::SelectGroup(int index)
{
  if (index >= 0 && static_cast<std::size_t>(index) >= mEntries.size())
    return;
  Clear();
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
  if (files.empty() || !files.front().IsValid())
    return nullptr;
  Xml::DocumentReader reader;
  if (!reader.parse(Xml::FileSpecInStream(files.front())) || !reader.getDocument() ||
      !reader.getDocument()->getRoot())
    return nullptr;
  auto model = std::make_unique<ActivityTreeModel>(*reader.getDocument()->getRoot());
  model->SelectGroup(-1);
  return model;
}

// ActivityTreeMimeData ---------------------------------------------------------------------------

const std::string ActivityTreeMimeData::sMimeType = "application/vnd.vexo.processor.activity";

ActivityTreeMimeData::ActivityTreeMimeData(StepKernel::Activity* activity)
    : VelUI::VelUIMimeData(sMimeType), activity(activity)
{
  if (activity)
    KnownPrototypes().insert(activity);
}

std::vector<unsigned char> ActivityTreeMimeData::GetData() const
{
  static_assert(sizeof(activity) == 8, "the drag data holds 8 address bytes");
  std::vector<unsigned char> bytes(sizeof(activity));
  std::memcpy(bytes.data(), &activity, sizeof(activity));
  return bytes;
}

void ActivityTreeMimeData::SetData(const std::vector<unsigned char>& data)
{
  activity = nullptr;
  if (data.size() >= sizeof(activity))
    std::memcpy(&activity, data.data(), sizeof(activity));
}

bool IsRegisteredPrototype(const StepKernel::Activity* activity)
{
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
  if (!mime || !IsDragFromThisProcess())
    return nullptr;
  ActivityTreeMimeData read;
  read.SetData(mime->GetData());
  return IsRegisteredPrototype(read.activity) ? read.activity : nullptr;
}

} // namespace ProcessorSetupUI
