// Builds scene-node trees from layout files (docs/layout-format.md): every node of the file
// becomes the engine node of its kind with all its properties, and the file's timeline becomes
// an action that plays on the built tree.
#pragma once

#include "engine/base/Size.h"

#include <string>

namespace engine {

class LayoutDocument;
class LayoutTimelineAction;
class Node;

class LayoutLoader {
public:
    LayoutLoader() = delete;

    // The tree of a layout file found through the search paths, autoreleased, with the root at
    // the file's design size. Null, with one log line naming the file and the fault, when the
    // file is missing or malformed. A picture or font missing inside a good file does not fail
    // it: that node is built without it, with a log line naming the node.
    static Node* createNode(const std::string& file);
    // The same with the root given `visibleSize` as its content size: percent positions and
    // sizes below it follow that size (the game screen loads at the visible size).
    static Node* createNode(const std::string& file, const Size& visibleSize);
    // From a document already read.
    static Node* createNode(const LayoutDocument& document);
    static Node* createNode(const LayoutDocument& document, const Size& rootSize);

    // The file's timeline as an action to run on the tree built from the same file. Null, with
    // a log line, when the file cannot be read or has no timeline.
    static LayoutTimelineAction* createTimeline(const std::string& file);

    // The first node named `name` in a depth-first search that starts with `root` itself and
    // visits children in child order; null for a null root, an empty name or no match.
    static Node* findNodeByName(Node* root, const std::string& name);
};

} // namespace engine
