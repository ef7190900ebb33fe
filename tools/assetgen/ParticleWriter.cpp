/*
 * Turns one manifest entry into a particle plist. The "style" picks a preset, an optional colour
 * is laid over a copy of it, and the result is written out key by key, with the texture's name
 * and, on request, its bytes packed as gzip inside base64. An empty string is the failure signal
 * between the helpers and write, which reports the problem under the entry's file name. An
 * embedded texture is read back from the output directory, so its picture has to be there first.
 */
#include "ParticleWriter.h"

#include <zlib.h>

#include <optional>

#include "Colour.h"
#include "PlistWriter.h"

namespace assetgen {

namespace {

constexpr int kSrcAlpha = 770;         // GL_SRC_ALPHA
constexpr int kOne = 1;                // GL_ONE: additive glow
constexpr int kOneMinusSrcAlpha = 771; // GL_ONE_MINUS_SRC_ALPHA

struct Colour4 {
    // Channels run from 0 to 1, not 0 to 255. The default is opaque white, so a variance that
    // should be nothing has to spell out its zeros.
    double r = 1, g = 1, b = 1, a = 1;
};

// The defaults here are part of the presets: a field that a preset leaves out keeps the value
// given here, so changing a default changes the presets that rely on it. kBurst, for example,
// names no angle and so keeps 90 with a variance of 360.
struct Emitter {
    int maxParticles = 50;
    double angle = 90, angleVariance = 360;
    double duration = -1;
    // The default pair adds light to what is behind. kZzz and kStill replace the destination
    // factor to get ordinary alpha blending.
    int blendSource = kSrcAlpha, blendDestination = kOne;
    // With no colours given, a particle starts opaque white and ends as transparent white. The
    // variances need explicit zeros because an empty Colour4 would mean a variance of 1 in every
    // channel.
    Colour4 start{}, startVariance{0, 0, 0, 0}, finish{1, 1, 1, 0}, finishVariance{0, 0, 0, 0};
    double startSize = 20, startSizeVariance = 5, finishSize = 5, finishSizeVariance = 2;
    double positionVarianceX = 0, positionVarianceY = 0;
    double speed = 50, speedVariance = 10;
    double gravityX = 0, gravityY = 0;
    double radialAcceleration = 0, radialAccelVariance = 0;
    double tangentialAcceleration = 0, tangentialAccelVariance = 0;
    double lifespan = 1, lifespanVariance = 0.3;
    // kSparkle sets 1 together with the radius and rotatePerSecond fields; the presets that keep 0
    // describe their motion through speed and gravity instead.
    int emitterType = 0;
    double maxRadius = 0, maxRadiusVariance = 0, minRadius = 0;
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;
    double rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
};

// Designated fields must follow the declaration order of Emitter.

// Gold motes circling the point: finished-level marks and notes around the players.
constexpr Emitter kSparkle{
    .maxParticles = 50,
    .start = {1.0, 0.9, 0.45, 1.0}, .startVariance = {0.1, 0.1, 0.2, 0.0}, .finish = {1.0, 1.0, 1.0, 0.0},
    .startSize = 22, .startSizeVariance = 8, .finishSize = 6,
    .lifespan = 1.2, .lifespanVariance = 0.4,
    .emitterType = 1, .maxRadius = 70, .maxRadiusVariance = 20, .minRadius = 5,
    .rotatePerSecond = 120, .rotatePerSecondVariance = 40,
};

// A few big letters drifting up and sideways over a sleeper.
constexpr Emitter kZzz{
    .maxParticles = 5, .angle = 75, .angleVariance = 10,
    .blendDestination = kOneMinusSrcAlpha,
    .start = {0.85, 0.9, 1.0, 1.0}, .finish = {0.85, 0.9, 1.0, 0.0},
    .startSize = 36, .startSizeVariance = 6, .finishSize = 64, .finishSizeVariance = 8,
    .positionVarianceX = 6, .positionVarianceY = 4,
    .speed = 35, .speedVariance = 8, .gravityX = 8, .gravityY = 6,
    .lifespan = 3.0, .lifespanVariance = 0.4,
    .rotationStart = -15, .rotationStartVariance = 10, .rotationEnd = 15, .rotationEndVariance = 10,
};

// A spray in every direction for about a second, falling as it fades.
constexpr Emitter kFirework{
    .maxParticles = 250, .duration = 1.0,
    .startVariance = {0.2, 0.2, 0.2, 0.0},
    .startSize = 18, .startSizeVariance = 6, .finishSize = 4,
    .speed = 220, .speedVariance = 60, .gravityY = -120,
    .lifespan = 0.9, .lifespanVariance = 0.3,
};

// The small pop under a finger.
constexpr Emitter kBurst{
    .maxParticles = 40, .duration = 0.25,
    .startSize = 26, .startSizeVariance = 8, .finishSize = 2,
    .speed = 180, .speedVariance = 60,
    .lifespan = 0.5, .lifespanVariance = 0.15,
};

// Faint points twinkling across a wide band of sky.
constexpr Emitter kStars{
    .maxParticles = 45,
    .start = {1.0, 1.0, 0.85, 0.9}, .startVariance = {0.0, 0.0, 0.1, 0.1}, .finish = {1.0, 1.0, 0.85, 0.0},
    .startSize = 10, .startSizeVariance = 6, .finishSize = 10, .finishSizeVariance = 6,
    .positionVarianceX = 520, .positionVarianceY = 70,
    .speed = 4, .speedVariance = 3,
    .lifespan = 3.0, .lifespanVariance = 1.0,
};

// One motionless particle at a time, its picture's colours untinted: for tests that read the
// picture back off the screen.
constexpr Emitter kStill{
    .maxParticles = 1, .angle = 0, .angleVariance = 0,
    .blendDestination = kOneMinusSrcAlpha,
    .finish = {1.0, 1.0, 1.0, 1.0},
    .startSize = 64, .startSizeVariance = 0, .finishSize = 64, .finishSizeVariance = 0,
    .speed = 0, .speedVariance = 0,
    .lifespan = 1.0, .lifespanVariance = 0,
};

// Returns a copy, which write may recolour without touching the constexpr preset. A name must
// match exactly, and an unknown or missing style gives nullopt. A new preset needs a line here
// before a manifest can use it.
std::optional<Emitter> emitterFor(const std::string& style) {
    if (style == "sparkle") return kSparkle;
    if (style == "zzz") return kZzz;
    if (style == "firework") return kFirework;
    if (style == "burst") return kBurst;
    if (style == "stars") return kStars;
    if (style == "still") return kStill;
    return std::nullopt;
}

// Writes a colour as four separate reals whose key names are the prefix plus the channel:
// "startColor" gives startColorRed to startColorAlpha, and "startColorVariance" gives
// startColorVarianceRed and so on.
void colourKeys(PlistWriter& p, const std::string& prefix, const Colour4& c) {
    p.key(prefix + "Red");
    p.real(c.r);
    p.key(prefix + "Green");
    p.real(c.g);
    p.key(prefix + "Blue");
    p.real(c.b);
    p.key(prefix + "Alpha");
    p.real(c.a);
}

// A plist dictionary is a run of alternating keys and values, so writing both in one call keeps
// them paired.
void realKey(PlistWriter& p, const char* name, double value) {
    p.key(name);
    p.real(value);
}

void intKey(PlistWriter& p, const char* name, int value) {
    p.key(name);
    p.integer(value);
}

// Compresses in one call and returns an empty string when zlib reports an error. Adding 16 to the
// window bits of 15 asks zlib for a gzip header and trailer instead of its own zlib wrapper.
std::string gzip(const std::string& data) {
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // A single deflate call with Z_FINISH has to find room for the whole result. deflateBound
    // gives the upper limit for this stream's settings, and the 32 bytes are spare.
    std::string out(deflateBound(&z, data.size()) + 32, '\0');
    // zlib declares next_in without const by default, though deflate does not write to its input,
    // hence the cast.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    // Cuts the buffer from its upper limit down to the bytes really produced.
    out.resize(z.total_out);
    deflateEnd(&z);
    // Z_OK is not enough here: it would mean that output is still pending, so a cut-off stream is
    // dropped.
    return result == Z_STREAM_END ? out : std::string();
}

// Standard base64 with padding and no line breaks. Three bytes become four digits of six bits
// each: "Man" is 0x4D616E, which splits into 19, 22, 5 and 46 and gives "TWFu". Empty input gives
// an empty string.
std::string base64(const std::string& data) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Comparing i + 2 with the size, instead of i with size - 2, avoids unsigned wrap-around on
    // inputs shorter than two bytes.
    for (; i + 2 < data.size(); i += 3) {
        // The casts to uint8_t matter where char is signed: a byte such as 0xFF would otherwise
        // extend to a negative number and overwrite the bits of its neighbours.
        const uint32_t n = (uint8_t(data[i]) << 16) | (uint8_t(data[i + 1]) << 8) | uint8_t(data[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += digits[(n >> s) & 63];
    }
    // One or two bytes are left over. One byte gives two digits and "==", as "M" becomes "TQ==";
    // two bytes give three digits and "=", as "Ma" becomes "TWE=".
    if (i < data.size()) {
        uint32_t n = uint8_t(data[i]) << 16;
        if (i + 1 < data.size()) n |= uint8_t(data[i + 1]) << 8;
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < data.size() ? digits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Keys other exporters add that the pack's files do not carry: strings, whole numbers and reals.
bool extraKeys(PlistWriter& p, const nlohmann::json& extra) {
    // The integer test comes before is_number, which is also true for integers and would write
    // them as reals. Booleans, nulls, arrays and nested objects are refused. By then the key is
    // already in the writer, so after false the document has to be thrown away.
    for (const auto& [name, value] : extra.items()) {
        p.key(name);
        if (value.is_string()) p.string(value.get<std::string>());
        else if (value.is_number_integer()) p.integer(value.get<int64_t>());
        else if (value.is_number()) p.real(value.get<double>());
        else return false;
    }
    return true;
}

// Returns the whole document, or an empty string if an extra key was refused. A finished document
// holds at least the XML header, so empty cannot be mistaken for success.
std::string plistOf(const Emitter& e, const std::string& texture, const std::string& embedded,
                    const nlohmann::json& extra) {
    PlistWriter p;
    p.beginDict();
    realKey(p, "angle", e.angle);
    realKey(p, "angleVariance", e.angleVariance);
    intKey(p, "blendFuncDestination", e.blendDestination);
    intKey(p, "blendFuncSource", e.blendSource);
    realKey(p, "duration", e.duration);
    intKey(p, "emitterType", e.emitterType);
    colourKeys(p, "finishColor", e.finish);
    colourKeys(p, "finishColorVariance", e.finishVariance);
    realKey(p, "finishParticleSize", e.finishSize);
    realKey(p, "finishParticleSizeVariance", e.finishSizeVariance);
    realKey(p, "gravityx", e.gravityX);
    realKey(p, "gravityy", e.gravityY);
    intKey(p, "maxParticles", e.maxParticles);
    realKey(p, "maxRadius", e.maxRadius);
    realKey(p, "maxRadiusVariance", e.maxRadiusVariance);
    realKey(p, "minRadius", e.minRadius);
    realKey(p, "particleLifespan", e.lifespan);
    realKey(p, "particleLifespanVariance", e.lifespanVariance);
    realKey(p, "radialAccelVariance", e.radialAccelVariance);
    realKey(p, "radialAcceleration", e.radialAcceleration);
    realKey(p, "rotatePerSecond", e.rotatePerSecond);
    realKey(p, "rotatePerSecondVariance", e.rotatePerSecondVariance);
    realKey(p, "rotationEnd", e.rotationEnd);
    realKey(p, "rotationEndVariance", e.rotationEndVariance);
    realKey(p, "rotationStart", e.rotationStart);
    realKey(p, "rotationStartVariance", e.rotationStartVariance);
    realKey(p, "sourcePositionVariancex", e.positionVarianceX);
    realKey(p, "sourcePositionVariancey", e.positionVarianceY);
    // The source position is fixed at the origin; the two variances above spread the particles
    // around it.
    realKey(p, "sourcePositionx", 0);
    realKey(p, "sourcePositiony", 0);
    realKey(p, "speed", e.speed);
    realKey(p, "speedVariance", e.speedVariance);
    colourKeys(p, "startColor", e.start);
    colourKeys(p, "startColorVariance", e.startVariance);
    realKey(p, "startParticleSize", e.startSize);
    realKey(p, "startParticleSizeVariance", e.startSizeVariance);
    realKey(p, "tangentialAccelVariance", e.tangentialAccelVariance);
    realKey(p, "tangentialAcceleration", e.tangentialAcceleration);
    if (!extraKeys(p, extra)) return {};
    p.key("textureFileName");
    p.string(texture);
    // Without an embedded picture the key is left out altogether, and the texture is given by name
    // alone.
    if (!embedded.empty()) {
        p.key("textureImageData");
        p.string(embedded);
    }
    p.endDict();
    return p.finish();
}

} // namespace

bool ParticleWriter::write(const nlohmann::json& entry, const Output& out) {
    const std::string file = entry["file"].get<std::string>();
    const std::string style = entry.value("style", std::string());
    std::optional<Emitter> emitter = emitterFor(style);
    if (!emitter) return reportFailure(file, "unknown particle style \"" + style + "\"");
    const std::string texture = entry.value("texture", std::string());
    if (texture.empty()) return reportFailure(file, "particle needs a \"texture\"");
    if (entry.contains("colour")) {
        const auto c = parseColour(entry["colour"].get<std::string>());
        if (!c) return reportFailure(file, "bad colour");
        // Bytes become fractions, so a red of 51 is written as 0.2. The finish colour repeats the
        // new start with alpha 0, even for "still", whose preset ends opaque. The preset's
        // variances stay as they were.
        emitter->start = {c->r / 255.0, c->g / 255.0, c->b / 255.0, c->a / 255.0};
        emitter->finish = {emitter->start.r, emitter->start.g, emitter->start.b, 0.0};
    }
    std::string embedded;
    // The picture is looked up under "texture", the pack's own name, even when the file is to show
    // a different "textureFileName".
    if (entry.value("embedTexture", false)) {
        std::string png;
        if (!readFile(out.pathOf(texture), png)) return reportFailure(file, "texture " + texture + " not written");
        embedded = base64(gzip(png));
    }
    // A designer's file may name a texture that travels only inside it.
    const std::string name = entry.value("textureFileName", texture);
    // The extra keys default to an empty object, which adds nothing. Refused extras are the one
    // case in which plistOf returns empty, so the message below can name them.
    const std::string plist = plistOf(*emitter, name, embedded, entry.value("extraKeys", nlohmann::json::object()));
    if (plist.empty()) return reportFailure(file, "\"extraKeys\" takes strings and numbers only");
    if (!writeFile(out.pathOf(file), plist)) return reportFailure(file, "cannot write");
    return true;
}

} // namespace assetgen
