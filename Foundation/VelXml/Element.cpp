/*
 * Implements elements and their storage: owned children in a growable pointer array, and names
 * interned in one process-wide table. A child goes in as a unique_ptr, is held as a raw pointer in
 * the list, and comes back out as a unique_ptr or is deleted by the list. Name look-ups try a
 * per-thread cache before the locked table. Copying and comparing recurse through the tree, so
 * their stack use grows with its depth. The element does no locking of its own.
 */
#include "VelXml/Element.h"

#include "VelXml/CharData.h"
#include "VelXml/Comment.h"
#include "VelXml/NodeMemory.h"
#include "VelXml/OutStream.h"
#include "VelXml/ProcessingInstruction.h"
#include "VelXml/XmlText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <unordered_set>

namespace Xml {

Detail::ChildList::~ChildList()
{
  // The children are deleted before the array that holds their pointers is released; the inline
  // slot is part of the object and must not be released.
  clear();
  if (mData != &mInline)
    releaseNode(mData, mCapacity * sizeof(Object*));
}

// Only grows. The new array is allocated before anything changes, so a throw leaves the list as it
// was.
void Detail::ChildList::reserve(std::size_t capacity)
{
  if (capacity <= mCapacity)
    return;
  // The size and capacity are 32-bit fields; a larger count would be cut short by the cast below.
  if (capacity > std::numeric_limits<uint32_t>::max())
    throw std::length_error("too many children");
  auto* data = static_cast<Object**>(allocateNode(capacity * sizeof(Object*)));
  std::copy(mData, mData + mSize, data);
  if (mData != &mInline)
    releaseNode(mData, mCapacity * sizeof(Object*));
  mData = data;
  mCapacity = static_cast<uint32_t>(capacity);
}

// Amortised growth: a full list doubles, so the capacity goes 1, 2, 4, 8. If that throws, the
// child is still owned by the unique_ptr and is deleted with it.
void Detail::ChildList::insert(std::size_t index, std::unique_ptr<Object> child)
{
  if (mSize == mCapacity)
    reserve(std::size_t{mCapacity} * 2);
  if (index > mSize)
    index = mSize;
  // Copied from the back because the ranges overlap: inserting at 1 into A B C moves C, then B,
  // and leaves place 1 free.
  std::copy_backward(mData + index, mData + mSize, mData + mSize + 1);
  mData[index] = child.release();
  ++mSize;
}

void Detail::ChildList::append(std::vector<std::unique_ptr<Object>>& nodes)
{
  // All the room is made before the first release, so a throw leaves both lists with what they
  // owned.
  reserve(mSize + nodes.size());
  Object** out = mData + mSize;
  for (auto& node : nodes)
    *out++ = node.release();
  mSize = static_cast<uint32_t>(out - mData);
  nodes.clear();
}

std::vector<std::unique_ptr<Object>> Detail::ChildList::release()
{
  std::vector<std::unique_ptr<Object>> nodes;
  // With the room reserved, emplace_back cannot throw halfway and leave a child with two owners.
  nodes.reserve(mSize);
  for (std::size_t i = 0; i < mSize; ++i)
    nodes.emplace_back(mData[i]);
  if (mData != &mInline)
    releaseNode(mData, mCapacity * sizeof(Object*));
  // Back to the state of a new list, with the inline slot as its room for one child, so the
  // element can be filled again.
  mData = &mInline;
  mInline = nullptr;
  mSize = 0;
  mCapacity = 1;
  return nodes;
}

// The index must be below the size; Element::extractChild checks it before calling.
std::unique_ptr<Object> Detail::ChildList::extract(std::size_t index)
{
  std::unique_ptr<Object> child(mData[index]);
  removeAt(index);
  return child;
}

// Compacts in place while it hands over. With children A B and marks true, false, true, the result
// is A and null, and B moves to place 0. Children past the end of the marks are kept.
std::vector<std::unique_ptr<Object>> Detail::ChildList::extract(const std::vector<bool>& places)
{
  std::vector<std::unique_ptr<Object>> taken;
  // The only allocation, made before any pointer moves.
  taken.reserve(static_cast<std::size_t>(std::count(places.begin(), places.end(), true)));
  std::size_t kept = 0;
  for (std::size_t i = 0; i < std::max<std::size_t>(places.size(), mSize); ++i) {
    const bool marked = i < places.size() && places[i];
    if (marked)
      taken.emplace_back(i < mSize ? mData[i] : nullptr);
    else if (i < mSize)
      mData[kept++] = mData[i];
  }
  mSize = static_cast<uint32_t>(kept);
  return taken;
}

// Closes the gap without deleting: the caller must already have taken the pointer.
void Detail::ChildList::removeAt(std::size_t index)
{
  std::copy(mData + index + 1, mData + mSize, mData + index);
  --mSize;
}

void Detail::ChildList::clear()
{
  const ReleaseBatch batch;
  // Emptied first, so that nothing deleted finds its parent's list half gone.
  const uint32_t size = mSize;
  mSize = 0;
  for (std::size_t i = 0; i < size; ++i)
    delete mData[i];
}

namespace {

// The transparent hash, together with std::equal_to<>, lets the set be searched by string_view
// without building a string for each look-up.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct SharedNames {
  std::mutex mutex;
  std::unordered_set<std::string, NameHash, std::equal_to<>> names; // a node each: names stay put
};

// Never freed: elements of objects with static storage may outlive any destructor.
SharedNames& Names()
{
  static SharedNames* names = new SharedNames;
  return *names;
}

// The shared names this thread found last, by their hash: most look-ups take no lock.
VEL_XML_THREAD_LOCAL const std::string* tRecent[256];

} // namespace

// The low eight bits of the hash pick one of 256 slots. Two names may fall in the same slot, so
// the text is compared before a hit counts, and the later name replaces the earlier. Cached
// pointers stay valid because no name is ever removed from the set.
const std::string* Detail::ElementName::Shared(std::string_view name)
{
  if (name.size() > kLongestShared)
    return nullptr;
  const std::size_t hash = NameHash{}(name);
  const std::string*& recent = tRecent[hash & 255];
  if (recent && *recent == name)
    return recent;
  SharedNames& shared = Names();
  const std::lock_guard<std::mutex> lock(shared.mutex);
  auto found = shared.names.find(name);
  if (found == shared.names.end()) {
    // A full table still answers the names it holds; only new ones are turned away, and their
    // elements keep copies.
    if (shared.names.size() >= kShared)
      return nullptr;
    found = shared.names.emplace(name).first;
  }
  recent = &*found;
  return recent;
}

// The lowest bit of the address marks an owned copy. It is free for this because a std::string is
// aligned to more than one byte; get() masks it off again.
Detail::ElementName::ElementName(const std::string* shared, std::string_view name)
  : mName(shared ? reinterpret_cast<std::uintptr_t>(shared) : reinterpret_cast<std::uintptr_t>(new std::string(name)) | kOwn)
{
}

Detail::ElementName::~ElementName()
{
  if (mName & kOwn)
    delete &get();
}

Element::Element(std::string_view name) : mName(name) {}

Element::~Element() = default;

// Each child copies itself through cloneObject, which for an element comes back here.
std::unique_ptr<Element> Element::clone() const
{
  auto copy = std::make_unique<Element>(getName());
  copy->mAttributes = mAttributes;
  copy->mChildren.reserve(mChildren.size());
  for (const Object* child : mChildren)
    copy->mChildren.push_back(child->cloneObject());
  return copy;
}

// The kind of the first node decides which test is made, and the other must be of the same kind. A
// node of none of these kinds equals nothing, not even itself.
bool sameNode(const Object& one, const Object& other)
{
  if (const Element* element = one.asElement())
    return other.asElement() && element->equals(*other.asElement());
  if (const CharData* text = one.asCharData())
    return other.asCharData() && other.asCharData()->getText() == text->getText();
  if (const Comment* comment = one.asComment())
    return other.asComment() && other.asComment()->getText() == comment->getText();
  if (const ProcessingInstruction* instruction = one.asProcessingInstruction())
    return other.asProcessingInstruction() && *other.asProcessingInstruction() == *instruction;
  return false;
}

// The cheap tests of name, attributes and child count come first, before the walk down the
// children. Attribute order counts.
bool Element::equals(const Element& other) const
{
  // Names read or written are mostly shared: the same text is the same name.
  if ((&getName() != &other.getName() && getName() != other.getName()) || mAttributes != other.mAttributes ||
      mChildren.size() != other.mChildren.size())
    return false;
  for (std::size_t i = 0; i < mChildren.size(); ++i)
    if (!sameNode(*mChildren[i], *other.mChildren[i]))
      return false;
  return true;
}

void Element::setAttribute(std::string_view name, DataHolder value)
{
  if (DataHolder* existing = getAttributeValue(name))
    *existing = std::move(value);
  else
    mAttributes.emplace_back(std::string(name), std::move(value));
}

namespace {

// Attribute names are short and mostly tell themselves apart by their length or first letter:
// those are looked at before the bytes are compared.
bool IsName(const std::string& name, std::string_view wanted)
{
  // The test for an empty name comes before the first letters are read: an empty view has no first
  // letter and may hold a null pointer.
  return name.size() == wanted.size() &&
         (wanted.empty() || (name[0] == wanted[0] && std::memcmp(name.data(), wanted.data(), wanted.size()) == 0));
}

} // namespace

// The pointer leads into the attribute vector, so adding or removing attributes can leave it
// dangling.
const DataHolder* Element::getAttributeValue(std::string_view name) const
{
  for (const Attribute& attribute : mAttributes)
    if (IsName(attribute.getName(), name))
      return &attribute.getValue();
  return nullptr;
}

DataHolder* Element::getAttributeValue(std::string_view name)
{
  for (Attribute& attribute : mAttributes)
    if (IsName(attribute.getName(), name))
      return &attribute.getValue();
  return nullptr;
}

bool Element::removeAttribute(std::string_view name)
{
  for (auto it = mAttributes.begin(); it != mAttributes.end(); ++it) {
    if (it->getName() == name) {
      // Erasing invalidates the iterator, so the loop ends here.
      mAttributes.erase(it);
      return true;
    }
  }
  return false;
}

void Element::addChild(Object* child)
{
  addChild(std::unique_ptr<Object>(child));
}

void Element::addChild(std::unique_ptr<Object> child)
{
  insertChild(mChildren.size(), std::move(child));
}

// Every addChild ends here. A refused object is still held by the unique_ptr and is deleted on
// return.
void Element::insertChild(std::size_t index, std::unique_ptr<Object> child)
{
  if (!child || !child->isNode())
    return;
  mChildren.insert(index, std::move(child));
}

Element* Element::addElement(std::string name)
{
  auto child = std::make_unique<Element>(std::move(name));
  // Taken before the move empties the unique_ptr; the element stays the owner.
  Element* result = child.get();
  mChildren.push_back(std::move(child));
  return result;
}

Object* Element::getChild(std::size_t index)
{
  return index < mChildren.size() ? mChildren[index] : nullptr;
}

const Object* Element::getChild(std::size_t index) const
{
  return index < mChildren.size() ? mChildren[index] : nullptr;
}

std::unique_ptr<Object> Element::extractChild(std::size_t index)
{
  if (index >= mChildren.size())
    return nullptr;
  return mChildren.extract(index);
}

// The index counts down over the matches only: among children a, b, a, name a with index 1 passes
// the first a and answers the third child.
const Element* Element::getElement(std::string_view name, std::size_t index) const
{
  for (const Object* child : mChildren) {
    const Element* element = child->asElement();
    if (element && element->getName() == name) {
      if (index == 0)
        return element;
      --index;
    }
  }
  return nullptr;
}

Element* Element::getElement(std::string_view name, std::size_t index)
{
  // The const overload does the search; the cast only takes off the const added here.
  return const_cast<Element*>(static_cast<const Element*>(this)->getElement(name, index));
}

std::size_t Element::getElementCount(std::string_view name) const
{
  std::size_t count = 0;
  for (const Object* child : mChildren) {
    const Element* element = child->asElement();
    if (element && element->getName() == name)
      ++count;
  }
  return count;
}

std::size_t Element::getChildElementCount() const
{
  std::size_t count = 0;
  for (const Object* child : mChildren)
    if (child->asElement())
      ++count;
  return count;
}

const Element* Element::getChildElement(std::size_t index) const
{
  for (const Object* child : mChildren) {
    if (const Element* element = child->asElement()) {
      if (index == 0)
        return element;
      --index;
    }
  }
  return nullptr;
}

Element* Element::getChildElement(std::size_t index)
{
  return const_cast<Element*>(static_cast<const Element*>(this)->getChildElement(index));
}

// Looks at direct children only; text inside child elements is not included.
std::string Element::getCharData() const
{
  std::string text;
  for (const Object* child : mChildren)
    if (const CharData* data = child->asCharData())
      text += data->getText();
  return text;
}

// The new text goes last, not where the old text stood: text, element, text becomes element, text.
void Element::setCharData(std::string text)
{
  mChildren.eraseIf([](const Object& child) { return child.asCharData() != nullptr; });
  if (!text.empty())
    mChildren.push_back(std::make_unique<CharData>(std::move(text)));
}

// The element is first written whole into a string. When the writer fails, the stream is marked as
// failed and still gets the text made so far.
void Element::toStream(OutStream& stream) const
{
  std::string out;
  Detail::Writer writer(out, false);
  writer.element(*this, 0);
  if (!writer.ok())
    stream.SetFailed();
  stream.Write(out);
}

} // namespace Xml
