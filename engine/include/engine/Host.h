#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// The Android host activity, reached by static calls named by (class path, method name,
// signature) and looked up at the moment of each call. With nothing registered for a method,
// the call writes one log line and does nothing. The desktop host and the tests register
// handlers.
using HostArg = std::variant<std::string, int, bool>;
using HostArgs = std::vector<HostArg>;

struct HostCall {
    std::string classPath;
    std::string method;
    std::string signature;
    HostArgs args;
};

// An object a static call gave back, with instance methods of its own.
class HostObject;
using HostObjectPtr = std::shared_ptr<HostObject>;

class HostObject {
public:
    using Method = std::function<void(const HostArgs&)>;
    explicit HostObject(std::string classPath) : classPath_(std::move(classPath)) {}
    const std::string& getClassPath() const { return classPath_; }
    void registerMethod(const std::string& method, const std::string& signature, Method handler);
    // False (and one log line) when the object has no such method.
    bool callVoidMethod(const std::string& method, const std::string& signature, const HostArgs& args);

private:
    struct Entry {
        std::string method;
        std::string signature;
        Method handler;
    };
    std::string classPath_;
    std::vector<Entry> methods_;
};

class Host {
public:
    using StaticMethod = std::function<void(const HostCall&)>;
    using ObjectMethod = std::function<HostObjectPtr(const HostCall&)>;

    static Host& instance();

    void registerStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                        StaticMethod handler);
    void registerObjectFactory(const std::string& classPath, const std::string& method, const std::string& signature,
                               ObjectMethod handler);
    // Every call made, found or not (tests and --trace read it).
    const std::vector<HostCall>& getCalls() const { return calls_; }
    void setCallObserver(std::function<void(const HostCall&)> observer) { observer_ = std::move(observer); }
    void clear();

    // False (and one log line) when nothing is registered under the three names.
    bool callStaticVoidMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                              const HostArgs& args = {});
    // Null (and one log line) when nothing is registered or a factory gives nothing; a plain
    // static handler under the three names runs and gives null quietly (the game drops the
    // objects of most such calls).
    HostObjectPtr callStaticObjectMethod(const std::string& classPath, const std::string& method,
                                         const std::string& signature, const HostArgs& args = {});

private:
    struct StaticEntry {
        std::string classPath, method, signature;
        StaticMethod handler;
        ObjectMethod factory;
    };
    const StaticEntry* find(const std::string& classPath, const std::string& method,
                            const std::string& signature) const;
    void record(const HostCall& call);
    bool lookup(const HostCall& call, StaticEntry& entry);
    void replaceEntry(StaticEntry entry);
    std::vector<StaticEntry> entries_;
    std::vector<HostCall> calls_;
    std::function<void(const HostCall&)> observer_;
};

} // namespace engine

// A minimal stand-in for the native-interface types the host passes to the exported callbacks.
// The environment is opaque; a string handle can be read as UTF-8.
struct _JNIEnv;
using JNIEnv = _JNIEnv;
struct _jobject {};
using jobject = _jobject*;
using jclass = _jobject*;
struct _jstring : _jobject {
    std::string utf8;
};
using jstring = _jstring*;
using jboolean = unsigned char;

namespace engine {
// The text of a string handle; "" for null.
std::string jstringToUtf8(JNIEnv* env, jstring text);
// The environment the desktop host and tests pass to the callbacks.
JNIEnv* hostEnvironment();
} // namespace engine
