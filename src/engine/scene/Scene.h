// The root of what the director shows: a node the size of the visible screen.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

} // namespace engine
