#!/bin/sh
# Runs the fuzz targets built in build/fuzz, at most FUZZ_PARALLEL at a time:
# first each target once over its seeds and kept failures (a quick check
# that stops before any fuzzing when one fails), then each for FUZZ_SECONDS
# seconds or FUZZ_RUNS executions, whichever ends first.
# Usage: scripts/fuzz.sh [target...]   (default: every target)
#
# Each target starts from its seeds (build/fuzz/seeds/<target>, written from
# the tests' fixtures) and its kept failures (fuzz/regressions/<target>), and
# grows a working corpus in build/fuzz/corpus/<target>. Every input that makes
# a target fail is copied into fuzz/regressions/<target>/, where `make test`
# replays it from then on.
#
# Inputs are kept to twice the largest seed (at least FUZZ_MIN_LEN bytes),
# and memory to what a reader may need for so many bytes: one allocation at
# most FUZZ_BASE_MB plus FUZZ_MB_PER_KB for each KiB of the longest input
# (a compressed picture or sound may grow a thousandfold), the whole process
# at most FUZZ_RSS_MB.
set -u
cd "$(dirname "$0")/.."
FUZZ=build/fuzz
SECONDS_EACH=${FUZZ_SECONDS:-120}
RUNS=${FUZZ_RUNS:--1}
PARALLEL=${FUZZ_PARALLEL:-4}
MIN_LEN=${FUZZ_MIN_LEN:-4096}
BASE_MB=${FUZZ_BASE_MB:-64}
MB_PER_KB=${FUZZ_MB_PER_KB:-1}
RSS_MB=${FUZZ_RSS_MB:-2048}

if [ "${1:-}" = "--one" ] || [ "${1:-}" = "--seeds" ]; then
    :
elif [ $# -gt 0 ]; then
    targets="$*"
else
    targets=$(ls $FUZZ | sed -n 's/^fuzz_//p')
fi

# The options bounding one target's inputs and memory, from its seeds.
limits() {
    t=$1
    largest=$(find $FUZZ/seeds/$t fuzz/regressions/$t -type f -printf '%s\n' 2>/dev/null | sort -n | tail -n 1)
    len=$((2 * ${largest:-0}))
    [ $len -ge $MIN_LEN ] || len=$MIN_LEN
    malloc_mb=$((BASE_MB + (len + 1023) / 1024 * MB_PER_KB))
    echo "-max_len=$len -malloc_limit_mb=$malloc_mb -rss_limit_mb=$RSS_MB -timeout=20"
}

prepare() {
    mkdir -p $FUZZ/corpus/$1 $FUZZ/crashes/$1 $FUZZ/seeds/$1 $FUZZ/logs fuzz/regressions/$1
}

# Moves what a run found into the kept failures.
keep_failures() {
    for f in $FUZZ/crashes/$1/*; do
        [ -f "$f" ] || continue
        cp "$f" fuzz/regressions/$1/ && rm -f "$f"
    done
}

# Each seed and kept failure once.
run_seeds() {
    t=$1
    prepare $t
    # stdout holds the readers' own console messages: closed, as are the
    # readers' diagnostics; libFuzzer and the sanitizers keep their reports.
    $FUZZ/fuzz_$t $(limits $t) -runs=0 -close_fd_mask=3 -artifact_prefix=$FUZZ/crashes/$t/ \
        $FUZZ/seeds/$t fuzz/regressions/$t >$FUZZ/logs/$t.seeds.log 2>&1
    rc=$?
    keep_failures $t
    if [ $rc -ne 0 ]; then
        printf '%-16s seeds FAILED (see %s)\n' "$t" "$FUZZ/logs/$t.seeds.log"
        return 1
    fi
}

run_one() {
    t=$1
    prepare $t
    $FUZZ/fuzz_$t $(limits $t) -max_total_time=$SECONDS_EACH -runs=$RUNS \
        -close_fd_mask=3 -print_final_stats=1 -artifact_prefix=$FUZZ/crashes/$t/ \
        $FUZZ/corpus/$t $FUZZ/seeds/$t fuzz/regressions/$t >$FUZZ/logs/$t.log 2>&1
    rc=$?
    keep_failures $t
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' $FUZZ/logs/$t.log | tail -n 1)
    cov=$(grep -o 'cov: [0-9]*' $FUZZ/logs/$t.log | tail -n 1 | cut -d' ' -f2)
    status=clean
    [ $rc -eq 0 ] || status="FAILED (see $FUZZ/logs/$t.log; input kept in fuzz/regressions/$t)"
    printf '%-16s executions %10s  cov %6s  %s\n' "$t" "${execs:-?}" "${cov:-?}" "$status"
    [ $rc -eq 0 ]
}

if [ "${1:-}" = "--seeds" ]; then
    run_seeds "$2"
    exit $?
fi
if [ "${1:-}" = "--one" ]; then
    run_one "$2"
    exit $?
fi

list=$(echo "$targets" | tr ' ' '\n' | grep -v '^$')
echo "$list" | xargs -P "$PARALLEL" -I{} "$0" --seeds {} || exit 1
echo "$list" | xargs -P "$PARALLEL" -I{} "$0" --one {}
