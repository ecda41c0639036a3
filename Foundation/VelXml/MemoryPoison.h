#pragma once
// Memory the library hands out and takes back itself is marked for AddressSanitizer while no one
// may touch it, so that a stray read or write of it is caught as on the heap.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VEL_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define VEL_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define VEL_POISON(address, size) ((void)(address), (void)(size))
#define VEL_UNPOISON(address, size) ((void)(address), (void)(size))
#endif
