#!/bin/sh
# Runs every fuzz target of a fuzz build for the given number of seconds each, starting from the
# committed seed corpus (fuzz/corpus/<reader>) and a working corpus kept in the build folder.
#   scripts/run-fuzz.sh BUILD_DIR SECONDS
set -eu
build=$(cd "$1" && pwd)
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
for bin in "$build"/fuzz/fuzz_*; do
    [ -x "$bin" ] || continue
    name=$(basename "$bin" | sed 's/^fuzz_//')
    seeds="$root/fuzz/corpus/$name"
    work="$build/corpus/$name"
    mkdir -p "$work" "$build/artifacts" "$seeds"
    echo "fuzz: $name for ${seconds}s"
    if ! "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
        -artifact_prefix="$build/artifacts/$name-" "$work" "$seeds" >"$build/fuzz-$name.log" 2>&1; then
        echo "fuzz: $name FAILED; see $build/fuzz-$name.log and $build/artifacts/" >&2
        tail -n 30 "$build/fuzz-$name.log" >&2
        status=1
    else
        grep -E '^#[0-9]+.*DONE|Done [0-9]+ runs' "$build/fuzz-$name.log" | tail -n 1 || true
    fi
done
exit $status
