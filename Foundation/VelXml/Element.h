#pragma once
// An element: a name, attributes in the order they were first set, and ordered children
// (elements, character data, comments and processing instructions) that it owns.
#include "VelXml/Attribute.h"
#include "VelXml/NodeMemory.h"
#include "VelXml/Object.h"
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Xml {

namespace Detail {
class TreeAccess;

// An element's name. Names are few and repeat by the thousand: each is kept once, for the life of
// the program, and shared by every element of that name. A name longer than kLongestShared, or
// past kShared distinct names (a crafted file), is a copy of the element's own: what is kept for
// good stays bounded.
class ElementName {
public:
  static constexpr std::size_t kShared = std::size_t{1} << 16;
  static constexpr std::size_t kLongestShared = 256;

  explicit ElementName(std::string_view name) : ElementName(Shared(name), name) {}
  // `shared` is the name's shared text (see Shared), null when it has none.
  ElementName(const std::string* shared, std::string_view name);
  ElementName(const ElementName&) = delete;
  ElementName& operator=(const ElementName&) = delete;
  ~ElementName();

  const std::string& get() const { return *reinterpret_cast<const std::string*>(mName & ~kOwn); }

  // The shared name of that text; null when it is too long, or kShared names are shared and it is
  // not one of them. Any thread.
  static const std::string* Shared(std::string_view name);

private:
  static constexpr std::uintptr_t kOwn = 1; // set on a copy of its own
  std::uintptr_t mName;
};

// The children of an element, owned and in order. A single child, the most common case (a
// value's text, a parameter's value), is kept without an allocation of its own.
class ChildList {
public:
  ChildList() = default;
  ChildList(const ChildList&) = delete;
  ChildList& operator=(const ChildList&) = delete;
  ~ChildList();

  std::size_t size() const { return mSize; }
  bool empty() const { return mSize == 0; }
  Object* operator[](std::size_t index) const { return mData[index]; }
  Object* const* begin() const { return mData; }
  Object* const* end() const { return mData + mSize; }

  void reserve(std::size_t capacity);
  // An index past the end appends.
  void insert(std::size_t index, std::unique_ptr<Object> child);
  void push_back(std::unique_ptr<Object> child) { insert(mSize, std::move(child)); }
  // Appends the nodes in their order and leaves the vector empty.
  void append(std::vector<std::unique_ptr<Object>>& nodes);
  // Hands every child over in order and gives up the room they took.
  std::vector<std::unique_ptr<Object>> release();
  // Removes the child at the index and hands it over.
  std::unique_ptr<Object> extract(std::size_t index);
  // Deletes the children that match.
  template <class Predicate>
  void eraseIf(Predicate matches);
  // Removes the children whose pointers match without deleting them.
  template <class Predicate>
  void forgetIf(Predicate matches);
  // Removes the children at the places marked and hands them over in order (null for a place
  // past the end); throws, if at all, before anything moves.
  std::vector<std::unique_ptr<Object>> extract(const std::vector<bool>& places);
  void clear();

private:
  void removeAt(std::size_t index);

  // Counts of 32 bits keep an element to a few cache lines; no file holds more children.
  Object** mData = &mInline;
  uint32_t mSize = 0;
  uint32_t mCapacity = 1;
  Object* mInline = nullptr;
};
} // namespace Detail

template <class E>
class ChildElements;

// An element's attributes, in order.
using AttributeList = std::vector<Attribute, Detail::NodeAllocator<Attribute>>;

// Two children are the same: equal elements, or text, comments or processing instructions of
// the same text.
bool sameNode(const Object& one, const Object& other);

class Element : public Object {
public:
  explicit Element(std::string_view name);
  ~Element() override;

  const std::string& getName() const { return mName.get(); }

  // A deep copy with attributes and children.
  std::unique_ptr<Element> clone() const;
  // Same name, attributes in the same order with the same values, equal children (comments and
  // processing instructions included).
  bool equals(const Element& other) const;

  // Attributes.
  // Sets the value; an attribute of that name keeps its place and gets the new value.
  void setAttribute(std::string_view name, DataHolder value);
  // Adds an attribute the element does not have yet, without looking for one of that name (a
  // caller adding many keeps track of the names itself).
  void appendAttribute(std::string name, DataHolder value) { mAttributes.emplace_back(std::move(name), std::move(value)); }
  // Room for that many attributes in one piece, for a writer that knows how many it sets.
  void reserveAttributes(std::size_t count) { mAttributes.reserve(count); }
  // Null when the element has no attribute of that name.
  const DataHolder* getAttributeValue(std::string_view name) const;
  DataHolder* getAttributeValue(std::string_view name);
  bool hasAttribute(std::string_view name) const { return getAttributeValue(name) != nullptr; }
  // False when there was no such attribute.
  bool removeAttribute(std::string_view name);
  std::size_t getAttributeCount() const { return mAttributes.size(); }
  const Attribute& getAttribute(std::size_t index) const { return mAttributes.at(index); }
  const AttributeList& getAttributes() const { return mAttributes; }

  // Children. The element owns what it is given; a document or a document type cannot be a
  // child and is deleted. A null child is ignored.
  void addChild(Object* child);
  void addChild(std::unique_ptr<Object> child);
  // An index past the end appends.
  void insertChild(std::size_t index, std::unique_ptr<Object> child);
  // Makes a new child element at the end and answers it.
  Element* addElement(std::string name);
  std::size_t getChildCount() const { return mChildren.size(); }
  // Null when the index is out of range.
  Object* getChild(std::size_t index);
  const Object* getChild(std::size_t index) const;
  // Removes the child and hands it over; null when the index is out of range.
  std::unique_ptr<Object> extractChild(std::size_t index);
  void removeAllChildren() { mChildren.clear(); }
  // Room for that many children in all, so that adding them up to it moves none.
  void reserveChildren(std::size_t count) { mChildren.reserve(count); }
  // Hands every child over, in order, and gives up the room they took (a large element's children
  // are not held twice over).
  NodeList releaseChildren() { return mChildren.release(); }
  // Appends the nodes in their order and leaves the list empty.
  void appendChildren(NodeList& nodes) { mChildren.append(nodes); }
  // Removes the children at the places marked and hands them over in order, null for a place
  // past the end; the others keep their order and their room. Throws, if at all, before anything
  // moves.
  NodeList extractChildren(const std::vector<bool>& places) { return mChildren.extract(places); }
  // Removes the children whose pointers match without deleting them: nodes that are owned
  // elsewhere as well. The predicate is given the pointer only (the node may be gone).
  template <class Predicate>
  void forgetChildrenIf(Predicate matches)
  {
    mChildren.forgetIf(matches);
  }

  // The index-th child element of that name (0 is the first); null when there is none.
  Element* getElement(std::string_view name, std::size_t index = 0);
  const Element* getElement(std::string_view name, std::size_t index = 0) const;
  std::size_t getElementCount(std::string_view name) const;
  // Child elements whatever their names.
  std::size_t getChildElementCount() const;
  Element* getChildElement(std::size_t index);
  const Element* getChildElement(std::size_t index) const;
  // The child elements in order, all of them or those of one name (which must outlive the walk):
  //   for (const Xml::Element& child : element.childElements()) ...
  // A walk visits each child once; the index calls above start from the first child every time,
  // so a loop over them costs the square of the number of children.
  ChildElements<Element> childElements();
  ChildElements<const Element> childElements() const;
  ChildElements<Element> elements(std::string_view name);
  ChildElements<const Element> elements(std::string_view name) const;

  // The character data children joined in order; empty when there are none.
  std::string getCharData() const;
  // Replaces every character data child by one holding the text (none when it is empty).
  void setCharData(std::string text);

  void toStream(OutStream& stream) const override;
  std::unique_ptr<Object> cloneObject() const override { return clone(); }
  Element* asElement() override { return this; }
  const Element* asElement() const override { return this; }

private:
  friend class Detail::TreeAccess;
  Element(Detail::InPlace, const std::string* shared, std::string_view name) : mName(shared, name) {}

  Detail::ElementName mName;
  AttributeList mAttributes;
  Detail::ChildList mChildren;
};

template <class Predicate>
void Detail::ChildList::eraseIf(Predicate matches)
{
  std::size_t kept = 0;
  for (std::size_t i = 0; i < mSize; ++i) {
    if (matches(*mData[i]))
      delete mData[i];
    else
      mData[kept++] = mData[i];
  }
  mSize = static_cast<uint32_t>(kept);
}

template <class Predicate>
void Detail::ChildList::forgetIf(Predicate matches)
{
  std::size_t kept = 0;
  for (std::size_t i = 0; i < mSize; ++i)
    if (!matches(static_cast<const Object*>(mData[i])))
      mData[kept++] = mData[i];
  mSize = static_cast<uint32_t>(kept);
}

// A view of an element's child elements, read as a forward range; E is Element or const Element.
// Adding or removing children of the element ends the walk's validity, as for a vector.
template <class E>
class ChildElements {
  using Children = Detail::ChildList;
  using Base = Object* const*;

public:
  class iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Element;
    using difference_type = std::ptrdiff_t;
    using pointer = E*;
    using reference = E&;

    iterator() = default;
    E& operator*() const { return *static_cast<E*>((*mAt)->asElement()); }
    E* operator->() const { return &**this; }
    iterator& operator++()
    {
      ++mAt;
      skip();
      return *this;
    }
    iterator operator++(int)
    {
      iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const iterator& other) const { return mAt == other.mAt; }

  private:
    friend class ChildElements;
    iterator(Base at, Base end, std::string_view name, bool byName) : mAt(at), mEnd(end), mName(name), mByName(byName)
    {
      skip();
    }
    void skip()
    {
      for (; mAt != mEnd; ++mAt) {
        const Element* element = (*mAt)->asElement();
        if (element && (!mByName || element->getName() == mName))
          return;
      }
    }

    Base mAt{};
    Base mEnd{};
    std::string_view mName;
    bool mByName = false;
  };

  ChildElements(const Children& children, std::string_view name, bool byName)
      : mBegin(children.begin()), mEnd(children.end()), mName(name), mByName(byName)
  {
  }
  iterator begin() const { return iterator(mBegin, mEnd, mName, mByName); }
  iterator end() const { return iterator(mEnd, mEnd, mName, mByName); }
  bool empty() const { return begin() == end(); }

private:
  Base mBegin;
  Base mEnd;
  std::string_view mName;
  bool mByName;
};

inline ChildElements<Element> Element::childElements() { return {mChildren, {}, false}; }
inline ChildElements<const Element> Element::childElements() const { return {mChildren, {}, false}; }
inline ChildElements<Element> Element::elements(std::string_view name) { return {mChildren, name, true}; }
inline ChildElements<const Element> Element::elements(std::string_view name) const { return {mChildren, name, true}; }

} // namespace Xml
