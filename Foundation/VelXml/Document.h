#pragma once
// A whole XML document: the root element and, when it has one, its document type.
#include "VelXml/Attribute.h"
#include "VelXml/Object.h"
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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

  // A shared document type is copied before it is handed out for a change.
  Dtd* getDtd();
  const Dtd* getDtd() const { return mDtd ? mDtd.get() : mSharedDtd.get(); }
  void setDtd(std::unique_ptr<Dtd> dtd);
  // One that other documents hold as well and that no one changes.
  void shareDtd(std::shared_ptr<const Dtd> dtd);

  // Comments and processing instructions outside the root, in file order: those before the
  // document type declaration, those between it and the root (all before the root when there
  // is no document type), and those after the root. Nothing else may stand there.
  NodeList& getBeforeDoctype() { return mBeforeDoctype; }
  const NodeList& getBeforeDoctype() const { return mBeforeDoctype; }
  NodeList& getBeforeRoot() { return mBeforeRoot; }
  const NodeList& getBeforeRoot() const { return mBeforeRoot; }
  NodeList& getAfterRoot() { return mAfterRoot; }
  const NodeList& getAfterRoot() const { return mAfterRoot; }

  std::unique_ptr<Document> clone() const;
  // The same root, document type (compared as Dtd::equals does) and nodes outside the root.
  bool equals(const Document& other) const;

  // The XML declaration, the nodes before the document type, the document type declaration with
  // the declarations as its internal subset, the nodes before the root, the root indented by two
  // spaces, then the nodes after it, each on a line of its own; UTF-8. A document without a root
  // cannot be written and marks the stream as failed.
  void toStream(OutStream& stream) const override;
  std::unique_ptr<Object> cloneObject() const override;

private:
  std::unique_ptr<Element> mRoot;
  std::unique_ptr<Dtd> mDtd;
  std::shared_ptr<const Dtd> mSharedDtd; // in place of mDtd
  NodeList mBeforeDoctype, mBeforeRoot, mAfterRoot;
};

// An element written in a document that does not hold it: its name and children with these
// attributes in place of its own.
struct BorrowedElement {
  const Element* element;
  std::vector<Attribute> attributes;
};

// Writes a document a piece at a time, in the text Document::toStream gives the whole: the root's
// start, its children one by one, then its end. The text is passed on to the stream in blocks
// between the root's children, so that a large document need not be held, as a tree or as text.
// Among the root's children, text stands where it is with no line break beside it; every other
// child is on a line of its own, indented by two spaces.
class DocumentWriter {
public:
  // `xml11`: the document is XML 1.1, as one holding control characters other than tab and line
  // ends must be (documentNeedsXml11). Such a character in a 1.0 document fails the stream.
  DocumentWriter(OutStream& stream, bool xml11);
  ~DocumentWriter();
  DocumentWriter(const DocumentWriter&) = delete;
  DocumentWriter& operator=(const DocumentWriter&) = delete;

  // The XML declaration, the nodes before the document type, the document type (none when
  // null), the nodes before the root and the root's start tag: `root`'s name with `attributes`.
  void begin(const Element& root, std::span<const Attribute> attributes, const Dtd* dtd,
             const NodeList& beforeDoctype, const NodeList& beforeRoot);
  // A child of the root: an element, text, a comment or a processing instruction.
  void child(const Object& node);
  // A child element written with these attributes in place of its own.
  void child(const Element& element, std::span<const Attribute> attributes);
  // The same with `content` in place of its children: what childContent gave of an element of
  // its name, in a document of the same version. Many elements that hold the same children are
  // written at the cost of their start tags.
  void child(const Element& element, std::span<const Attribute> attributes, std::string_view content);
  // The root's end and the nodes after it; passes the rest of the text on. The stream is marked
  // failed when any of the text could not be written as XML.
  void end(const NodeList& afterRoot);
  // Marks the document as failed: the stream is marked failed at its end.
  void fail();
  bool ok() const;

private:
  struct State;
  std::unique_ptr<State> mState;
};

// What DocumentWriter::child writes of a child of the root after its start tag: its children and
// its end tag, in a document of that version. None when that cannot be written (an invalid name,
// a character only XML 1.1 carries in an XML 1.0 document).
std::optional<std::string> childContent(const Element& element, bool xml11);

// Whether text must be XML 1.1 (control characters in its texts or attributes): a document; a
// node (an element with its attributes and children, or text); an element with these attributes
// in place of its own.
bool documentNeedsXml11(const Document& document);
bool nodeNeedsXml11(const Object& node);
bool elementNeedsXml11(const Element& element, std::span<const Attribute> attributes);

// Writes, exactly as Document::toStream would, the document whose root has `root`'s name and
// attributes and the borrowed elements as its children, without copying them; the document
// type may be null. For saving elements that differ from what they hold only in attributes.
void writeDocument(OutStream& stream, const Element& root, std::span<const BorrowedElement> children, const Dtd* dtd);

} // namespace Xml
