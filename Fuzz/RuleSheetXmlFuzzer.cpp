// The rule-sheet XML reader, given the input as a rule-sheet file.
#include "FuzzSupport.h"

#include "RuleSheet/RuleSheet.h"
#include "RuleSheet/RuleSheetFile.h"
#include "VelSys/FileSpec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const std::string path = [] {
    RuleSheets::Initialize(); // once, as the program does, rather than once per file
    return Fuzz::ScratchFolder() + "/sheet.xml";
  }();
  Fuzz::WriteInputFile(path, data, size);

  RuleSheets::RuleSheet sheet;
  const RuleSheets::RuleSheet untouched = sheet;
  if (!RuleSheets::ReadRuleSheetFromFile(VelSys::FileSpec::FromPath(path), sheet)) {
    FUZZ_CHECK(sheet == untouched);
    return 0;
  }
  // What was read must be usable as a sheet: its rules go through the rules archive and back.
  std::string archive;
  sheet.SerializeRules(archive);
  RuleSheets::RuleSheet copy;
  FUZZ_CHECK(copy.DeserializeRules(archive));
  sheet.GetVersionNumber();
  return 0;
}
