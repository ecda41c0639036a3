#pragma once
// Character tables of the 16-bit text layer (generated into Uni16CharTables.cpp); private to VelSys.
#include <cstddef>
#include <cstdint>

namespace VelSys::Core::Tables {

// Sorted by `from`; for the mark table each pair is an inclusive range.
struct CodePointPair {
  uint32_t from;
  uint32_t to;
};

extern const CodePointPair kCaseFold[];
extern const std::size_t kCaseFoldSize;
extern const CodePointPair kLowercase[];
extern const std::size_t kLowercaseSize;
extern const CodePointPair kUppercase[];
extern const std::size_t kUppercaseSize;
extern const CodePointPair kDiacriticBase[];
extern const std::size_t kDiacriticBaseSize;
extern const CodePointPair kNonspacingMarks[];
extern const std::size_t kNonspacingMarksSize;

} // namespace VelSys::Core::Tables
