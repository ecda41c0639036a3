#pragma once
// Enumerations and library calls shared by every part of the rule-sheet library.
#include "VelSys/Uni16String.h"
#include <cstdint>

namespace RuleSheets {

// The enumerator names are the words the rule-sheet file writes for them.
enum class Truncation : int32_t { OnEdge = 0, OnCenter = 1 };
enum class Caps : int32_t { Perpendicular = 0, Round = 1, Tangential = 2 };
enum class Corners : int32_t { Rounded = 0, Mitered = 1, Beveled = 2 };
enum class DirectionMode : int32_t { Normal = 0, Bidirectional = 1 };
enum class PullbackFillingMode : int32_t { Normal = 0, Sharpen = 1 };

// An ink selector name matching any ink: "*".
extern const Uni16String kAnyInkNameString;

// Starts the XML platform once per process; later calls do nothing. Reading and writing
// rule-sheet files also hold the platform themselves for the length of each call.
void Initialize();
// Ends the XML platform when Initialize started it.
void Finalize();
// The text of a key in the library's string table "RuleSheet".
Uni16String Localize(const char* key);

} // namespace RuleSheets
