// Lookahead search: a beam over lines of drops, deduplicated by the board they leave.
#include "bot/LookaheadSearch.h"

#include "bot/BoardEvaluation.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// One line of drops: the board it leaves, its points, the queue pieces still to place and
// the first drop it started with.
struct Line {
    // In remaining, bit j is set while held[j] is still to be placed. The root is an index into
    // the caller's list of first drops and passes unchanged to every later line, so the winner can
    // name its opening move.
    Board board;
    int gained = 0;
    unsigned remaining = 0;
    int root = 0;
    double estimate = 0.0;
};

// Points and root are left out of the key, so lines that differ only in those meet in prune(),
// which keeps one.
uint64_t keyOf(const Line& line) {
    // FNV-1a over the cells and the pieces left: orders that reach the same board with the
    // same pieces left are one line.
    unsigned char bytes[sizeof(Board)];
    // The hash runs over the raw bytes, so Board has to stay trivially copyable, with no pointers
    // to cells held elsewhere.
    std::memcpy(bytes, &line.board, sizeof(Board));
    uint64_t hash = 1469598103934665603ull ^ line.remaining;
    for (unsigned char byte : bytes) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

// Keeps the best `width` lines, one per end state, in a stable order of their estimate.
void prune(std::vector<Line>& lines, int width) {
    std::unordered_map<uint64_t, std::size_t> seen;
    std::vector<Line> kept;
    for (Line& line : lines) {
        // The mapped value is the position the line takes in kept if it is new; emplace leaves an
        // existing entry alone, so it still points at the earlier line.
        const auto [at, fresh] = seen.emplace(keyOf(line), kept.size());
        if (fresh) {
            kept.push_back(line);
        } else if (line.gained > kept[at->second].gained) {
            // The board is the same, so only points can separate the two; on equal points the
            // earlier line stays.
            kept[at->second] = line;
        }
    }
    // Sorting must wait until the duplicates are merged, because it breaks the positions stored in
    // seen. Stability keeps ties in arrival order, which makes the result repeatable.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Line& a, const Line& b) { return a.estimate > b.estimate; });
    if (kept.size() > static_cast<std::size_t>(width)) {
        kept.resize(static_cast<std::size_t>(width));
    }
    lines.swap(kept);
}

unsigned bitOf(int index) {
    return 1u << static_cast<unsigned>(index);
}

} // namespace

double LookaheadSearch::lineValue(int gained, const Board& board) {
    return gained + BoardEvaluation::value(board);
}

// beamWidth must be at least 1: a width of 0 would prune away every line and return -1 even with
// drops on offer.
int LookaheadSearch::choose(const std::vector<HeldPiece>& held,
                            const std::vector<BotPlacement>& first, int beamWidth,
                            const BalanceTable::Scoring& scoring) {
    // Three held pieces give 8 - 1 = 7, one bit each; none give 0, so every line is finished at
    // once.
    const unsigned everyPiece = bitOf(static_cast<int>(held.size())) - 1u;
    std::vector<Line> lines;
    for (std::size_t i = 0; i < first.size(); ++i) {
        const BotPlacement& drop = first[i];
        Line line;
        line.board = drop.outcome.boardAfter;
        line.gained = drop.outcome.score;
        line.remaining = everyPiece;
        for (std::size_t j = 0; j < held.size(); ++j) {
            // A drop whose source matches no held piece uses up none of them, so its line starts
            // with all bits set.
            if (held[j].source == drop.source) {
                line.remaining &= ~bitOf(static_cast<int>(j));
            }
        }
        line.root = static_cast<int>(i);
        line.estimate = lineValue(line.gained, line.board);
        lines.push_back(line);
    }
    int bestRoot = -1;
    double bestValue = 0.0;
    auto consider = [&](const Line& line, double value) {
        // The bestRoot test lets the first line in even when its value is below zero, as a dead
        // end's can be; after that only a strictly better value wins.
        if (bestRoot < 0 || value > bestValue) {
            bestRoot = line.root;
            bestValue = value;
        }
    };
    std::vector<BotPlacement> drops;
    // Each child has one piece fewer than its parent, so the loop ends after at most held.size() +
    // 1 rounds.
    while (!lines.empty()) {
        prune(lines, beamWidth);
        std::vector<Line> next;
        for (const Line& line : lines) {
            if (line.remaining == 0) {
                consider(line, line.estimate);
                continue;
            }
            drops.clear();
            for (std::size_t j = 0; j < held.size(); ++j) {
                if ((line.remaining & bitOf(static_cast<int>(j))) != 0) {
                    // The position j is passed as the source, not held[j].source, so that the
                    // child below can clear its bit straight from drop.source.
                    BotPlacements::addPlacementsOf(held[j].piece, held[j].footprint,
                                                   static_cast<int>(j), line.board, nullptr, drops,
                                                   scoring);
                }
            }
            if (drops.empty()) {
                // A line estimated at 150 would count as -50 here, yet it can still win if the
                // others end worse.
                consider(line, line.estimate - kDeadEndPenalty);
                continue;
            }
            for (const BotPlacement& drop : drops) {
                Line child;
                child.board = drop.outcome.boardAfter;
                child.gained = line.gained + drop.outcome.score;
                child.remaining = line.remaining & ~bitOf(drop.source);
                child.root = line.root;
                // The estimate is worked out afresh from the total points and the new board;
                // adding to the parent's would count the earlier board's evaluation as well.
                child.estimate = lineValue(child.gained, child.board);
                next.push_back(child);
            }
        }
        lines.swap(next);
    }
    return bestRoot;
}
