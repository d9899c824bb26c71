#!/usr/bin/env bash
# The floors of the house, lowest first: platform/sysutils, platform/graphics,
# platform/controls, then export/, then document/ (the puzzle document),
# then ui/ (and above them tools/, web/core, the realisations and the
# tests). A file includes only files of its own
# floor or lower ones; within platform/controls no two files (a header and
# its source count as one) include each other, however roundabout.
#   tests/structure/include_floors.sh SOURCE_DIR
set -uo pipefail
cd "$1"
floor() {
  case $1 in
    platform/sysutils/*) echo 1 ;;
    platform/graphics/*) echo 2 ;;
    platform/controls/*) echo 3 ;;
    export/*) echo 4 ;;
    document/*) echo 5 ;;
    ui/*) echo 6 ;;
    *) echo 9 ;;
  esac
}
failures=0
for file in $(git ls-files -co --exclude-standard 'platform/sysutils/*' 'platform/graphics/*' 'platform/controls/*' 'export/*' \
    'document/*' 'ui/*' |
  grep -E '\.(h|cpp)$'); do
  [[ -f $file ]] || continue
  own=$(floor "$file")
  while read -r included; do
    [[ -z $included ]] && continue
    theirs=$(floor "$included")
    if ((theirs > own)); then
      echo "FAIL: $file includes $included, a floor above its own" >&2
      failures=$((failures + 1))
    fi
  done < <(sed -n 's/^#include "\(.*\)"$/\1/p' "$file")
done
# Within platform/controls: a module (X.h with X.cpp) and what it includes.
declare -A uses
for file in platform/controls/*.h platform/controls/*.cpp; do
  module=$(basename "${file%.*}")
  for included in $(sed -n 's|^#include "platform/controls/\(.*\)\.h"$|\1|p' "$file"); do
    [[ $included != "$module" ]] && uses[$module]+=" $included"
  done
done
# Depth-first search for a cycle.
declare -A state
cycle() {
  local m=$1 n
  state[$m]=visiting
  for n in ${uses[$m]:-}; do
    if [[ ${state[$n]:-} == visiting ]]; then
      echo "FAIL: platform/controls: $m and $n include each other (through: ${path[*]} $m)" >&2
      return 0
    fi
    if [[ -z ${state[$n]:-} ]]; then
      path+=("$m")
      cycle "$n" && return 0
      unset 'path[-1]'
    fi
  done
  state[$m]=done
  return 1
}
path=()
for m in "${!uses[@]}"; do
  [[ -z ${state[$m]:-} ]] && cycle "$m" && failures=$((failures + 1))
done
((failures == 0)) && echo "ok: every include points down, and platform/controls has no cycle"
exit $((failures > 0))
