#include "VelSys/MemoryPolicy.h"

#include <malloc.h>

namespace VelSys {

void KeepFreedMemoryForReuse()
{
  // Fixed values also stop glibc from moving its mapping threshold after each large free.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
  // Small freed blocks are merged as they are freed: otherwise the first large request after
  // closing a big list sorts the whole freed tree at once, and the next load pays for the close.
  mallopt(M_MXFAST, 0);
}

} // namespace VelSys
