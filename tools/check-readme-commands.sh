#!/usr/bin/env bash
# Runs the cheap commands of README.md and docs/ with exactly their words against a built tree,
# so a command the documents show cannot quietly stop working: help and version of both
# programs, the exit codes of command-line mistakes, the example script of docs/scripts.md and
# the whole-game test scripts, a bot game, a replay, the preview, and the simulator on a few
# games. Without a display, as on a fresh machine or in CI.
#
# Usage: bash tools/check-readme-commands.sh BUILD_DIR      (the folder holding fusecell)
# Prints one line per command and exits 1 when any did not do what the documents say.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:?usage: check-readme-commands.sh BUILD_DIR}"
build="$(cd "$build" && pwd)"

# The documents' commands run from the root of a checkout whose game build is build-game/: a
# scratch folder gives them that, with the built tree and the test scripts linked in, and holds
# every folder their mktemp makes.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
ln -s "$build" "$work/build-game"
ln -s "$root/tests" "$work/tests"
ln -s "$root/tools" "$work/tools"
mkdir "$work/tmp"
export TMPDIR="$work/tmp"
unset DISPLAY WAYLAND_DISPLAY
cd "$work" || exit 1

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# The indented command lines of a document that start with PREFIX, as written.
commands_of() {
    grep -E "^    $2" "$root/$1" | sed -E 's/^    //'
}

# Runs one documented line through bash; its output goes to $work/out.
run_line() {
    bash -c "$1" >"$work/out" 2>&1
}

# A line the documents must hold word for word, or the check would test something else.
documented() {
    if ! grep -qxF "    $2" "$root/$1"; then
        fail "$1 no longer shows: $2"
        return 1
    fi
}

expect_run() { # DOC LINE STATUS TEXT: the line exits with STATUS and prints TEXT
    local doc="$1" line="$2" status="$3" text="$4" got
    documented "$doc" "$line" || return
    run_line "$line"
    got=$?
    if [ "$got" -ne "$status" ]; then
        fail "$line: exit $got, not $status"; tail -n 5 "$work/out"
    elif ! grep -qF -- "$text" "$work/out"; then
        fail "$line: no \"$text\" in its output"; tail -n 5 "$work/out"
    else
        echo "ok: $line (exit $got)"
    fi
}

version="$(sed -nE 's/^project\(FuseCell VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")"
expect_run README.md "build-game/fusecell --help" 0 "Usage: build-game/fusecell"
expect_run README.md "build-game/fusecell --version" 0 "fusecell $version"
expect_run README.md "build-game/fusecell-sim --version" 0 "fusecell-sim $version"
expect_run docs/simulator.md "build-game/fusecell-sim --version" 0 "fusecell-sim $version"
expect_run README.md "build-game/fusecell-sim --help" 0 "Usage: build-game/fusecell-sim"
expect_run docs/simulator.md \
    "build-game/fusecell-sim --games 4 --strategy greedy --seed 1 --out results --shard 5/5" 2 \
    "fusecell-sim: --shard 5/5 asks for more shards than the run's 4 games (try --help)"
# Its comparison, with no mine.json here: refused before any game.
expect_run docs/simulator.md \
    "build-game/fusecell-sim compare --a res/balance.json --b mine.json --games 2000 --seed 1 --out ab" \
    2 "cannot read the balance file"

# The table of command-line mistakes: each line says its exit code ("# exit N: why").
while IFS= read -r line; do
    command="${line%%#*}"
    command="${command%"${command##*[![:space:]]}"}"
    status="$(sed -E 's/.*# exit ([0-9]+).*/\1/' <<<"$line")"
    expect_run README.md "$line" "$status" "(try --help)"
done < <(commands_of README.md 'build-game/[^ ]+ .*# exit [0-9]+')

# The example of docs/scripts.md, saved under the name the document gives, then its commands.
awk '/^## Example/ { inside = 1; next }
     inside && /^    / { sub(/^    /, ""); print; started = 1; next }
     inside && started && !/^$/ { exit }' "$root/docs/scripts.md" >"$work/first-step.script"
example="$(awk '/^    data=/ { inside = 1 } inside && /^    / { sub(/^    /, ""); print; next }
                inside { exit }' "$root/docs/scripts.md")"
if run_line "$example" && grep -qF "fusecell: script first-step.script passed in" "$work/out" &&
    [ -n "$(find "$work/tmp" -name after-first-step.png -size +0)" ]; then
    echo "ok: the example of docs/scripts.md ($(grep -oE 'passed in [0-9]+ frames' "$work/out"))"
    passed_in="$(grep -oE 'passed in [0-9]+ frames' "$work/out")"
    grep -qF "$passed_in" "$root/docs/scripts.md" || fail "docs/scripts.md: the example now $passed_in"
else
    fail "the example of docs/scripts.md"; tail -n 5 "$work/out"
fi

# The whole-game test scripts, each as docs/scripts.md and the README run them.
while IFS= read -r line; do
    expect_run docs/scripts.md "$line" 0 "passed in"
done < <(commands_of docs/scripts.md 'build-game/fusecell --script tests/')
expect_run README.md \
    'build-game/fusecell --script tests/scenarios/scripts/tutorial.script --data-dir "$(mktemp -d)"' \
    0 "passed in"

# A bot game, a recording played back, the preview and the simulator on a few games.
expect_run README.md \
    'build-game/fusecell --autoplay greedy --headless --seed 1 --data-dir "$(mktemp -d)"' \
    0 "fusecell: autoplay greedy: no move left"
# The lines of the replay example: its block starts at data=.
replay="$(awk '/^    data=/ { inside = 1 } inside && /^    / { sub(/^    /, ""); print; next }
               inside { exit }' "$root/docs/replays.md")"
if [ -n "$replay" ] && run_line "$replay" &&
    grep -qF "data.sav matches the recording" "$work/out"; then
    echo "ok: the replay example of docs/replays.md"
else
    fail "the replay example of docs/replays.md"; tail -n 5 "$work/out"
fi
expect_run README.md "build-game/fusecell-preview --out preview" 0 "MainScene.png"
sim="$(commands_of README.md 'build-game/fusecell-sim --games')"
if [ -z "$sim" ]; then
    fail "README.md shows no simulator run"
else
    # The README's run, on three games into the scratch folder.
    few="$(sed -E 's/--games [0-9]+/--games 3/; s/--out ([^ ]+)/--out tmp\/\1/' <<<"$sim")"
    if run_line "$few" && [ -s "tmp/results/summary.json" ]; then
        echo "ok: $few"
    else
        fail "$few"; tail -n 5 "$work/out"
    fi
fi
# The loopback example of spreading a run's shards, on three games: the merge of its shards is
# what one run of the same games writes.
shards="$(commands_of docs/simulator.md 'bash tools/sim-shards.sh')"
if [ -z "$shards" ]; then
    fail "docs/simulator.md shows no sharded run"
else
    few="$(sed -E 's/--games [0-9]+/--games 3/; s/sim-shards.sh ([0-9]+) ([^ ]+)/sim-shards.sh \1 tmp\/\2/' \
        <<<"$shards")"
    whole="$(sed -E 's/bash tools\/sim-shards.sh [0-9]+ ([^ ]+)/build-game\/fusecell-sim --out tmp\/whole/' \
        <<<"$few")"
    if run_line "$few" && grep -qF "fusecell-sim: merged 3 shards, 3 games" "$work/out" &&
        run_line "$whole" && merged="tmp/$(sed -E 's/.*sim-shards.sh [0-9]+ ([^ ]+).*/\1/' <<<"$shards")" &&
        cmp -s tmp/whole/summary.json "$merged/summary.json" &&
        cmp -s tmp/whole/games.csv "$merged/games.csv"; then
        echo "ok: $few"
    else
        fail "$few (merged equal to $whole)"; tail -n 5 "$work/out"
    fi
fi

if [ "$failures" -gt 0 ]; then
    echo "check-readme-commands: $failures command(s) did not do what the documents say"
    exit 1
fi
echo "check-readme-commands: every command checked did what the documents say"
