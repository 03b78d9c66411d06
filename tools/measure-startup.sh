#!/usr/bin/env bash
# Whole-process start-up and peak memory of fusecell beside a plain SDL program that loads the
# same five sprite-sheet pictures and draws one frame (bench/plain/PlainSdlFirstFrame.cpp).
# Runs are interleaved so a busy machine slows every program alike; medians are reported.
#
#   tools/measure-startup.sh [--build DIR] [--runs N] [--frames N] [--also FUSECELL_BINARY]...
#
# --build   a Release build with FUSECELL_BUILD_BENCH=ON (default: build-bench)
# --runs    start-up runs of each program (default 21); memory is taken over 3 runs
# --frames  frames of the headless run whose peak memory is reported (default 600)
# --also    another fusecell binary to measure in the same run (an older build, say)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-bench"
runs=21
frames=600
others=()
while [ $# -gt 0 ]; do
    case "$1" in
    --build) build="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    --also) others+=("$2"); shift 2 ;;
    *) echo "measure-startup: unknown argument $1" >&2; exit 2 ;;
    esac
done

# GNU time reports the peak memory.
source "$root/tools/tool-packages.sh"
install_missing_packages time
plain="$build/bench/PlainSdlFirstFrame"
programs=("$build/fusecell" "${others[@]}")
for binary in "$plain" "${programs[@]}"; do
    if [ ! -x "$binary" ]; then
        echo "measure-startup: $binary is missing; build with -DFUSECELL_BUILD_BENCH=ON" >&2
        exit 1
    fi
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# A measured program is named "plain" or by the index of its fusecell binary.
run_plain() { "$plain" "$root" "$1" >/dev/null 2>&1; }
run_program() {
    local data="$scratch/data-$1"
    mkdir -p "$data"
    "${programs[$1]}" --headless "$2" --data-dir "$data" --resources "$root" >/dev/null 2>&1
}
run() { if [ "$1" = plain ]; then run_plain "$2"; else run_program "$1" "$2"; fi; }

names=(plain)
for index in "${!programs[@]}"; do
    names+=("$index")
done

# Microseconds of wall time of one run to the first frame.
time_once() {
    local start end
    start="${EPOCHREALTIME/./}"
    run "$1" 1
    end="${EPOCHREALTIME/./}"
    echo $((end - start))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

label() {
    if [ "$1" = plain ]; then echo "plain SDL"; else echo "${programs[$1]#"$root"/}"; fi
}

# A warm-up run of each, so the first timed run does not pay for a cold disk cache.
for name in "${names[@]}"; do
    run "$name" 1
done
for ((i = 0; i < runs; ++i)); do
    for name in "${names[@]}"; do
        time_once "$name" >>"$scratch/time-$name"
    done
done

# Peak resident memory in KB: the plain program draws one frame, fusecell runs --frames.
for ((i = 0; i < 3; ++i)); do
    for name in "${names[@]}"; do
        if [ "$name" = plain ]; then
            /usr/bin/time -f %M -o "$scratch/rss" "$plain" "$root" 1 >/dev/null 2>&1
        else
            mkdir -p "$scratch/data-$name"
            /usr/bin/time -f %M -o "$scratch/rss" "${programs[$name]}" --headless "$frames" \
                --data-dir "$scratch/data-$name" --resources "$root" >/dev/null 2>&1
        fi
        tail -n 1 "$scratch/rss" >>"$scratch/rss-$name"
    done
done

plain_us="$(median <"$scratch/time-plain")"
printf '%-40s %12s %8s %14s\n' "program" "start-up ms" "ratio" "peak RSS MB"
for name in "${names[@]}"; do
    us="$(median <"$scratch/time-$name")"
    kb="$(median <"$scratch/rss-$name")"
    printf '%-40s %12.1f %8.2f %14.1f\n' "$(label "$name")" "$(awk -v u="$us" 'BEGIN { print u / 1000 }')" \
        "$(awk -v u="$us" -v p="$plain_us" 'BEGIN { print u / p }')" \
        "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')"
done
echo "medians of $runs start-up runs (to the first frame) and 3 memory runs" \
    "(fusecell: $frames headless frames; plain SDL: one frame)"
