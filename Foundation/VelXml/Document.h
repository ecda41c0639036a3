#pragma once
// A whole XML document: the root element and, when it has one, its document type.
#include "VelXml/Attribute.h"
#include "VelXml/Object.h"
#include <memory>
#include <span>
#include <vector>

namespace Xml {

class Element;
class Dtd;

class Document : public Object {
public:
  // Takes ownership of both; the document type may be null.
  explicit Document(Element* root, Dtd* dtd = nullptr);
  explicit Document(std::unique_ptr<Element> root);
  Document(std::unique_ptr<Element> root, std::unique_ptr<Dtd> dtd);
  ~Document() override;

  Element* getRoot() { return mRoot.get(); }
  const Element* getRoot() const { return mRoot.get(); }
  // Hands the root over; the document is left without one.
  std::unique_ptr<Element> releaseRoot();

  Dtd* getDtd() { return mDtd.get(); }
  const Dtd* getDtd() const { return mDtd.get(); }
  void setDtd(std::unique_ptr<Dtd> dtd);

  std::unique_ptr<Document> clone() const;

  // The XML declaration, the document type declaration with the declarations as its internal
  // subset, then the root, indented by two spaces; UTF-8. A document without a root cannot be
  // written and marks the stream as failed.
  void toStream(OutStream& stream) const override;
  std::unique_ptr<Object> cloneObject() const override;

private:
  std::unique_ptr<Element> mRoot;
  std::unique_ptr<Dtd> mDtd;
};

// An element written in a document that does not hold it: its name and children with these
// attributes in place of its own.
struct BorrowedElement {
  const Element* element;
  std::vector<Attribute> attributes;
};

// Writes, exactly as Document::toStream would, the document whose root has `root`'s name and
// attributes and the borrowed elements as its children, without copying them; the document
// type may be null. For saving elements that differ from what they hold only in attributes.
void writeDocument(OutStream& stream, const Element& root, std::span<const BorrowedElement> children, const Dtd* dtd);

} // namespace Xml
