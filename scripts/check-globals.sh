#!/usr/bin/env bash
# Lists the mutable objects at namespace scope (and static locals) compiled into the given static
# libraries or object files, and fails when any is not on the allow-list.
#
# Mutable means stored in a writable data section (.data, .bss and their thread-local forms); constant
# tables land in .rodata or .data.rel.ro and are not listed. The compiler's guard variables of static
# locals are left out: the static local itself is listed under its function's name.
#
# usage: check-globals.sh ALLOW_LIST LIBRARY...
#   ALLOW_LIST: one demangled name a line; '#' starts a comment.
set -euo pipefail
allow_file=$1
shift

allowed=$(sed -e 's/#.*//' -e 's/[[:space:]]*$//' -e '/^$/d' "$allow_file" | sort -u)

# objdump -t lines: address, flags (7 characters), section, size, name. Only data objects count.
found=$(objdump -t "$@" |
    awk -F'\t' '
        /:[[:space:]]+file format/ { file = $1; sub(/:.*/, "", file); sub(/.*\//, "", file); next }
        NF == 2 && substr($1, 18, 7) ~ /O/ {
            n = split($1, head, " "); section = head[n]
            m = split($2, tail, " "); name = tail[m]
            if (section !~ /^\.(bss|data|tbss|tdata)(\.|$)/ || section ~ /^\.data\.rel\.ro/) next
            if (name ~ /^_ZGV/) next                  # guard variable of a static local
            if (name ~ /^_ZT[VIS]/) next              # vtables and type information
            if (name ~ /^DW\.ref\./) next             # the exception personality reference
            if (name ~ /^__odr_asan/) next            # one-definition markers of AddressSanitizer
            print name "\t" file
        }' |
    sort -u)

status=0
declare -A seen
while IFS=$'\t' read -r mangled file; do
    [ -n "$mangled" ] || continue
    name=$(printf '%s\n' "$mangled" | c++filt | sed 's/\[abi:[a-z0-9]*\]//g')
    case $name in std::* | __gnu_cxx::*) continue ;; esac  # the standard library's own
    [ -n "${seen[$name]:-}" ] && continue
    seen[$name]=1
    if ! grep -qxF -- "$name" <<<"$allowed"; then
        printf 'mutable global: %s (%s)\n' "$name" "$file"
        status=1
    fi
done <<<"$found"

# An allow-list entry that no longer exists is stale: the list must shrink with the code.
while IFS= read -r name; do
    [ -n "$name" ] || continue
    if [ -z "${seen[$name]:-}" ]; then
        printf 'no longer found, remove it from %s: %s\n' "$allow_file" "$name"
        status=1
    fi
done <<<"$allowed"
exit $status
