#include "ProcessorSetupUI/Private/Source/ActivityCatalogue.h"
#include "BuiltInCatalogueEntries.h"

// Resources/ProcessorActions.xml as the program was built with it, and its entries as
// CatalogueEntries read them then (BuiltInCatalogueEntries.h, made by CatalogueEntries): the
// editor window shows the library without starting Xerces-C, whose start costs about a tenth of
// start-up. The stamp, a hash of the file, tells a compiler cache that the file changed.
asm(".pushsection .rodata\n"
    "# catalogue " BUILT_IN_CATALOGUE_STAMP "\n"
    ".globl gPagoraCatalogueText\n"
    ".hidden gPagoraCatalogueText\n"
    "gPagoraCatalogueText:\n"
    ".incbin \"" PAGORA_CATALOGUE_FILE "\"\n"
    ".globl gPagoraCatalogueTextEnd\n"
    ".hidden gPagoraCatalogueTextEnd\n"
    "gPagoraCatalogueTextEnd:\n"
    ".popsection\n");

extern "C" {
extern const char gPagoraCatalogueText[] __attribute__((visibility("hidden")));
extern const char gPagoraCatalogueTextEnd[] __attribute__((visibility("hidden")));
}

namespace ProcessorSetupUI {

namespace {
constexpr CatalogueEntry kEntries[] = {BUILT_IN_CATALOGUE_ENTRIES};
}

std::string_view BuiltInCatalogueText()
{
  return std::string_view(gPagoraCatalogueText, static_cast<std::size_t>(gPagoraCatalogueTextEnd - gPagoraCatalogueText));
}

std::span<const CatalogueEntry> BuiltInCatalogueEntries() { return kEntries; }

} // namespace ProcessorSetupUI
