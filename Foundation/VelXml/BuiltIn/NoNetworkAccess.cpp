// The program links Xerces-C from its static archive (vel_build_in_libraries), so that it does
// not load the libcurl that Debian's shared Xerces-C needs, with GnuTLS, Kerberos, LDAP, SSH and
// some twenty further libraries: a fifth of the program's start. The archive's URL input stream
// is the only user of libcurl, and the program's readers never resolve an external entity. These
// functions take libcurl's place in the program: every transfer fails as a connection that could
// not be made, before any connection is tried, and Xerces-C reports that as it reports an
// unreachable host. The names and argument layout are libcurl's.
#include <cstdarg>

namespace {

// libcurl's codes that the URL input stream looks at.
constexpr int kCurlOk = 0;
constexpr int kCurlCouldNotConnect = 7;
constexpr int kCurlMultiOk = 0;
constexpr int kCurlMessageDone = 1;

struct CurlMessage {
  int msg;
  void* easyHandle;
  union {
    void* whatever;
    int result;
  } data;
};

char gEasyHandle;
char gMultiHandle;

} // namespace

#define VEL_CURL_STAND_IN extern "C" __attribute__((visibility("hidden")))

VEL_CURL_STAND_IN int curl_global_init(long) { return kCurlOk; }
VEL_CURL_STAND_IN void curl_global_cleanup() {}

VEL_CURL_STAND_IN void* curl_easy_init() { return &gEasyHandle; }
VEL_CURL_STAND_IN int curl_easy_setopt(void*, int, ...) { return kCurlOk; }
VEL_CURL_STAND_IN void curl_easy_cleanup(void*) {}

// Nothing was received: no content type.
VEL_CURL_STAND_IN int curl_easy_getinfo(void*, int item, ...)
{
  // Every item the URL input stream asks for is a pointer.
  va_list arguments;
  va_start(arguments, item);
  if (void** value = va_arg(arguments, void**))
    *value = nullptr;
  va_end(arguments);
  return kCurlOk;
}

VEL_CURL_STAND_IN void* curl_multi_init() { return &gMultiHandle; }
VEL_CURL_STAND_IN int curl_multi_add_handle(void*, void*) { return kCurlMultiOk; }
VEL_CURL_STAND_IN int curl_multi_remove_handle(void*, void*) { return kCurlMultiOk; }
VEL_CURL_STAND_IN int curl_multi_cleanup(void*) { return kCurlMultiOk; }

// The transfer has ended at once.
VEL_CURL_STAND_IN int curl_multi_perform(void*, int* running)
{
  if (running)
    *running = 0;
  return kCurlMultiOk;
}

// ...without a connection, which the URL input stream throws as a network error.
VEL_CURL_STAND_IN void* curl_multi_info_read(void*, int* left)
{
  thread_local CurlMessage message;
  message = CurlMessage{kCurlMessageDone, &gEasyHandle, {nullptr}};
  message.data.result = kCurlCouldNotConnect;
  if (left)
    *left = 0;
  return &message;
}

VEL_CURL_STAND_IN int curl_multi_fdset(void*, void*, void*, void*, int* highest)
{
  if (highest)
    *highest = -1;
  return kCurlMultiOk;
}

VEL_CURL_STAND_IN int curl_multi_timeout(void*, long* milliseconds)
{
  if (milliseconds)
    *milliseconds = 0;
  return kCurlMultiOk;
}

// Request headers are never sent: the list stays empty.
VEL_CURL_STAND_IN void* curl_slist_append(void* list, const char*) { return list; }
VEL_CURL_STAND_IN void curl_slist_free_all(void*) {}
