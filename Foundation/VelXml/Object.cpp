#include "VelXml/Object.h"

#include "VelXml/CharData.h"
#include "VelXml/OutStream.h"
#include "VelXml/XmlText.h"

namespace Xml {

Object::~Object() = default;

void CharData::toStream(OutStream& stream) const
{
  std::string out;
  Detail::Writer writer(out, false);
  writer.text(mText);
  stream.Write(out);
}

} // namespace Xml
