#!/usr/bin/env bash
# Fails when an #include in src/ points up the layers, names a folder the table does not know,
# pulls SDL into the game or the engine core, or closes an include cycle.
#
# Usage: bash tools/check-layers.sh [SRC_DIR]      (default: the src/ beside this script)
# Prints one line per fault and exits 1 when there is any, 0 when there is none.
set -euo pipefail

src="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/src}"
if [[ ! -d "$src" ]]; then
    echo "check-layers: no such folder: $src" >&2
    exit 2
fi
cd "$src"

# The arrows allowed between the folders of src/: "FROM TO  why". An include inside one folder
# is always allowed; the engine's subfolders count as one layer, engine/sdl as another. A folder
# that is not named here on either side fails the check, so a new folder gets its row.
allowed_table='
engine/sdl engine      the SDL backend implements the engine interfaces: renderer, input, audio
model      engine      the value types log through the engine log and nothing else
common     engine      audio, preferences, screen metrics and layout helpers wrap engine services
platform   engine      the Java-side bridges call through the engine Java bridge
state      model       the state manager keeps live and saved copies of the model values
state      common      the state manager posts bus messages and reads the GameManager flags
state      platform    the save file and analytics go through the native services bridge
state      engine      files, settings store, random generator and log
views      model       each view keeps its own copy of the model values it shows
views      effects     the board and the areas hand their block and piece views to the effect node
views      common      sounds, screen metrics and bus message names
views      platform    the queue and the gift slot ask whether a rewarded video is ready
views      engine      views are scene nodes
effects    views       only the block and piece views and the cell geometry (EFFECTS_VIEWS below)
effects    model       grid positions and the scoring numbers shown in score texts
effects    common      sounds, screen metrics and bus message names
effects    engine      effects are scene nodes and actions
popups     common      popup stack singleton, layout helpers, sounds, bus message names
popups     platform    popups offer rewarded videos and call the native services
popups     engine      popups are scene nodes loaded from layout files
game       model       the game layer reads model values to drive the turn
game       state       the game layer owns the state manager
game       views       the game layer builds the board, the queue and the gift slot
game       effects     the game layer builds the effect node
game       popups      the game layer opens every popup through showPopup
game       platform    start-up starts the ad bridge and reads the service configuration
game       common      preferences, screen metrics, layout helpers, bus message names
game       engine      scenes, layers, touch listeners, actions
host       platform    the desktop stand-in answers the Java calls and calls the native methods back
host       engine      overlays are scene nodes; the Java bridge registry lives in the engine
replay     engine      a replay is recorded input events and the files that hold them
bot        game        the bot plays the game screen the game layer shows
bot        views       the bot reads the board, the queue and the gift slot to choose a move
bot        popups      the bot presses the buttons of the open popup
bot        effects     the bot waits for effects like a player does
bot        state       the bot may read the game state the screen is built from
bot        model       the bot reasons over model values and the scoring numbers
bot        platform    the bot may ask whether a rewarded video is ready
bot        common      preferences and screen metrics of the running game
bot        engine      the bot makes touches through the engine input events
'
# The program sits above every folder but the simulator, which runs the program and the bot
# and sits above everything; nothing includes either of them.
app_sees='engine engine/sdl model common platform state views effects popups game host replay bot'
sim_sees="$app_sees app"

# The headers of views/ that effects/ may include: the block and piece views it animates and the
# cell geometry it places them by. The board itself stays out of reach, so the effects never see
# the board that hands them its views and the two folders do not close a cycle.
effects_views='views/UIBlock.h views/UIGroup.h views/BoardCellGeometry.h'

# SDL appears only in the backend and in the program that opens the window (the message below
# names them too).
sdl_folders='engine/sdl app'

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
files="$work/files"
edges="$work/edges"
: >"$edges"
find . -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inl' \) |
    sed 's|^\./||' | LC_ALL=C sort >"$files"

# One line per include: file, line number, the include as written ("x/y.h" or <SDL.h>). A batch
# of files without includes makes grep, and so xargs, exit non-zero: that is not a fault.
{ xargs -a "$files" grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' /dev/null || true; } |
    sed -E 's/^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"][^>"]*[>"]).*/\1 \2 \3/' |
    LC_ALL=C awk -v table="$allowed_table" -v app_sees="$app_sees" -v sim_sees="$sim_sees" \
        -v effects_views="$effects_views" -v sdl_folders="$sdl_folders" -v files="$files" \
        -v edges="$edges" '
    function folder_of(path,    p) {
        split(path, p, "/")
        if (p[1] == "engine") return p[2] == "sdl" ? "engine/sdl" : "engine"
        return (p[1] in known && index(path, "/")) ? p[1] : ""
    }
    function dir_of(path) { return path ~ /\// ? substr(path, 1, match(path, /\/[^\/]*$/) - 1) : "" }
    function stem_of(path) { sub(/\.[^.\/]*$/, "", path); return path }
    function normalize(path,    parts, n, i, out, k, res) {
        n = split(path, parts, "/"); k = 0
        for (i = 1; i <= n; i++) {
            if (parts[i] == "." || parts[i] == "") continue
            if (parts[i] == ".." && k > 0) { k--; continue }
            out[++k] = parts[i]
        }
        res = out[1]
        for (i = 2; i <= k; i++) res = res "/" out[i]
        return res
    }
    # A quoted include is found beside the including file first, then from the root of src/.
    function resolve(file, inc,    beside) {
        beside = normalize(dir_of(file) "/" inc)
        if (dir_of(file) != "" && beside in exists) return beside
        return normalize(inc)
    }
    # A class is its header with its sources, including the .cpp files it is split into
    # (UIBoardCascade.cpp belongs to UIBoard.h); a source with no header of its own is its own.
    function component_of(path,    stem, dir, base, best, h, hb) {
        if (path in component) return component[path]
        stem = stem_of(path)
        if (path !~ /\.(cpp|inl)$/ || (stem ".h") in exists || (stem ".hpp") in exists)
            return component[path] = stem
        dir = dir_of(path); base = substr(stem, length(dir) + 2); best = ""
        for (h in headers_of_dir) {
            if (headers_of_dir[h] != dir) continue
            hb = substr(h, length(dir) + 2)
            if (length(hb) > length(best) && index(base, hb) == 1 &&
                substr(base, length(hb) + 1, 1) ~ /[A-Z0-9_]/)
                best = hb
        }
        return component[path] = (best == "" ? stem : (dir == "" ? best : dir "/" best))
    }
    function fault(msg) { print msg; faults++ }
    BEGIN {
        n = split(table, rows, "\n")
        for (i = 1; i <= n; i++) {
            if (split(rows[i], f, " ") < 2) continue
            known[f[1]]; known[f[2]]
            allowed[f[1] SUBSEP f[2]]
        }
        known["engine"]; known["app"]; known["sim"]
        n = split(app_sees, f, " "); for (i = 1; i <= n; i++) allowed["app" SUBSEP f[i]]
        n = split(sim_sees, f, " "); for (i = 1; i <= n; i++) allowed["sim" SUBSEP f[i]]
        n = split(effects_views, f, " "); for (i = 1; i <= n; i++) effects_may[f[i]]
        n = split(sdl_folders, f, " "); for (i = 1; i <= n; i++) sdl_may[f[i]]
        while ((getline line < files) > 0) {
            exists[line]
            if (line ~ /\.(h|hpp)$/) headers_of_dir[stem_of(line)] = dir_of(line)
        }
        for (line in exists)
            if (folder_of(line) == "")
                fault(line ": is in a folder the layer table does not know")
    }
    {
        file = $1; lineno = $2; inc = $3; from = folder_of(file)
        if (inc ~ /^</) {
            if (inc ~ /^<SDL/ && from != "" && !(from in sdl_may))
                fault(file ":" lineno ": includes " inc " (SDL only in engine/sdl and app)")
            next
        }
        gsub(/"/, "", inc)
        target = resolve(file, inc)
        if (!(target in exists)) {
            fault(file ":" lineno ": includes " inc " (no such file under src/)")
            next
        }
        to = folder_of(target)
        print file, target > edges
        if (from == "" || to == "") next
        if (from != to) {
            # An arrow against the table is told here and kept out of the cycle search below:
            # one upward include would otherwise close a cycle with every path back down.
            if (!((from SUBSEP to) in allowed)) {
                fault(file ":" lineno ": includes " target " (folder " from " -> " to " not allowed)")
                next
            }
            if (from == "effects" && to == "views" && !(target in effects_may))
                fault(file ":" lineno ": includes " target " (folder effects -> views allowed only for " effects_views ")")
        }
        cu = component_of(file); cv = component_of(target)
        if (cu != cv && !((cu SUBSEP cv) in comp_edge)) {
            comp_edge[cu SUBSEP cv] = file " includes " target
            succ[cu] = succ[cu] " " cv
            if (folder_of(cu) != folder_of(cv)) cross[cu SUBSEP cv]
        }
    }
    # A class depending on a class of another folder that depends back on it is a cycle between
    # the layers even when no single file closes it: look for a way back along every cross-folder
    # arrow the table allows. (Classes of one folder may know each other, like a node and its
    # director.) With the table as it is, only effects and views can meet this way.
    END {
        for (e in cross) {
            split(e, uv, SUBSEP); u = uv[1]; v = uv[2]
            delete seen; delete prev; head = 1; tail = 1; queue[1] = v; seen[v]; found = 0
            while (head <= tail && !found) {
                x = queue[head++]
                m = split(succ[x], nexts, " ")
                for (j = 1; j <= m; j++) {
                    y = nexts[j]
                    if (y in seen) continue
                    seen[y]; prev[y] = x; queue[++tail] = y
                    if (y == u) { found = 1; break }
                }
            }
            if (!found) continue
            k = 0; x = u
            while (x != v) { path[++k] = x; x = prev[x] }
            path[++k] = v
            # path runs u <- ... <- v; the cycle is u -> v -> ... -> u. Name it from its
            # smallest member so that each cycle is told once.
            len = k; for (j = 1; j <= len; j++) ring[j] = path[len - j + 1]
            start = 1; for (j = 2; j <= len; j++) if (ring[j] < ring[start]) start = j
            text = ""; why = ""
            for (j = 0; j <= len; j++) {
                a = ring[(start + j - 1) % len + 1]
                text = text (j ? " -> " : "") a
                if (j < len) why = why (j ? "; " : "") comp_edge[a SUBSEP ring[(start + j) % len + 1]]
            }
            if (!(text in told)) { told[text]; cycles[text] = why }
        }
        for (text in cycles) fault("class cycle across folders: " text " (" cycles[text] ")")
        exit faults ? 1 : 0
    }' || status=$?
status="${status:-0}"

# File by file, the include graph must have no cycle at all; tsort names the files of each one.
if ! tsort "$edges" >/dev/null 2>"$edges.loops"; then
    awk '/input contains a loop/ { if (n) print "include cycle: " ring " -> " first; n = 0; next }
         { sub(/^tsort: /, ""); if (!n++) { first = $0; ring = $0 } else ring = ring " -> " $0 }
         END { if (n) print "include cycle: " ring " -> " first }' "$edges.loops"
    status=1
fi
exit "$status"
