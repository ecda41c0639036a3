#pragma once
// The activity catalogue's entries as a flat list, and the catalogue the program was built with.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Xml {
class Element;
}

namespace ProcessorSetupUI {

// Packs an "ID" text into a code: up to four bytes, the first in the most significant place of
// the bytes present ("AB" is 0x4142).
uint32_t PackEntryCode(const std::string& text);

// One element under the catalogue's root: its depth (1 for the root's children) and the code of
// its "ID" (0 without one).
struct CatalogueEntry {
  int depth = 0;
  uint32_t code = 0;
  friend bool operator==(const CatalogueEntry&, const CatalogueEntry&) = default;
};

// Every element under `root`, depth first in document order.
std::vector<CatalogueEntry> CatalogueEntries(const Xml::Element& root);

// The bytes of the catalogue file the program was built with, and its entries as read then.
std::string_view BuiltInCatalogueText();
std::span<const CatalogueEntry> BuiltInCatalogueEntries();

} // namespace ProcessorSetupUI
