#pragma once
// Made only by the reader, which builds elements, texts and attributes in their places and fills
// them there.

namespace Xml::Detail {

class TreeAccess;

class InPlace {
  friend class TreeAccess;
  InPlace() = default;
};

} // namespace Xml::Detail
