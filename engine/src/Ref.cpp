#include "engine/Ref.h"

#include <atomic>

#include <algorithm>

#include "engine/Log.h"

namespace engine {

namespace {
// Objects may be made off the main thread (a host callback's message box), so the count is atomic.
std::atomic<size_t> live{0};
} // namespace

Ref::Ref() { live.fetch_add(1, std::memory_order_relaxed); }

Ref::~Ref() { live.fetch_sub(1, std::memory_order_relaxed); }

size_t Ref::liveCount() { return live.load(std::memory_order_relaxed); }

void Ref::retain() { ++referenceCount_; }

void Ref::release() {
    if (referenceCount_ == 0) {
        log(LogPriority::Error, "engine", "release of an object whose count is already 0");
        return;
    }
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::clear() {
    // Releasing may autorelease more objects (destructors, callbacks); those wait for the next drain.
    draining_.swap(objects_);
    for (Ref* object : draining_) object->release();
    draining_.clear();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

} // namespace engine
