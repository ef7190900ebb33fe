#include "audio/Mp3Duration.h"

#include <array>
#include <cstring>

namespace engine {
namespace {

struct FrameHeader {
    int version = 0;   // 1, 2, or 25 for 2.5
    int layer = 0;     // 1 to 3
    int sampleRate = 0;
    int samplesPerFrame = 0;
    size_t length = 0; // bytes, header included
    bool mono = false;
    bool crc = false;
};

// kbit/s by bitrate index 1-14.
constexpr std::array<int, 14> kBitratesV1L1{32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448};
constexpr std::array<int, 14> kBitratesV1L2{32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
constexpr std::array<int, 14> kBitratesV1L3{32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr std::array<int, 14> kBitratesV2L1{32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256};
constexpr std::array<int, 14> kBitratesV2L23{8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

constexpr std::array<int, 3> kRatesV1{44100, 48000, 32000};
constexpr std::array<int, 3> kRatesV2{22050, 24000, 16000};
constexpr std::array<int, 3> kRatesV25{11025, 12000, 8000};

int bitrateKbps(int version, int layer, int index) {
    const int i = index - 1;
    if (version == 1) {
        if (layer == 1) return kBitratesV1L1[i];
        return layer == 2 ? kBitratesV1L2[i] : kBitratesV1L3[i];
    }
    return layer == 1 ? kBitratesV2L1[i] : kBitratesV2L23[i];
}

int sampleRateOf(int version, int index) {
    if (version == 1) return kRatesV1[index];
    return version == 2 ? kRatesV2[index] : kRatesV25[index];
}

std::optional<FrameHeader> readHeader(const uint8_t* p) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
    const int versionBits = (p[1] >> 3) & 3;
    const int layerBits = (p[1] >> 1) & 3;
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return std::nullopt;   // reserved values, or free format, whose frame length is not in the header
    }
    FrameHeader h;
    h.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    h.layer = 4 - layerBits;
    h.sampleRate = sampleRateOf(h.version, rateIndex);
    h.mono = (p[3] >> 6) == 3;
    h.crc = (p[1] & 1) == 0;
    const int bitrate = bitrateKbps(h.version, h.layer, bitrateIndex) * 1000;
    const int padding = (p[2] >> 1) & 1;
    if (h.layer == 1) {
        h.samplesPerFrame = 384;
        h.length = static_cast<size_t>((12 * bitrate / h.sampleRate + padding) * 4);
    } else {
        h.samplesPerFrame = (h.layer == 3 && h.version != 1) ? 576 : 1152;
        h.length = static_cast<size_t>(h.samplesPerFrame / 8 * bitrate / h.sampleRate + padding);
    }
    return h;
}

// Out of step, a header counts only when the next frame starts right after it (or the data
// ends there), so stray bytes that happen to look like a header are passed over.
std::optional<FrameHeader> confirmedHeader(const std::vector<uint8_t>& b, size_t at) {
    auto header = readHeader(&b[at]);
    if (!header || at + header->length > b.size()) return std::nullopt;
    const size_t next = at + header->length;
    if (next + 4 > b.size() || readHeader(&b[next])) return header;
    return std::nullopt;
}

size_t skipId3v2(const std::vector<uint8_t>& b) {
    if (b.size() < 10 || std::memcmp(b.data(), "ID3", 3) != 0) return 0;
    const size_t size = (size_t{b[6]} << 21) | (size_t{b[7]} << 14) | (size_t{b[8]} << 7) | size_t{b[9]};
    const bool footer = (b[5] & 0x10) != 0;
    return 10 + size + (footer ? 10 : 0);
}

// Encoder delay plus padding in samples, when the frame at `at` is a Xing/Info frame; -1 when
// it is an ordinary audio frame.
long infoFrameTrim(const std::vector<uint8_t>& b, size_t at, const FrameHeader& h) {
    if (h.layer != 3) return -1;
    const size_t sideInfo = h.version == 1 ? (h.mono ? 17 : 32) : (h.mono ? 9 : 17);
    size_t p = at + 4 + (h.crc ? 2 : 0) + sideInfo;
    if (p + 8 > at + h.length) return -1;
    if (std::memcmp(&b[p], "Xing", 4) != 0 && std::memcmp(&b[p], "Info", 4) != 0) return -1;
    const uint8_t flags = b[p + 7];
    p += 8;
    if (flags & 1) p += 4;     // frame count
    if (flags & 2) p += 4;     // byte count
    if (flags & 4) p += 100;   // seek table
    if (flags & 8) p += 4;     // quality
    if (p + 24 > at + h.length || std::memcmp(&b[p], "LAME", 4) != 0) return 0;
    const long delay = (long{b[p + 21]} << 4) | (b[p + 22] >> 4);
    const long padding = (long{b[p + 22] & 0x0F} << 8) | b[p + 23];
    return delay + padding;
}

} // namespace

std::optional<double> mp3Duration(const std::vector<uint8_t>& bytes) {
    size_t at = skipId3v2(bytes);
    long samples = 0;
    long trim = 0;
    int sampleRate = 0;
    bool first = true;
    bool inStep = false;
    while (at + 4 <= bytes.size()) {
        auto header = inStep ? readHeader(&bytes[at]) : confirmedHeader(bytes, at);
        if (header && at + header->length > bytes.size()) header.reset();   // a cut-off frame is not played
        inStep = header.has_value();
        if (!header) {
            ++at;   // junk or a trailing tag
            continue;
        }
        const long infoTrim = first ? infoFrameTrim(bytes, at, *header) : -1;
        if (infoTrim >= 0) {
            trim = infoTrim;
        } else {
            samples += header->samplesPerFrame;
            if (sampleRate == 0) sampleRate = header->sampleRate;
        }
        first = false;
        at += header->length;
    }
    if (sampleRate == 0) return std::nullopt;
    const long played = samples - trim;
    if (played <= 0) return std::nullopt;
    return static_cast<double>(played) / sampleRate;
}

} // namespace engine
