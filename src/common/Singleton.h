// The lazily created, process-wide single instance of a class, made on first use.
#pragma once

// A class T derives from Singleton<T> and reaches its instance through getInstance(). The
// instance lives until the process ends. The destructor is protected and not virtual: nobody
// deletes through Singleton<T>, so the only virtual operation is init(); because the build warns
// about polymorphic classes with a public non-virtual destructor, each T is declared final.
template <typename T>
class Singleton {
public:
    // Null until the first getInstance().
    static T* t;

    // Runs once, after the instance is stored in t, so init() may already use getInstance().
    virtual bool init() { return true; }

    static T* getInstance() {
        if (t == nullptr) {
            t = new T();
            t->init();
        }
        return t;
    }

    // For tests only: deletes the instance so that the next getInstance() starts fresh. The game
    // never calls it; pointers taken from getInstance() dangle afterwards.
    static void destroyInstance() {
        delete t;
        t = nullptr;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;
};

template <typename T>
T* Singleton<T>::t = nullptr;
