// Forwards notices to the installed sink, each line once.
#include "engine/services/Notice.h"

#include <cstdio>
#include <set>
#include <utility>

namespace engine {
namespace {

struct NoticeState {
    Notice::Sink sink;
    std::set<std::string> said;
};

NoticeState& state() {
    static NoticeState current;
    return current;
}

} // namespace

void Notice::say(const std::string& line) {
    NoticeState& current = state();
    // The line is recorded before it is delivered, so a sink that says the same line again returns
    // here instead of recursing without end.
    if (!current.said.insert(line).second) {
        return;
    }
    if (current.sink) {
        current.sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void Notice::setSink(Sink sink) {
    NoticeState& current = state();
    current.sink = std::move(sink);
    // Part of the same call, so a new sink receives even lines the previous one already had.
    current.said.clear();
}

} // namespace engine
