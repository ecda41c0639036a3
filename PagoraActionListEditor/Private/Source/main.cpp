#include <sys/resource.h>

#include <cstdio>

namespace {

// Many files may be open at once while lists and resources load; a failure is harmless.
void RaiseOpenFileLimit()
{
  rlimit limits{};
  if (getrlimit(RLIMIT_NOFILE, &limits) != 0)
    return;
  limits.rlim_cur = limits.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limits);
}

} // namespace

int main(int argc, char** argv)
{
  RaiseOpenFileLimit();
  std::printf("Pagora Action List Editor: builds and edits action lists for the workflow server.\n"
              "The editor window is not available in this build yet.\n");
  return 0;
}
