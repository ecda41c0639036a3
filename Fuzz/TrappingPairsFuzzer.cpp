// The trapping-pair file reader, given the input as a trapping-pair file.
#include "FuzzSupport.h"

#include "Activities/TrappingPairs.h"
#include "VelGenLib/Messages.h"
#include "VelSys/FileSpec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const std::string folder = [] {
    VelGen::SetMessageSink([](const VelGen::UserMessage&) {}); // refusals are shown to nobody
    return Fuzz::ScratchFolder();
  }();
  const std::string input = folder + "/pairs.xml";
  const std::string written = folder + "/written.xml";
  const std::string rewritten = folder + "/rewritten.xml";
  Fuzz::WriteInputFile(input, data, size);

  TrappingPairs::TrappingPairList list;
  list.addDefaultEntry();
  const TrappingPairs::TrappingPairList untouched = list;
  if (list.loadFromXML(VelSys::FileSpec::FromPath(input)) != 0) {
    FUZZ_CHECK(list == untouched);
    return 0;
  }
  // A file the program wrote reads back as the same list, and writes the same bytes again.
  FUZZ_CHECK(list.saveAsXML(VelSys::FileSpec::FromPath(written)) == 0);
  TrappingPairs::TrappingPairList again;
  FUZZ_CHECK(again.loadFromXML(VelSys::FileSpec::FromPath(written)) == 0);
  FUZZ_CHECK(again == list);
  FUZZ_CHECK(again.saveAsXML(VelSys::FileSpec::FromPath(rewritten)) == 0);
  FUZZ_CHECK(Fuzz::ReadWrittenFile(written) == Fuzz::ReadWrittenFile(rewritten));
  return 0;
}
