/*
 * Gives nodes their memory through the node allocator, and writes the leaf nodes by building each
 * one's text in a local string before handing it to the stream.
 */
#include "VelXml/Object.h"

#include "VelXml/CharData.h"
#include "VelXml/Comment.h"
#include "VelXml/NodeMemory.h"
#include "VelXml/OutStream.h"
#include "VelXml/ProcessingInstruction.h"
#include "VelXml/XmlText.h"

namespace Xml {

Object::~Object() = default;

void* Object::operator new(std::size_t size)
{
  return Detail::allocateNode(size);
}

// The virtual destructor makes size that of the object's real class, as releaseNode needs the size
// that was allocated.
void Object::operator delete(void* node, std::size_t size) noexcept
{
  Detail::releaseNode(node, size);
}

NodeList cloneNodes(const NodeList& nodes)
{
  NodeList copies;
  copies.reserve(nodes.size());
  for (const auto& node : nodes)
    copies.push_back(node->cloneObject());
  return copies;
}

void CharData::toStream(OutStream& stream) const
{
  std::string out;
  Detail::Writer writer(out, false);
  writer.text(mText);
  stream.Write(out);
}

void Comment::toStream(OutStream& stream) const
{
  std::string out;
  Detail::Writer writer(out, false);
  writer.comment(mText);
  // Failing the stream first makes the Write below do nothing, so no malformed comment gets out.
  if (!writer.ok())
    stream.SetFailed();
  stream.Write(out);
}

void ProcessingInstruction::toStream(OutStream& stream) const
{
  std::string out;
  Detail::Writer writer(out, false);
  writer.processingInstruction(*this);
  if (!writer.ok())
    stream.SetFailed();
  stream.Write(out);
}

} // namespace Xml
