#!/usr/bin/env bash
# Measures how much of one core the game takes in a still window: starts it under a virtual
# display with a fresh data folder (tutorials already seen), lets it settle, then samples the
# process's CPU time from /proc. Usage: tools/measure-idle.sh [PROGRAM [GAME OPTIONS...]]
# (default build-game/fusecell; the options go to the game, e.g. --ads offline).
# FUSECELL_IDLE_SETTLE and FUSECELL_IDLE_SAMPLE change the 5 s settle and sample times (whole
# seconds).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="${1:-$root/build-game/fusecell}"
shift || true
settle="${FUSECELL_IDLE_SETTLE:-5}"
sample="${FUSECELL_IDLE_SAMPLE:-5}"

if [ ! -x "$program" ]; then
    echo "measure-idle: no program at $program (build it with tools/run-game.sh first)" >&2
    exit 1
fi
source "$root/tools/tool-packages.sh"
install_missing_packages xvfb

work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
    for pid in "$game_pid" "$xvfb_pid"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Utime plus stime in clock ticks: fields 14 and 15, counted after the command name, which
# may hold spaces.
cpu_ticks() {
    local stat
    stat="$(cat "/proc/$1/stat")"
    stat="${stat##*) }"
    # shellcheck disable=SC2086
    set -- $stat
    echo $((${12} + ${13}))
}

# The server picks a free display and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1024x900x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "measure-idle: the virtual display did not start" >&2
    exit 1
fi
display=":$(head -n1 "$work/display")"

mkdir -p "$work/data"
echo '{"tut_userdef": true, "adstut_userdef": true}' >"$work/data/settings.json"
DISPLAY="$display" SDL_AUDIODRIVER=dummy "$program" --resources "$root" --data-dir "$work/data" \
    --sound off --music off "$@" >"$work/game.log" 2>&1 &
game_pid=$!

sleep "$settle"
if ! kill -0 "$game_pid" 2>/dev/null; then
    echo "measure-idle: the game ended early:" >&2
    cat "$work/game.log" >&2
    exit 1
fi

hz="$(getconf CLK_TCK)"
game_before="$(cpu_ticks "$game_pid")"
server_before="$(cpu_ticks "$xvfb_pid")"
start="$(date +%s.%N)"
# Half-second slices show the still stretches apart from the game's own short animations.
slices=()
previous="$game_before"
for _ in $(seq $((sample * 2))); do
    sleep 0.5
    now="$(cpu_ticks "$game_pid")"
    slices+=("$((now - previous))")
    previous="$now"
done
game_after="$previous"
server_after="$(cpu_ticks "$xvfb_pid")"
end="$(date +%s.%N)"

awk -v g="$((game_after - game_before))" -v s="$((server_after - server_before))" \
    -v hz="$hz" -v start="$start" -v end="$end" -v slices="${slices[*]}" 'BEGIN {
        wall = end - start
        printf "idle CPU over %.1f s: game %.2f %% of one core, display server %.2f %%\n",
            wall, 100 * g / hz / wall, 100 * s / hz / wall
        count = split(slices, slice, " ")
        line = "game per 0.5 s (%):"
        for (i = 1; i <= count; ++i) {
            line = line sprintf(" %.0f", 100 * slice[i] / hz / 0.5)
        }
        print line
    }'
