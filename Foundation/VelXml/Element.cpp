#include "VelXml/Element.h"

#include "VelXml/CharData.h"
#include "VelXml/OutStream.h"
#include "VelXml/XmlText.h"

namespace Xml {

Element::Element(std::string name) : mName(std::move(name)) {}

Element::~Element() = default;

std::unique_ptr<Element> Element::clone() const
{
  auto copy = std::make_unique<Element>(mName);
  copy->mAttributes = mAttributes;
  copy->mChildren.reserve(mChildren.size());
  for (const auto& child : mChildren)
    copy->mChildren.push_back(child->cloneObject());
  return copy;
}

bool Element::equals(const Element& other) const
{
  if (mName != other.mName || mAttributes != other.mAttributes || mChildren.size() != other.mChildren.size())
    return false;
  for (std::size_t i = 0; i < mChildren.size(); ++i) {
    const Object& mine = *mChildren[i];
    const Object& theirs = *other.mChildren[i];
    if (const CharData* text = mine.asCharData()) {
      if (!theirs.asCharData() || theirs.asCharData()->getText() != text->getText())
        return false;
    } else if (!theirs.asElement() || !mine.asElement()->equals(*theirs.asElement())) {
      return false;
    }
  }
  return true;
}

void Element::setAttribute(std::string_view name, DataHolder value)
{
  if (DataHolder* existing = getAttributeValue(name))
    *existing = std::move(value);
  else
    mAttributes.emplace_back(std::string(name), std::move(value));
}

const DataHolder* Element::getAttributeValue(std::string_view name) const
{
  for (const Attribute& attribute : mAttributes)
    if (attribute.getName() == name)
      return &attribute.getValue();
  return nullptr;
}

DataHolder* Element::getAttributeValue(std::string_view name)
{
  for (Attribute& attribute : mAttributes)
    if (attribute.getName() == name)
      return &attribute.getValue();
  return nullptr;
}

bool Element::removeAttribute(std::string_view name)
{
  for (auto it = mAttributes.begin(); it != mAttributes.end(); ++it) {
    if (it->getName() == name) {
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

void Element::insertChild(std::size_t index, std::unique_ptr<Object> child)
{
  if (!child || (!child->asElement() && !child->asCharData()))
    return;
  if (index > mChildren.size())
    index = mChildren.size();
  mChildren.insert(mChildren.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

Element* Element::addElement(std::string name)
{
  auto child = std::make_unique<Element>(std::move(name));
  Element* result = child.get();
  mChildren.push_back(std::move(child));
  return result;
}

Object* Element::getChild(std::size_t index)
{
  return index < mChildren.size() ? mChildren[index].get() : nullptr;
}

const Object* Element::getChild(std::size_t index) const
{
  return index < mChildren.size() ? mChildren[index].get() : nullptr;
}

std::unique_ptr<Object> Element::extractChild(std::size_t index)
{
  if (index >= mChildren.size())
    return nullptr;
  std::unique_ptr<Object> child = std::move(mChildren[index]);
  mChildren.erase(mChildren.begin() + static_cast<std::ptrdiff_t>(index));
  return child;
}

const Element* Element::getElement(std::string_view name, std::size_t index) const
{
  for (const auto& child : mChildren) {
    const Element* element = child->asElement();
    if (element && element->mName == name) {
      if (index == 0)
        return element;
      --index;
    }
  }
  return nullptr;
}

Element* Element::getElement(std::string_view name, std::size_t index)
{
  return const_cast<Element*>(static_cast<const Element*>(this)->getElement(name, index));
}

std::size_t Element::getElementCount(std::string_view name) const
{
  std::size_t count = 0;
  for (const auto& child : mChildren) {
    const Element* element = child->asElement();
    if (element && element->mName == name)
      ++count;
  }
  return count;
}

std::size_t Element::getChildElementCount() const
{
  std::size_t count = 0;
  for (const auto& child : mChildren)
    if (child->asElement())
      ++count;
  return count;
}

const Element* Element::getChildElement(std::size_t index) const
{
  for (const auto& child : mChildren) {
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

std::string Element::getCharData() const
{
  std::string text;
  for (const auto& child : mChildren)
    if (const CharData* data = child->asCharData())
      text += data->getText();
  return text;
}

void Element::setCharData(std::string text)
{
  std::erase_if(mChildren, [](const std::unique_ptr<Object>& child) { return child->asCharData() != nullptr; });
  if (!text.empty())
    mChildren.push_back(std::make_unique<CharData>(std::move(text)));
}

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
