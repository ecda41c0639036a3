#pragma once
// How the process keeps the memory it frees.

namespace VelSys {

// Keeps freed memory in the process for the next allocations instead of handing it back to the
// system at once: a document tree of millions of small nodes, freed when a list closes, would
// otherwise be returned and faulted in again, and its freed pieces sorted, for the next one,
// which made loading large lists several times slower. Blocks up to 32 MiB come from the heap;
// the heap's top is given back only when more than 1 GiB of it is free; small freed blocks are
// merged when they are freed rather than at the next large request. Call once at start-up,
// before the first allocation that matters; it changes nothing under a sanitizer's allocator.
void KeepFreedMemoryForReuse();

} // namespace VelSys
