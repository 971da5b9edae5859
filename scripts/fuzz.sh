#!/bin/sh
# Runs the fuzz targets built in build/fuzz, at most FUZZ_PARALLEL at a time,
# each for FUZZ_SECONDS seconds or FUZZ_RUNS executions, whichever ends first.
# Usage: scripts/fuzz.sh [target...]   (default: every target)
#
# Each target starts from its seeds (build/fuzz/seeds/<target>, written from
# the tests' fixtures) and its kept failures (fuzz/regressions/<target>), and
# grows a working corpus in build/fuzz/corpus/<target>. Every input that makes
# a target fail is copied into fuzz/regressions/<target>/, where `make test`
# replays it from then on.
set -u
cd "$(dirname "$0")/.."
FUZZ=build/fuzz
SECONDS_EACH=${FUZZ_SECONDS:-120}
RUNS=${FUZZ_RUNS:--1}
PARALLEL=${FUZZ_PARALLEL:-4}

if [ "${1:-}" = "--one" ]; then
    :
elif [ $# -gt 0 ]; then
    targets="$*"
else
    targets=$(ls $FUZZ | sed -n 's/^fuzz_//p')
fi

run_one() {
    t=$1
    mkdir -p $FUZZ/corpus/$t $FUZZ/crashes/$t $FUZZ/seeds/$t $FUZZ/logs fuzz/regressions/$t
    # stdout holds the readers' own console messages: closed, as are the
    # readers' diagnostics; libFuzzer and the sanitizers keep their reports.
    $FUZZ/fuzz_$t -max_total_time=$SECONDS_EACH -runs=$RUNS -timeout=20 -max_len=65536 -rss_limit_mb=2560 -malloc_limit_mb=1024 \
        -close_fd_mask=3 -print_final_stats=1 -artifact_prefix=$FUZZ/crashes/$t/ \
        $FUZZ/corpus/$t $FUZZ/seeds/$t fuzz/regressions/$t >$FUZZ/logs/$t.log 2>&1
    rc=$?
    for f in $FUZZ/crashes/$t/*; do
        [ -f "$f" ] || continue
        cp "$f" fuzz/regressions/$t/ && rm -f "$f"
    done
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' $FUZZ/logs/$t.log | tail -n 1)
    cov=$(grep -o 'cov: [0-9]*' $FUZZ/logs/$t.log | tail -n 1 | cut -d' ' -f2)
    status=clean
    [ $rc -eq 0 ] || status="FAILED (see $FUZZ/logs/$t.log; input kept in fuzz/regressions/$t)"
    printf '%-16s executions %10s  cov %6s  %s\n' "$t" "${execs:-?}" "${cov:-?}" "$status"
    [ $rc -eq 0 ]
}

if [ "${1:-}" = "--one" ]; then
    shift
    run_one "$1"
    exit $?
fi

echo "$targets" | tr ' ' '\n' | grep -v '^$' | xargs -P "$PARALLEL" -I{} "$0" --one {}
