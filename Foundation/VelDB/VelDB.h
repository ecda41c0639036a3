#pragma once
// The document database's measures.

namespace VelDB {

// Internal distance units per inch. Every distance of an action list is an integer count of
// them, so this number is part of the stored files and never changes.
constexpr int kUnitsPerInch = 72000;

int getppi();

} // namespace VelDB
