/*
 * Turns manifest entries into encoded audio files by handing them to outside programs. Effects and
 * music are computed sample by sample as doubles, packed into a WAV image in memory and given to
 * the encoder as its input; voices take a detour through a temporary WAV file that the speech
 * synthesiser writes. Whatever an entry leaves out falls back to a default, in places derived from
 * the file's name. The generators share one sample rate and one edge fade, and their gains keep
 * the sums below full scale.
 */
#include "SoundWriter.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Colour.h"
#include "Process.h"

namespace assetgen {

namespace {

// Goes into the WAV header and sets the time step of every generator. The encoder's "--resample
// 22.05" is the same rate in kHz, so change both together.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kEdgeFade = 0.01; // seconds; keeps the loop joins and the ends click-free
// Small and mono: placeholders must keep the repository light.
const std::vector<std::string> kEncoderQuality = {"--quiet", "-m", "m", "-b", "32", "--resample", "22.05"};

using Samples = std::vector<double>;

// Gain that climbs from 0 to 1 in the first 10 ms and falls back over the last 10 ms. Below 20 ms
// the two ramps overlap and 1 is never reached: a 10 ms sound peaks at 0.5 in its middle.
double edgeEnvelope(double t, double duration) {
    return std::min({1.0, t / kEdgeFade, (duration - t) / kEdgeFade});
}

// Low byte first whatever the host's byte order, as WAV requires: 22050 (0x5622) in four bytes
// becomes 22 56 00 00.
void appendLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A WAV stream (16-bit mono): the encoder reads its format from the header, so nothing about
// the samples has to be spelled out on its command line.
std::string toWav(const Samples& samples) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string wav = "RIFF";
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk, 8
    // of the data chunk's header, then the samples.
    appendLe(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    appendLe(wav, 16, 4);
    appendLe(wav, 1, 2); // PCM
    appendLe(wav, 1, 2); // mono
    appendLe(wav, kRate, 4);
    // Bytes per second, then bytes per frame, then bits per sample. All three follow from 16-bit
    // mono, so a change of width or channel count must touch each of them and dataBytes.
    appendLe(wav, kRate * 2, 4);
    appendLe(wav, 2, 2);
    appendLe(wav, 16, 2);
    wav += "data";
    appendLe(wav, dataBytes, 4);
    for (const double s : samples) {
        // Clamping before the scaling keeps the result within ±32000, so the narrowing to 16 bits
        // cannot wrap round.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32000.0));
        appendLe(wav, static_cast<uint16_t>(v), 2);
    }
    return wav;
}

bool encodeSamples(const Samples& samples, const std::string& path) {
    std::vector<std::string> argv = {"lame"};
    argv.insert(argv.end(), kEncoderQuality.begin(), kEncoderQuality.end());
    // A lone dash makes the encoder read standard input; it must stand before the output path,
    // since the order tells the two apart.
    argv.push_back("-");
    argv.push_back(path);
    return runProgram(argv, toWav(samples));
}

// The sine takes f * t while f itself grows, so the pitch heard climbs twice as fast as f: a 400
// Hz tone ends near 520 Hz, not 460. The decay leaves about 3% of the level at the end, and the
// octave above adds some colour.
Samples tone(double duration, double pitch) {
    const auto count = static_cast<size_t>(duration * kRate);
    Samples s(count);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = pitch * (1.0 + 0.15 * t / duration); // a slight rise reads as a "blip"
        const double phase = 2.0 * kPi * f * t;
        const double decay = std::exp(-3.5 * t / duration);
        s[i] = 0.5 * decay * edgeEnvelope(t, duration) * (std::sin(phase) + 0.3 * std::sin(2.0 * phase));
    }
    return s;
}

// Never returns an empty list, even for an explicit "notes": []. chord divides by the number of
// notes and arpeggio takes a remainder by it, so both rely on this.
std::vector<double> notesOf(const nlohmann::json& entry) {
    std::vector<double> notes = entry.value("notes", std::vector<double>{});
    if (notes.empty()) notes = {261.63, 329.63, 392.0}; // a major triad
    return notes;
}

// Sounds all notes at once. Dividing by their number holds the peak at 0.4 however many there are,
// and the swell moves between 0.6 and 1.0, starting and ending at 0.8.
Samples chord(double duration, const std::vector<double>& notes) {
    const auto count = static_cast<size_t>(duration * kRate);
    Samples s(count);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (const double f : notes) v += std::sin(2.0 * kPi * f * t);
        const double swell = 0.8 + 0.2 * std::sin(2.0 * kPi * 2.0 * t / duration); // whole cycles: loops
        s[i] = 0.4 * swell * edgeEnvelope(t, duration) * v / static_cast<double>(notes.size());
    }
    return s;
}

// Plays one note per beat, starting over when the list runs out. At tempo 2 a beat lasts 0.5 s, so
// t = 1.2 falls in step 2, the third note, 0.2 s after its onset. Each pluck fades to about 2% by
// the next beat, over a quiet pad an octave below the first note.
Samples arpeggio(double duration, const std::vector<double>& notes, double tempo) {
    const auto count = static_cast<size_t>(duration * kRate);
    const double beat = 1.0 / tempo;
    Samples s(count);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const auto step = static_cast<size_t>(t / beat);
        const double f = notes[step % notes.size()];
        const double since = t - static_cast<double>(step) * beat;
        const double pluck = std::exp(-4.0 * since / beat) * std::sin(2.0 * kPi * f * t);
        const double pad = 0.15 * std::sin(2.0 * kPi * notes.front() / 2.0 * t);
        s[i] = 0.45 * edgeEnvelope(t, duration) * (pluck + pad);
    }
    return s;
}

Samples drum(double duration, double tempo, uint32_t seed) {
    const auto count = static_cast<size_t>(duration * kRate);
    const double beat = 1.0 / tempo;
    Samples s(count);
    uint32_t noise = seed | 1u;
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const auto step = static_cast<size_t>(t / beat);
        const double since = t - static_cast<double>(step) * beat;
        // The frequency drops from 120 Hz towards 50 Hz within each beat, so the phase is summed
        // step by step; computing it as frequency times t would make it jump whenever the
        // frequency resets.
        phase += 2.0 * kPi * (50.0 + 70.0 * std::exp(-since * 20.0)) / kRate;
        const double thump = std::exp(-since * 10.0) * std::sin(phase);
        noise = noise * 1664525u + 1013904223u;
        // The top 24 bits of the generator, scaled to the range from -1 up to but not including 1.
        // The unsigned arithmetic above wraps by design.
        const double hiss = (static_cast<double>(noise >> 8) / 8388608.0 - 1.0);
        // Silent for the first half of the beat, then a short burst: at tempo 2 it starts 0.25 s
        // in and is down to 5% some 50 ms later.
        const double offBeat = since > beat / 2 ? std::exp(-(since - beat / 2) * 60.0) : 0.0;
        s[i] = 0.6 * edgeEnvelope(t, duration) * (thump + 0.3 * offBeat * hiss);
    }
    return s;
}

// "good_morning.mp3" is spoken as "good morning". Only the last dot counts, and a name without one
// is kept whole.
std::string spokenText(const nlohmann::json& entry, const std::string& file) {
    if (entry.contains("text")) return entry["text"].get<std::string>();
    std::string text = file.substr(0, file.rfind('.'));
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

} // namespace

bool SoundWriter::writeEffect(const nlohmann::json& entry, const Output& out) {
    const std::string file = entry["file"].get<std::string>();
    const uint32_t h = nameHash(file);
    // The name's hash picks 0.20 to 1.00 s here and 300 to 999 Hz below, so different names tend
    // to sound different. A hash of 123456 gives 0.59 s and 556 Hz.
    const double duration = entry.value("duration", 0.2 + static_cast<double>((h >> 10) % 81) / 100.0);
    const double pitch = entry.value("pitch", 300.0 + static_cast<double>(h % 700));
    if (!encodeSamples(tone(duration, pitch), out.pathOf(file).string())) return reportFailure(file, "encoding failed");
    return true;
}

bool SoundWriter::writeMusic(const nlohmann::json& entry, const Output& out) {
    const std::string file = entry["file"].get<std::string>();
    const double tempo = entry.value("tempo", 2.0);
    // Rounds to whole beats, at least one: 3.3 s at tempo 2 is 6.6 beats, becomes 7 and lasts 3.5
    // s. The file may thus be longer or shorter than the manifest asks.
    const double beats = std::max(1.0, std::round(entry.value("duration", 4.0) * tempo));
    const double duration = beats / tempo; // whole beats, so the loop lands on the beat
    const std::string style = entry.value("style", std::string("chord"));
    Samples samples;
    if (style == "chord") samples = chord(duration, notesOf(entry));
    else if (style == "arpeggio") samples = arpeggio(duration, notesOf(entry), tempo);
    else if (style == "drum") samples = drum(duration, tempo, nameHash(file));
    else return reportFailure(file, "unknown music style \"" + style + "\"");
    if (!encodeSamples(samples, out.pathOf(file).string())) return reportFailure(file, "encoding failed");
    return true;
}

bool SoundWriter::writeVoice(const nlohmann::json& entry, const Output& out) {
    const std::string file = entry["file"].get<std::string>();
    // The process id keeps parallel runs apart. Within a run the name is reused, which works
    // because voices are made one after another and each removes its file.
    const std::filesystem::path wav =
        std::filesystem::temp_directory_path() / ("assetgen-" + std::to_string(getpid()) + "-voice.wav");
    const bool spoken = runProgram({"espeak-ng", "-s", "140", "-w", wav.string(), spokenText(entry, file)});
    bool encoded = false;
    if (spoken) {
        std::vector<std::string> argv = {"lame"};
        argv.insert(argv.end(), kEncoderQuality.begin(), kEncoderQuality.end());
        argv.push_back(wav.string());
        argv.push_back(out.pathOf(file).string());
        encoded = runProgram(argv);
    }
    // Removal comes before the results are checked, so failures clean up too. The error_code form
    // does not throw when the synthesiser left no file.
    std::error_code ec;
    std::filesystem::remove(wav, ec);
    // Tested first, because encoded is also false when speech failed and would name the wrong
    // step.
    if (!spoken) return reportFailure(file, "speech synthesis failed");
    if (!encoded) return reportFailure(file, "encoding failed");
    return true;
}

} // namespace assetgen
