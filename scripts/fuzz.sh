#!/bin/sh
# Runs every fuzz target: first its checked-in corpus (each file must pass), then new inputs for a bounded time.
# fuzz.sh FUZZ_BUILD_DIR SECONDS_PER_TARGET
# New inputs go to a scratch folder, never into the repository; a crash leaves its input beside the log and
# fails the run: add that input to fuzz/corpus/<target>/ together with the fix.
set -u
bin=$1
seconds=$2
corpora="$(cd "$(dirname "$0")/.." && pwd)/fuzz/corpus"
work=$(mktemp -d /tmp/vovfuzz-XXXXXX)
failed=0
passed=0
for corpus in "$corpora"/*/; do
    target=$(basename "$corpus")
    exe="$bin/fuzz_$target"
    [ -x "$exe" ] || { echo "fuzz: no $exe"; failed=$((failed + 1)); continue; }
    mkdir -p "$work/$target"
    # The readers print what they read; libFuzzer keeps its own report on a copy of stderr.
    if ! "$exe" -runs=0 -close_fd_mask=3 "$corpus" >"$work/$target.replay" 2>&1; then
        echo "fuzz: $target fails on its own corpus"; tail -n 30 "$work/$target.replay"; failed=$((failed + 1)); continue
    fi
    # A fixed seed: CI explores the same inputs first as the run that was checked before landing.
    if "$exe" -seed=1 -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=65536 -close_fd_mask=3 \
        -print_final_stats=1 -artifact_prefix="$work/$target-" "$work/$target" "$corpus" >"$work/$target.log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
        took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$work/$target.log")
        echo "fuzz: $target ran ${took:-?} s, $runs executions, corpus $(ls "$corpus" | wc -l) + $(ls "$work/$target" | wc -l) new"
        passed=$((passed + 1))
    else
        echo "fuzz: $target FOUND A CRASH (input kept in $work)"; tail -n 40 "$work/$target.log"; failed=$((failed + 1))
    fi
done
[ "$failed" = 0 ] && rm -rf "$work"
echo "fuzz: $passed passed, $failed failed"
[ "$failed" = 0 ]
