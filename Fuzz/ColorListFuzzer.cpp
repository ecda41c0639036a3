// The colour-list reader of the PostScript import, given the input as a colour list file.
#include "FuzzSupport.h"

#include "Activities/PSImportColorList.h"
#include "VelGenLib/Messages.h"
#include "VelSys/FileSpec.h"

#include <tuple>
#include <vector>

namespace {

using Entry = std::tuple<std::string, std::string, std::vector<unsigned char>, bool, bool>;

std::vector<Entry> Entries(const PagoraProcessor::PSImportColorList& list)
{
  std::vector<Entry> entries;
  for (int i = 0; i < list.GetNumberOfItems(); ++i) {
    const PagoraProcessor::PSImportColor& color = *list.GetColor(i);
    entries.emplace_back(color.name, color.rename, std::vector<unsigned char>(color.cmyk, color.cmyk + 4),
                         color.convert, color.exclude);
  }
  return entries;
}


} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const std::string folder = [] {
    VelGen::SetMessageSink([](const VelGen::UserMessage&) {}); // refusals are shown to nobody
    return Fuzz::ScratchFolder();
  }();
  const std::string input = folder + "/ColorList.xml";
  const std::string written = folder + "/written.xml";
  const std::string rewritten = folder + "/rewritten.xml";
  Fuzz::WriteInputFile(input, data, size);

  PagoraProcessor::PSImportColorList list;
  list.AddColorMapping("Spot 1", "", 10, 20, 30, 40, PagoraProcessor::PSImportColor::kUserDefined, true, false);
  const std::vector<Entry> before = Entries(list);
  if (!list.ReadColorList(VelSys::FileSpec::FromPath(input))) {
    FUZZ_CHECK(Entries(list) == before);
    return 0;
  }
  // A file the program wrote reads back as the same list, and writes the same bytes again.
  FUZZ_CHECK(list.SaveColorList(VelSys::FileSpec::FromPath(written)));
  PagoraProcessor::PSImportColorList again;
  FUZZ_CHECK(again.ReadColorList(VelSys::FileSpec::FromPath(written)));
  FUZZ_CHECK(Entries(again) == Entries(list));
  FUZZ_CHECK(again.SaveColorList(VelSys::FileSpec::FromPath(rewritten)));
  FUZZ_CHECK(Fuzz::ReadWrittenFile(written) == Fuzz::ReadWrittenFile(rewritten));
  return 0;
}
