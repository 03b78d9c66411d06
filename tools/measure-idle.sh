#!/usr/bin/env bash
# Measures how much of one core a still window takes, the game's process and the display
# server's together, in the four still states: offline (no video to offer), videos ready, the
# pause popup open, the game-over popup. Each state runs in a virtual display of its own with a
# fresh data folder (tutorials already seen); after the settle time without input the two
# processes' CPU time is read from /proc over the sample time. Beside them: the same for a plain
# SDL program that opens a window of the same size and only waits for events
# (bench/plain/PlainSdlWaitLoop.cpp), the floor. The last line is the worst state.
#
# Usage: tools/measure-idle.sh [PROGRAM [GAME OPTIONS...]]
#   PROGRAM            the game (default build-game/fusecell); the options go to every run
# Environment (whole seconds, for trying it out; the defaults are what "still" means):
#   FUSECELL_IDLE_SETTLE  time without input before sampling (default 60)
#   FUSECELL_IDLE_SAMPLE  sampling time (default 60)
#   FUSECELL_IDLE_WINDOW  window size in points (default 450x800, the game's own)
#   FUSECELL_IDLE_STATES  the states to measure, of: offline ready pause gameover (default all)
#   FUSECELL_IDLE_SHOTS   a folder: each state's screen is grabbed there after its sample
# The wait loop is build-bench/PlainSdlWaitLoop when the benchmark build has it; otherwise the
# tool compiles it into its own temporary folder with c++ and sdl2-config.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="${1:-$root/build-game/fusecell}"
shift || true
settle="${FUSECELL_IDLE_SETTLE:-60}"
sample="${FUSECELL_IDLE_SAMPLE:-60}"
window="${FUSECELL_IDLE_WINDOW:-450x800}"
states="${FUSECELL_IDLE_STATES:-offline ready pause gameover}"

for value in "$settle" "$sample"; do
    if ! [[ "$value" =~ ^[0-9]+$ ]] || [ "$value" -lt 1 ]; then
        echo "measure-idle: settle and sample times are whole seconds of at least 1" >&2
        exit 2
    fi
done
if ! [[ "$window" =~ ^([0-9]+)x([0-9]+)$ ]]; then
    echo "measure-idle: FUSECELL_IDLE_WINDOW is WIDTHxHEIGHT, such as 450x800" >&2
    exit 2
fi
window_width="${BASH_REMATCH[1]}"
window_height="${BASH_REMATCH[2]}"
if [ ! -x "$program" ]; then
    echo "measure-idle: no program at $program (build it with tools/run-game.sh first)" >&2
    exit 1
fi
source "$root/tools/tool-packages.sh"
install_missing_packages xvfb xdotool

work="$(mktemp -d)"
pids=()
stop_started() {
    for pid in "${pids[@]}"; do
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
}
cleanup() {
    stop_started
    rm -rf "$work"
}
trap cleanup EXIT

plain="$root/build-bench/bench/PlainSdlWaitLoop"
if [ ! -x "$plain" ]; then
    plain="$work/PlainSdlWaitLoop"
    # shellcheck disable=SC2046
    c++ -O2 -std=c++17 "$root/bench/plain/PlainSdlWaitLoop.cpp" -o "$plain" \
        $(sdl2-config --cflags --libs)
fi

# Utime plus stime in clock ticks, every thread's: fields 14 and 15, counted after the
# command name, which may hold spaces.
cpu_ticks() {
    local stat
    stat="$(cat "/proc/$1/stat")"
    stat="${stat##*) }"
    # shellcheck disable=SC2086
    set -- $stat
    echo $((${12} + ${13}))
}

# start_display: a virtual display of its own (the server picks a free number and writes it
# to fd 3); sets display and server_pid.
start_display() {
    local number_file="$work/display.$1"
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$number_file" \
        >"$work/xvfb.$1.log" 2>&1 &
    server_pid=$!
    pids+=("$server_pid")
    for _ in $(seq 100); do
        [ -s "$number_file" ] && break
        sleep 0.1
    done
    if [ ! -s "$number_file" ]; then
        echo "measure-idle: the virtual display did not start" >&2
        exit 1
    fi
    display=":$(head -n1 "$number_file")"
}

stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# A saved game on which no piece fits: the game script's board one piece from the end with its
# last free cell (column 2, row 2, board record 14) holding a 4 among 5s, and no free cell
# counted, and a best above its score, so that the popup is the plain one, not a new record's.
# Resumed, the game ends at once with the game-over popup.
write_stuck_game() {
    cp "$root/tests/scenarios/scripts/start/one-piece-from-the-end.sav" "$1/data.sav"
    printf '\x00\x00\x00\x00\x04\x00\x00\x00' |
        dd of="$1/data.sav" bs=1 seek=$((1 + 8 * 14)) conv=notrunc status=none
    printf '\x00\x00\x00\x00' | dd of="$1/data.sav" bs=1 seek=490 conv=notrunc status=none
    printf '\xe8\x03\x00\x00' | dd of="$1/data.sav" bs=1 seek=502 conv=notrunc status=none
}

# sample PID SERVER_PID: CPU share of one core of each over the sample time, "game server".
sample() {
    local hz game_before server_before start end
    hz="$(getconf CLK_TCK)"
    game_before="$(cpu_ticks "$1")"
    server_before="$(cpu_ticks "$2")"
    start="$(date +%s.%N)"
    sleep "$sample"
    local game_after server_after
    game_after="$(cpu_ticks "$1")"
    server_after="$(cpu_ticks "$2")"
    end="$(date +%s.%N)"
    awk -v g="$((game_after - game_before))" -v s="$((server_after - server_before))" \
        -v hz="$hz" -v start="$start" -v end="$end" \
        'BEGIN { wall = end - start; printf "%.2f %.2f\n", 100 * g / hz / wall, 100 * s / hz / wall }'
}

# measure_state STATE: starts the game in that state, lets it settle, prints "game server".
measure_state() {
    local state="$1" data="$work/data.$1" options=(--ads offline)
    shift
    mkdir -p "$data"
    echo '{"tut_userdef": true, "adstut_userdef": true}' >"$data/settings.json"
    case "$state" in
    ready) options=(--ads ready) ;;
    gameover) write_stuck_game "$data" ;;
    esac
    # It runs in a subshell of its own, whose programs the script's own trap never sees.
    trap stop_started EXIT
    start_display "$state"
    DISPLAY="$display" SDL_AUDIODRIVER=dummy "$program" --resources "$root" --data-dir "$data" \
        --sound off --music off --window "$window" "${options[@]}" "$@" \
        >"$work/game.$state.log" 2>&1 &
    local game_pid=$!
    pids+=("$game_pid")
    if [ "$state" = pause ]; then
        local id
        id="$(DISPLAY="$display" timeout 30 xdotool search --sync --onlyvisible --pid "$game_pid" |
            head -n1)" || true
        if [ -z "$id" ]; then
            echo "measure-idle: the game's window did not show" >&2
            exit 1
        fi
        # The game screen must be up before the back key means pause.
        sleep 3
        DISPLAY="$display" xdotool windowfocus --sync "$id" key Escape
    fi
    sleep "$settle"
    if ! kill -0 "$game_pid" 2>/dev/null; then
        echo "measure-idle: the game ended early in state $state:" >&2
        cat "$work/game.$state.log" >&2
        exit 1
    fi
    sample "$game_pid" "$server_pid"
    if [ -n "${FUSECELL_IDLE_SHOTS:-}" ]; then
        mkdir -p "$FUSECELL_IDLE_SHOTS" &&
            DISPLAY="$display" import -window root "$FUSECELL_IDLE_SHOTS/$state.png" ||
            echo "measure-idle: no grab of the $state screen" >&2
    fi
    stop "$game_pid"
    stop "$server_pid"
}

measure_plain() {
    trap stop_started EXIT
    start_display plain
    DISPLAY="$display" "$plain" "$window_width" "$window_height" >"$work/plain.log" 2>&1 &
    local plain_pid=$!
    pids+=("$plain_pid")
    # Nothing to settle but the window's first frame.
    sleep 2
    if ! kill -0 "$plain_pid" 2>/dev/null; then
        echo "measure-idle: the plain SDL wait loop ended early:" >&2
        cat "$work/plain.log" >&2
        exit 1
    fi
    sample "$plain_pid" "$server_pid"
    stop "$plain_pid"
    stop "$server_pid"
}

describe() {
    case "$1" in
    offline) echo "offline" ;;
    ready) echo "videos ready" ;;
    pause) echo "pause popup open" ;;
    gameover) echo "game-over popup" ;;
    *)
        echo "measure-idle: no still state called $1 (offline ready pause gameover)" >&2
        exit 2
        ;;
    esac
}

for state in $states; do
    describe "$state" >/dev/null
done
echo "still window ${window}, ${settle} s settled, ${sample} s sampled; % of one core"
read -r plain_game plain_server < <(measure_plain)
printf '%-18s %8s %8s %8s   %s\n' "state" "game" "server" "together" \
    "plain SDL wait loop (together)"
worst_share=-1
worst_state=""
for state in $states; do
    read -r game server < <(measure_state "$state" "$@")
    together="$(awk -v g="$game" -v s="$server" 'BEGIN { printf "%.2f", g + s }')"
    plain_together="$(awk -v g="$plain_game" -v s="$plain_server" 'BEGIN { printf "%.2f", g + s }')"
    printf '%-18s %8s %8s %8s   %s\n' "$(describe "$state")" "$game" "$server" "$together" \
        "$plain_together"
    if awk -v a="$together" -v b="$worst_share" 'BEGIN { exit !(a > b) }'; then
        worst_share="$together"
        worst_state="$(describe "$state")"
    fi
done
printf 'idle worst: %.1f %% of a core (game and display server), %s\n' "$worst_share" \
    "$worst_state"
