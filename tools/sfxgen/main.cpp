// sfxgen: synthesises our sound samples (16-bit mono WAV files at 22050 Hz) from a list of
// recipes, one sample per line, each a mix of simple waves with their envelopes.  The output
// is the same byte for byte on every run.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads a list of recipes and writes one WAV file per recipe. main parses the entire list before
// it creates the output directory, so a list with a bad line writes no samples. For each recipe,
// synthesise adds the layers into one mix of doubles, scales it to a common peak and applies the
// fades; wav_bytes then adds the header and write_replacing puts the file in place. The recipe
// parsers return false with the reason in WHY, which main prints with the line number. Samples
// share no state: noise is seeded from the file name and layer index, so reordering the list
// changes no sample.
constexpr uint32_t RATE = 22050;
constexpr double PEAK = 0.7;      // every sample is scaled to this peak; sounddef sets the volume
constexpr double FADEINMS = 1.0;  // against clicks at the ends of a sample played once
constexpr double FADEOUTMS = 8.0;

const char* const HELP =
    "usage: sfxgen --list FILE --out DIR\n"
    "\n"
    "Writes one WAV file (16-bit mono PCM, 22050 Hz, canonical 44-byte header) into DIR for every\n"
    "recipe line of FILE.  Lines containing \"//\" and empty lines are skipped.  A recipe line:\n"
    "\n"
    "  NAME.wav, LENGTH-MS, [loop], LAYER | LAYER | ...\n"
    "\n"
    "\"loop\" leaves out the fades at both ends, so the whole sample repeats seamlessly when its\n"
    "waves fit whole cycles into the length.  A layer:\n"
    "\n"
    "  WAVE GAIN ATTACK-MS DECAY-MS PATH [WOBBLE-HZ WOBBLE-DEPTH]\n"
    "\n"
    "  WAVE    sine, square, saw, triangle or noise (low-passed white noise)\n"
    "  GAIN    share of the layer in the mix; the mix is scaled to a peak of 0.7\n"
    "  ATTACK  linear rise from silence; DECAY the time constant of the exponential fall\n"
    "          after the attack, 0 for none\n"
    "  PATH    the frequency in Hz (for noise the corner of its low-pass): \"440\", a sweep over\n"
    "          the whole length \"900>200\", or breakpoints \"90@0>180@300>60@1100\" (Hz@ms,\n"
    "          linear between them)\n"
    "  WOBBLE  amplitude wobble: its rate in Hz and depth 0..1\n"
    "\n"
    "Example:  sfxgen --list tools/sfxgen/sfxlist.txt --out build/tree-gen/sound/samples\n";

enum WAVE { W_SINE, W_SQUARE, W_SAW, W_TRIANGLE, W_NOISE };

// MS counts from the start of the sample and never decreases along a path; parse_path ensures this
// and path_at relies on it.
struct POINT {
    double HZ = 0;
    double MS = 0;
};

// After a successful parse PATH holds at least one point, which path_at needs because it reads the
// front unchecked. ATTACK and DECAY are in ms, and 0 switches either off.
struct LAYER {
    WAVE WAVEFORM = W_SINE;
    double GAIN = 1, ATTACK = 0, DECAY = 0;
    std::vector<POINT> PATH;
    double WOBBLEHZ = 0, WOBBLEDEPTH = 0;
};

// NAME is both the output file name and the noise seed, so renaming a sample with a noise layer
// changes its sound data.
struct RECIPE {
    std::string NAME;
    double MS = 0;
    bool LOOP = false;
    std::vector<LAYER> LAYERS;
};

std::string trim(const std::string& S) {
    size_t a = S.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    size_t b = S.find_last_not_of(" \t");
    return S.substr(a, b - a + 1);
}

// Empty parts are kept, so N separators give N + 1 parts. That is how "a.wav, 100, , sine 1 0 0
// 440" still has four fields, the third one empty.
std::vector<std::string> split(const std::string& S, char SEP) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t p = S.find(SEP, start);
        parts.push_back(trim(S.substr(start, p == std::string::npos ? std::string::npos : p - start)));
        if (p == std::string::npos) return parts;
        start = p + 1;
    }
}

// The whole string must be a number: "12ms" and "+5" fail. from_chars ignores the locale but
// accepts "inf" and "nan", hence the finite test.
bool number(const std::string& S, double& V) {
    if (S.empty()) return false;
    auto [end, ec] = std::from_chars(S.data(), S.data() + S.size(), V);
    return ec == std::errc() && end == S.data() + S.size() && std::isfinite(V);
}

// Points without times are spread evenly over the length: with MS 400, "900>200" becomes 900 Hz at
// 0 and 200 Hz at 400, and a third point would put the middle one at 200. PATH is appended to, so
// it must come in empty.
bool parse_path(const std::string& S, double MS, std::vector<POINT>& PATH) {
    std::vector<std::string> points = split(S, '>');
    bool timed = S.find('@') != std::string::npos;
    for (size_t i = 0; i < points.size(); i++) {
        POINT p;
        size_t at = points[i].find('@');
        // Either every point carries a time or none does; a mixture has no clear meaning and is
        // refused.
        if (timed != (at != std::string::npos)) return false;
        if (!number(points[i].substr(0, at), p.HZ) || p.HZ <= 0) return false;
        if (timed) {
            if (!number(points[i].substr(at + 1), p.MS)) return false;
            if (!PATH.empty() && p.MS < PATH.back().MS) return false;
        } else {
            // A single point needs its own case, since the division would be 0 by 0.
            p.MS = points.size() == 1 ? 0 : MS * static_cast<double>(i) / static_cast<double>(points.size() - 1);
        }
        PATH.push_back(p);
    }
    return !PATH.empty();
}

// Words are split at white space, so a path must be written without blanks. MS is the length of
// the sample, needed to spread untimed path points.
bool parse_layer(const std::string& S, double MS, LAYER& L, std::string& WHY) {
    std::istringstream in(S);
    std::vector<std::string> t;
    for (std::string w; in >> w;) t.push_back(w);
    if (t.size() != 5 && t.size() != 7) {
        WHY = "a layer has 5 or 7 words: " + S;
        return false;
    }
    const std::pair<const char*, WAVE> waves[] = {
        {"sine", W_SINE}, {"square", W_SQUARE}, {"saw", W_SAW}, {"triangle", W_TRIANGLE}, {"noise", W_NOISE}};
    auto w = std::find_if(std::begin(waves), std::end(waves), [&](const auto& P) { return t[0] == P.first; });
    if (w == std::end(waves)) {
        WHY = "unknown wave " + t[0];
        return false;
    }
    L.WAVEFORM = w->second;
    if (!number(t[1], L.GAIN) || !number(t[2], L.ATTACK) || !number(t[3], L.DECAY) || L.ATTACK < 0 || L.DECAY < 0) {
        WHY = "gain, attack and decay must be numbers: " + S;
        return false;
    }
    if (!parse_path(t[4], MS, L.PATH)) {
        WHY = "bad frequency path " + t[4];
        return false;
    }
    if (t.size() == 7 &&
        (!number(t[5], L.WOBBLEHZ) || !number(t[6], L.WOBBLEDEPTH) || L.WOBBLEDEPTH < 0 || L.WOBBLEDEPTH > 1)) {
        WHY = "bad wobble in " + S;
        return false;
    }
    return true;
}

// Without separators the name cannot lead out of the output directory, and without a leading dot
// it cannot equal a scratch name of write_replacing.
bool plain_wav_name(const std::string& N) {
    return N.size() > 4 && N.ends_with(".wav") && N[0] != '.' && N.find('/') == std::string::npos &&
           N.find('\\') == std::string::npos;
}

// The length is parsed before the layers because their paths depend on it. R must be fresh, as
// layers are appended to it.
bool parse_recipe(const std::string& LINE, RECIPE& R, std::string& WHY) {
    std::vector<std::string> f = split(LINE, ',');
    if (f.size() != 4) {
        WHY = "a recipe has 4 comma fields";
        return false;
    }
    R.NAME = f[0];
    if (!plain_wav_name(R.NAME)) {
        WHY = "not a plain .wav file name: " + R.NAME;
        return false;
    }
    // The upper limit gives at most 1323000 samples or 2646000 data bytes, far within the 32-bit
    // sizes of the header.
    if (!number(f[1], R.MS) || R.MS <= 0 || R.MS > 60000) {
        WHY = "length must be 1 to 60000 ms";
        return false;
    }
    if (f[2] != "" && f[2] != "loop") {
        WHY = "third field is \"loop\" or empty";
        return false;
    }
    R.LOOP = f[2] == "loop";
    for (const std::string& l : split(f[3], '|')) {
        LAYER layer;
        if (!parse_layer(l, R.MS, layer, WHY)) return false;
        R.LAYERS.push_back(layer);
    }
    return true;
}

// The first and last frequencies hold outside the path. For "90@0>180@300>60@1100", 150 ms gives
// 135 Hz and 700 ms, halfway through the second stretch, gives 120 Hz.
double path_at(const std::vector<POINT>& P, double MS) {
    if (MS <= P.front().MS) return P.front().HZ;
    // Two points at the same time make a step: the earlier one still answers at that instant, the
    // later one starts the next stretch.
    for (size_t i = 1; i < P.size(); i++)
        if (MS <= P[i].MS) {
            double span = P[i].MS - P[i - 1].MS;
            double k = span > 0 ? (MS - P[i - 1].MS) / span : 1.0;
            return P[i - 1].HZ + (P[i].HZ - P[i - 1].HZ) * k;
        }
    return P.back().HZ;
}

// A fixed noise source per sample and layer, so every build writes the same bytes.
struct NOISE {
    uint32_t STATE;
    double next() {
        // Unsigned arithmetic wraps at 32 bits, so the sequence is the same on every platform.
        STATE = STATE * 1664525u + 1013904223u;
        // The low 8 bits are dropped, as they vary least in this kind of generator. The other 24
        // map to -1 up to just below 1; a STATE of 0x80000000 gives 0.
        return static_cast<double>(STATE >> 8) / 8388608.0 - 1.0;
    }
};

uint32_t name_hash(const std::string& S) {
    uint32_t h = 2166136261u;
    // The unsigned char matters: a signed one would extend bytes above 127 and make the seed
    // depend on the platform.
    for (unsigned char c : S) h = (h ^ c) * 16777619u;
    return h;
}

// Scaling has to wait until all layers are mixed, because it needs the peak of the sum. Gains
// therefore count only relative to each other.
std::vector<int16_t> synthesise(const RECIPE& R) {
    // Rounded to the nearest sample: 1000 ms gives 22050, and 10 ms gives 220.5 and so 221.
    const size_t n = static_cast<size_t>(std::llround(R.MS * RATE / 1000.0));
    std::vector<double> mix(n, 0.0);
    for (size_t k = 0; k < R.LAYERS.size(); k++) {
        const LAYER& L = R.LAYERS[k];
        NOISE noise{name_hash(R.NAME) ^ static_cast<uint32_t>(k * 2654435761u)};
        // phase counts cycles from 0 to 1 and is carried from sample to sample, so a sweep changes
        // pitch without a jump in the wave. low is the memory of the noise filter.
        double phase = 0, low = 0;
        for (size_t i = 0; i < n; i++) {
            double ms = static_cast<double>(i) * 1000.0 / RATE;
            double hz = path_at(L.PATH, ms);
            // With ATTACK 10 and DECAY 100 the envelope is 0.5 at 5 ms, 1 at 10 ms and about 0.37
            // at 110 ms.
            double env = L.ATTACK > 0 ? std::min(1.0, ms / L.ATTACK) : 1.0;
            if (L.DECAY > 0 && ms > L.ATTACK) env *= std::exp(-(ms - L.ATTACK) / L.DECAY);
            // The wobble starts at full level and dips to 1 - WOBBLEDEPTH half a period later, so
            // it never raises the envelope.
            if (L.WOBBLEHZ > 0)
                env *= 1.0 - L.WOBBLEDEPTH * 0.5 * (1.0 - std::cos(2 * std::numbers::pi * L.WOBBLEHZ * ms / 1000.0));
            double v = 0;
            switch (L.WAVEFORM) {
                case W_SINE: v = std::sin(2 * std::numbers::pi * phase); break;
                case W_SQUARE: v = phase < 0.5 ? 1.0 : -1.0; break;
                case W_SAW: v = 2 * phase - 1; break;
                case W_TRIANGLE: v = 1 - 4 * std::abs(phase - 0.5); break;
                case W_NOISE: {
                    // A one-pole low-pass: a small corner frequency gives a small step toward the
                    // new noise value, a high one brings a near 1 and lets the noise through.
                    double a = 1 - std::exp(-2 * std::numbers::pi * hz / RATE);
                    low += a * (noise.next() - low);
                    v = low;
                    break;
                }
            }
            mix[i] += L.GAIN * env * v;
            phase += hz / RATE;
            phase -= std::floor(phase);
        }
    }
    double peak = 0;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; i++) {
        // A silent mix has peak 0 and stays silent instead of being divided by it.
        double v = peak > 0 ? mix[i] * PEAK / peak : 0;
        if (!R.LOOP) {
            double ms = static_cast<double>(i) * 1000.0 / RATE;
            // Both ramps reach exactly 0, at the first and at the last sample. Taking the smallest
            // factor lets them simply meet in a sample too short for both.
            double left = static_cast<double>(n - 1 - i) * 1000.0 / RATE;
            v *= std::min({1.0, ms / FADEINMS, left / FADEOUTMS});
        }
        out[i] = static_cast<int16_t>(std::clamp(std::nearbyint(v * 32767.0), -32768.0, 32767.0));
    }
    return out;
}

// Low byte first, as WAV requires, whatever the byte order of the host.
void put16(std::string& S, uint32_t V) {
    S += static_cast<char>(V & 0xff);
    S += static_cast<char>((V >> 8) & 0xff);
}
void put32(std::string& S, uint32_t V) {
    put16(S, V & 0xffff);
    put16(S, V >> 16);
}

std::string wav_bytes(const std::vector<int16_t>& PCM) {
    uint32_t datalen = static_cast<uint32_t>(PCM.size() * 2);
    std::string s = "RIFF";
    // This size leaves out the 8 bytes up to its own end. One second of sound has 44100 data
    // bytes, 44136 here and a file of 44144.
    put32(s, 36 + datalen);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);  // PCM
    put16(s, 1);  // mono
    put32(s, RATE);
    put32(s, RATE * 2);  // bytes per second
    put16(s, 2);         // block align
    put16(s, 16);        // bits
    s += "data";
    put32(s, datalen);
    for (int16_t v : PCM) put16(s, static_cast<uint16_t>(v));
    return s;
}

// Beside the target under a scratch name, then renamed over it: a failed run leaves no half file.
bool write_replacing(const std::filesystem::path& TARGET, const std::string& DATA) {
    std::filesystem::path scratch = TARGET.parent_path() / ("." + TARGET.filename().string() + ".tmp");
    {
        // The inner block closes the stream before the rename, which some platforms refuse for an
        // open file.
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        out.write(DATA.data(), static_cast<std::streamsize>(DATA.size()));
        // Flushing first brings late write errors into the stream state tested next; a failed open
        // shows there too.
        out.flush();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(scratch, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(scratch, TARGET, ec);
    if (ec) std::filesystem::remove(scratch, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    std::string list, outdir;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(HELP, stdout);
            return 0;
        }
        // An option given last without its value falls through to the unknown argument message. Of
        // a repeated option the last value counts.
        if ((a == "--list" || a == "--out") && i + 1 < argc) {
            (a == "--list" ? list : outdir) = argv[++i];
            continue;
        }
        std::fprintf(stderr, "sfxgen: unknown argument %s\n%s", a.c_str(), HELP);
        return 2;
    }
    if (list.empty() || outdir.empty()) {
        std::fputs(HELP, stderr);
        return 2;
    }

    std::ifstream in(list, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "sfxgen: cannot read %s\n", list.c_str());
        return 1;
    }
    std::vector<RECIPE> recipes;
    std::string line;
    int lineno = 0, errors = 0;
    while (std::getline(in, line)) {
        lineno++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A "//" anywhere skips the entire line, so a remark behind a recipe disables that recipe.
        if (line.find("//") != std::string::npos || trim(line).empty()) continue;
        RECIPE r;
        std::string why;
        if (!parse_recipe(line, r, why)) {
            std::fprintf(stderr, "%s:%d: %s\n", list.c_str(), lineno, why.c_str());
            errors++;
            continue;
        }
        // A second recipe of the same name would overwrite the first one's file.
        if (std::any_of(recipes.begin(), recipes.end(), [&](const RECIPE& o) { return o.NAME == r.NAME; })) {
            std::fprintf(stderr, "%s:%d: %s is listed twice\n", list.c_str(), lineno, r.NAME.c_str());
            errors++;
            continue;
        }
        recipes.push_back(r);
    }
    // Errors are only counted in the loop, so one run reports every bad line.
    if (errors > 0) return 1;

    std::error_code ec;
    std::filesystem::create_directories(outdir, ec);
    if (ec) {
        std::fprintf(stderr, "sfxgen: cannot make %s: %s\n", outdir.c_str(), ec.message().c_str());
        return 1;
    }
    for (const RECIPE& r : recipes) {
        if (!write_replacing(std::filesystem::path(outdir) / r.NAME, wav_bytes(synthesise(r)))) {
            std::fprintf(stderr, "sfxgen: cannot write %s/%s\n", outdir.c_str(), r.NAME.c_str());
            return 1;
        }
    }
    std::printf("sfxgen: %zu samples written to %s\n", recipes.size(), outdir.c_str());
    return 0;
}
