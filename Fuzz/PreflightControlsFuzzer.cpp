// The preflight controls file reader, given the input as a controls file.
#include "FuzzSupport.h"

#include "Activities/CruiseFilter.h"
#include "VelGenLib/Messages.h"
#include "VelSys/FileSpec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const std::string folder = [] {
    VelGen::SetMessageSink([](const VelGen::UserMessage&) {}); // refusals are shown to nobody
    return Fuzz::ScratchFolder();
  }();
  const std::string input = folder + "/Controls";
  const std::string written = folder + "/written";
  const std::string rewritten = folder + "/rewritten";
  Fuzz::WriteInputFile(input, data, size);

  VelCruise::FilterList filters;
  filters.push_back(VelCruise::FilterType::GetFilter(3261, 1, 0.0, nullptr));
  if (!VelCruise::LoadFilters(VelSys::FileSpec::FromPath(input), filters)) {
    FUZZ_CHECK(filters.size() == 1 && filters[0]->GetID() == 3261);
    return 0;
  }
  // A file the program wrote reads back to what writes the same bytes again.
  FUZZ_CHECK(VelCruise::SaveFilters(VelSys::FileSpec::FromPath(written), filters));
  VelCruise::FilterList again;
  FUZZ_CHECK(VelCruise::LoadFilters(VelSys::FileSpec::FromPath(written), again));
  FUZZ_CHECK(again.size() == filters.size());
  FUZZ_CHECK(VelCruise::SaveFilters(VelSys::FileSpec::FromPath(rewritten), again));
  FUZZ_CHECK(Fuzz::ReadWrittenFile(written) == Fuzz::ReadWrittenFile(rewritten));
  return 0;
}
