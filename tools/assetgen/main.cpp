// assetgen MANIFEST OUTDIR: writes every file of the placeholder pack that MANIFEST lists.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "LabelFont.h"
#include "Output.h"
#include "ParticleWriter.h"
#include "PatternWriter.h"
#include "PictureWriter.h"
#include "SkeletonWriter.h"
#include "SoundWriter.h"
#include "TableWriter.h"

namespace {

using assetgen::Output;
using Writer = std::function<bool(const nlohmann::json&, const Output&)>;

// Checked at start-up: if it does not open, the run ends before any asset is written.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Pictures come first: particle files may embed a texture that must already be on disk.
const std::vector<std::pair<std::string, Writer>>& writersInOrder() {
    // Serves both as the list of accepted kinds and as the order of the passes in writeAll, hence
    // a vector and not a map. A new kind needs only an entry here, placed after the kinds whose
    // output it reads.
    static const std::vector<std::pair<std::string, Writer>> writers = {
        {"picture", assetgen::PictureWriter::write}, {"pattern", assetgen::PatternWriter::write},
        {"skeleton", assetgen::SkeletonWriter::write},
        {"particle", assetgen::ParticleWriter::write}, {"table", assetgen::TableWriter::write},
        {"sound", assetgen::SoundWriter::writeEffect}, {"voice", assetgen::SoundWriter::writeVoice},
        {"music", assetgen::SoundWriter::writeMusic},
    };
    return writers;
}

bool knownKind(const std::string& kind) {
    for (const auto& [name, writer] : writersInOrder()) {
        if (name == kind) return true;
    }
    return false;
}

bool loadManifest(const char* path, nlohmann::json& manifest) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "assetgen: cannot read %s\n", path);
        return false;
    }
    // With exceptions switched off, broken JSON comes back as a discarded value, which the next
    // line tests before it looks inside.
    manifest = nlohmann::json::parse(in, nullptr, false);
    if (manifest.is_discarded() || !manifest.contains("assets") || !manifest["assets"].is_array()) {
        std::fprintf(stderr, "assetgen: %s is not a manifest (a JSON object with an \"assets\" array)\n", path);
        return false;
    }
    return true;
}

// Works in two passes and returns the number of failures. The first reports and counts entries
// that no writer will take; the second skips those, so no entry is counted twice. With writers in
// the outer loop, a particle listed before its picture is still written after it, while entries of
// one kind keep their manifest order.
int writeAll(const nlohmann::json& assets, const Output& out) {
    int failed = 0, written = 0;
    for (const nlohmann::json& entry : assets) {
        const std::string kind = entry.value("kind", std::string());
        if (!entry.contains("file") || !knownKind(kind)) {
            std::fprintf(stderr, "assetgen: entry without a file or with unknown kind: %s\n", entry.dump().c_str());
            ++failed;
        }
    }
    for (const auto& [kind, writer] : writersInOrder()) {
        for (const nlohmann::json& entry : assets) {
            if (entry.value("kind", std::string()) != kind || !entry.contains("file")) continue;
            bool ok = false;
            // A field of the wrong type makes the JSON library throw. Catching it per entry costs
            // that one asset and lets the rest go on.
            try {
                ok = writer(entry, out);
            } catch (const nlohmann::json::exception& e) {
                // Uses dump() because "file" itself may be the field that is not a string.
                ok = assetgen::reportFailure(entry["file"].dump(), std::string("malformed entry: ") + e.what());
            }
            if (ok) ++written;
            else ++failed;
        }
    }
    std::printf("assetgen: %d assets written, %d failed\n", written, failed);
    return failed;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen MANIFEST OUTDIR\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN); // an encoder that dies early must not take us with it
    nlohmann::json manifest;
    if (!loadManifest(argv[1], manifest)) return 1;

    // IMG_Init returns a mask of the formats it has ready, so the PNG bit is tested and not the
    // whole value.
    if (TTF_Init() != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "assetgen: cannot start the font or PNG library: %s\n", SDL_GetError());
        return 1;
    }
    int failed = 0;
    {
        // The enclosing block ends the font's lifetime before TTF_Quit below; a font must not be
        // closed after its library has shut down.
        assetgen::LabelFont font(kFont);
        if (!font.isOpen()) {
            std::fprintf(stderr, "assetgen: cannot open the font %s (package fonts-dejavu-core)\n", kFont);
            failed = 1;
        } else {
            std::error_code ec;
            // Creates missing parents as well; a directory that already exists is no error.
            std::filesystem::create_directories(argv[2], ec);
            failed = writeAll(manifest["assets"], Output{argv[2], font});
        }
    }
    IMG_Quit();
    TTF_Quit();
    // The count is reduced to 0 or 1 because an exit status keeps only its low 8 bits: 256
    // failures would otherwise read as success.
    return failed == 0 ? 0 : 1;
}
