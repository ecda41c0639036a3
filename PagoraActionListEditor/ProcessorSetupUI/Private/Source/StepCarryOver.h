#pragma once
// What a step's element rebuilt from its activity keeps of the element it replaces.
//
// The rebuild writes what the activity reads: the parameters it declares, each with its key,
// name, type, value and public state. Everything else the old element held is carried over:
// the step's other attributes and its children that are no parameter the activity wrote
// ("Conditional", comments, processing instructions, text, parameters of keys the kind does
// not declare, a second parameter of a key declared once), and of each parameter the activity
// wrote its other attributes and children ("Expression", "Content", "ValueDescription",
// nested parameters, text, comments), at any depth. An attribute the rebuild does not write is
// kept as read: a field's "Name" the kind does not know, "Public" unless the operator changed
// that parameter's public state. Where the rebuild writes a "ValueDescription" of a key the old
// element held one of, the one read stands.
//
// A carried child goes right after the rebuilt child whose counterpart last stood before it
// (or first, when none did), so that carried children keep their order and a second rebuild
// of the same values gives the same element.
//
// Pairing and carrying cost time in proportion to what the elements hold.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Xml {
class Element;
class Object;
} // namespace Xml

namespace StepCarryOver {

// Called every few thousand nodes while a step is carried over or compared; it may throw to
// abandon the work (the rebuilt element is then left incomplete).
using Checkpoint = std::function<void()>;

// Counts the nodes walked and calls the checkpoint, when there is one, every few thousand.
class Progress {
public:
  explicit Progress(const Checkpoint* checkpoint) : mCheckpoint(checkpoint) {}
  void Step(std::size_t nodes = 1)
  {
    mWalked += nodes;
    if (mWalked >= kEvery) {
      mWalked = 0;
      if (mCheckpoint && *mCheckpoint)
        (*mCheckpoint)();
    }
  }

private:
  static constexpr std::size_t kEvery = 4096;
  const Checkpoint* mCheckpoint;
  std::size_t mWalked = 0;
};

// What an element is to the rebuild: a step, a parameter ("Preference"), a parameter's value
// ("Value"), or anything else (compared as a whole).
enum class Role { kStep, kParameter, kValue, kOther };
Role RoleOf(const Xml::Element& element, bool isStep);

constexpr std::size_t kNoPartner = static_cast<std::size_t>(-1);

// Indices by a 64-bit hash, each taken once, the first added first: one open table and one
// chain array, so that many entries cost no allocation each (which the program's memory policy
// makes dear).
class HashedIndices {
public:
  void Add(uint64_t hash, std::size_t index);
  // The first index not yet taken of the hash that `fits`, taken; kNoPartner when none does.
  template <class Fits>
  std::size_t Take(uint64_t hash, Fits fits);
  std::size_t Take(uint64_t hash)
  {
    return Take(hash, [](std::size_t) { return true; });
  }
  // The first index of the hash that `fits`, not taken; kNoPartner when none does.
  template <class Fits>
  std::size_t Find(uint64_t hash, Fits fits) const;

private:
  static constexpr uint32_t kEnd = static_cast<uint32_t>(-1);
  struct Slot {
    uint64_t hash = 0;
    uint32_t first = kEnd; // the chain's first entry that may be untaken
    uint32_t last = kEnd;  // kEnd: an unused slot
  };
  std::size_t SlotOf(uint64_t hash) const;
  void Grow();

  std::vector<Slot> mSlots; // a power of two long, at most half full
  std::vector<uint32_t> mNext; // by entry: the next entry of the same hash
  std::vector<std::size_t> mIndices; // by entry
  std::vector<bool> mTaken; // by entry
  std::size_t mUsed = 0;
};

template <class Fits>
std::size_t HashedIndices::Take(uint64_t hash, Fits fits)
{
  if (mSlots.empty())
    return kNoPartner;
  Slot& slot = mSlots[SlotOf(hash)];
  while (slot.first != kEnd && mTaken[slot.first])
    slot.first = mNext[slot.first];
  for (uint32_t entry = slot.first; entry != kEnd; entry = mNext[entry]) {
    if (mTaken[entry] || !fits(mIndices[entry]))
      continue;
    mTaken[entry] = true;
    return mIndices[entry];
  }
  return kNoPartner;
}

template <class Fits>
std::size_t HashedIndices::Find(uint64_t hash, Fits fits) const
{
  if (mSlots.empty())
    return kNoPartner;
  for (uint32_t entry = mSlots[SlotOf(hash)].first; entry != kEnd; entry = mNext[entry])
    if (!mTaken[entry] && fits(mIndices[entry]))
      return mIndices[entry];
  return kNoPartner;
}

// An element's attributes by name: a walk over few; over many, the attribute after the last
// one found first (they are mostly asked for in their order), else a hash table made once.
class AttributeLookup {
public:
  explicit AttributeLookup(const Xml::Element& element) : mElement(element) {}
  const std::string* Find(std::string_view name);

private:
  const Xml::Element& mElement;
  std::size_t mNext = 0;
  bool mIndexed = false;
  HashedIndices mByName;
};

// A hash of a text.
uint64_t TextHash(std::string_view text);

// Which rebuilt list item stands for which item read, by the identity each item of the editing
// instance carries from read to write (StepKernel/ListItemIdentity.h). The items of a list read
// with identities pair by them alone: a rebuilt item with the item it was read as, an item
// written new with none, an item read that no rebuilt one stands for with none.
class ItemPartners {
public:
  // An item read with an identity.
  void Identified(const Xml::Element& read) { mIdentified.insert(&read); }
  // The rebuilt item written for the item read; each item read stands for one rebuilt item at most.
  void Pair(const Xml::Element& read, const Xml::Element& rebuilt);
  bool IsIdentified(const Xml::Element& read) const { return mIdentified.count(&read) != 0; }
  // The item read that the rebuilt one was written for; null for a new one.
  const Xml::Element* ReadOf(const Xml::Element& rebuilt) const;
  bool Empty() const { return mIdentified.empty(); }

private:
  std::unordered_set<const Xml::Element*> mIdentified;
  std::unordered_set<const Xml::Element*> mPaired; // of the items read
  std::unordered_map<const Xml::Element*, const Xml::Element*> mReadOf;
};

// For each child of `read`, the index of the child of `rebuilt` that stands in its place, or
// kNoPartner. Parameters pair by their key (the n-th of a key with the n-th; the parts'
// states, "Type" "SubKey", among themselves); the items of a list by their identities when
// they were read with them (`items`), else by what they hold (the n-th alike with the n-th
// alike; when as many items are left unpaired on both sides, by their places among those);
// values by their places; a parameter's "ValueDescription" by its "Key"; other elements with an
// equal one; the text of a value with the text written; other text, comments and processing
// instructions have no partner. Pairing::kValues pairs only parameters, items and values (what
// a comparison of values looks into), each as kAll pairs it.
enum class Pairing { kAll, kValues };
std::vector<std::size_t> PairChildren(const Xml::Element& read, const Xml::Element& rebuilt, Role role,
                                      Progress* progress = nullptr, const ItemPartners* items = nullptr,
                                      Pairing pairing = Pairing::kAll);

// What among the children of `read` without a partner is the rebuild's to drop: the value the
// activity read and wrote anew (a parameter's first "Value", or its own text without one), the
// part states it wrote anew, an item of a list it wrote whole. A "Value" after the first is read
// by no one: it stays beside the value written, as text beside it does, unless the activity
// wrote the value in another form (no "Value"), where nothing tells where it would stand and
// text would become the value.
class Ownership {
public:
  Ownership(const Xml::Element& read, const Xml::Element& rebuilt, Role role);
  bool Owns(const Xml::Object& child) const;

private:
  Role mRole;
  bool mList;
  const Xml::Element* mReadValue;  // the parameter's first "Value", the one read
  bool mRebuiltHoldsValue;
};

// The keys (as KVF codes, sorted) of the parameters whose public state the operator changed:
// their "Public" is the rebuild's to write or leave out; any other "Public" read is kept.
using PublicChanges = std::vector<uint32_t>;

// The comments and processing instructions a carry-over moved from the element read into the
// rebuilt one instead of copying them, and where each stood in both. Until they are returned the
// element read lacks them: a comparison of the two does not see them, and they go with the
// rebuilt element if it goes first.
class Loans {
public:
  // The places of the children lent, in `read` as it was and in `rebuilt` as it is: the n-th
  // place marked in `from` was lent to the n-th place marked in `to`.
  using Places = std::vector<bool>;
  void Add(Xml::Element& read, Xml::Element& rebuilt, Places from, Places to);
  // Whether every node lent still stands where it was put.
  bool Intact() const;
  // Moves every node lent back to its place in the element read.
  void Return();
  bool Empty() const { return mLoans.empty(); }

private:
  struct Loan {
    Xml::Element* read;
    Xml::Element* rebuilt;
    Places from;
    Places to;
  };
  std::vector<Loan> mLoans;
};

// List items a rebuilt element shares with the element read: where an item written is equal to
// the item it was read as and takes nothing over from it, the rebuilt list holds the item read
// itself in its place, and the item written goes at once (a large list is not held twice). The
// element read owns them: the rebuilt element must forget them (Return) before it goes, and
// before it is changed otherwise than by a carry-over given these shares.
class Shares {
public:
  Shares() = default;
  Shares(const Shares&) = delete;
  Shares& operator=(const Shares&) = delete;
  ~Shares() { Return(); }

  // Puts `read` in the place of the last child of `list`, which goes. Each node read is shared
  // once at most.
  void Share(Xml::Element& list, Xml::Element& read);
  // Lets go of the nodes shared among `nodes` without deleting them, and forgets the rest (Return):
  // for a carry-over that stops while it holds a rebuilt element's children.
  void Forget(std::vector<std::unique_ptr<Xml::Object>>& nodes);
  // Takes every node shared out of the rebuilt lists, without deleting them.
  void Return();
  bool Empty() const { return mShared.empty(); }

private:
  bool IsShared(const Xml::Object* node);

  std::vector<Xml::Element*> mLists;
  std::vector<const Xml::Object*> mShared; // sorted when looked into
  bool mSorted = true;
};

// Whether carrying `read`, a list item, into `rebuilt`, the item written for it, would add nothing.
bool CarriesNothing(const Xml::Element& read, const Xml::Element& rebuilt);

// Carries into `rebuilt`, the step element written from the activity, what it does not hold
// of `read`, the element it replaces. `items`, when given, pairs the list items read with
// identities.
void CarryOver(const Xml::Element& read, Xml::Element& rebuilt, const PublicChanges& publicChanged = {},
               const Checkpoint* checkpoint = nullptr, const ItemPartners* items = nullptr);
// The same, moving the comments and processing instructions it carries instead of copying them
// (a large step is not held twice); `loans` tells where they went. `shares`: the items `rebuilt`
// shares with `read`; a throw leaves none of them to be deleted with the rebuilt element.
void CarryOver(Xml::Element& read, Xml::Element& rebuilt, Loans& loans, const PublicChanges& publicChanged = {},
               const Checkpoint* checkpoint = nullptr, const ItemPartners* items = nullptr,
               Shares* shares = nullptr);

// A hash of a node's whole content: an element's name, attributes and children in order.
uint64_t ContentHash(const Xml::Object& node);

// Deletes what the element holds, the last first, counting the nodes as they go; the element is
// left empty. A throw of the checkpoint leaves the rest in place.
void Dismantle(Xml::Element& element, Progress& progress);

} // namespace StepCarryOver
