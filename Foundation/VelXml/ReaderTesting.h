#pragma once
// Seams through which tests and fuzz targets look into the document reader. The program never
// calls these; unused, they cost the reader one relaxed atomic load per parse.
#include <cstddef>
#include <functional>

namespace Xml::Testing {

// Called on the parsing thread for every slice of the text the reader takes in (at most
// DocumentReader::kSliceBytes), just before it looks at its stop flag: a test stops a parse at
// the slice it chooses and counts the slices read. Any thread; an empty hook ends it.
void SetAtEachSlice(std::function<void()> hook);

// The size from which a text may have its body scanned apart (DocumentReader::kScanBodyApartFrom
// until set): 0 lets every text whose document type allows it go apart, and a size no text
// reaches keeps every text with the first scanner. Both readings of a text must agree.
void SetScanBodyApartFrom(std::size_t bytes);

// Sets the size for the lifetime of the object, then the usual one again.
class ScopedScanBodyApartFrom {
public:
  explicit ScopedScanBodyApartFrom(std::size_t bytes) { SetScanBodyApartFrom(bytes); }
  ~ScopedScanBodyApartFrom();
  ScopedScanBodyApartFrom(const ScopedScanBodyApartFrom&) = delete;
  ScopedScanBodyApartFrom& operator=(const ScopedScanBodyApartFrom&) = delete;
};

// How many parses of this process had their body read apart, to its end, by the second scanner.
std::size_t BodiesScannedApart();

} // namespace Xml::Testing
