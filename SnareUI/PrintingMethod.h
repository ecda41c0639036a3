#pragma once
// The printing methods a rule's ink may name: the label shown to the operator and the value a
// rule sheet stores. Texts outside the table pass through unchanged in both directions.
#include "VelSys/Uni16String.h"

namespace SnareUI::PrintingMethod {

struct Mapping {
  const char* key;    // localisation key of the label
  const char* stored; // value in the rule sheet
};
inline constexpr Mapping kMapping[] = {
    {"PRINTINGMETHOD/OFFSET", "offset"},
    {"PRINTINGMETHOD/GRAVURE", "gravure"},
    {"PRINTINGMETHOD/FLEXO", "flexo"},
    {"PRINTINGMETHOD/LETTER PRESS", "letterpress"},
    {"PRINTINGMETHOD/SCREEN", "screen"},
    {"PRINTINGMETHOD/INKJET", "inkjet"},
    {"PRINTINGMETHOD/TONER", "toner"},
    {"PRINTINGMETHOD/THERMAL TRANSFER", "thermaltransfer"},
    {"PRINTINGMETHOD/OTHER", "other"},
    {"PRINTINGMETHOD/UNKNOWN", "unknown"},
};

// Label to stored value; exact comparison (case counts).
Uni16String GUI2XMP(const Uni16String& label);
// Stored value to label; exact comparison (case counts).
Uni16String XMP2GUI(const Uni16String& value);

} // namespace SnareUI::PrintingMethod
