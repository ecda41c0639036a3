// Writes the activity catalogue's entries as the program reads them, for the catalogue compiled
// into the program:
//
//   CatalogueEntries <ProcessorActions.xml> <entries.h>
//
// The header defines BUILT_IN_CATALOGUE_ENTRIES, the entries as initialisers ({depth, code}),
// and BUILT_IN_CATALOGUE_STAMP, a hash of the file, for the source that takes the file in: a
// compiler cache, which sees the source and not the file, then knows when the file changed. The
// file is read with the program's own document reader.
#include "ProcessorSetupUI/Private/Source/ActivityCatalogue.h"
#include "VelSys/RegularFile.h"
#include "VelXml/Document.h"
#include "VelXml/DocumentReader.h"
#include "VelXml/InStream.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
  if (argc != 3) {
    std::fprintf(stderr, "usage: CatalogueEntries <ProcessorActions.xml> <entries.h>\n");
    return 2;
  }
  std::string text, error;
  if (!VelSys::ReadRegularFile(argv[1], std::size_t(1) << 20, text, &error)) {
    std::fprintf(stderr, "CatalogueEntries: cannot read %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  Xml::DocumentReader reader;
  if (!reader.parse(Xml::StringInStream(text, argv[1])) || !reader.getDocument() || !reader.getDocument()->getRoot()) {
    std::fprintf(stderr, "CatalogueEntries: %s is not a catalogue\n", argv[1]);
    return 1;
  }
  std::uint64_t hash = 14695981039346656037u; // FNV-1a
  for (const char byte : text)
    hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211u;
  std::string header = "// Made by CatalogueEntries from the activity catalogue; not to be edited.\n";
  char line[96];
  std::snprintf(line, sizeof line, "#define BUILT_IN_CATALOGUE_STAMP \"%016llx\"\n", static_cast<unsigned long long>(hash));
  header += line;
  header += "#define BUILT_IN_CATALOGUE_ENTRIES";
  for (const ProcessorSetupUI::CatalogueEntry& entry : ProcessorSetupUI::CatalogueEntries(*reader.getDocument()->getRoot())) {
    std::snprintf(line, sizeof line, " \\\n  {%d, 0x%08xu},", entry.depth, static_cast<unsigned>(entry.code));
    header += line;
  }
  header += "\n";
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << header;
  if (!out.flush()) {
    std::fprintf(stderr, "CatalogueEntries: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
