#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"

#include "ProcessorSetupUI/Private/Source/StepCarryOver.h"

#include "KVF/KVFFramework.h"
#include "StepKernel/Activity.h"
#include "StepKernel/ListItemIdentity.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/ParameterXML.h"
#include "VelSys/Uuid.h"
#include "VelXml/Element.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <vector>

WorkflowStep::WorkflowStep(StepKernel::Activity* prototype, Xml::Element* element, bool newStep)
  : WorkflowStep(prototype, std::unique_ptr<Xml::Element>(element), newStep)
{
}

WorkflowStep::WorkflowStep(StepKernel::Activity* prototype, std::unique_ptr<Xml::Element> element, bool newStep)
  : WorkflowStep(prototype, std::move(element), newStep, prototype->GetDescription())
{
}

WorkflowStep::WorkflowStep(StepKernel::Activity* prototype, std::unique_ptr<Xml::Element> element, bool newStep,
                           const Uni16String& description, bool resetPrototype)
  : VelUI::VelUIPersistentStringModel(description), mPrototype(prototype)
{
  SetXml(std::move(element));
  if (resetPrototype) {
    StepKernel::actdefaultpartyp defaults;
    defaults.newStep = newStep;
    mPrototype->SetupDefaults(&defaults);
  }
  // SetXml has listed the public parameters of a given element; nothing listens yet.
  if (!mElement)
    SaveXml();
}

WorkflowStep::WorkflowStep(const WorkflowStep& other)
  : VelUI::VelUIPersistentStringModel(other.GetActivity()->GetDescription()), mPrototype(other.mPrototype)
{
  SetXml(other.mElement ? other.mElement->clone() : nullptr);
}

WorkflowStep::WorkflowStep(WorkflowStep& other, TakeElement)
  : VelUI::VelUIPersistentStringModel(other.GetString()), mPrototype(other.mPrototype)
{
  SetXml(std::move(other.mElement));
  mLeadingNodes = std::move(other.mLeadingNodes);
  other.mLeadingNodes.clear();
}

// The editing instance goes before the element, so that nothing it signals finds a half
// destroyed step.
WorkflowStep::~WorkflowStep()
{
  mPublicParametersConnection.disconnect();
  mEditingInstance.reset();
}

void WorkflowStep::SetXml(Xml::Element* element)
{
  SetXml(std::unique_ptr<Xml::Element>(element));
}

void WorkflowStep::SetXml(std::unique_ptr<Xml::Element> element)
{
  mPublicParameters.clear();
  mListItems.clear();
  mElement = std::move(element);
  if (mElement) {
    const auto* id = mElement->getAttributeValue("UniqueID");
    mUniqueID = id ? id->toString() : std::string();
  }
  // A blank identifier identifies nothing: it is replaced as a missing one is.
  if (mUniqueID.find_first_not_of(" \t\r\n") == std::string::npos)
    ResetUniqueID();
  UpdatePublicParameters(true);
}

void WorkflowStep::SaveXml(const std::function<void()>* checkpoint)
{
  const std::unique_ptr<Xml::Element> old = ReplaceXml(checkpoint);
  // A large old element goes a few thousand nodes at a time.
  if (old && checkpoint) {
    StepCarryOver::Progress progress(checkpoint);
    StepCarryOver::Dismantle(*old, progress);
  }
}

std::unique_ptr<Xml::Element> WorkflowStep::ReplaceXml(const std::function<void()>* checkpoint,
                                                       StepCarryOver::Loans* loans, StepCarryOver::Shares* shares)
{
  return Rebuild(checkpoint, true, loans, loans ? shares : nullptr);
}

std::unique_ptr<Xml::Element> WorkflowStep::ReplaceXmlWithoutParameters()
{
  if (mEditingInstance || (mElement && mElement->getChildCount() > 0))
    return ReplaceXml();
  return Rebuild(nullptr, false);
}

namespace {

// Puts in the place of each list item written the item it was read as, where the two are equal
// and the carry-over would take nothing over; an item holding items with identities of their own
// is left as written.
class ItemSharing : public StepKernel::ListProperty::ItemKeeper {
public:
  ItemSharing(StepKernel::ListItemRecorder& written,
              const std::unordered_map<uint64_t, const Xml::Element*>& read, StepCarryOver::Shares& shares)
      : mWritten(written), mRead(read), mShares(shares)
  {
    // Identities are given in turn as items are read: those of the step lie close together.
    if (!read.empty()) {
      mFirstId = read.begin()->first;
      uint64_t last = mFirstId;
      for (const auto& [id, element] : read) {
        mFirstId = std::min(mFirstId, id);
        last = std::max(last, id);
      }
      mSharedIds.assign(static_cast<std::size_t>(last - mFirstId + 1), false);
    }
  }

  void Writing() override { mBefore = mWritten.GetWritten().size(); }

  void Written(Xml::Element& list) override
  {
    const auto& written = mWritten.GetWritten();
    if (written.size() != mBefore + 1 || list.getChildCount() == 0)
      return;
    const auto& [id, item] = written.back();
    if (list.getChild(list.getChildCount() - 1) != item)
      return;
    const auto found = mRead.find(id);
    // The first item written of an identity stands for the item read (ItemPartners).
    if (found == mRead.end() || mSharedIds[id - mFirstId])
      return;
    const Xml::Element& read = *found->second;
    if (!read.equals(*item) || !StepCarryOver::CarriesNothing(read, *item))
      return;
    // The element read is the step's own, handed over with the rebuilt one: not changed, only shared.
    mShares.Share(list, const_cast<Xml::Element&>(read));
    mWritten.WrittenAs(read);
    mSharedIds[id - mFirstId] = true;
  }

private:
  StepKernel::ListItemRecorder& mWritten;
  const std::unordered_map<uint64_t, const Xml::Element*>& mRead;
  StepCarryOver::Shares& mShares;
  std::size_t mBefore = 0;
  uint64_t mFirstId = 0;
  std::vector<bool> mSharedIds; // by identity from mFirstId
};

} // namespace

std::unique_ptr<Xml::Element> WorkflowStep::Rebuild(const std::function<void()>* checkpoint, bool parameters,
                                                    StepCarryOver::Loans* loans, StepCarryOver::Shares* shares)
{
  if (mUniqueID.empty())
    mUniqueID = VelSys::CreateRandomUuidString();
  StepKernel::Activity* activity = GetActivity();

  std::string label;
  if (mElement) {
    if (const auto* value = mElement->getAttributeValue("Label"))
      label = value->toString();
  }
  auto element = std::make_unique<Xml::Element>("pws.activity");
  element->setAttribute("Version", "1.0");
  StepKernel::ListItemRecorder written;
  // Until the rebuilt element is the step's, a throw leaves it nothing shared to delete.
  try {
    if (parameters) {
      std::optional<ItemSharing> sharing;
      if (shares && mElement && !mListItems.empty())
        sharing.emplace(written, mListItems, *shares);
      StepKernel::ConvertParametersToXML(activity->GetParameters(), *element, nullptr);
    }
    element->setAttribute("UniqueID", mUniqueID);
    if (!label.empty())
      element->setAttribute("Label", label);
    // Each rebuilt item with the item its identity was read as.
    StepCarryOver::ItemPartners items;
    if (!mListItems.empty()) {
      for (const auto& [id, read] : mListItems)
        items.Identified(*read);
      for (const auto& [id, rebuilt] : written.GetWritten())
        if (const auto found = mListItems.find(id); found != mListItems.end())
          items.Pair(*found->second, *rebuilt);
    }
    if (mElement && loans)
      StepCarryOver::CarryOver(*mElement, *element, *loans, PublicChangedKeys(), checkpoint, &items, shares);
    else if (mElement)
      StepCarryOver::CarryOver(*mElement, *element, PublicChangedKeys(), checkpoint, &items);
    // The identities now stand for the rebuilt items (carrying moves no element), the first
    // written of each; an item no longer written has none.
    mListItems.clear();
    if (mEditingInstance)
      for (const auto& [id, rebuilt] : written.GetWritten())
        mListItems.emplace(id, rebuilt);
  } catch (...) {
    if (shares)
      shares->Return();
    throw;
  }
  std::unique_ptr<Xml::Element> old = std::exchange(mElement, std::move(element));
  UpdatePublicParameters(false);
  return old;
}

std::vector<uint32_t> WorkflowStep::PublicChangedKeys() const
{
  std::vector<uint32_t> keys;
  if (!mEditingInstance)
    return keys;
  const auto& now = mEditingInstance->GetPublicParameterList().GetEntries();
  std::vector<std::pair<uint32_t, int32_t>> changed;
  std::set_symmetric_difference(now.begin(), now.end(), mPublicAsRead.begin(), mPublicAsRead.end(),
                                std::back_inserter(changed));
  for (const auto& [key, part] : changed)
    keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

void WorkflowStep::UpdatePublicParameters(bool notify)
{
  mPublicParameters.clear();
  // An empty step has none to announce.
  mPublicParametersRead = !mElement;
  if (notify && mElement)
    NotifyModelChanged();
}

const std::vector<Xml::Element*>& WorkflowStep::GetPublicParameters() const
{
  if (mPublicParametersRead)
    return mPublicParameters;
  mPublicParameters.clear();
  if (mElement) {
    for (Xml::Element& child : mElement->elements("Preference")) {
      const auto* value = child.getAttributeValue("Public");
      if (value && value->toString() == "True")
        mPublicParameters.push_back(&child);
    }
  }
  mPublicParametersRead = true;
  return mPublicParameters;
}

StepKernel::Activity* WorkflowStep::GetActivity() const
{
  return mEditingInstance ? mEditingInstance.get() : mPrototype;
}

void WorkflowStep::StartEditing()
{
  if (!MakeEditingInstance())
    return;
  mValues = std::make_unique<StepValues>(mEditingInstance->GetParameters());
  // A changed step keeps the values it was read with from an earlier showing.
  mValuesReadThisShowing = !mValuesAsRead;
  if (mValuesAsRead) {
    mValues->SetReference(StepValues::kAsRead, std::move(*mValuesAsRead));
    mValuesAsRead.reset();
  }
  TakeValueBaseline();
  ConnectEditingInstance();
}

void WorkflowStep::StartRebuilding()
{
  if (MakeEditingInstance())
    ConnectEditingInstance();
}

bool WorkflowStep::MakeEditingInstance()
{
  mEditingInstance.reset(StepKernel::Activity::CreateActivity(mPrototype->GetActivityID()));
  if (!mEditingInstance)
    return false;
  mEditingInstance->SetupDefaults(nullptr);
  {
    StepKernel::ListItemRecorder read;
    mEditingInstance->ReadPropertiesFromXML(mElement.get());
    mListItems.clear();
    const auto items = read.GetRead();
    mListItems.insert(items.begin(), items.end());
  }
  mEditingInstance->SetActivityDirty(false);
  const auto& read = mEditingInstance->GetPublicParameterList().GetEntries();
  mPublicAsRead.assign(read.begin(), read.end());
  return true;
}

void WorkflowStep::ConnectEditingInstance()
{
  // Kept so that an instance handed over (TakeEditingInstance) no longer reaches this step.
  mPublicParametersConnection =
    mEditingInstance->GetPublicParameterList().ConnectChangeSignal([this] { PublicParameterListChanged(); });
}

void WorkflowStep::StopEditing()
{
  mPublicParametersConnection.disconnect();
  mListItems.clear();
  EndValueTracking();
  mEditingInstance.reset();
}

std::unique_ptr<StepKernel::Activity> WorkflowStep::TakeEditingInstance()
{
  mPublicParametersConnection.disconnect();
  mListItems.clear();
  EndValueTracking();
  return std::move(mEditingInstance);
}

void WorkflowStep::TakeValueBaseline()
{
  if (!mEditingInstance || !mValues)
    return;
  const bool takeRead = mValuesReadThisShowing || !mValues->HasReference(StepValues::kAsRead);
  if (mValues->HasReference(StepValues::kInElement)) {
    // Again in the same showing: what was touched since, and nothing more when that changed nothing.
    mValues->Update();
    if (!mValues->Differs(StepValues::kInElement) && !(takeRead && mValues->Differs(StepValues::kAsRead))) {
      mChanged = mValues->Differs(StepValues::kAsRead);
      return;
    }
  } else {
    mValues->WriteAll();
  }
  mValues->TakeReference(StepValues::kInElement);
  if (takeRead)
    mValues->CopyReference(StepValues::kInElement, StepValues::kAsRead);
  mChanged = mValues->Differs(StepValues::kAsRead);
}

bool WorkflowStep::CheckValues()
{
  if (mEditingInstance && mValues) {
    mValues->Update();
    mChanged = mValues->Differs(StepValues::kAsRead);
  }
  return mChanged;
}

bool WorkflowStep::CommitValues()
{
  if (!mEditingInstance || !mValues)
    return mChanged;
  mValues->Update();
  if (mValues->Differs(StepValues::kInElement)) {
    SaveXml();
    mValues->TakeReference(StepValues::kInElement);
  }
  mChanged = mValues->Differs(StepValues::kAsRead);
  return mChanged;
}

void WorkflowStep::MarkSaved()
{
  mChanged = false;
  if (mEditingInstance && mValues)
    mValues->CopyReference(StepValues::kInElement, StepValues::kAsRead);
  else
    mValuesAsRead.reset();
}

void WorkflowStep::EndValueTracking()
{
  if (mValues && mChanged)
    mValuesAsRead = mValues->ReleaseReference(StepValues::kAsRead);
  else if (!mChanged)
    mValuesAsRead.reset();
  mValues.reset();
  mValuesReadThisShowing = false;
}

void WorkflowStep::PublicParameterListChanged()
{
  UpdatePublicParameters(true);
}

Uni16String WorkflowStep::GetLabel() const
{
  if (!mElement)
    return {};
  const auto* value = mElement->getAttributeValue("Label");
  return value ? VelSys::Uni16StringFromUTF8(value->toString()) : Uni16String();
}

void WorkflowStep::SetLabel(const Uni16String& label)
{
  // An empty label is stored as none.
  if (mElement && label.empty())
    mElement->removeAttribute("Label");
  else if (mElement)
    mElement->setAttribute("Label", VelSys::UTF8FromUni16String(label));
  NotifyModelChanged();
}

void WorkflowStep::DeletePublicParameter(Xml::Element* parameter)
{
  StepKernel::Activity* activity = GetActivity();
  GetPublicParameters();
  auto found = std::find(mPublicParameters.begin(), mPublicParameters.end(), parameter);
  if (found != mPublicParameters.end()) {
    const auto* key = parameter->getAttributeValue("Key");
    const uint32_t code = KVFFramework::StringToKeyType(key ? key->toString() : std::string());
    // While editing, the list's change signal rebuilds the vector from the element, which the
    // caller marks only afterwards: the parameter is taken out once the signal has run.
    activity->GetPublicParameterList().SetPublic(code, 0, false);
    GetPublicParameters();
    std::erase(mPublicParameters, parameter);
  }
  NotifyModelChanged();
}

std::size_t WorkflowStep::GetPublicParameterCount() const
{
  if (mEditingInstance)
    return mEditingInstance->GetPublicParameterList().Count();
  return GetPublicParameters().size();
}

void WorkflowStep::ResetUniqueID()
{
  mUniqueID = VelSys::CreateRandomUuidString();
  if (mElement)
    mElement->setAttribute("UniqueID", mUniqueID);
}
