// The font configuration and D-Bus libraries keep caches for the life of the process, which the
// leak checker would otherwise report after every run.
extern "C" const char* __lsan_default_suppressions()
{
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
