#include "VelXml/Document.h"

#include "VelXml/CharData.h"
#include "VelXml/Dtd.h"
#include "VelXml/Element.h"
#include "VelXml/OutStream.h"
#include "VelXml/XmlText.h"

#include <algorithm>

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

Dtd* Document::getDtd()
{
  if (mSharedDtd) {
    mDtd = mSharedDtd->clone();
    mSharedDtd.reset();
  }
  return mDtd.get();
}

void Document::setDtd(std::unique_ptr<Dtd> dtd)
{
  mDtd = std::move(dtd);
  mSharedDtd.reset();
}

void Document::shareDtd(std::shared_ptr<const Dtd> dtd)
{
  mSharedDtd = std::move(dtd);
  mDtd.reset();
}

std::unique_ptr<Document> Document::clone() const
{
  auto copy = std::make_unique<Document>(mRoot ? mRoot->clone() : nullptr, mDtd ? mDtd->clone() : nullptr);
  copy->mSharedDtd = mSharedDtd;
  copy->mBeforeDoctype = cloneNodes(mBeforeDoctype);
  copy->mBeforeRoot = cloneNodes(mBeforeRoot);
  copy->mAfterRoot = cloneNodes(mAfterRoot);
  return copy;
}

std::unique_ptr<Object> Document::cloneObject() const
{
  return clone();
}

namespace {

bool SameNodes(const NodeList& one, const NodeList& other)
{
  return std::equal(one.begin(), one.end(), other.begin(), other.end(),
                    [](const auto& a, const auto& b) { return sameNode(*a, *b); });
}

} // namespace

bool Document::equals(const Document& other) const
{
  const bool sameRoot = mRoot && other.mRoot ? mRoot->equals(*other.mRoot) : !mRoot && !other.mRoot;
  const Dtd* dtd = getDtd();
  const Dtd* otherDtd = other.getDtd();
  const bool sameDtd = dtd && otherDtd ? dtd->equals(*otherDtd) : !dtd && !otherDtd;
  return sameRoot && sameDtd && SameNodes(mBeforeDoctype, other.mBeforeDoctype) &&
         SameNodes(mBeforeRoot, other.mBeforeRoot) && SameNodes(mAfterRoot, other.mAfterRoot);
}

bool documentNeedsXml11(const Document& document)
{
  return (document.getDtd() && Detail::needsXml11(*document.getDtd())) ||
         (document.getRoot() && Detail::needsXml11(*document.getRoot()));
}

bool nodeNeedsXml11(const Object& node)
{
  if (const Element* element = node.asElement())
    return Detail::needsXml11(*element);
  const CharData* text = node.asCharData();
  return text && Detail::needsXml11(text->getText());
}

bool elementNeedsXml11(const Element& element, std::span<const Attribute> attributes)
{
  return Detail::needsXml11(attributes) || Detail::childrenNeedXml11(element);
}

struct DocumentWriter::State {
  State(OutStream& stream, bool xml11) : stream(stream), writer(out, xml11, &stream)
  {
    writer.refuseXml11Characters();
  }
  OutStream& stream;
  std::string out;
  Detail::Writer writer;
  std::string rootName;
  bool begun = false;
  bool hasChildren = false;
  bool afterText = false; // the last child written was text
  bool ended = false;

  // A comment or processing instruction outside the root, on a line of its own.
  void outside(const NodeList& nodes)
  {
    for (const auto& node : nodes) {
      if (node->asComment() || node->asProcessingInstruction())
        writer.node(*node, 0);
      else
        writer.fail();
      out += '\n';
    }
  }
  // Closes the start tag before the first child; the line break and indentation of a child that
  // is not text, unless it follows text.
  void beforeChild(bool text)
  {
    if (!hasChildren)
      out += '>';
    hasChildren = true;
    if (!text && !afterText) {
      out += '\n';
      out.append(2, ' ');
    }
    afterText = text;
  }
};

DocumentWriter::DocumentWriter(OutStream& stream, bool xml11) : mState(std::make_unique<State>(stream, xml11)) {}

DocumentWriter::~DocumentWriter() = default;

void DocumentWriter::begin(const Element& root, std::span<const Attribute> attributes, const Dtd* dtd,
                           const NodeList& beforeDoctype, const NodeList& beforeRoot)
{
  State& state = *mState;
  state.begun = true;
  state.rootName = root.getName();
  state.out += state.writer.isXml11() ? "<?xml version=\"1.1\" encoding=\"UTF-8\"?>\n"
                                      : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  state.outside(beforeDoctype);
  if (dtd) {
    state.writer.doctype(*dtd);
    state.out += '\n';
  }
  state.outside(beforeRoot);
  state.writer.startTag(root, attributes);
}

void DocumentWriter::child(const Object& node)
{
  State& state = *mState;
  if (const CharData* text = node.asCharData()) {
    // Empty text is no content.
    if (text->getText().empty())
      return;
    state.beforeChild(true);
    state.writer.text(text->getText());
    return;
  }
  state.beforeChild(false);
  state.writer.node(node, 1);
  state.writer.passOn();
}

void DocumentWriter::child(const Element& element, std::span<const Attribute> attributes)
{
  State& state = *mState;
  state.beforeChild(false);
  state.writer.element(element, attributes, 1);
  state.writer.passOn();
}

void DocumentWriter::child(const Element& element, std::span<const Attribute> attributes, std::string_view content)
{
  State& state = *mState;
  state.beforeChild(false);
  state.writer.startTag(element, attributes);
  state.out += content;
  state.writer.passOn();
}

std::optional<std::string> childContent(const Element& element, bool xml11)
{
  std::string text;
  Detail::Writer writer(text, xml11);
  writer.refuseXml11Characters();
  writer.content(element, 1);
  if (!writer.ok())
    return std::nullopt;
  return text;
}

void DocumentWriter::end(const NodeList& afterRoot)
{
  State& state = *mState;
  if (state.ended)
    return;
  state.ended = true;
  if (!state.begun) {
    state.writer.fail();
  } else if (!state.hasChildren) {
    state.out += "/>";
  } else {
    if (!state.afterText)
      state.out += '\n';
    state.out += "</";
    state.out += state.rootName;
    state.out += '>';
  }
  state.out += '\n';
  state.outside(afterRoot);
  if (!state.writer.ok())
    state.stream.SetFailed();
  state.stream.Write(state.out);
  state.out.clear();
}

void DocumentWriter::fail()
{
  mState->writer.fail();
}

bool DocumentWriter::ok() const
{
  return mState->writer.ok();
}

void Document::toStream(OutStream& stream) const
{
  DocumentWriter writer(stream, documentNeedsXml11(*this));
  if (!mRoot) {
    writer.fail();
    writer.end(mAfterRoot);
    return;
  }
  writer.begin(*mRoot, mRoot->getAttributes(), getDtd(), mBeforeDoctype, mBeforeRoot);
  for (std::size_t i = 0; i < mRoot->getChildCount(); ++i)
    writer.child(*mRoot->getChild(i));
  writer.end(mAfterRoot);
}

void writeDocument(OutStream& stream, const Element& root, std::span<const BorrowedElement> children, const Dtd* dtd)
{
  bool xml11 = (dtd && Detail::needsXml11(*dtd)) || Detail::needsXml11(root.getAttributes());
  for (const BorrowedElement& child : children)
    xml11 = xml11 || elementNeedsXml11(*child.element, child.attributes);
  DocumentWriter writer(stream, xml11);
  const NodeList none;
  writer.begin(root, root.getAttributes(), dtd, none, none);
  for (const BorrowedElement& child : children)
    writer.child(*child.element, child.attributes);
  writer.end(none);
}

} // namespace Xml
