// fxgen: draws the animation frames of our effects and particles (engine flame, exhaust, smoke,
// trail, muzzle flash, impact, damage smoke) from a few shape rules and a hashed noise, and
// writes them as images with a sprite manifest for the pack builder.  See README.md beside it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/textfile.h"

namespace {

const char* const HELP =
    "usage: fxgen --out DIR\n"
    "\n"
    "Draws every frame of the effect and particle sprites and writes\n"
    "  DIR/im_fx_NAME_NN.pam   one image per frame NN of sprite set NAME\n"
    "  DIR/fx.txt              the sprite manifest for imgpack, frames of a set in order\n"
    "The same program gives the same bytes on every run.\n"
    "\n"
    "options:\n"
    "  --out DIR   where the images and the manifest go (it must exist)\n"
    "  --help      this text\n";

struct RGBA {
    double R = 0, G = 0, B = 0, A = 0;
};

struct IMAGE {
    int32_t W = 0, H = 0;
    std::vector<RGBA> PIX;
    IMAGE(int32_t w, int32_t h) : W(w), H(h), PIX(static_cast<size_t>(w) * h) {}
};

// ---- noise: a hash of the lattice point, smoothly blended between points ----

double lattice(int32_t X, int32_t Y, uint32_t SEED) {
    uint32_t h = static_cast<uint32_t>(X) * 374761393u + static_cast<uint32_t>(Y) * 668265263u + SEED * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / static_cast<double>(0xFFFFFF);
}

double smooth_noise(double X, double Y, uint32_t SEED) {
    const int32_t x0 = static_cast<int32_t>(std::floor(X)), y0 = static_cast<int32_t>(std::floor(Y));
    const double fx = X - x0, fy = Y - y0;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = lattice(x0, y0, SEED), b = lattice(x0 + 1, y0, SEED);
    const double c = lattice(x0, y0 + 1, SEED), d = lattice(x0 + 1, y0 + 1, SEED);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Three octaves, 0 .. 1.
double cloud(double X, double Y, uint32_t SEED) {
    return (smooth_noise(X, Y, SEED) * 4 + smooth_noise(X * 2, Y * 2, SEED + 1) * 2 +
            smooth_noise(X * 4, Y * 4, SEED + 2)) /
           7;
}

double clamp01(double V) { return std::clamp(V, 0.0, 1.0); }

RGBA mix(const RGBA& A, const RGBA& B, double T) {
    T = clamp01(T);
    return {A.R + (B.R - A.R) * T, A.G + (B.G - A.G) * T, A.B + (B.B - A.B) * T, A.A + (B.A - A.A) * T};
}

// Every pixel from a rule taking the position relative to the centre, in units of half the
// smaller side (so -1 .. 1 across it).
template <class RULE>
IMAGE draw(int32_t W, int32_t H, RULE AT) {
    IMAGE img(W, H);
    const double half = std::min(W, H) / 2.0;
    for (int32_t y = 0; y < H; y++)
        for (int32_t x = 0; x < W; x++)
            img.PIX[static_cast<size_t>(y) * W + x] = AT((x + 0.5 - W / 2.0) / half, (y + 0.5 - H / 2.0) / half);
    return img;
}

// ---- the sprite sets; F is the frame, N the frames of the set ----

const RGBA WHITEHOT{1, 0.97, 0.85, 1}, YELLOW{1, 0.8, 0.3, 1}, ORANGE{1, 0.45, 0.1, 1}, RED{0.7, 0.12, 0.05, 1};

// An engine flame pointing up: a round root in the lower part narrowing to a flickering tip,
// white at its heart, orange at its rim.
IMAGE flame(int32_t F, int32_t) {
    return draw(24, 48, [F](double X, double Y) {
        const double along = (1.6 - Y) / 2.6;  // 0 at the root, 1 at the tip
        const double width = 0.9 * std::sqrt(clamp01(1 - along)) * clamp01(along * 4);
        const double flicker = cloud(X * 2 + F * 1.7, Y * 1.5 - F * 2.3, 11) - 0.5;
        const double r = width > 0 ? std::abs(X) / width + flicker * 0.5 : 2;
        const double a = clamp01(1.4 * (1 - r)) * clamp01(1.2 - along);
        RGBA c = mix(WHITEHOT, YELLOW, r * 1.3);
        c = mix(c, ORANGE, r * 1.6 - 0.6 + along * 0.5);
        c.A = a;
        return c;
    });
}

// Hot exhaust: a soft glowing puff whose core cools from white to orange over the frames.
IMAGE exhaust(int32_t F, int32_t N) {
    const double t = F / static_cast<double>(N - 1);
    return draw(24, 24, [t, F](double X, double Y) {
        const double d = std::hypot(X, Y) + (cloud(X * 2 + F, Y * 2, 23) - 0.5) * 0.3;
        RGBA c = mix(mix(WHITEHOT, YELLOW, t * 1.5), ORANGE, d * 1.2 + t * 0.5);
        c.A = clamp01((1 - d) * 1.5) * (1 - 0.4 * t);
        return c;
    });
}

// Smoke: a grey cloudy puff, a different billow in every frame.
IMAGE smoke(int32_t F, int32_t) {
    return draw(32, 32, [F](double X, double Y) {
        const double n = cloud(X * 1.8 + F * 3.1, Y * 1.8 - F * 1.3, 37);
        const double d = std::hypot(X, Y) - (n - 0.5) * 0.7;
        const double v = 0.45 + 0.35 * n;
        return RGBA{v, v, v * 1.04, clamp01((1 - d) * 1.6) * 0.9};
    });
}

// A trail mark: a soft blue-white streak along the path, fainter and wider in later frames.
IMAGE trail(int32_t F, int32_t N) {
    const double t = F / static_cast<double>(N - 1);
    return draw(16, 16, [t](double X, double Y) {
        const double d = std::hypot(X / (0.45 + 0.3 * t), Y);
        RGBA c = mix(RGBA{0.95, 0.97, 1, 1}, RGBA{0.55, 0.7, 1, 1}, d);
        c.A = clamp01(1.2 * (1 - d)) * (1 - 0.35 * t);
        return c;
    });
}

// A muzzle flash: a six-pointed burst that flares up and dies away.
IMAGE muzzle(int32_t F, int32_t N) {
    const double size = std::sin((F + 1) * 3.14159265 / (N + 1)) * 0.9 + 0.1;
    return draw(24, 24, [size, F](double X, double Y) {
        const double r = std::hypot(X, Y) / size;
        const double ang = std::atan2(Y, X) + F * 0.4;
        const double spikes = std::pow(std::abs(std::cos(ang * 3)), 8);
        const double reach = 0.35 + 0.65 * spikes;
        RGBA c = mix(WHITEHOT, YELLOW, r / reach);
        c.A = clamp01((reach - r) / reach * 2.5);
        return c;
    });
}

// An impact: a bright spot that opens into a ring of sparks and fades.
IMAGE impact(int32_t F, int32_t N) {
    const double t = F / static_cast<double>(N - 1);
    return draw(24, 24, [t](double X, double Y) {
        const double r = std::hypot(X, Y);
        const double ring = 0.15 + 0.7 * t;
        const double band = std::exp(-std::pow((r - ring) / (0.12 + 0.1 * t), 2));
        const double core = clamp01(1 - r / (0.5 * (1 - t) + 0.05));
        const double ang = std::atan2(Y, X);
        const double sparks = 0.6 + 0.4 * std::pow(std::abs(std::sin(ang * 4 + 1)), 4);
        RGBA c = mix(WHITEHOT, ORANGE, r + t * 0.5);
        c.A = clamp01(std::max(core, band * sparks) * (1.2 - 0.45 * t));
        return c;
    });
}

// Damage smoke: a dark sooty cloud around a smouldering red glow that pulses.
IMAGE damage(int32_t F, int32_t N) {
    const double pulse = 0.75 + 0.25 * std::cos(F * 2 * 3.14159265 / N);
    return draw(24, 24, [pulse, F](double X, double Y) {
        const double n = cloud(X * 2 + F * 0.8, Y * 2 + F * 1.9, 53);
        const double d = std::hypot(X, Y) - (n - 0.5) * 0.6;
        const double glow = clamp01(1 - d * 1.7) * pulse;
        RGBA c = mix(RGBA{0.24, 0.21, 0.19, 1}, RED, glow * 1.5);
        c = mix(c, ORANGE, glow * glow);
        c.A = clamp01((1 - d) * 1.8) * 0.95;
        return c;
    });
}

struct SETTYP {
    const char* NAME;
    int32_t FRAMES;
    IMAGE (*DRAW)(int32_t F, int32_t N);
};

// In pack order; a set's frames follow each other, as the definitions count them.
const SETTYP SETS[] = {
    {"flame", 4, flame},   {"exhaust", 4, exhaust}, {"smoke", 4, smoke},   {"trail", 4, trail},
    {"muzzle", 4, muzzle}, {"impact", 6, impact},   {"damage", 4, damage},
};

std::string pam_bytes(const IMAGE& I) {
    std::string s = "P7\nWIDTH " + std::to_string(I.W) + "\nHEIGHT " + std::to_string(I.H) +
                    "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    auto byte = [](double V) { return static_cast<char>(static_cast<uint8_t>(std::nearbyint(clamp01(V) * 255))); };
    for (const RGBA& p : I.PIX) {
        s += byte(p.R);
        s += byte(p.G);
        s += byte(p.B);
        s += byte(p.A);
    }
    return s;
}

bool write(const std::string& PATH, const std::string& DATA) {
    const int32_t err = text_replace_file(PATH, DATA);
    if (err != 0) std::fprintf(stderr, "fxgen: %s: cannot be written (error %d)\n", PATH.c_str(), err);
    return err == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(HELP, stdout);
            return 0;
        }
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "fxgen: unknown or incomplete argument %s\n%s", a.c_str(), HELP);
            return 2;
        }
    }
    if (out.empty()) {
        std::fputs(HELP, stderr);
        return 2;
    }
    std::string manifest =
        "# The frames of our effects and particles, written by fxgen: a definition names the\r\n"
        "# first frame of its set and counts the frames that follow.\r\n";
    int32_t images = 0;
    for (const SETTYP& set : SETS)
        for (int32_t f = 0; f < set.FRAMES; f++) {
            char name[64];
            std::snprintf(name, sizeof name, "im_fx_%s_%02d", set.NAME, f);
            if (!write(out + "/" + name + ".pam", pam_bytes(set.DRAW(f, set.FRAMES)))) return 1;
            manifest += std::string(name) + " " + name + ".pam\r\n";
            images++;
        }
    // Last, so that a complete manifest always names complete images.
    if (!write(out + "/fx.txt", manifest)) return 1;
    std::printf("fxgen: %d frames of %zu sprite sets -> %s\n", images, std::size(SETS), out.c_str());
    return 0;
}
