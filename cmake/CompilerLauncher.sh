#!/bin/sh
# Compiles through ccache, except a precompiled header: gcc 12 refused a header that ccache had
# replayed ("sorry, unimplemented: PCH allocation failure") until it was made anew, so headers
# are always made by the compiler itself. The sources that include one are
# cached as before (ccache hashes the header they use).
#   CompilerLauncher.sh CCACHE COMPILER ARGS...
ccache=$1
shift
for arg; do
  case $arg in
    *.gch) exec "$@" ;;
  esac
done
CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_SLOPPINESS
exec "$ccache" "$@"
