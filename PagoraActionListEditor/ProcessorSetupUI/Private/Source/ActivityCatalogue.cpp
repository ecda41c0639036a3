/*
 * Flattens an XML tree into pairs of depth and code by recursion, pushing an element before its
 * children.
 */
#include "ProcessorSetupUI/Private/Source/ActivityCatalogue.h"
#include "VelXml/DataHolder.h"
#include "VelXml/Element.h"

namespace ProcessorSetupUI {

namespace {

void AppendEntries(std::vector<CatalogueEntry>& entries, const Xml::Element& element, int depth)
{
  // There is no child count to ask for, so the first index without a child ends the loop.
  for (std::size_t index = 0;; ++index) {
    const Xml::Element* child = element.getChildElement(index);
    if (!child)
      break;
    const Xml::DataHolder* id = child->getAttributeValue("ID");
    entries.push_back({depth, id ? PackEntryCode(id->toString()) : 0});
    AppendEntries(entries, *child, depth + 1);
  }
}

} // namespace

uint32_t PackEntryCode(const std::string& text)
{
  uint32_t code = 0;
  // Longer texts are cut: "ABCDE" gives 0x41424344. A zero byte ends the text early.
  for (std::size_t i = 0; i < text.size() && i < 4 && text[i] != '\0'; ++i)
    code = (code << 8) | static_cast<unsigned char>(text[i]);
  return code;
}

std::vector<CatalogueEntry> CatalogueEntries(const Xml::Element& root)
{
  std::vector<CatalogueEntry> entries;
  AppendEntries(entries, root, 1);
  return entries;
}

} // namespace ProcessorSetupUI
