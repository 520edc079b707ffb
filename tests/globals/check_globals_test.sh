#!/usr/bin/env bash
# The globals check on a small object of known contents: it names every mutable object at namespace
# scope and every static local, leaves constant tables out, honours the allow-list and refuses a stale
# entry.
set -euo pipefail
check=$1
compiler=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/sample.cpp" <<'CPP'
#include <string>
int counter;
namespace {
float table[4];
}
namespace named {
std::string label = "x";
}
const int fixed[3] = {1, 2, 3};
constexpr double weights[2] = {0.5, 0.25};
int bump(int i) {
    static int calls = 0;
    table[i & 3] += 1.0f;
    return ++calls + fixed[i % 3] + int(weights[i & 1] + table[0]) + int(named::label.size());
}
int (*const hook)(int) = bump;
CPP
"$compiler" -std=c++20 -O2 -fPIC -c "$work/sample.cpp" -o "$work/sample.o"

expect_names=$(printf '%s\n' 'counter' '(anonymous namespace)::table' 'named::label' 'bump(int)::calls' | sort)

: >"$work/empty"
if out=$(bash "$check" "$work/empty" "$work/sample.o"); then
    echo "FAIL: mutable globals passed an empty allow-list"; exit 1
fi
got=$(sed -n 's/^mutable global: \(.*\) (sample\.o)$/\1/p' <<<"$out" | sort)
if [ "$got" != "$expect_names" ]; then
    printf 'FAIL: expected\n%s\ngot\n%s\n' "$expect_names" "$out"; exit 1
fi

printf '%s\n' '# the sample'"'"'s state' "$expect_names" >"$work/allowed"
bash "$check" "$work/allowed" "$work/sample.o" || { echo "FAIL: the allow-list was not honoured"; exit 1; }

printf '%s\n' 'gone_long_ago' >>"$work/allowed"
if out=$(bash "$check" "$work/allowed" "$work/sample.o"); then
    echo "FAIL: a stale allow-list entry passed"; exit 1
fi
grep -q 'gone_long_ago' <<<"$out" || { echo "FAIL: the stale entry was not named: $out"; exit 1; }
echo "ok"
