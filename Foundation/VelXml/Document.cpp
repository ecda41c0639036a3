#include "VelXml/Document.h"

#include "VelXml/Dtd.h"
#include "VelXml/Element.h"
#include "VelXml/OutStream.h"
#include "VelXml/XmlText.h"

namespace Xml {

Document::Document(Element* root, Dtd* dtd) : mRoot(root), mDtd(dtd) {}

Document::Document(std::unique_ptr<Element> root) : mRoot(std::move(root)) {}

Document::Document(std::unique_ptr<Element> root, std::unique_ptr<Dtd> dtd)
    : mRoot(std::move(root)), mDtd(std::move(dtd))
{
}

Document::~Document() = default;

std::unique_ptr<Element> Document::releaseRoot()
{
  return std::move(mRoot);
}

void Document::setDtd(std::unique_ptr<Dtd> dtd)
{
  mDtd = std::move(dtd);
}

std::unique_ptr<Document> Document::clone() const
{
  return std::make_unique<Document>(mRoot ? mRoot->clone() : nullptr, mDtd ? mDtd->clone() : nullptr);
}

std::unique_ptr<Object> Document::cloneObject() const
{
  return clone();
}

namespace {

// The one writer of whole documents: the root's own children, or the borrowed ones when given.
void WriteDocument(OutStream& stream, const Element* root, const std::span<const BorrowedElement>* borrowed,
                   const Dtd* dtd)
{
  // Control characters other than tab and line ends exist only in XML 1.1 (as references);
  // every other document is written as XML 1.0.
  bool xml11 = dtd && Detail::needsXml11(*dtd);
  if (root && borrowed) {
    xml11 = xml11 || Detail::needsXml11(root->getAttributes());
    for (const BorrowedElement& child : *borrowed)
      xml11 = xml11 || Detail::needsXml11(child.attributes) || Detail::childrenNeedXml11(*child.element);
  } else if (root) {
    xml11 = xml11 || Detail::needsXml11(*root);
  }
  std::string out = xml11 ? "<?xml version=\"1.1\" encoding=\"UTF-8\"?>\n" : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  Detail::Writer writer(out, xml11, &stream);
  if (dtd) {
    writer.doctype(*dtd);
    out += '\n';
  }
  if (root && borrowed)
    writer.element(*root, *borrowed, 0);
  else if (root)
    writer.element(*root, 0);
  else
    writer.fail();
  out += '\n';
  if (!writer.ok())
    stream.SetFailed();
  stream.Write(out);
}

} // namespace

void Document::toStream(OutStream& stream) const
{
  WriteDocument(stream, mRoot.get(), nullptr, mDtd.get());
}

void writeDocument(OutStream& stream, const Element& root, std::span<const BorrowedElement> children, const Dtd* dtd)
{
  WriteDocument(stream, &root, &children, dtd);
}

} // namespace Xml
