#pragma once

// The native callbacks the host calls on its own thread; each hands its work to the main thread.

#include <optional>
#include <string_view>

#include "engine/Host.h"

extern "C" {
__attribute__((visibility("default"))) void Java_com_brimvale_vantor_jni_AndroidJNI_ScaleMyView(JNIEnv* env,
                                                                                                 jobject thiz,
                                                                                                 jstring text);
__attribute__((visibility("default"))) void Java_com_brimvale_vantor_jni_AndroidJNI_isAdColonyAdAvailable(JNIEnv* env,
                                                                                                           jobject thiz);
__attribute__((visibility("default"))) void Java_com_brimvale_vantor_jni_AndroidJNI_AdColonyVideoShown(JNIEnv* env,
                                                                                                        jobject thiz);
__attribute__((visibility("default"))) void Java_com_brimvale_vantor_jni_AndroidJNI_saveShareCallback(JNIEnv* env,
                                                                                                       jobject thiz);
}

// The banner-scale text is taken only as a whole decimal number from 0 to 99.
std::optional<int> parseBannerScale(std::string_view text);
