#!/bin/sh
# Compiles through ccache, except a precompiled header: gcc 12 refused a header that ccache had
# replayed ("sorry, unimplemented: PCH allocation failure") until it was made anew, so headers
# are always made by the compiler itself. The sources that include one are cached as before.
# A header's bytes differ at every make (gcc writes addresses into it), so ccache hashes, in
# place of the header, the checksum written beside it (<header>.gch.sum): the header's text
# preprocessed, the compiler's version and its arguments without the base folder, which are
# the same in every clone.
#   CompilerLauncher.sh CCACHE COMPILER ARGS...
ccache=$1
shift
header=
for arg; do
  case $arg in
    *.gch) header=$arg ;;
  esac
done
if [ -n "$header" ]; then
  rm -f "$header.sum"
  "$@" || exit
  # The same arguments without the output, for the preprocessor.
  count=$#
  skip=
  for arg; do
    if [ -n "$skip" ]; then
      skip=
    elif [ "$arg" = -o ]; then
      skip=1
    else
      set -- "$@" "$arg"
    fi
  done
  shift "$count"
  # Without the checksum (its text could not be made) ccache hashes the header itself.
  "$@" -E -P -o "$header.i" 2>/dev/null || { rm -f "$header.i"; exit 0; }
  {
    "$1" --version
    for arg; do
      printf '%s\n' "$arg"
    done | awk -v base="${CCACHE_BASEDIR:-/nonexistent}" \
      '{ while ((at = index($0, base)) > 0) $0 = substr($0, 1, at - 1) substr($0, at + length(base)); print }'
    cat "$header.i"
  } | sha256sum >"$header.sum.new"
  rm -f "$header.i"
  mv -f "$header.sum.new" "$header.sum"
  exit 0
fi
CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
CCACHE_PCH_EXTSUM=1
export CCACHE_SLOPPINESS CCACHE_PCH_EXTSUM
exec "$ccache" "$@"
