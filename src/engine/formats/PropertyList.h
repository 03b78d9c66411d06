// Reads XML property lists (sprite-sheet atlases, particle emitters) into PlistValue trees.
//
// Accepted subset (Apple property list 1.0, XML form only):
// - An optional XML declaration, DOCTYPE and comments; exactly one top-level element, <plist>,
//   whose "version" attribute, when present, is "1.0"; inside it exactly one value element.
// - Value elements: <dict>, <array>, <string>, <integer>, <real>, <true/>, <false/>, <date>,
//   <data>. Attributes on them are ignored; comments between them are skipped; any other
//   non-whitespace text between elements is refused.
// - <dict> holds <key>/value pairs; every key is followed by exactly one value element, and a
//   key may appear once per dict. Entries keep their file order.
// - <string> and <key> text is kept as written (entities and CDATA resolved, whitespace kept).
// - <integer>: optional sign and decimal digits, surrounding whitespace allowed, 64-bit range.
// - <real>: a finite decimal number with optional sign, fraction and exponent ("nan" and
//   "infinity" are refused).
// - <date> keeps its trimmed text; <data> keeps its base64 text without whitespace, undecoded.
// - Containers nested deeper than kMaxDepth are refused.
// Not accepted: binary ("bplist00") and old-style ASCII property lists.
#pragma once

#include "engine/formats/PlistValue.h"

#include <string>

namespace engine {

class PropertyList {
public:
    // No asset nests more than a few levels (atlas: plist, dict, frames, frame, value); the
    // limit keeps a hostile file from costing deep recursion.
    static constexpr int kMaxDepth = 64;

    // Parses a property list from its text. On any fault logs one line
    // "<sourceName>: line <n>: <what>" (or "<sourceName>: <what>" when there is no line) and
    // returns a null value; never throws.
    static PlistValue parse(const std::string& text, const std::string& sourceName);

    // Reads a file found through the resource search paths and parses it under the name as
    // given. A missing or unreadable file gives one log line and a null value.
    static PlistValue loadFile(const std::string& path);
};

} // namespace engine
