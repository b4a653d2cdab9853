#!/bin/sh
# Runs the fuzz targets of a fuzz build for the given number of seconds each, starting from the
# committed seed corpus (fuzz/corpus/<reader>) and a working corpus kept in the build folder.
# Without reader names it runs every target; each run ends with a line of its executions.
#   scripts/run-fuzz.sh BUILD_DIR SECONDS [READER...]     e.g. ... build-fuzz 600 quest_journal chains
set -eu
build=$(cd "$1" && pwd)
seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -eq 0 ]; then
    for bin in "$build"/fuzz/fuzz_*; do
        [ -x "$bin" ] && set -- "$@" "$(basename "$bin" | sed 's/^fuzz_//')"
    done
fi
status=0
for name in "$@"; do
    bin="$build/fuzz/fuzz_$name"
    if [ ! -x "$bin" ]; then
        echo "fuzz: no target fuzz_$name in $build/fuzz" >&2
        status=1
        continue
    fi
    seeds="$root/fuzz/corpus/$name"
    work="$build/corpus/$name"
    log="$build/fuzz-$name.log"
    mkdir -p "$work" "$build/artifacts" "$seeds"
    echo "fuzz: $name for ${seconds}s"
    if ! "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$name-" "$work" "$seeds" >"$log" 2>&1; then
        echo "fuzz: $name FAILED; see $log and $build/artifacts/" >&2
        tail -n 30 "$log" >&2
        status=1
    else
        awk -v name="$name" '
            /^stat::number_of_executed_units:/ { runs = $2 }
            /^stat::average_exec_per_sec:/ { rate = $2 }
            /^Done [0-9]+ runs in/ { secs = $(NF - 1) }
            /[[:space:]]DONE[[:space:]]/ { if (match($0, /cov: [0-9]+/)) cov = substr($0, RSTART + 5, RLENGTH - 5) }
            END { printf "fuzz: %s clean: %d runs in %d s (%d/s), coverage %s, %d inputs in its corpus\n",
                         name, runs, secs, rate, cov, corpus }
        ' corpus="$(find "$work" -type f | wc -l)" "$log"
    fi
done
exit $status
