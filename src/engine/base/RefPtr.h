// A strong reference for C++ code that keeps an engine object beyond the current tick.
#pragma once

#include <utility>

namespace engine {

template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    // Retains: the pointer is usually a create() result owned by the pool.
    RefPtr(T* object) : m_object(object) { // NOLINT(google-explicit-constructor)
        if (m_object != nullptr) {
            m_object->retain();
        }
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }

    void reset() {
        if (m_object != nullptr) {
            std::exchange(m_object, nullptr)->release();
        }
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

} // namespace engine
