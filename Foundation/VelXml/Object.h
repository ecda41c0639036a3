#pragma once
// The base of everything the XML library can write: documents, elements, character data,
// comments, processing instructions and document types.
#include <cstddef>
#include <memory>
#include <vector>

namespace Xml {

class OutStream;
class Element;
class CharData;
class Comment;
class ProcessingInstruction;

class Object {
public:
  virtual ~Object();

  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Nodes made while a document is read are cut from the reader's blocks.
  static void* operator new(std::size_t size);
  static void operator delete(void* node, std::size_t size) noexcept;

  // Appends this object as XML text. A document writes the XML declaration and its document
  // type before its root. Something that cannot be written as well-formed XML (an invalid
  // element or attribute name) marks the stream as failed.
  virtual void toStream(OutStream& stream) const = 0;

  // A deep copy.
  virtual std::unique_ptr<Object> cloneObject() const = 0;

  virtual Element* asElement() { return nullptr; }
  virtual const Element* asElement() const { return nullptr; }
  virtual CharData* asCharData() { return nullptr; }
  virtual const CharData* asCharData() const { return nullptr; }
  virtual Comment* asComment() { return nullptr; }
  virtual const Comment* asComment() const { return nullptr; }
  virtual ProcessingInstruction* asProcessingInstruction() { return nullptr; }
  virtual const ProcessingInstruction* asProcessingInstruction() const { return nullptr; }
  // What an element can hold as a child: an element, text, a comment or a processing
  // instruction (not a document or a document type).
  bool isNode() const { return asElement() || asCharData() || asComment() || asProcessingInstruction(); }

protected:
  Object() = default;
};

// Nodes in order, owned: the comments and processing instructions outside a document's root,
// or nodes kept apart from the element that held them.
using NodeList = std::vector<std::unique_ptr<Object>>;
NodeList cloneNodes(const NodeList& nodes);

} // namespace Xml
