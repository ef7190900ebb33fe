/*
 * Keeps an object's methods by name and signature and calls them on request. Registering the same
 * pair again replaces the earlier handler.
 */
#include "engine/Host.h"

#include "engine/Log.h"

namespace engine {

void HostObject::registerMethod(const std::string& method, const std::string& signature, Method handler) {
    std::erase_if(methods_, [&](const Entry& e) { return e.method == method && e.signature == signature; });
    methods_.push_back({method, signature, std::move(handler)});
}

bool HostObject::callVoidMethod(const std::string& method, const std::string& signature, const HostArgs& args) {
    for (const auto& e : methods_) {
        if (e.method != method || e.signature != signature) continue;
        // Copied because the handler may register methods while it runs, which can move or erase
        // this entry.
        const Method handler = e.handler;
        // An empty handler still counts as found: nothing runs and the result is true.
        if (handler) handler(args);
        return true;
    }
    log(LogPriority::Debug, "Host", "no method %s %s on host object %s", method.c_str(), signature.c_str(),
        classPath_.c_str());
    return false;
}

} // namespace engine
