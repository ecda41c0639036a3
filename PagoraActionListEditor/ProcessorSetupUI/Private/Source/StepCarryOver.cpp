#include "ProcessorSetupUI/Private/Source/StepCarryOver.h"

#include "KVF/KVFFramework.h"
#include "VelXml/CharData.h"
#include "VelXml/Comment.h"
#include "VelXml/Element.h"
#include "VelXml/ProcessingInstruction.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

namespace StepCarryOver {

namespace {

constexpr std::string_view kParameter = "Preference";
constexpr std::string_view kValue = "Value";
constexpr std::string_view kValueDescription = "ValueDescription";
// The "Type" of the children that hold the public states and names of a parameter's parts.
constexpr std::string_view kPartStates = "SubKey";
constexpr std::string_view kList = "List";
// Elements with more attributes than this are looked up through a hash map.
constexpr std::size_t kFewAttributes = 8;

std::string_view AttributeText(const Xml::Element& element, std::string_view name)
{
  const Xml::DataHolder* value = element.getAttributeValue(name);
  return value ? std::string_view(value->toString()) : std::string_view();
}

bool IsPartStates(const Xml::Element& element)
{
  return element.getName() == kParameter && AttributeText(element, "Type") == kPartStates;
}

// The items of a list are its values in order: their keys are not read.
bool IsList(const Xml::Element& rebuilt, Role role)
{
  return role == Role::kParameter && AttributeText(rebuilt, "Type") == kList;
}

// How a parameter is found by its readers: its key, and whether it holds part states.
uint64_t ParameterKey(const Xml::Element& parameter)
{
  return (uint64_t{IsPartStates(parameter)} << 32) | KVFFramework::StringToKeyType(AttributeText(parameter, "Key"));
}

bool IsBlank(std::string_view text)
{
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Texts are taken eight bytes at a time, each last word with the length.
class Hasher {
public:
  void Add(std::string_view text)
  {
    const char* at = text.data();
    const std::size_t size = text.size();
    // The size goes in with the last word, scrambled, so that texts of different sizes part.
    const uint64_t sized = uint64_t{size} * 0xD6E8FEB86659FD93ULL;
    if (size <= 8) {
      Add(Short(at, size) ^ sized);
      return;
    }
    for (std::size_t done = 8; done < size; done += 8, at += 8)
      Add(Load<uint64_t>(at));
    // The last eight bytes, which may overlap the word before.
    Add(Load<uint64_t>(text.data() + size - 8) ^ sized);
  }
  void Add(uint64_t value)
  {
    mHash = (mHash ^ value) * 0x9E3779B97F4A7C15ULL;
    mHash ^= mHash >> 29;
  }
  uint64_t Get() const { return mHash; }

private:
  template <class Word>
  static Word Load(const char* at)
  {
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }
  // Up to eight bytes in one word, each of them in it: two loads that may overlap, or the
  // first, middle and last byte.
  static uint64_t Short(const char* at, std::size_t size)
  {
    if (size >= 4)
      return (uint64_t{Load<uint32_t>(at)} << 32) | Load<uint32_t>(at + size - 4);
    if (size == 0)
      return 0;
    const auto byte = [at](std::size_t i) { return uint64_t{static_cast<unsigned char>(at[i])}; };
    return (byte(0) << 16) | (byte(size / 2) << 8) | byte(size - 1);
  }

  uint64_t mHash = 0xcbf29ce484222325ULL;
};

void HashInto(const Xml::Object& node, Hasher& hash)
{
  if (const Xml::Element* element = node.asElement()) {
    hash.Add(uint64_t{'<'});
    hash.Add(element->getName());
    for (const Xml::Attribute& attribute : element->getAttributes()) {
      hash.Add(attribute.getName());
      hash.Add(attribute.getValue().toString());
    }
    for (std::size_t i = 0; i < element->getChildCount(); ++i)
      HashInto(*element->getChild(i), hash);
    hash.Add(uint64_t{'>'});
  } else if (const Xml::CharData* text = node.asCharData()) {
    hash.Add(uint64_t{'t'});
    hash.Add(text->getText());
  } else if (const Xml::Comment* comment = node.asComment()) {
    hash.Add(uint64_t{'c'});
    hash.Add(comment->getText());
  } else if (const Xml::ProcessingInstruction* instruction = node.asProcessingInstruction()) {
    hash.Add(uint64_t{'p'});
    hash.Add(instruction->getTarget());
    hash.Add(instruction->getData());
  }
}

// What a list item holds as its readers take it: its type, its value, and its fields (by key,
// unless they are the items of a list in turn) alike; names, comments and what else the rebuild
// carries do not count.
void HeldInto(const Xml::Element& item, bool keyed, Hasher& hash)
{
  hash.Add(keyed ? AttributeText(item, "Key") : std::string_view());
  hash.Add(AttributeText(item, "Type"));
  const bool list = AttributeText(item, "Type") == kList;
  bool valueSeen = false;
  for (const Xml::Element& child : item.childElements()) {
    if (child.getName() == kValue && !valueSeen) {
      valueSeen = true;
      hash.Add("v");
      hash.Add(child.getCharData());
    } else if (child.getName() == kParameter && !IsPartStates(child)) {
      hash.Add("(");
      HeldInto(child, !list, hash);
      hash.Add(")");
    }
  }
  if (!valueSeen) {
    const std::string text = item.getCharData();
    if (!IsBlank(text)) {
      hash.Add("v");
      hash.Add(text);
    }
  }
}

uint64_t HeldHash(const Xml::Element& item)
{
  Hasher hash;
  HeldInto(item, false, hash);
  return hash.Get();
}

} // namespace

Role RoleOf(const Xml::Element& element, bool isStep)
{
  if (isStep)
    return Role::kStep;
  if (element.getName() == kParameter)
    return Role::kParameter;
  if (element.getName() == kValue)
    return Role::kValue;
  return Role::kOther;
}

uint64_t ContentHash(const Xml::Object& node)
{
  Hasher hash;
  HashInto(node, hash);
  return hash.Get();
}

uint64_t TextHash(std::string_view text)
{
  Hasher hash;
  hash.Add(text);
  return hash.Get();
}

void HashedIndices::Add(uint64_t hash, std::size_t index)
{
  if ((mUsed + 1) * 2 > mSlots.size())
    Grow();
  Slot& slot = mSlots[SlotOf(hash)];
  const auto entry = static_cast<uint32_t>(mIndices.size());
  mIndices.push_back(index);
  mNext.push_back(kEnd);
  mTaken.push_back(false);
  if (slot.last == kEnd) {
    slot.hash = hash;
    slot.first = entry;
    ++mUsed;
  } else {
    if (slot.first == kEnd)
      slot.first = entry;
    mNext[slot.last] = entry;
  }
  slot.last = entry;
}

std::size_t HashedIndices::SlotOf(uint64_t hash) const
{
  // Spread, since some hashes are small keys.
  uint64_t mixed = hash + 0x9e3779b97f4a7c15ULL;
  mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9ULL;
  mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111ebULL;
  mixed ^= mixed >> 31;
  const std::size_t mask = mSlots.size() - 1;
  for (std::size_t at = mixed & mask;; at = (at + 1) & mask)
    if (mSlots[at].last == kEnd || mSlots[at].hash == hash)
      return at;
}

void HashedIndices::Grow()
{
  std::vector<Slot> old = std::move(mSlots);
  mSlots.assign(std::max<std::size_t>(16, old.size() * 2), Slot());
  for (const Slot& slot : old)
    if (slot.last != kEnd)
      mSlots[SlotOf(slot.hash)] = slot;
}

const std::string* AttributeLookup::Find(std::string_view name)
{
  const std::size_t count = mElement.getAttributeCount();
  if (count <= kFewAttributes) {
    const Xml::DataHolder* value = mElement.getAttributeValue(name);
    return value ? &value->toString() : nullptr;
  }
  std::size_t index = kNoPartner;
  if (mNext < count && mElement.getAttribute(mNext).getName() == name) {
    index = mNext;
  } else {
    if (!mIndexed) {
      for (std::size_t i = 0; i < count; ++i)
        mByName.Add(TextHash(mElement.getAttribute(i).getName()), i);
      mIndexed = true;
    }
    index = mByName.Find(TextHash(name), [&](std::size_t i) { return mElement.getAttribute(i).getName() == name; });
  }
  if (index == kNoPartner)
    return nullptr;
  mNext = index + 1;
  return &mElement.getAttribute(index).getValue().toString();
}

void ItemPartners::Pair(const Xml::Element& read, const Xml::Element& rebuilt)
{
  if (mPaired.insert(&read).second)
    mReadOf.emplace(&rebuilt, &read);
}

const Xml::Element* ItemPartners::ReadOf(const Xml::Element& rebuilt) const
{
  const auto found = mReadOf.find(&rebuilt);
  return found == mReadOf.end() ? nullptr : found->second;
}

namespace {

bool IsItem(const Xml::Element& child)
{
  return child.getName() == kParameter && !IsPartStates(child);
}

// The items of a list read with identities pair by them alone.
bool PairsByIdentity(const Xml::Element& read, const ItemPartners* items)
{
  if (!items || items->Empty())
    return false;
  for (const Xml::Element& child : read.childElements())
    if (IsItem(child) && items->IsIdentified(child))
      return true;
  return false;
}

} // namespace

std::vector<std::size_t> PairChildren(const Xml::Element& read, const Xml::Element& rebuilt, Role role,
                                      Progress* progress, const ItemPartners* items, Pairing pairing)
{
  // Nothing read pairs with nothing: a bare step's rebuilt parameters are not looked at.
  if (read.getChildCount() == 0)
    return {};
  const bool all = pairing == Pairing::kAll;
  const bool list = IsList(rebuilt, role);
  const bool identities = list && (role == Role::kParameter) && PairsByIdentity(read, items);
  // By identity: the rebuilt item written for each item read.
  std::unordered_map<const Xml::Element*, std::size_t> rebuiltOfRead;
  const bool keyed = role == Role::kStep || role == Role::kParameter;
  const bool valueText = role == Role::kValue;
  // The rebuilt children that can stand in for another, by how they pair.
  HashedIndices byKey, itemsByContent, descriptions;
  std::vector<std::size_t> listItems, values, texts, others;
  for (std::size_t i = 0; i < rebuilt.getChildCount(); ++i) {
    const Xml::Object& node = *rebuilt.getChild(i);
    if (progress)
      progress->Step();
    const Xml::Element* child = node.asElement();
    if (!child) {
      if (valueText && all && node.asCharData())
        texts.push_back(i);
      continue;
    }
    if (keyed && child->getName() == kParameter && list && !IsPartStates(*child)) {
      if (identities) {
        if (const Xml::Element* readItem = items->ReadOf(*child))
          rebuiltOfRead.emplace(readItem, i);
        continue;
      }
      listItems.push_back(i);
      itemsByContent.Add(HeldHash(*child), i);
    } else if (keyed && child->getName() == kParameter && child->hasAttribute("Key")) {
      byKey.Add(ParameterKey(*child), i);
    } else if (keyed && child->getName() == kValue) {
      values.push_back(i);
    } else if (!all) {
      continue;
    } else if (role == Role::kParameter && child->getName() == kValueDescription && child->hasAttribute("Key")) {
      descriptions.Add(TextHash(AttributeText(*child, "Key")), i);
    } else {
      others.push_back(i);
    }
  }
  // Other elements mostly come in the order read: the next one in order is tried first, and a
  // table by content is made only when that one differs.
  std::vector<bool> otherTaken(others.size(), false);
  std::size_t nextOther = 0;
  HashedIndices byContent; // entries of `others`
  bool indexed = false;
  const auto takeOther = [&](const Xml::Element& child) {
    while (nextOther < others.size() && otherTaken[nextOther])
      ++nextOther;
    std::size_t found = kNoPartner;
    if (nextOther < others.size() && Xml::sameNode(child, *rebuilt.getChild(others[nextOther]))) {
      found = nextOther;
    } else {
      if (!indexed) {
        for (std::size_t k = 0; k < others.size(); ++k)
          byContent.Add(ContentHash(*rebuilt.getChild(others[k])), k);
        indexed = true;
      }
      found = byContent.Take(ContentHash(child), [&](std::size_t k) {
        return !otherTaken[k] && Xml::sameNode(child, *rebuilt.getChild(others[k]));
      });
    }
    if (found == kNoPartner)
      return kNoPartner;
    otherTaken[found] = true;
    return others[found];
  };
  std::size_t valuesSeen = 0, textsSeen = 0;
  std::vector<std::size_t> partners(read.getChildCount(), kNoPartner);
  std::vector<std::size_t> unpairedItems; // of `read`
  for (std::size_t i = 0; i < read.getChildCount(); ++i) {
    const Xml::Object& node = *read.getChild(i);
    if (progress)
      progress->Step();
    const Xml::Element* child = node.asElement();
    if (!child) {
      // The first text of a value stands where the rebuilt value's text stands.
      if (valueText && node.asCharData() && textsSeen == 0 && !texts.empty())
        partners[i] = texts[textsSeen++];
      continue;
    }
    if (keyed && child->getName() == kParameter && list && !IsPartStates(*child)) {
      if (identities) {
        const auto found = rebuiltOfRead.find(child);
        if (found != rebuiltOfRead.end())
          partners[i] = found->second;
        continue;
      }
      const std::size_t partner = itemsByContent.Take(HeldHash(*child));
      partners[i] = partner;
      if (partner == kNoPartner)
        unpairedItems.push_back(i);
    } else if (keyed && child->getName() == kParameter && child->hasAttribute("Key")) {
      partners[i] = byKey.Take(ParameterKey(*child));
    } else if (keyed && child->getName() == kParameter) {
      // A parameter without a key, which no reader finds: as the rebuilt one it was carried into.
      if (all)
        partners[i] = takeOther(*child);
    } else if (keyed && child->getName() == kValue) {
      if (valuesSeen < values.size())
        partners[i] = values[valuesSeen++];
    } else if (!all) {
      continue;
    } else if (role == Role::kParameter && child->getName() == kValueDescription && child->hasAttribute("Key")) {
      const std::string_view key = AttributeText(*child, "Key");
      partners[i] = descriptions.Take(
        TextHash(key), [&](std::size_t index) { return AttributeText(*rebuilt.getChild(index)->asElement(), "Key") == key; });
    } else {
      partners[i] = takeOther(*child);
    }
  }
  // Items whose values changed: when as many are left on both sides, each took the place of one.
  if (!unpairedItems.empty()) {
    std::vector<bool> taken(rebuilt.getChildCount(), false);
    for (const std::size_t partner : partners)
      if (partner != kNoPartner)
        taken[partner] = true;
    std::vector<std::size_t> left;
    for (const std::size_t index : listItems)
      if (!taken[index])
        left.push_back(index);
    if (left.size() == unpairedItems.size())
      for (std::size_t k = 0; k < left.size(); ++k)
        partners[unpairedItems[k]] = left[k];
  }
  return partners;
}

Ownership::Ownership(const Xml::Element& read, const Xml::Element& rebuilt, Role role)
    : mRole(role), mList(IsList(rebuilt, role)),
      mReadValue(role == Role::kParameter ? read.getElement(kValue) : nullptr),
      mRebuiltHoldsValue(mReadValue && rebuilt.getElement(kValue) != nullptr)
{
}

bool Ownership::Owns(const Xml::Object& child) const
{
  switch (mRole) {
  case Role::kStep:
  case Role::kOther:
    return false;
  case Role::kValue:
    return child.asCharData() != nullptr;
  case Role::kParameter:
    break;
  }
  if (child.asCharData())
    // Without a "Value" child, a parameter's own text is its value; text beside a "Value" would
    // become the value where the value is written in another form.
    return !mRebuiltHoldsValue;
  const Xml::Element* element = child.asElement();
  if (!element)
    return false;
  if (element->getName() == kValue)
    return element == mReadValue || !mRebuiltHoldsValue;
  if (IsPartStates(*element))
    return true;
  return element->getName() == kParameter && mList;
}

namespace {

// What a carry-over may lend rather than copy: nodes that pair with nothing and that no reader
// of a value looks at.
bool IsLendable(const Xml::Object& node)
{
  return node.asComment() || node.asProcessingInstruction();
}

class Carrier {
public:
  // With `loans`, the element read is the caller's to change: what is lent moves out of it.
  // With `shares`, the items the rebuilt element shares with the one read.
  Carrier(const PublicChanges& publicChanged, const Checkpoint* checkpoint, const ItemPartners* items,
          Loans* loans = nullptr, Shares* shares = nullptr)
      : mPublicChanged(publicChanged), mProgress(checkpoint), mItems(items), mLoans(loans), mShares(shares)
  {
  }

  // A carrier that changes nothing and tells whether it would carry anything.
  struct Trial {};
  explicit Carrier(Trial) : mPublicChanged(kNoChanges), mProgress(nullptr), mItems(nullptr), mLoans(nullptr), mTrial(true)
  {
  }
  bool WouldCarry() const { return mWouldCarry; }

  // `publicKey`: the key whose public state "Public" of `read` tells (a part's is its parameter's).
  void CarryInto(const Xml::Element& read, Xml::Element& rebuilt, Role role, uint32_t publicKey = 0)
  {
    Attributes(read, rebuilt, role, publicKey);
    if (mWouldCarry)
      return;
    std::vector<std::size_t> partners = PairChildren(read, rebuilt, role, &mProgress, mItems);
    const Ownership ownership(read, rebuilt, role);
    // The children carried, in their order: which of those read, and how many go at each rebuilt
    // place (after the last rebuilt child whose counterpart came before them). A bit and a count
    // each, so that a large element's carried children cost little more than themselves.
    std::vector<bool> carried;
    std::vector<uint32_t> carriedAt; // by rebuilt place + 1
    std::size_t carriedCount = 0;
    std::vector<std::pair<std::size_t, const Xml::Element*>> standing; // (rebuilt place, read child)
    std::size_t after = 0;
    for (std::size_t i = 0; i < read.getChildCount(); ++i) {
      mProgress.Step();
      const Xml::Object& child = *read.getChild(i);
      if (partners[i] != kNoPartner) {
        after = std::max(after, partners[i] + 1);
        const Xml::Element* element = child.asElement();
        if (!element)
          continue;
        Xml::Element& partner = *rebuilt.getChild(partners[i])->asElement();
        const Role childRole = RoleOf(*element, false);
        if (childRole == Role::kParameter || childRole == Role::kValue) {
          const bool part = role == Role::kParameter && IsPartStates(*element);
          CarryInto(*element, partner, childRole,
                    part ? publicKey : KVFFramework::StringToKeyType(AttributeText(*element, "Key")));
          if (mWouldCarry)
            return;
        } else if (!Xml::sameNode(*element, partner)) {
          // A description the kind writes of a key that one was read of: the one read stands.
          standing.emplace_back(partners[i], element);
        }
        continue;
      }
      if (ownership.Owns(child))
        continue;
      if (carried.empty()) {
        carried.assign(read.getChildCount(), false);
        carriedAt.assign(rebuilt.getChildCount() + 1, 0);
      }
      carried[i] = true;
      ++carriedAt[after];
      ++carriedCount;
    }
    std::vector<std::size_t>().swap(partners); // the memory of a large element's, for what follows
    if (carriedCount == 0 && standing.empty())
      return;
    if (mTrial) {
      mWouldCarry = true;
      return;
    }
    std::vector<std::unique_ptr<Xml::Object>> children = rebuilt.releaseChildren();
    try {
      Place(read, rebuilt, children, carried, carriedAt, carriedCount, standing);
    } catch (...) {
      // The items shared are not the rebuilt element's to delete.
      if (mShares)
        mShares->Forget(children);
      throw;
    }
  }

private:
  // Puts the children carried among the rebuilt element's own `children`, taken out of it.
  void Place(const Xml::Element& read, Xml::Element& rebuilt, std::vector<std::unique_ptr<Xml::Object>>& children,
             const std::vector<bool>& carried, const std::vector<uint32_t>& carriedAt, std::size_t carriedCount,
             const std::vector<std::pair<std::size_t, const Xml::Element*>>& standing)
  {
    for (const auto& [place, element] : standing)
      children[place] = element->clone();
    rebuilt.reserveChildren(children.size() + carriedCount);
    // Lending, the element read gives its children up meanwhile and takes back those not lent.
    Xml::Element* lender = nullptr;
    std::vector<std::unique_ptr<Xml::Object>> lent;
    Loans::Places lentFrom, lentTo;
    if (mLoans) {
      for (std::size_t i = 0; i < carried.size() && !lender; ++i)
        if (carried[i] && IsLendable(*read.getChild(i)))
          lender = &const_cast<Xml::Element&>(read);
    }
    if (lender) {
      lentFrom.assign(read.getChildCount(), false);
      lentTo.assign(children.size() + carriedCount, false);
      lent = lender->releaseChildren();
    }
    std::size_t from = 0; // the next child read that may be carried
    for (std::size_t place = 0; place <= children.size(); ++place) {
      for (uint32_t k = 0; place < carriedAt.size() && k < carriedAt[place]; ++k) {
        while (!carried[from])
          ++from;
        const Xml::Object& child = lender ? *lent[from] : *read.getChild(from);
        if (lender && IsLendable(child)) {
          lentFrom[from] = true;
          lentTo[rebuilt.getChildCount()] = true;
          rebuilt.addChild(std::move(lent[from]));
        } else {
          rebuilt.addChild(child.cloneObject());
        }
        ++from;
        mProgress.Step();
      }
      if (place < children.size())
        rebuilt.addChild(std::move(children[place]));
    }
    if (!lender)
      return;
    std::erase_if(lent, [](const std::unique_ptr<Xml::Object>& child) { return !child; });
    lender->appendChildren(lent);
    mLoans->Add(*lender, rebuilt, std::move(lentFrom), std::move(lentTo));
  }

  // The attributes the rebuilt element lacks, kept as read, but for what the rebuild decides:
  // a step's "Label" (an empty one goes) and "Public" of a parameter whose public state the
  // operator changed.
  void Attributes(const Xml::Element& read, Xml::Element& rebuilt, Role role, uint32_t publicKey)
  {
    // The attributes found are those written: the ones carried are appended behind them.
    std::vector<std::pair<const std::string*, const Xml::DataHolder*>> carried;
    {
      AttributeLookup written(rebuilt);
      for (const Xml::Attribute& attribute : read.getAttributes()) {
        mProgress.Step();
        const std::string& name = attribute.getName();
        if (!written.Find(name) && !IsDecided(role, name, publicKey))
          carried.emplace_back(&name, &attribute.getValue());
      }
    }
    if (mTrial) {
      mWouldCarry = !carried.empty();
      return;
    }
    for (const auto& [name, value] : carried)
      rebuilt.appendAttribute(*name, *value);
  }

  bool IsDecided(Role role, std::string_view name, uint32_t publicKey) const
  {
    if (role == Role::kStep)
      return name == "Label";
    if (role != Role::kParameter || name != "Public")
      return false;
    return std::binary_search(mPublicChanged.begin(), mPublicChanged.end(), publicKey);
  }

  static inline const PublicChanges kNoChanges;
  const PublicChanges& mPublicChanged;
  Progress mProgress;
  const ItemPartners* mItems;
  Loans* mLoans;
  Shares* mShares = nullptr;
  bool mTrial = false;
  bool mWouldCarry = false;
};

} // namespace

void Dismantle(Xml::Element& element, Progress& progress)
{
  while (element.getChildCount() > 0) {
    std::unique_ptr<Xml::Object> child = element.extractChild(element.getChildCount() - 1);
    if (Xml::Element* inner = child->asElement())
      Dismantle(*inner, progress);
    progress.Step();
  }
}

void CarryOver(const Xml::Element& read, Xml::Element& rebuilt, const PublicChanges& publicChanged,
               const Checkpoint* checkpoint, const ItemPartners* items)
{
  Carrier(publicChanged, checkpoint, items).CarryInto(read, rebuilt, Role::kStep);
}

void CarryOver(Xml::Element& read, Xml::Element& rebuilt, Loans& loans, const PublicChanges& publicChanged,
               const Checkpoint* checkpoint, const ItemPartners* items, Shares* shares)
{
  Carrier(publicChanged, checkpoint, items, &loans, shares).CarryInto(read, rebuilt, Role::kStep);
}

bool CarriesNothing(const Xml::Element& read, const Xml::Element& rebuilt)
{
  Carrier trial{Carrier::Trial()};
  trial.CarryInto(read, const_cast<Xml::Element&>(rebuilt), Role::kParameter);
  return !trial.WouldCarry();
}

void Shares::Share(Xml::Element& list, Xml::Element& read)
{
  mSorted = mSorted && (mShared.empty() || mShared.back() < &read);
  mShared.push_back(&read);
  if (mLists.empty() || mLists.back() != &list)
    mLists.push_back(&list);
  // The room of the child that goes takes the one read: nothing is allocated.
  const std::unique_ptr<Xml::Object> written = list.extractChild(list.getChildCount() - 1);
  list.addChild(std::unique_ptr<Xml::Object>(&read));
}

void Shares::Forget(std::vector<std::unique_ptr<Xml::Object>>& nodes)
{
  for (std::unique_ptr<Xml::Object>& node : nodes)
    if (node && IsShared(node.get()))
      static_cast<void>(node.release());
  Return();
}

void Shares::Return()
{
  for (Xml::Element* list : mLists)
    list->forgetChildrenIf([this](const Xml::Object* child) { return IsShared(child); });
  mLists.clear();
  mShared.clear();
  mSorted = true;
}

bool Shares::IsShared(const Xml::Object* node)
{
  if (!mSorted) {
    // Nodes read lie mostly in the order read: seldom out of order.
    std::sort(mShared.begin(), mShared.end(), std::less<>());
    mSorted = true;
  }
  return std::binary_search(mShared.begin(), mShared.end(), node, std::less<>());
}

void Loans::Add(Xml::Element& read, Xml::Element& rebuilt, Places from, Places to)
{
  mLoans.push_back({&read, &rebuilt, std::move(from), std::move(to)});
}

bool Loans::Intact() const
{
  for (const Loan& loan : mLoans) {
    const auto lent = std::count(loan.from.begin(), loan.from.end(), true);
    if (std::count(loan.to.begin(), loan.to.end(), true) != lent || loan.to.size() > loan.rebuilt->getChildCount())
      return false;
    for (std::size_t to = 0; to < loan.to.size(); ++to)
      if (loan.to[to] && !IsLendable(*loan.rebuilt->getChild(to)))
        return false;
  }
  return true;
}

void Loans::Return()
{
  for (Loan& loan : mLoans) {
    // Only what was lent leaves the rebuilt element, which may hold items it shares with the one
    // read (Shares): none of them is ever held apart from it.
    // As many as go back, the first ones lent: any others stay where they are.
    const auto returned = std::count(loan.from.begin(), loan.from.end(), true);
    Places places = loan.to;
    for (std::size_t to = 0, marked = 0; to < places.size(); ++to)
      if (places[to] && marked++ >= static_cast<std::size_t>(returned))
        places[to] = false;
    std::vector<std::unique_ptr<Xml::Object>> lent = loan.rebuilt->extractChildren(places);
    std::vector<std::unique_ptr<Xml::Object>> read = loan.read->releaseChildren();
    const std::size_t count = read.size() + static_cast<std::size_t>(returned);
    loan.read->reserveChildren(count);
    for (std::size_t place = 0, kept = 0, back = 0; place < count; ++place) {
      if (place < loan.from.size() && loan.from[place]) {
        if (back < lent.size() && lent[back])
          loan.read->addChild(std::move(lent[back]));
        ++back;
      } else if (kept < read.size()) {
        loan.read->addChild(std::move(read[kept++]));
      }
    }
  }
  mLoans.clear();
}

} // namespace StepCarryOver
