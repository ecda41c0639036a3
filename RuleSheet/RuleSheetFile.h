#pragma once
// The rule-sheet XML file.
#include <cstddef>
#include <string>

namespace VelSys { class FileSpec; }

namespace RuleSheets {

class RuleSheet;

// Writes the sheet, replacing the file only when the whole document was written. False when
// the file reference has no path or the file could not be written; the old file then stays and
// `error` (when given) says why.
bool WriteRuleSheetToFile(const VelSys::FileSpec& file, const RuleSheet& ruleSheet, std::string* error = nullptr);

// Reads a rule-sheet file over the sheet's values and appends its rules. False, with the
// sheet untouched, when the file cannot be read, is not a regular file, is larger than
// `kMaxRuleSheetFileSize`, is no well-formed XML, holds what no rule sheet holds (entities
// longer than 16 KiB, more than 64 attributes on an element), needs a newer format than 1.1,
// or does not fit in memory.
bool ReadRuleSheetFromFile(const VelSys::FileSpec& file, RuleSheet& ruleSheet);

constexpr std::size_t kMaxRuleSheetFileSize = std::size_t(256) << 20;

} // namespace RuleSheets
