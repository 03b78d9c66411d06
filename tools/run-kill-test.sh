#!/usr/bin/env bash
# The kill test: real bot games killed with SIGKILL at a random moment, then the data folder
# checked and the game started again on it. Each run plays in a folder of its own and kills the
# game there several times; after every kill data.sav must be whole (511 bytes that the game's
# loader accepts), settings.json, leaderboard.json and statistics.json must parse, and the next
# start must show the game the save holds (checked by a game script that fusecell-save-check
# writes from it).
# Exits non-zero when any file was torn, any start did not resume or any game failed on its own;
# the folders of those runs are kept in OUT/run-<n>/. A temporary file that a kill leaves beside
# a file being replaced (<name>.<pid>.<count>.tmp) is counted, not failed: the game never reads one.
#
#   tools/run-kill-test.sh [RUNS]        (default 10000; the test command runs 100)
#
# Runs alternate over both strategies and both piece generators; each run draws its videos'
# mode, its game seeds and its kill delays from its own seed, so a run can be repeated.
# FUSECELL_KILL_TEST_SEED changes the seed (default 20270103), FUSECELL_KILL_TEST_KILLS the kills
# per run (default 5), FUSECELL_KILL_TEST_DELAY_MS the longest delay before a kill (default:
# measured first from whole games of that strategy on this machine, see measure_delays),
# FUSECELL_KILL_TEST_JOBS the runs at a time (default: the number of cores),
# FUSECELL_KILL_TEST_OUT the folder for failed runs (default build-tests/kill-test) and
# FUSECELL_TEST_BUILD_DIR the build whose fusecell is killed (default build-tests, the sanitizer
# build, configured and built when its programs are missing; a Release build folder works too).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUSECELL_TEST_BUILD_DIR:-$root/build-tests}"
runs="${1:-10000}"
seed="${FUSECELL_KILL_TEST_SEED:-20270103}"
kills="${FUSECELL_KILL_TEST_KILLS:-5}"
jobs="${FUSECELL_KILL_TEST_JOBS:-$(nproc 2>/dev/null || echo 2)}"
out="${FUSECELL_KILL_TEST_OUT:-$build/kill-test}"

for setting in "RUNS=$runs" "FUSECELL_KILL_TEST_KILLS=$kills" "FUSECELL_KILL_TEST_JOBS=$jobs" \
    ${FUSECELL_KILL_TEST_DELAY_MS:+"FUSECELL_KILL_TEST_DELAY_MS=$FUSECELL_KILL_TEST_DELAY_MS"}; do
    if ! [[ "${setting#*=}" =~ ^[1-9][0-9]*$ ]]; then
        echo "run-kill-test: ${setting%%=*} must be a whole number of at least 1, not '${setting#*=}'" >&2
        exit 2
    fi
done

game="$build/fusecell"
checker="$build/fusecell-save-check"
if [ ! -x "$game" ] || [ ! -x "$checker" ]; then
    bash "$root/tools/install-deps.sh"
    cmake -S "$root" -B "$build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Debug \
        -DFUSECELL_SANITIZE=ON \
        -DFUSECELL_WERROR=ON \
        -DFUSECELL_BUILD_TESTS=ON
    cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target fusecell fusecell-save-check
fi

# A sanitizer report in a game or a start ends it with an abort, which the run counts as a failure.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/fusecell-kill-test.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
results="$scratch/results"
mkdir -p "$results"
# Only the folders this test keeps are removed, never the folder itself.
rm -rf "$out"/run-*

# The kill delays in ms, for each strategy and for a first start in a fresh folder (tutorial
# and first game) or a returning player's start, measured first: as many folders at once as the
# runs will use, each timing a first game, a start that stops after one frame and a second
# game, so that the times are this machine's and build's under the test's own load. A first
# start is killed at any moment up to its median length, start-up included; a returning one
# after the median start-up and within the first half of the rest of a median game, since the
# next start resumes it and its next kill lands further on.
measure_delays() {
    local strategy="$1" folder
    if [ -n "${FUSECELL_KILL_TEST_DELAY_MS:-}" ]; then
        delay_from[$strategy-first]=0
        delay_span[$strategy-first]="$FUSECELL_KILL_TEST_DELAY_MS"
        delay_from[$strategy-returning]=0
        delay_span[$strategy-returning]="$FUSECELL_KILL_TEST_DELAY_MS"
        return
    fi
    for ((folder = 0; folder < jobs; folder++)); do
        (
            data="$scratch/calibrate-$strategy-$folder"
            mkdir -p "$data"
            for start in first startup returning; do
                frames=()
                [ "$start" = startup ] && frames=(1)
                started=$(date +%s%N)
                "$game" --headless "${frames[@]}" --autoplay "$strategy" \
                    --seed "$((seed + folder))" --data-dir "$data" >/dev/null 2>&1 || true
                echo $((($(date +%s%N) - started) / 1000000)) >>"$scratch/calibrate-$strategy-$start"
            done
            rm -rf "$data"
        ) &
    done
    wait
    local first startup returning
    first="$(median "$scratch/calibrate-$strategy-first")"
    startup="$(median "$scratch/calibrate-$strategy-startup")"
    returning="$(median "$scratch/calibrate-$strategy-returning")"
    delay_from[$strategy-first]=0
    delay_span[$strategy-first]=$((first > 1 ? first : 1))
    delay_from[$strategy-returning]=$startup
    delay_span[$strategy-returning]=$((returning > startup + 2 ? (returning - startup) / 2 : 1))
}
median() {
    sort -n "$1" | awk '{ ms[NR] = $1 } END { print ms[int((NR + 1) / 2)] }'
}
declare -A delay_from delay_span
measure_delays greedy
measure_delays random

# One run: KILLS games killed in one data folder, each followed by the checks. Writes its
# figures to results/<run> as "name value" lines; a failed check is also kept in failure.txt.
run_one() {
    local run="$1"
    local folder="$scratch/run-$run"
    local data="$folder/data"
    local strategies=(greedy random) generators=(lomir varek) videos=(ready slow offline)
    local strategy="${strategies[$((run % 2))]}"
    local generator="${generators[$(((run / 2) % 2))]}"
    RANDOM=$((seed + run))
    local ads="${videos[$((RANDOM % 3))]}"
    local killed=0 ended=0 during_save=0 other_temp=0 old=0 new=0 torn=0 unresumed=0 failed=0
    local in_progress=0 finished=0 missing=0 tutorial=0
    mkdir -p "$data"
    # The shell's own notes ("Killed") go to a file that is kept only with a failed run.
    exec 2>"$folder/shell.txt"
    fail() {
        echo "kill $cycle: $*" >>"$folder/failure.txt"
    }
    local cycle
    for ((cycle = 1; cycle <= kills; cycle++)); do
        local game_seed=$(((RANDOM << 15) | RANDOM))
        local start=first
        if grep -qs '"tut_userdef": *true' "$data/settings.json"; then
            start=returning
        fi
        local delay=$((delay_from[$strategy-$start] * 1000 + RANDOM % 1000 * delay_span[$strategy-$start]))
        local arguments="--headless --autoplay $strategy --generator $generator --ads $ads --seed $game_seed"
        echo "kill $cycle: fusecell $arguments --data-dir DATA, killed after $((delay / 1000)) ms" \
            >>"$folder/runs.txt"
        rm -f "$folder/before.sav"
        if [ -e "$data/data.sav" ]; then
            cp "$data/data.sav" "$folder/before.sav"
        fi

        # shellcheck disable=SC2086 # the arguments are words of our own
        "$game" $arguments --data-dir "$data" >>"$folder/runs.txt" 2>/dev/null &
        local pid=$!
        sleep "$((delay / 1000000)).$(printf '%06d' $((delay % 1000000)))"
        kill -KILL "$pid" 2>/dev/null || true
        local status=0
        wait "$pid" || status=$?
        if [ "$status" -eq 137 ]; then
            killed=$((killed + 1))
        elif [ "$status" -eq 0 ]; then
            ended=$((ended + 1))
        else
            failed=$((failed + 1))
            fail "the game exited with $status before its kill"
        fi

        # A leftover temporary file of the killed program: the kill landed during a save.
        local leftover
        for leftover in "$data"/*."$pid".*.tmp; do
            [ -e "$leftover" ] || continue
            if [[ "$leftover" == "$data/data.sav.$pid."* ]]; then
                during_save=$((during_save + 1))
            else
                other_temp=$((other_temp + 1))
            fi
        done
        if [ -e "$folder/before.sav" ] && [ ! -e "$data/data.sav" ]; then
            torn=$((torn + 1))
            fail "data.sav is gone"
            break
        elif [ ! -e "$data/data.sav" ] || cmp -s "$folder/before.sav" "$data/data.sav"; then
            old=$((old + 1))
        else
            new=$((new + 1))
        fi

        local summary
        if ! summary="$("$checker" "$data" "$folder/resume.script" 2>"$folder/check.txt")"; then
            torn=$((torn + 1))
            fail "torn: $summary"
            cat "$folder/check.txt" >>"$folder/failure.txt"
            break
        fi
        case "$summary" in
        *"game in progress"*) in_progress=$((in_progress + 1)) ;;
        *"finished game"*) finished=$((finished + 1)) ;;
        *) missing=$((missing + 1)) ;;
        esac
        if [[ "$summary" == *"tutorial ahead"* ]]; then
            tutorial=$((tutorial + 1))
        fi

        if ! "$game" --script "$folder/resume.script" --data-dir "$data" \
            >"$folder/resume.txt" 2>"$folder/resume-log.txt"; then
            unresumed=$((unresumed + 1))
            fail "the next start did not resume $summary (resume.txt, resume-log.txt)"
            cp "$folder/resume.script" "$folder/resume-$cycle.script"
            break
        fi
    done
    {
        echo "killed $killed"
        echo "ended $ended"
        echo "during_save $during_save"
        echo "other_temp $other_temp"
        echo "old $old"
        echo "new $new"
        echo "torn $torn"
        echo "unresumed $unresumed"
        echo "failed $failed"
        echo "in_progress $in_progress"
        echo "finished $finished"
        echo "missing $missing"
        echo "tutorial $tutorial"
    } >"$results/$run"
    if [ -e "$folder/failure.txt" ]; then
        mkdir -p "$out"
        mv "$folder" "$out/run-$run"
        sed -i "s|$folder/|$out/run-$run/|g" "$out/run-$run/failure.txt"
    else
        rm -rf "$folder"
    fi
}

say_delays() {
    local strategy="$1"
    echo "$strategy at a first start up to ${delay_span[$strategy-first]} ms, later" \
        "${delay_from[$strategy-returning]} ms and up to ${delay_span[$strategy-returning]} ms more"
}
echo "run-kill-test: $runs runs of $kills kills, $jobs at a time; kills after a delay:" \
    "$(say_delays greedy); $(say_delays random)"
started=$(date +%s)
for ((run = 0; run < runs; run++)); do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    run_one "$run" &
done
wait

figures="$(cat "$results"/* | awk '{ sum[$1] += $2 } END { for (name in sum) print name, sum[name] }')"
figure() {
    awk -v name="$1" '$1 == name { print $2 }' <<<"$figures"
}
finished_runs=$(find "$results" -type f | wc -l)
problems=$(($(figure torn) + $(figure unresumed) + $(figure failed) + runs - finished_runs))
echo "kill-test: $runs runs, $(figure killed) kills, $(figure torn) torn saves," \
    "$(figure unresumed) failed resumes"
echo "run-kill-test: $(figure during_save) kills while a data.sav temporary file existed," \
    "$(figure other_temp) other temporary files left; data.sav after a kill was the old one" \
    "$(figure old) times, a new one $(figure new) times"
echo "run-kill-test: saves after a kill: $(figure in_progress) games in progress," \
    "$(figure finished) finished games, $(figure missing) none; $(figure tutorial) with the" \
    "tutorial ahead; $(figure ended) games ended before their kill; $(($(date +%s) - started)) s"
if [ "$(figure killed)" -gt 0 ] && [ "$(figure during_save)" -eq 0 ]; then
    echo "run-kill-test: no kill landed during a save; more runs (or FUSECELL_KILL_TEST_DELAY_MS)" \
        "would reach one"
fi
if [ "$problems" -ne 0 ]; then
    echo "run-kill-test: FAILED: $(figure failed) games failed on their own, $((runs - finished_runs))" \
        "runs did not finish; the failed runs are in $out/" >&2
    find "$out" -name failure.txt -exec cat {} + 2>/dev/null | head -20 >&2
    exit 1
fi
