#!/usr/bin/env bash
# Plays one simulator run as N shards at once on this machine, then merges them: the loopback
# example of spreading a run over machines (docs/simulator.md). Each shard is a fusecell-sim
# process of its own, started through `ssh localhost` when that answers without a password, or
# as a plain background process otherwise; the merged folder holds what the whole run gives.
#
#   bash tools/sim-shards.sh [--via auto|local|ssh] N OUT SIM-FLAGS...
#
# SIM-FLAGS are fusecell-sim's flags for the whole run, without --out and --shard (--games,
# --strategy, --seed, ...). Shard K's results go to OUT.shards/K (its progress to
# OUT.shards/K.log), the merge to OUT. Without --jobs in SIM-FLAGS each shard plays
# nproc/N games at once. FUSECELL_SIM names the simulator (default build-game/fusecell-sim).
# Exits with the merge's status (0 merged, 1 refused or a game failed), 2 for a bad call.
set -uo pipefail

sim="${FUSECELL_SIM:-build-game/fusecell-sim}"
via=auto
if [ "${1:-}" = "--via" ]; then
    via="${2:-}"
    shift 2 || true
fi
usage="usage: sim-shards.sh [--via auto|local|ssh] N OUT SIM-FLAGS..."
if [ $# -lt 3 ] || ! [[ "$1" =~ ^[1-9][0-9]*$ ]] || [[ ! "$via" =~ ^(auto|local|ssh)$ ]]; then
    echo "sim-shards: $usage" >&2
    exit 2
fi
shards="$1"
out="${2%/}"
shift 2
flags=("$@")
for flag in "${flags[@]}"; do
    case "$flag" in
    --out | --out=* | --shard | --shard=*)
        echo "sim-shards: $flag is the script's to give; $usage" >&2
        exit 2
        ;;
    esac
done
if [ ! -x "$sim" ]; then
    echo "sim-shards: no simulator at $sim (set FUSECELL_SIM or build it)" >&2
    exit 2
fi
if [[ " ${flags[*]} " != *" --jobs"* ]]; then
    cores="$(nproc 2>/dev/null || echo 2)"
    flags+=(--jobs "$(((cores + shards - 1) / shards))")
fi

# ssh only when it gets in without asking: a password prompt per shard would hang the run.
if [ "$via" = auto ]; then
    if command -v ssh >/dev/null &&
        ssh -o BatchMode=yes -o ConnectTimeout=3 localhost true >/dev/null 2>&1; then
        via=ssh
    else
        via=local
    fi
fi
echo "sim-shards: $shards shards as $([ "$via" = ssh ] && echo "ssh localhost sessions" ||
    echo "local processes")"

work="$out.shards"
mkdir -p "$work" || exit 1
here="$(pwd)"
pids=()
for ((k = 1; k <= shards; k++)); do
    command=("$sim" "${flags[@]}" --shard "$k/$shards" --out "$work/$k")
    if [ "$via" = ssh ]; then
        # The remote shell gets one line; each word quoted so folder names survive it.
        ssh -o BatchMode=yes localhost "cd $(printf '%q' "$here") && $(printf '%q ' "${command[@]}")" \
            >"$work/$k.log" 2>&1 &
    else
        "${command[@]}" >"$work/$k.log" 2>&1 &
    fi
    pids+=($!)
done

# A shard whose games failed still writes its results (exit 1); the merge lists those games.
for ((k = 1; k <= shards; k++)); do
    wait "${pids[k - 1]}"
    echo "sim-shards: shard $k/$shards ended with status $? ($(tail -n 1 "$work/$k.log"))"
done

folders=()
for ((k = 1; k <= shards; k++)); do
    folders+=("$work/$k")
done
"$sim" merge "${folders[@]}" --out "$out"
