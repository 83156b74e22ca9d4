// A recorder in place of the GL calls of the drawing units, for the drawx and fontx tests: it
// keeps every call, follows the current colour and the model-view matrix, and turns the
// recorded vertices into primitives whose points are in drawing units.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/drawx.h"

namespace drawrec {

enum Kind {
    BEGIN,
    END,
    VERTEX,
    TEXCOORD,
    COLOR,
    TEXTURING,
    BIND,
    PUSH,
    POP,
    TRANSLATE,
    ROTATE,
    SCALE,
    CALLLIST,
    CLEAR,
    QUADS
};

struct Op {
    Kind kind = BEGIN;
    double a = 0, b = 0, c = 0, d = 0;  // coordinates, angle and axis, flags
    uint32_t n = 0;                     // mode, texture, list, list base
    COLORTYP color{};
    std::vector<QUADVERTEX> corners;  // of QUADS
};

using Matrix = std::array<double, 16>;  // column-major like GL

inline Matrix identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

inline Matrix multiply(const Matrix& A, const Matrix& B) {
    Matrix r{};
    for (int col = 0; col < 4; col++)
        for (int row = 0; row < 4; row++) {
            double s = 0;
            for (int k = 0; k < 4; k++) s += A[k * 4 + row] * B[col * 4 + k];
            r[col * 4 + row] = s;
        }
    return r;
}

struct Point {
    double x = 0, y = 0;
};

inline Point apply(const Matrix& M, double X, double Y) {
    return Point{M[0] * X + M[4] * Y + M[12], M[1] * X + M[5] * Y + M[13]};
}

struct Vertex {
    double x = 0, y = 0;  // after the matrix
    double s = 0, t = 0;  // texture coordinates
    COLORTYP color{};
};

struct Primitive {
    DRAWMODE mode;
    std::vector<Vertex> v;
};

struct Recorder {
    std::vector<Op> ops;

    Recorder();
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void clear() { ops.clear(); }
    // Everything drawn between BEGIN and END, with the colour and matrix current at each vertex
    // (the batches of QUADS are not among them: recorded_texts reads those).
    std::vector<Primitive> primitives() const {
        std::vector<Primitive> out;
        std::vector<Matrix> stack{identity()};
        COLORTYP color{};
        double s = 0, t = 0;
        for (const Op& o : ops) {
            Matrix& m = stack.back();
            switch (o.kind) {
                case BEGIN: out.push_back(Primitive{static_cast<DRAWMODE>(o.n), {}}); break;
                case VERTEX: {
                    Point p = apply(m, o.a, o.b);
                    if (!out.empty()) out.back().v.push_back(Vertex{p.x, p.y, s, t, color});
                    break;
                }
                case TEXCOORD: s = o.a, t = o.b; break;
                case COLOR: color = o.color; break;
                case PUSH: stack.push_back(m); break;
                case POP:
                    if (stack.size() > 1) stack.pop_back();
                    break;
                case TRANSLATE: m = multiply(m, translation(o.a, o.b, o.c)); break;
                case ROTATE: m = multiply(m, rotation(o.a, o.b, o.c, o.d)); break;
                case SCALE: m = multiply(m, scaling(o.a, o.b, o.c)); break;
                default: break;
            }
        }
        return out;
    }
    // The model-view matrix in effect at op number I.
    Matrix matrix_at(size_t I) const {
        std::vector<Matrix> stack{identity()};
        for (size_t k = 0; k < I && k < ops.size(); k++) {
            const Op& o = ops[k];
            Matrix& m = stack.back();
            if (o.kind == PUSH)
                stack.push_back(m);
            else if (o.kind == POP && stack.size() > 1)
                stack.pop_back();
            else if (o.kind == TRANSLATE)
                m = multiply(m, translation(o.a, o.b, o.c));
            else if (o.kind == ROTATE)
                m = multiply(m, rotation(o.a, o.b, o.c, o.d));
            else if (o.kind == SCALE)
                m = multiply(m, scaling(o.a, o.b, o.c));
        }
        return stack.back();
    }
    int count(Kind K) const {
        int n = 0;
        for (const Op& o : ops) n += o.kind == K;
        return n;
    }

    static Matrix translation(double X, double Y, double Z) {
        Matrix m = identity();
        m[12] = X, m[13] = Y, m[14] = Z;
        return m;
    }
    static Matrix scaling(double X, double Y, double Z) {
        Matrix m = identity();
        m[0] = X, m[5] = Y, m[10] = Z;
        return m;
    }
    // GL's rotation about a unit axis.
    static Matrix rotation(double ANGLE, double X, double Y, double Z) {
        const double r = ANGLE * 3.14159265358979323846 / 180, c = std::cos(r), s = std::sin(r);
        const double len = std::sqrt(X * X + Y * Y + Z * Z);
        X /= len, Y /= len, Z /= len;
        Matrix m = identity();
        m[0] = X * X * (1 - c) + c, m[4] = X * Y * (1 - c) - Z * s, m[8] = X * Z * (1 - c) + Y * s;
        m[1] = Y * X * (1 - c) + Z * s, m[5] = Y * Y * (1 - c) + c, m[9] = Y * Z * (1 - c) - X * s;
        m[2] = X * Z * (1 - c) - Y * s, m[6] = Y * Z * (1 - c) + X * s, m[10] = Z * Z * (1 - c) + c;
        return m;
    }
};

// The texts a recorder saw, read back from their batches: glyph quads whose texture's s starts
// at the glyph's code, as the fake fonts of tests/framework/fontx_fake.h have them.  An outlined
// text is one batch of nine copies: eight in the edge colour round the text, then the text.  A
// text too long for one batch comes in batches one right after the other, read as one.
struct TextCopy {
    double x = 0, y = 0;  // where the copy's pen starts, after the matrix
    COLORTYP color{};
};
struct RecordedText {
    std::string text;
    uint32_t texture = 0;
    std::vector<TextCopy> copies;  // the last one is the text itself
    const TextCopy& own() const { return copies.back(); }
};
inline constexpr size_t OUTLINECOPIES = 9;

inline std::vector<RecordedText> recorded_texts(const Recorder& R) {
    std::vector<RecordedText> out;
    uint32_t texture = 0;
    for (size_t i = 0; i < R.ops.size(); i++) {
        const Op& o = R.ops[i];
        if (o.kind == BIND) texture = o.n;
        if (o.kind != QUADS || o.corners.size() < 4) continue;
        const Matrix m = R.matrix_at(i);
        std::vector<QUADVERTEX> corners = o.corners;
        for (; i + 1 < R.ops.size() && R.ops[i + 1].kind == QUADS; i++)
            corners.insert(corners.end(), R.ops[i + 1].corners.begin(), R.ops[i + 1].corners.end());
        const size_t quads = corners.size() / 4;
        std::string codes;
        for (size_t q = 0; q < quads; q++) codes += static_cast<char>(std::lround(corners[q * 4].S));
        // Nine equal runs whose first and last start apart are an outline; anything else one text.
        size_t copies = 1;
        if (quads % OUTLINECOPIES == 0) {
            const size_t len = quads / OUTLINECOPIES;
            bool equal = true;
            for (size_t k = 1; k < OUTLINECOPIES && equal; k++) equal = codes.compare(k * len, len, codes, 0, len) == 0;
            const QUADVERTEX &first = corners[1], &last = corners[(OUTLINECOPIES - 1) * len * 4 + 1];
            if (equal && (first.X != last.X || first.Y != last.Y)) copies = OUTLINECOPIES;
        }
        const size_t len = quads / copies;
        RecordedText t{codes.substr(0, len), texture, {}};
        for (size_t k = 0; k < copies; k++) {
            const QUADVERTEX& c = corners[k * len * 4 + 1];  // the lower left corner: the pen
            const Point p = apply(m, c.X, c.Y);
            t.copies.push_back(TextCopy{p.x, p.y, c.C});
        }
        out.push_back(t);
    }
    return out;
}

inline Recorder*& current() {
    static Recorder* r = nullptr;
    return r;
}

inline void add(Op O) { current()->ops.push_back(std::move(O)); }

inline Op op(Kind K, double A = 0, double B = 0, double C = 0, double D = 0, uint32_t N = 0) {
    Op o;
    o.kind = K;
    o.a = A, o.b = B, o.c = C, o.d = D;
    o.n = N;
    return o;
}

inline Recorder::Recorder() {
    current() = this;
    draw_backend.BEGIN = [](DRAWMODE M) { add(op(BEGIN, 0, 0, 0, 0, static_cast<uint32_t>(M))); };
    draw_backend.END = [] { add(op(END)); };
    draw_backend.VERTEX = [](double X, double Y) { add(op(VERTEX, X, Y)); };
    draw_backend.TEXCOORD = [](double S, double T) { add(op(TEXCOORD, S, T)); };
    draw_backend.COLOR = [](const COLORTYP& C) {
        Op o = op(COLOR);
        o.color = C;
        add(o);
    };
    draw_backend.TEXTURING = [](bool ON) { add(op(TEXTURING, ON ? 1.0 : 0.0)); };
    draw_backend.BINDTEXTURE = [](uint32_t ID) { add(op(BIND, 0, 0, 0, 0, ID)); };
    draw_backend.PUSHMATRIX = [] { add(op(PUSH)); };
    draw_backend.POPMATRIX = [] { add(op(POP)); };
    draw_backend.TRANSLATE = [](double X, double Y, double Z) { add(op(TRANSLATE, X, Y, Z)); };
    draw_backend.ROTATE = [](double A, double X, double Y, double Z) { add(op(ROTATE, A, X, Y, Z)); };
    draw_backend.SCALE = [](double X, double Y, double Z) { add(op(SCALE, X, Y, Z)); };
    draw_backend.CALLLIST = [](uint32_t L) { add(op(CALLLIST, 0, 0, 0, 0, L)); };
    draw_backend.CLEAR = [] { add(op(CLEAR)); };
    draw_backend.QUADS = [](const QUADVERTEX* V, int32_t N) {
        Op o = op(QUADS);
        o.corners.assign(V, V + N);
        add(o);
    };
}

inline Recorder::~Recorder() {
    reset_drawx();
    current() = nullptr;
}

}  // namespace drawrec
