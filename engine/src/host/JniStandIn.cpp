#include "engine/Host.h"

// The environment carries nothing: the stand-in callbacks need only a handle to pass along.
struct _JNIEnv {};

namespace engine {

std::string jstringToUtf8(JNIEnv*, jstring text) {
    return text ? text->utf8 : std::string();
}

JNIEnv* hostEnvironment() {
    static _JNIEnv environment;
    return &environment;
}

} // namespace engine
