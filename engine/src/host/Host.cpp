/*
 * Keeps a table of callbacks under class path, method name and signature, and dispatches calls to
 * them. Both call methods go through lookup, which records the call, tells the observer and only
 * then searches, so calls without a registered entry are recorded too. An entry holds either a
 * handler, which gives no object, or a factory, which may give one, and both kinds can be reached
 * through either call method.
 */
#include "engine/Host.h"

#include "engine/Log.h"

namespace engine {

Host& Host::instance() {
    static Host host;
    return host;
}

// A second registration under the same three names replaces the first.
void Host::replaceEntry(StaticEntry entry) {
    std::erase_if(entries_, [&](const StaticEntry& e) {
        return e.classPath == entry.classPath && e.method == entry.method && e.signature == entry.signature;
    });
    entries_.push_back(std::move(entry));
}

void Host::registerStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                          StaticMethod handler) {
    replaceEntry({classPath, method, signature, std::move(handler), nullptr});
}

// The empty handler is how both call methods recognise a factory entry, so registerStatic must be
// given a handler that is not empty.
void Host::registerObjectFactory(const std::string& classPath, const std::string& method,
                                 const std::string& signature, ObjectMethod handler) {
    replaceEntry({classPath, method, signature, nullptr, std::move(handler)});
}

void Host::clear() {
    entries_.clear();
    calls_.clear();
    observer_ = nullptr;
}

// The pointer refers into entries_ and may go stale once an entry is added or removed, so it must
// not be kept across a callback.
const Host::StaticEntry* Host::find(const std::string& classPath, const std::string& method,
                                    const std::string& signature) const {
    for (const auto& e : entries_) {
        if (e.classPath == classPath && e.method == method && e.signature == signature) return &e;
    }
    return nullptr;
}

void Host::record(const HostCall& call) {
    calls_.push_back(call);
    if (observer_) observer_(call);
}

// Records the call and copies out its entry (so a handler may register or clear freely);
// false, with one log line, when nothing is registered under the three names.
bool Host::lookup(const HostCall& call, StaticEntry& entry) {
    record(call);
    const StaticEntry* found = find(call.classPath, call.method, call.signature);
    if (!found) {
        log(LogPriority::Debug, "Host", "no host method %s.%s %s", call.classPath.c_str(), call.method.c_str(),
            call.signature.c_str());
        return false;
    }
    entry = *found;
    return true;
}

bool Host::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                const std::string& signature, const HostArgs& args) {
    const HostCall call{classPath, method, signature, args};
    StaticEntry entry;
    if (!lookup(call, entry)) return false;
    if (entry.handler) entry.handler(call);
    else entry.factory(call);   // a method that gives an object, called for its effect
    return true;
}

// Null has three meanings: no entry, which lookup logs; a plain handler, which has run but gives
// no object; or a factory that returned none, which is logged here.
HostObjectPtr Host::callStaticObjectMethod(const std::string& classPath, const std::string& method,
                                           const std::string& signature, const HostArgs& args) {
    const HostCall call{classPath, method, signature, args};
    StaticEntry entry;
    if (!lookup(call, entry)) return nullptr;
    if (entry.handler) {
        entry.handler(call);
        return nullptr;
    }
    HostObjectPtr object = entry.factory(call);
    if (!object) {
        log(LogPriority::Debug, "Host", "host method %s.%s %s gave no object", classPath.c_str(), method.c_str(),
            signature.c_str());
    }
    return object;
}

} // namespace engine
