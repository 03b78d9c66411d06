// The pool of references handed over by create(); the director drains it after every tick.
#pragma once

#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& shared();

    void addObject(Ref* object);
    // Releases every pooled reference once. Objects pooled while draining (a destructor that
    // creates objects) are released in the same call.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return m_objects.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> m_objects;
};

} // namespace engine
