#pragma once
// The rule-sheet XML file.
namespace VelSys { class FileSpec; }

namespace RuleSheets {

class RuleSheet;

// Writes the sheet, replacing the file only when the whole document was written. False when
// the file reference has no path or the file could not be written; the old file then stays.
bool WriteRuleSheetToFile(const VelSys::FileSpec& file, const RuleSheet& ruleSheet);

// Reads a rule-sheet file over the sheet's values and appends its rules. False, with the
// sheet untouched, when the file cannot be read, is no well-formed XML or needs a newer
// format than 1.1.
bool ReadRuleSheetFromFile(const VelSys::FileSpec& file, RuleSheet& ruleSheet);

} // namespace RuleSheets
