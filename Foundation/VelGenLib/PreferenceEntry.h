#pragma once
// One row of the record-field table of a list parameter. The activity framework reads these
// tables when it writes lists, so the row is declared beside it; this header is the general
// library's name for it.
#include "StepKernel/PreferenceEntry.h"
