#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace engine {

// Intrusive reference count. A new object starts with one reference held by its creator;
// create() functions autorelease it so the pool drops that reference at the end of the tick
// unless someone retained it (a parent, an action, a member that retains).
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    uint32_t getReferenceCount() const { return referenceCount_; }

    // Engine objects alive now, for leak checks over long runs.
    static size_t liveCount();

protected:
    Ref();

private:
    uint32_t referenceCount_ = 1;
};

// Objects autoreleased during a tick; drained at the end of Director::tick.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object);
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

// Owning smart pointer for engine internals and tests: retains on copy, releases on reset.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : object_(object) { if (object_) object_->retain(); }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() { reset(); }
    RefPtr& operator=(RefPtr other) noexcept { std::swap(object_, other.object_); return *this; }

    void reset() { if (object_) std::exchange(object_, nullptr)->release(); }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const RefPtr& other) const { return object_ == other.object_; }

private:
    T* object_ = nullptr;
};

// The game's create() convention: construct without throwing, init, autorelease; null when init fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (!object) return nullptr;
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

} // namespace engine
