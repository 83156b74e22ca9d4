// The sound definitions file: one line of playback settings per sample, eleven comma fields.
#include "model/sounddef.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "framework/myerror.h"
#include "framework/sound.h"
#include "framework/textfile.h"
#include "model/kormain.h"

namespace {

constexpr int32_t NOFILELINE = 9999;  // a sample the file does not list
const char* const SOUNDDEFPATH = "sound/sounddef.txt";

// The 10 ms lead-in that the sample loader puts before every sample, in bytes; loop
// positions count 16-bit samples after it.
uint32_t lead_in(uint32_t FREQ) {
    uint32_t m = FREQ * 2 / 100;
    return m % 2 != 0 ? m + 1 : m;
}

// A loop point: KEYWORD ("first" or "last") gives DEFAULT, an integer gives that position
// clamped to 0..N; false when the text is neither.
bool loop_point(const std::string& S, const char* KEYWORD, int64_t DEFAULT, int64_t N, int64_t& POS) {
    if (S == KEYWORD) {
        POS = DEFAULT;
        return true;
    }
    int32_t v = 0;
    if (S.empty() || !parse_int32(S, v)) return false;
    POS = std::clamp<int64_t>(v, 0, N);
    return true;
}

void set_part(uint8_t*& DATA, uint32_t& LEN, uint8_t* FROM, int64_t BYTES) {
    DATA = BYTES > 0 ? FROM : nullptr;
    LEN = BYTES > 0 ? static_cast<uint32_t>(BYTES) : 0;
}

// Cuts sample NR by its loop points S and E.  Positions beyond the sample's end are taken as
// its end; points that name no loop part at all leave the sample playing once.
void cut_sample(int32_t NR, const std::string& NAME, const std::string& S, const std::string& E) {
    TSAMPLEDESC& d = SAMPLEDESCS[NR];
    TSOUNDBUFFER& b = SOUNDBUFFERS[NR];
    d.LOOP = 0;
    b.INTRODATA = b.LOOPDATA = b.EXTRODATA = nullptr;
    b.INTROLEN = b.LOOPLEN = b.EXTROLEN = 0;
    d.SLOOPSTART = S;
    d.SLOOPEND = S.empty() ? std::string() : E;
    if (S.empty()) return;

    const uint32_t m = lead_in(b.SAMPLEFREQ);
    const int64_t n = b.DATA != nullptr && b.DATALEN > m ? (b.DATALEN - m) / 2 : 0;
    int64_t s = 0, e = 0;
    if (!loop_point(S, "first", 0, n, s) || !loop_point(E, "last", n, n, e)) {
        DOWARNING("sound >" + NAME + "< loop points " + S + ", " + E + " malformed, played without loop");
        return;
    }
    if (e <= s) {
        DOWARNING("sound >" + NAME + "< loop points " + S + ", " + E + " hold no loop part, played without loop");
        return;
    }
    uint8_t* sound = b.DATA + m;
    if (S == "first" && E == "last") {
        d.LOOP = 1;
        set_part(b.LOOPDATA, b.LOOPLEN, sound, 2 * n);
        return;
    }
    d.LOOP = 2;
    set_part(b.INTRODATA, b.INTROLEN, sound, 2 * s);
    set_part(b.LOOPDATA, b.LOOPLEN, sound + 2 * s, 2 * (e - s));
    set_part(b.EXTRODATA, b.EXTROLEN, sound + 2 * e, 2 * (n - e));
}

std::string right(const std::string& S, size_t W) { return S.size() >= W ? S : std::string(W - S.size(), ' ') + S; }

}  // namespace

void READ_SOUNDDEF() {
    read_data_file(FID_SND, [] {
        int32_t n = 0;
        while (!TEXT_EOF(FID_SND)) {
            TEXT_READLN(FID_SND);
            if (TEXT_LASTLINE.find("//") != std::string::npos) continue;
            std::string line = TEXT_LASTLINE;
            std::string name;
            GETS(line, name);
            int32_t nr = SEARCH_STRINGLIST(SAMPLEFILES, name);
            if (nr < 0 || nr >= SAMPLEMAXN) {
                DOWARNING("sound >" + name + "< not found");
                continue;
            }
            TSAMPLEDESC& d = SAMPLEDESCS[nr];
            d.FILELINE = n;
            GETFS(line, d.PRIORITY);
            std::string field;
            GETS(line, field);
            int32_t limit = 0;
            if (field.empty())
                d.MAXN = SOUNDNONE;
            else
                d.MAXN = parse_int32(field, limit) && limit > 0 ? static_cast<uint32_t>(limit) : 0;
            GETS(line, field);
            d._3D = field == "yes";

            std::string s, e;
            GETS(line, s);
            GETS(line, e);
            cut_sample(nr, name, s, e);

            GETFS(line, d.VOLUME);
            GETFS(line, d.VOLUMEPLUS);
            d.VOLUME += d.VOLUMEPLUS;
            GETFS(line, d.MINDIST);
            GETFS(line, d.MAXDIST);
            // The cone is the line's as well: a sample no longer marked frontal loses it.
            GETS(line, field);
            if (field == "frontal") {
                d.IANGLE = 180;
                d.OANGLE = 270;
                d.OUTVOL = d.VOLUME * 0.5f;
            } else {
                const TSAMPLEDESC start;
                d.IANGLE = start.IANGLE;
                d.OANGLE = start.OANGLE;
                d.OUTVOL = start.OUTVOL;
            }
            n++;
        }
    });
}

void WRITE_SOUNDDEF() {
    std::string text = "//" + right("filename", 58);
    const std::pair<const char*, size_t> titles[] = {{"Pri", 6},      {"MaxN", 6},  {"3D", 5},   {"LoopStart", 11},
                                                     {"LoopEnd", 11}, {"Vol", 6},   {"Vol+", 6}, {"MinDist", 9},
                                                     {"MaxDist", 13}, {"Spread", 8}};
    for (const auto& [title, width] : titles) text += " " + right(title, width);
    text += "\r\n";

    const int32_t count = std::min(SAMPLEFILES.N, SAMPLEMAXN);
    std::vector<int32_t> order;
    for (int32_t i = 0; i < count; i++)
        if (SAMPLEDESCS[i].FILELINE != NOFILELINE) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [](int32_t A, int32_t B) { return SAMPLEDESCS[A].FILELINE < SAMPLEDESCS[B].FILELINE; });
    for (int32_t i = 0; i < count; i++)
        if (SAMPLEDESCS[i].FILELINE == NOFILELINE) order.push_back(i);

    for (int32_t i : order) {
        const TSAMPLEDESC& d = SAMPLEDESCS[i];
        float base = d.VOLUME - d.VOLUMEPLUS;
        text += right(SAMPLEFILES.LIST[static_cast<size_t>(i)], 60) + ",";
        text += right(format_fixed(d.PRIORITY, 2), 6) + ",";
        text += right(d._3D ? std::to_string(d.MAXN) : std::string(), 6) + ",";
        text += right(d._3D ? "yes" : "", 5) + ",";
        text += right(d.SLOOPSTART, 11) + ",";
        text += right(d.SLOOPEND, 11) + ",";
        text += right(format_fixed(base, 2), 6) + ",";
        text += right(d.VOLUMEPLUS == 0 ? std::string() : format_fixed(d.VOLUMEPLUS, 2), 6) + ",";
        text += right(format_fixed(d.MINDIST, 1), 9) + ",";
        text += right(format_fixed(d.MAXDIST, 1), 13) + ",";
        text += right(d.IANGLE == 180 ? "frontal" : "", 8) + "\r\n";
    }

    // Written beside the old file and renamed over it, so a failure leaves the old file whole.
    const int32_t code = text_replace_file(SOUNDDEFPATH, text);
    if (code != 0) DOERROR(std::string("file ") + SOUNDDEFPATH + " " + std::to_string(code));
}
