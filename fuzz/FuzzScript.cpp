// Fuzzes the game script reader (Script::parse) with raw text: every step it takes stays within
// the limits a run relies on.
#include "FuzzSupport.h"
#include "app/Script.h"

namespace {

bool withinLimits(const ScriptStep& step, int lines) {
    if (step.line < 1 || step.line > lines) {
        return false;
    }
    switch (step.kind) {
    case ScriptStep::Kind::eTick:
        return step.count >= 1 && step.count <= Script::kMostFrames;
    case ScriptStep::Kind::eWait:
        return step.seconds > 0.0 && step.seconds * 60.0 <= Script::kMostFrames;
    case ScriptStep::Kind::eDrag:
        return step.count >= 1;
    case ScriptStep::Kind::eShot:
        // A plain file name: never a path.
        return !step.text.empty() && step.text.find('/') == std::string::npos &&
               step.text[0] != '.';
    case ScriptStep::Kind::eExpect:
        return !step.words.empty();
    default:
        return true;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::silenceLog(), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Script script;
    std::string error;
    if (!Script::parse(text, script, error)) {
        if (error.rfind("line ", 0) != 0) {
            __builtin_trap();
        }
        return 0;
    }
    int lines = 1;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    for (const ScriptStep& step : script.steps()) {
        if (!withinLimits(step, lines)) {
            __builtin_trap();
        }
    }
    return 0;
}
