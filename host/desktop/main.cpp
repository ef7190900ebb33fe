// The desktop host: plays the game in a window, or headless from a script, the way the
// phone's host activity would run the game's native library.
#include <SDL.h>
#include <cxxabi.h>
#include <dlfcn.h>
#include <link.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <typeinfo>
#include <vector>

#include "DesktopHandlers.h"
#include "Options.h"
#include "Script.h"
#include "StopSignals.h"
#include "Ticks.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SdlRenderer.h"
#include "engine/Texture.h"
#include "engine/Transition.h"
#include "engine/UserDefault.h"

namespace fs = std::filesystem;

namespace {

constexpr float kDesignWidth = 1024;
constexpr float kDesignHeight = 768;
constexpr const char* kStartHook = "bedtime_app_init";
constexpr const char* kCallbackPrefix = "Java_com_brimvale_vantor_jni_AndroidJNI_";

int fail(const std::string& message) {
    std::fprintf(stderr, "bedtime: %s\n", message.c_str());
    return 2;
}

std::string demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? out.get() : name;
}

// The class that names a screen: the running scene's top child; a transition names itself
// and the scene it leads to.
std::string sceneName(engine::Scene* scene) {
    if (!scene) return "none";
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene)) {
        return demangle(typeid(*transition).name()) + " to " + sceneName(transition->getInScene());
    }
    const auto& children = scene->getChildren();
    const engine::Node* top = children.empty() ? static_cast<engine::Node*>(scene) : children.back();
    return demangle(typeid(*top).name());
}

std::string findAssets(const Options& options, const char* argv0) {
    // Absolute, so that a name the engine has already resolved is not searched for again
    // below the folder.
    if (!options.assetsDir.empty()) {
        if (!fs::is_directory(options.assetsDir)) return "";
        return fs::weakly_canonical(fs::absolute(options.assetsDir)).string();
    }
    std::error_code ec;
    const fs::path exe = fs::canonical("/proc/self/exe", ec);
    const fs::path base = ec ? fs::path(argv0).parent_path() : exe.parent_path();
    for (const fs::path& candidate : {base / "assets", base / ".." / "assets", fs::path(BEDTIME_SOURCE_ASSETS_DIR)}) {
        if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
    }
    return "";
}

// The GL driver leaves allocations behind when it is unloaded at exit, where the leak checker
// can no longer see the memory that still points at them. Every library stays mapped until the
// process ends, so a leak report names a leak of ours.
void keepLibrariesLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// Pictures and decoded sounds are blocks of megabytes that come and go with each screen. The C
// library raises its threshold for mapping a block of its own each time such a block is freed,
// so later ones land in the heap, whose freed pages it keeps: resident memory then swings by
// tens of megabytes over a few games though the game holds no more. A fixed threshold hands
// each large block back to the system as soon as it is freed.
void returnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
    constexpr int kLargeBlockBytes = 128 * 1024;   // the library's own starting threshold
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

// Depth first, in draw order: the first node of that name under `node`, or `node` itself.
const engine::Node* findNamed(const engine::Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->getName() == name) return node;
    for (const engine::Node* child : node->getChildren()) {
        if (const engine::Node* found = findNamed(child, name)) return found;
    }
    return nullptr;
}

using PlainCallback = void (*)(JNIEnv*, jobject);
using TextCallback = void (*)(JNIEnv*, jobject, jstring);

// Feeds script commands and window events to the engine, in surface pixels with y down.
class HostInput : public ScriptTarget {
public:
    HostInput(engine::Application* app, engine::SdlRenderer* renderer, int width, int height)
        : app_(app), renderer_(renderer), width_(width), height_(height) {}

    void press(float x, float y) override { dispatcher()->handleTouchBegan(0, toView(x, y)); }
    void move(float x, float y) override { dispatcher()->handleTouchMoved(0, toView(x, y)); }
    void release(float x, float y) override { dispatcher()->handleTouchEnded(0, toView(x, y)); }
    void keyBack() override { dispatcher()->handleKeyReleased(engine::KeyCode::Back); }
    void background() override { app_->enterBackground(); }
    void foreground() override { app_->enterForeground(); }

    // As the phone's host would: from a thread of its own.
    void callback(const std::string& name, const std::string* text) override {
        void* symbol = dlsym(RTLD_DEFAULT, (kCallbackPrefix + name).c_str());
        if (!symbol) {
            engine::log(engine::LogPriority::Warn, "host", "the game exports no %s", name.c_str());
            return;
        }
        std::thread caller([symbol, name, text] {
            if (name == "ScaleMyView") {
                _jstring value;
                if (text) value.utf8 = *text;
                reinterpret_cast<TextCallback>(symbol)(engine::hostEnvironment(), nullptr, text ? &value : nullptr);
                return;
            }
            reinterpret_cast<PlainCallback>(symbol)(engine::hostEnvironment(), nullptr);
        });
        caller.join();
    }

    void shot(const std::string& file) override {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (!renderer_ || !renderer_->readPixels(0, rgba, w, h)) {
            engine::log(engine::LogPriority::Error, "host", "no frame to save as %s", file.c_str());
            return;
        }
        std::error_code ec;
        const fs::path folder = fs::path(file).parent_path();
        if (!folder.empty()) fs::create_directories(folder, ec);
        engine::RefPtr<engine::Image> image(engine::Image::create());
        if (!image->initWithRawData(rgba.data(), w, h) || !image->saveToFile(file)) {
            engine::log(engine::LogPriority::Error, "host", "could not save %s", file.c_str());
            return;
        }
        std::printf("shot: %s\n", file.c_str());
    }

    // Where a finger lands on it: the centre of its box, in design units.
    bool nodeCentre(const std::string& name, float& x, float& y) override {
        const engine::Node* node = findNamed(engine::Director::getInstance()->getRunningScene(), name);
        if (!node) {
            engine::log(engine::LogPriority::Info, "host", "no node named %s to tap", name.c_str());
            return false;
        }
        const engine::Rect box = node->getBoundingBox();
        engine::Vec2 centre{box.getMidX(), box.getMidY()};
        if (const engine::Node* parent = node->getParent()) centre = parent->convertToWorldSpace(centre);
        x = centre.x;
        y = centre.y;
        return true;
    }

    engine::Vec2 toView(float x, float y) const {
        return {x * static_cast<float>(width_) / kDesignWidth, (kDesignHeight - y) * static_cast<float>(height_) / kDesignHeight};
    }

private:
    static engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }
    engine::Application* app_;
    engine::SdlRenderer* renderer_;
    int width_;
    int height_;
};

constexpr std::string_view kTracedSounds[] = {"playMusic", "stopMusic", "playEffect", "stopEffect", "stopAllEffects"};

bool isStartOrStop(const std::string& what) {
    for (std::string_view traced : kTracedSounds) {
        if (what == traced) return true;
    }
    return false;
}

// --trace: scene switches, host calls, and sounds started or stopped.
class Tracer {
public:
    explicit Tracer(bool enabled) : enabled_(enabled) {
        if (!enabled_) return;
        engine::Host::instance().setCallObserver([](const engine::HostCall& call) {
            const std::string line =
                "host: " + call.classPath + " " + call.method + " " + call.signature + hostArgsText(call);
            std::printf("%s\n", line.c_str());
        });
    }

    void afterTick() {
        if (!enabled_) return;
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (scene != lastScene_) {
            lastScene_ = scene;
            std::printf("scene: %s\n", sceneName(scene).c_str());
        }
        const auto& history = engine::AudioEngine::getInstance()->getHistory();
        for (; audioSeen_ < history.size(); ++audioSeen_) {
            const engine::AudioCall& call = history[audioSeen_];
            if (!isStartOrStop(call.what)) continue;
            std::printf("sound: %s %s%s\n", call.what.c_str(), call.file.c_str(),
                        call.id ? (" #" + std::to_string(call.id)).c_str() : "");
        }
    }

private:
    bool enabled_;
    engine::Scene* lastScene_ = nullptr;
    size_t audioSeen_ = 0;
};

// Window events: the mouse is one touch; Escape and Backspace are the back key; focus is the
// app's foreground.
bool pumpWindowEvents(HostInput& input, engine::Application* app, float scaleX, float scaleY) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT: return false;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT)
                dispatcher->handleTouchBegan(0, {event.button.x * scaleX, event.button.y * scaleY});
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.state & SDL_BUTTON_LMASK)
                dispatcher->handleTouchMoved(0, {event.motion.x * scaleX, event.motion.y * scaleY});
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                dispatcher->handleTouchEnded(0, {event.button.x * scaleX, event.button.y * scaleY});
            break;
        case SDL_KEYUP:
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE) input.keyBack();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) app->enterBackground();
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) app->enterForeground();
            break;
        default: break;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    catchStopSignals();
    returnLargeBlocksWhenFreed();
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) return fail(error + "\n" + usageText());
    if (options.help) {
        std::printf("%s", usageText());
        return 0;
    }
    const std::string assets = findAssets(options, argv[0]);
    if (assets.empty()) {
        return fail(options.assetsDir.empty()
                        ? "no asset folder beside the program nor in its source tree (use --assets DIR)"
                        : "asset folder \"" + options.assetsDir + "\" not found");
    }
    std::vector<ScriptCommand> commands;
    if (!options.scriptPath.empty()) {
        std::string source;
        if (!engine::FileUtils::readFile(options.scriptPath, source, error)) {
            return fail("cannot read script \"" + options.scriptPath + "\": " + error);
        }
        if (!parseScript(source, commands, error)) return fail(options.scriptPath + ": " + error);
    }
    if (options.headless && options.scriptPath.empty() && !options.seconds) {
        return fail("--headless needs --script FILE or --seconds S to know when to end");
    }
    if (options.drawShotsOnly && !options.headless) return fail("--draw-shots-only is for --headless runs");

    // Headless runs need no display: SDL's offscreen driver, and no sound device.
    if (options.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const bool sound = !options.headless && !options.mute;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");   // ours end the run, headless too
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | (sound ? SDL_INIT_AUDIO : 0)) != 0) {
        return fail(std::string("cannot start SDL: ") + SDL_GetError());
    }

    SDL_Window* window = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer;
    if (options.headless) {
        renderer = engine::SdlRenderer::createHeadless(options.width, options.height);
    } else {
        window = SDL_CreateWindow("Bedtime", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, SDL_WINDOW_SHOWN);
        if (!window) return fail(std::string("cannot open a window: ") + SDL_GetError());
        renderer = engine::SdlRenderer::createForWindow(window);
    }
    if (!renderer) return fail("no renderer could be created");

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({assets});
    if (!options.dataDir.empty()) files->setWritablePath(options.dataDir);
    if (options.seed) engine::seedRandom(*options.seed);
    engine::AudioEngine::getInstance()->useBackend(sound ? engine::AudioEngine::Backend::Device
                                                         : engine::AudioEngine::Backend::Silent);
    registerDesktopHandlers([](const std::string& line) { std::printf("%s\n", line.c_str()); });
    Tracer tracer(options.trace);

    engine::Director* director = engine::Director::getInstance();
    director->setSurfaceSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    director->setRenderer(renderer.get());

    auto* startHook = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, kStartHook));
    if (!startHook) return fail("the game library has no start-up hook");
    startHook();
    engine::Application* app = engine::Application::getInstance();
    if (!app) return fail("the start-up hook created no application");
    app->launch();

    HostInput input(app, renderer.get(), options.width, options.height);
    ScriptRunner script(std::move(commands));
    const bool scripted = !options.scriptPath.empty();
    int64_t frame = 0;
    int64_t lastFrame = INT64_MAX;
    if (options.seconds) durationTicks(*options.seconds, lastFrame);
    Uint64 next = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());

    while (frame < lastFrame && !stopSignal()) {
        if (window && !pumpWindowEvents(input, app, 1.0f, 1.0f)) break;
        if (scripted) {
            script.tick(input);
            if (script.finished()) break;
        }
        // Undrawn ticks run without a renderer; input and the script's shots still find it.
        const bool draw = !options.drawShotsOnly || script.shotMayComeNext();
        director->setRenderer(draw ? renderer.get() : nullptr);
        director->tick(kTickSeconds);
        director->setRenderer(renderer.get());
        tracer.afterTick();
        ++frame;
        if (!options.headless) {
            next += static_cast<Uint64>(kTickSeconds * frequency);
            const Uint64 now = SDL_GetPerformanceCounter();
            if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / frequency));
        }
        std::fflush(stdout);
    }

    const int stoppedBy = stopSignal();
    engine::UserDefault::getInstance()->flushIfChanged();
    if (stoppedBy) {
        std::fprintf(stderr, "bedtime: stopped by %s after frame %lld\n", stopSignalName(stoppedBy),
                     static_cast<long long>(frame));
    }
    keepLibrariesLoaded();
    director->setRenderer(nullptr);
    director->reset();
    renderer.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return stoppedBy ? stopExitStatus(stoppedBy) : 0;
}
