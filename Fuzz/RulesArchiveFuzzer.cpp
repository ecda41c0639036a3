// The rules text archive reader.
#include "FuzzSupport.h"

#include "RuleSheet/RuleSheet.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  RuleSheets::RuleSheet sheet;
  sheet.AddRule(RuleSheets::Rule());
  const RuleSheets::RuleSheet before = sheet;
  if (!sheet.DeserializeRules(std::string(Fuzz::AsText(data, size)))) {
    FUZZ_CHECK(sheet == before); // a refused archive leaves the list as it was
    return 0;
  }
  // An archive that was read is written again in a form that reads back the same.
  std::string text;
  sheet.SerializeRules(text);
  RuleSheets::RuleSheet again;
  FUZZ_CHECK(again.DeserializeRules(text));
  std::string textAgain;
  again.SerializeRules(textAgain);
  FUZZ_CHECK(text == textAgain);
  return 0;
}
