/*
 * Keeps each parameter of a step as the XML it would be stored as, and tracks how that differs
 * from a few reference sets of the same XML. WriteAll must come first, since it fills the entries
 * that everything else reads. After that, Update rewrites plain parameters whole, but patches a
 * list that reports its touches item by item, adjusting the recorded differences as it goes. A
 * patch that does not fit falls back to writing and comparing the whole entry. Differs reads only
 * these records, so it answers as of the last write or update, not for later edits of the
 * parameters.
 */
#include "ProcessorSetupUI/Private/Source/StepValues.h"

#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/ParameterXML.h"
#include "VelXml/Element.h"

namespace {

// Takes the first child out of the holder and hands it over as an element. The result is null when
// nothing was written or when that child is no element, so callers must allow for an entry without
// XML.
std::unique_ptr<Xml::Element> OnlyElement(Xml::Element& holder)
{
  if (holder.getChildCount() == 0)
    return nullptr;
  std::unique_ptr<Xml::Object> child = holder.extractChild(0);
  Xml::Element* element = child->asElement();
  if (!element)
    return nullptr;
  // Ownership passes from the object pointer to the element pointer. Without the release both
  // would delete the same node.
  child.release();
  return std::unique_ptr<Xml::Element>(element);
}

} // namespace

// Entries point into the given parameters, which must therefore outlive this object. Only a valid
// list that knows its touches gets `list` set; every other parameter is written anew on each
// update.
StepValues::StepValues(const StepKernel::ActivityParameterList& parameters)
{
  for (const StepKernel::ActivityParameter& parameter : parameters) {
    Entry entry;
    entry.parameter = &parameter;
    auto* list = dynamic_cast<StepKernel::ListProperty*>(parameter.GetProperty());
    if (list && list->KnowsTouches() && parameter.IsValid())
      entry.list = list;
    mEntries.push_back(std::move(entry));
  }
  // Sized once here, so that a difference can be indexed by entry even for a reference that was
  // never set.
  for (Values& reference : mReferences)
    reference.differences.resize(mEntries.size());
}

StepValues::~StepValues() = default;

void StepValues::WriteEntry(Entry& entry)
{
  // The touches go first: writing the list is no touch, and what was touched is in what is written.
  if (entry.list)
    entry.list->TakeTouches();
  Xml::Element holder("pws.activity");
  StepKernel::ConvertParameterToXML(*entry.parameter, holder);
  entry.now = OnlyElement(holder);
  // The shell is the parameter written without its items. It is what items are counted against,
  // and a later change in it shows that patching items is not enough.
  if (entry.list) {
    entry.shell = std::make_unique<Xml::Element>("Preference");
    StepKernel::ConvertParameterShellToXML(*entry.parameter, *entry.shell);
  }
}

// Items are the children beyond those of the shell: 5 children against a shell with 1 give 4
// items. They come first, so an item's position is also its child index.
int32_t StepValues::ItemCount(const Entry& entry)
{
  if (!entry.now || !entry.shell)
    return 0;
  return static_cast<int32_t>(entry.now->getChildCount() - entry.shell->getChildCount());
}

void StepValues::WriteAll()
{
  // TakeReference, Update and the comparisons work on what is written here.
  for (Entry& entry : mEntries)
    WriteEntry(entry);
  for (std::size_t index = 0; index < mEntries.size(); ++index)
    CompareEntry(index);
}

void StepValues::CompareEntry(std::size_t index)
{
  for (Values& reference : mReferences)
    if (reference.set)
      CompareEntry(index, reference);
}

void StepValues::CompareEntry(std::size_t index, Values& reference)
{
  const Entry& entry = mEntries[index];
  Difference& difference = reference.differences[index];
  difference = Difference();
  const Xml::Element* now = entry.now.get();
  // A reference may hold fewer values than there are entries; those beyond its end count as not
  // written.
  const Xml::Element* then = index < reference.written.size() ? reference.written[index].get() : nullptr;
  if (!now || !then) {
    // One side missing is a difference of the whole; both missing is none.
    difference.whole = (now != nullptr) != (then != nullptr);
    return;
  }
  const std::size_t children = now->getChildCount();
  const int32_t items = ItemCount(entry);
  const bool sameShape = entry.list && items >= 0 && now->getAttributes() == then->getAttributes() &&
                         children == then->getChildCount();
  // Without the same attributes and number of children, positions cannot be paired. `byItem` then
  // stays false, and later item changes compare the entry afresh.
  if (!sameShape) {
    difference.whole = !now->equals(*then);
    return;
  }
  difference.byItem = true;
  difference.count = difference.reference = items;
  for (std::size_t child = 0; child < children; ++child) {
    const Xml::Element* mine = now->getChild(child)->asElement();
    const Xml::Element* theirs = then->getChild(child)->asElement();
    const bool same = mine && theirs ? mine->equals(*theirs) : mine == theirs;
    if (same)
      continue;
    // A part state after the items is no item: the list differs as a whole.
    if (static_cast<int32_t>(child) >= items)
      difference.whole = true;
    else
      difference.items.insert(static_cast<int32_t>(child));
  }
}

// Replaces one item's XML in place. False means the position does not fit what was written last,
// and the caller must write the entry whole.
bool StepValues::UpdateItem(std::size_t index, int32_t position)
{
  Entry& entry = mEntries[index];
  if (!entry.now || position < 0 || position >= ItemCount(entry))
    return false;
  auto item = std::make_unique<Xml::Element>("Preference");
  entry.list->WriteItemToXml(position, *item);
  const auto child = static_cast<std::size_t>(position);
  entry.now->extractChild(child);
  // Bound before the move, because `item` is null afterwards while the element is still needed for
  // the comparison.
  const Xml::Element& written = *item;
  entry.now->insertChild(child, std::move(item));
  for (Values& reference : mReferences) {
    Difference& difference = reference.differences[index];
    // An item the reference does not hold is told by the numbers of items; one that moved is
    // compared when they agree.
    if (!reference.set || !difference.byItem || position >= difference.reference ||
        (difference.unsettledFrom >= 0 && position >= difference.unsettledFrom))
      continue;
    // `byItem` is set only when both sides were written, so the reference has an element here.
    const Xml::Element* then = reference.written[index]->getChild(child)->asElement();
    if (then && written.equals(*then))
      difference.items.erase(position);
    else
      difference.items.insert(position);
  }
  return true;
}

// Rewrites the items from `from` to the end. With 5 items before, 6 now and `from` 3, children 4
// and 3 go, then 3, 4 and 5 are inserted ahead of any part states.
bool StepValues::UpdateTail(std::size_t index, int32_t from)
{
  Entry& entry = mEntries[index];
  const int32_t before = ItemCount(entry);
  const int32_t after = entry.list->CountWrittenItems();
  if (!entry.now || after < 0 || from < 0 || from > before || from > after)
    return false;
  // The items from `from` on go from the end (the part states after them stay) and the new
  // ones take their places.
  for (int32_t position = before; position-- > from;)
    entry.now->extractChild(static_cast<std::size_t>(position));
  for (int32_t position = from; position < after; ++position) {
    auto item = std::make_unique<Xml::Element>("Preference");
    entry.list->WriteItemToXml(position, *item);
    entry.now->insertChild(static_cast<std::size_t>(position), std::move(item));
  }
  ItemsChangedFrom(index, from, after, false);
  return true;
}

void StepValues::ItemsChangedFrom(std::size_t index, int32_t from, int32_t count, bool moved)
{
  for (Values& reference : mReferences) {
    if (!reference.set)
      continue;
    Difference& difference = reference.differences[index];
    if (!difference.byItem) {
      CompareEntry(index, reference);
      continue;
    }
    // Differences recorded from here on belong to items that are gone or have moved.
    std::erase_if(difference.items, [from](int32_t position) { return position >= from; });
    difference.count = count;
    if (moved) {
      // Of several removals the lowest position counts, since everything after it has shifted.
      if (difference.unsettledFrom < 0 || from < difference.unsettledFrom)
        difference.unsettledFrom = from;
      continue;
    }
    // Items that moved before `from` stay to be compared with the rest.
    if (difference.unsettledFrom >= 0 && difference.unsettledFrom < from)
      continue;
    difference.unsettledFrom = -1;
    // Only positions both sides hold are compared: with 6 items against 4 and `from` 3, just
    // position 3.
    CompareItems(index, reference, from, std::min(count, difference.reference));
  }
}

// Only adds differences, so the range must have been cleared before, and `to` must not exceed the
// items of either side.
void StepValues::CompareItems(std::size_t index, Values& reference, int32_t from, int32_t to)
{
  const Xml::Element& now = *mEntries[index].now;
  const Xml::Element& then = *reference.written[index];
  Difference& difference = reference.differences[index];
  for (int32_t position = from; position < to; ++position) {
    const Xml::Element* mine = now.getChild(static_cast<std::size_t>(position))->asElement();
    const Xml::Element* theirs = then.getChild(static_cast<std::size_t>(position))->asElement();
    if (!mine || !theirs || !mine->equals(*theirs))
      difference.items.insert(position);
  }
}

// Each position refers to the list as earlier removals left it: removing 1 twice drops the
// original items 1 and 2.
bool StepValues::RemoveItem(std::size_t index, int32_t position)
{
  Entry& entry = mEntries[index];
  if (!entry.now || position < 0 || position >= ItemCount(entry))
    return false;
  entry.now->extractChild(static_cast<std::size_t>(position));
  // The items after it are compared when the numbers agree, not one by one now.
  ItemsChangedFrom(index, position, ItemCount(entry), true);
  return true;
}

// Makes the comparison that removals put off, once the numbers of items agree. Removing item 1 of
// 4 leaves 3 and nothing is compared; after one is appended, positions 1 to 3 are compared in one
// go. While the numbers differ, the range stays pending.
void StepValues::Settle(std::size_t index)
{
  const Entry& entry = mEntries[index];
  for (Values& reference : mReferences) {
    Difference& difference = reference.differences[index];
    if (!reference.set || !difference.byItem || difference.unsettledFrom < 0 ||
        difference.count != difference.reference || !entry.now)
      continue;
    CompareItems(index, reference, difference.unsettledFrom, difference.count);
    difference.unsettledFrom = -1;
  }
}

void StepValues::Update()
{
  for (std::size_t index = 0; index < mEntries.size(); ++index) {
    Entry& entry = mEntries[index];
    if (!entry.list) {
      WriteEntry(entry);
      CompareEntry(index);
      continue;
    }
    const StepKernel::ListProperty::Touches touches = entry.list->TakeTouches();
    Xml::Element shell("Preference");
    StepKernel::ConvertParameterShellToXML(*entry.parameter, shell);
    // A changed shell means more than items changed, so patching would leave stale attributes or
    // part states.
    bool whole = touches.whole || !entry.shell || !shell.equals(*entry.shell);
    // Removals go first, because touched items and the new tail are written from the list as it
    // now stands, by their present positions. The first step that fails ends the patching.
    for (std::size_t removed = 0; !whole && removed < touches.removed.size(); ++removed)
      whole = !RemoveItem(index, touches.removed[removed]);
    for (std::size_t touched = 0; !whole && touched < touches.items.size(); ++touched)
      whole = !UpdateItem(index, touches.items[touched]);
    if (!whole && touches.newFrom >= 0)
      whole = !UpdateTail(index, touches.newFrom);
    if (whole) {
      // Also discards whatever a patch that failed halfway left in the entry.
      WriteEntry(entry);
      CompareEntry(index);
    } else {
      Settle(index);
    }
  }
}

void StepValues::TakeReference(Reference which)
{
  Values& reference = mReferences[which];
  reference.set = true;
  reference.written.clear();
  reference.written.reserve(mEntries.size());
  // Cloned because updates patch the entry's own element in place, which would otherwise change
  // the reference too. Entries without XML keep a null, so that indexes still line up.
  for (const Entry& entry : mEntries)
    reference.written.push_back(entry.now ? std::shared_ptr<const Xml::Element>(entry.now->clone()) : nullptr);
  for (std::size_t index = 0; index < mEntries.size(); ++index)
    CompareEntry(index, reference);
}

void StepValues::CopyReference(Reference from, Reference to)
{
  const Values& source = mReferences[from];
  Values& target = mReferences[to];
  target.set = source.set;
  target.written.clear();
  // The elements are shared, not cloned; they are const, and updates alter only the entries' own.
  // The differences can be copied as they are, both references being compared with the same
  // current values.
  target.written = source.written;
  target.differences = source.differences;
}

// The values must be in the order of the entries, as they are paired by index.
void StepValues::SetReference(Reference which, Written values)
{
  Values& reference = mReferences[which];
  reference.set = true;
  reference.written = std::move(values);
  for (std::size_t index = 0; index < mEntries.size(); ++index)
    CompareEntry(index, reference);
}

// Hands the values out and leaves the reference unset, so Differs says true for it until it is set
// again.
StepValues::Written StepValues::ReleaseReference(Reference which)
{
  Values& reference = mReferences[which];
  reference.set = false;
  for (Difference& difference : reference.differences)
    difference = Difference();
  Written released = std::move(reference.written);
  reference.written.clear();
  return released;
}

bool StepValues::Differs(Reference which) const
{
  const Values& reference = mReferences[which];
  // With no reference, or one of another number of values, there is nothing to match, which counts
  // as different.
  if (!reference.set || reference.written.size() != mEntries.size())
    return true;
  for (const Difference& difference : reference.differences)
    if (difference.Any())
      return true;
  return false;
}
