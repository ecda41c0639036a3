#include "VelSys/MemoryPolicy.h"

#include <malloc.h>

namespace VelSys {

void KeepFreedMemoryForReuse()
{
  // Fixed values also stop glibc from moving its mapping threshold after each large free.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
}

} // namespace VelSys
