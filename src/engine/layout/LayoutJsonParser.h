// Turns a layout file's text into a JSON tree, refusing what the JSON library alone would let
// through: nesting deep enough to cost its recursion, and a key written twice in one object.
#pragma once

#include "engine/layout/LayoutJson.h"

#include <string>

namespace engine::detail {

class LayoutJsonParser {
public:
    // Arrays and objects may nest `maxDepth` levels deep.
    explicit LayoutJsonParser(int maxDepth) : m_maxDepth(maxDepth) {}

    // False on the first fault, which faultPath() (empty: the text as a whole) and
    // faultMessage() then describe; the caller names the file when it reports it.
    bool parse(const std::string& text, Json& out);

    const std::string& faultPath() const { return m_faultPath; }
    const std::string& faultMessage() const { return m_faultMessage; }

private:
    bool refuse(const std::string& path, const std::string& message);

    int m_maxDepth;
    std::string m_faultPath;
    std::string m_faultMessage;
};

} // namespace engine::detail
