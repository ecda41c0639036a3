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

void Document::toStream(OutStream& stream) const
{
  // Control characters other than tab and line ends exist only in XML 1.1 (as references);
  // every other document is written as XML 1.0.
  const bool xml11 = (mRoot && Detail::needsXml11(*mRoot)) || (mDtd && Detail::needsXml11(*mDtd));
  std::string out = xml11 ? "<?xml version=\"1.1\" encoding=\"UTF-8\"?>\n" : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  Detail::Writer writer(out, xml11);
  if (mDtd) {
    writer.doctype(*mDtd);
    out += '\n';
  }
  if (mRoot)
    writer.element(*mRoot, 0);
  else
    writer.fail();
  out += '\n';
  if (!writer.ok())
    stream.SetFailed();
  stream.Write(out);
}

} // namespace Xml
