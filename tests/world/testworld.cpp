#include "world/testworld.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "framework/imagex.h"
#include "framework/myrandom.h"
#include "framework/timer.h"
#include "model/hud.h"   // CONTACTIMAGE

TESTSOUNDTYP test_sound;

namespace {

std::deque<KNOTTYP> knots;   // every knot of the test sprites; a deque keeps them in place

// ---- knot trees ----

struct GRIDTYP {
    int32_t B, H, COLUMNS, ROWS;
    int32_t col_edge(int32_t C) const { return static_cast<int32_t>(std::lround(double(B) * C / COLUMNS)); }
    int32_t row_edge(int32_t R) const { return static_cast<int32_t>(std::lround(double(H) * R / ROWS)); }
};

// The box of the leaves [C0, C1) x [R0, R1) in the knot frame: X down the image from the
// centre, Y to the left, at the standard scale.
KNOTTYP* make_knot(const GRIDTYP& G, int32_t C0, int32_t C1, int32_t R0, int32_t R1) {
    KNOTTYP& K = knots.emplace_back();
    const double x0 = G.col_edge(C0), x1 = G.col_edge(C1), y0 = G.row_edge(R0), y1 = G.row_edge(R1);
    K.X = ((y0 + y1) / 2 - G.H / 2.0) * SFAKTORNORM;
    K.Y = (G.B / 2.0 - (x0 + x1) / 2) * SFAKTORNORM;
    K.B = (x1 - x0) * SFAKTORNORM;
    K.H = (y1 - y0) * SFAKTORNORM;
    K.EDGEDIST = std::sqrt(K.B * K.B * 0.25 + K.H * K.H * 0.25);
    return &K;
}

KNOTTYP* build_tree(const GRIDTYP& G, int32_t C0, int32_t C1, int32_t R0, int32_t R1,
                    std::vector<std::vector<KNOTTYP*>>& LEAF) {
    KNOTTYP* K = make_knot(G, C0, C1, R0, R1);
    if (C1 - C0 == 1 && R1 - R0 == 1) {
        if (C0 == 0) K->BORDER |= 4;
        if (C0 == G.COLUMNS - 1) K->BORDER |= 1;
        if (R0 == 0) K->BORDER |= 2;
        if (R0 == G.ROWS - 1) K->BORDER |= 8;
        LEAF[C0][R0] = K;
        return K;
    }
    if (C1 - C0 >= R1 - R0) {
        int32_t M = (C0 + C1) / 2;
        K->CHILD1 = build_tree(G, C0, M, R0, R1, LEAF);
        K->CHILD2 = build_tree(G, M, C1, R0, R1, LEAF);
    } else {
        int32_t M = (R0 + R1) / 2;
        K->CHILD1 = build_tree(G, C0, C1, R0, M, LEAF);
        K->CHILD2 = build_tree(G, C0, C1, M, R1, LEAF);
    }
    K->BORDER = K->CHILD1->BORDER | K->CHILD2->BORDER;
    return K;
}

int32_t new_sprite(int32_t B, int32_t H) {
    const int32_t S = SPRITEN++;
    SPRITELIST[S] = SPRITETYP{};
    SPRITELIST[S].B = B;
    SPRITELIST[S].H = H;
    SPRITELIST[S].PN = B * H;
    return S;
}


// ---- the recording sound layer ----

int32_t grant() { return test_sound.GRANT ? test_sound.NEXTVOICE++ : NONE; }

int32_t rec_fx_get(uint32_t SAMPLE, uint32_t OBJ, float, float PX, float PY, float, float, float, float PITCH,
                   float VOL, bool) {
    SOUNDCALLTYP C{"fx_get", SAMPLE, OBJ, grant(), PX, PY, PITCH, VOL};
    test_sound.CALLS.push_back(C);
    // As the sound layer does: a granted voice belongs to the object that asked for it.
    if (in_table(C.VOICE, SOURCEDESCMAXN)) {
        SOURCEDESCS[C.VOICE] = TSOURCEDESC{};
        SOURCEDESCS[C.VOICE].SAMPLEREF = SAMPLE;
        SOURCEDESCS[C.VOICE].OBJECTREF = OBJ;
    }
    return C.VOICE;
}
int32_t rec_get_2d(uint32_t SAMPLE, float) {
    SOUNDCALLTYP C{"get_2d", SAMPLE, SOUNDNONE, grant()};
    test_sound.CALLS.push_back(C);
    return C.VOICE;
}
void rec_fx_play(int32_t V) { test_sound.CALLS.push_back({"fx_play", SOUNDNONE, SOUNDNONE, V}); }
void rec_fx_move(int32_t V, float PX, float PY, float, float, float, float PITCH, float VOL) {
    test_sound.CALLS.push_back({"fx_move", SOUNDNONE, SOUNDNONE, V, PX, PY, PITCH, VOL});
}
void rec_fx_stop(int32_t V) { test_sound.CALLS.push_back({"fx_stop", SOUNDNONE, SOUNDNONE, V}); }
void rec_pitch() { test_sound.CALLS.push_back({"pitch"}); }

void clear_definitions() {
    SHIPARRAY.clear();
    WEAPONARRAY.clear();
    ROCKETARRAY.clear();
    MISSLEARRAY.clear();
    EXPLOSIONARRAY.clear();
    BEAMARRAY.clear();
    CHAINARRAY.clear();
    EFFECTARRAY.clear();
    PARTICLEARRAY.clear();
    PASSIVEARRAY.clear();
    SPAWNARRAY.clear();
    EMITTERARRAY.clear();
}

void clear_sprites() {
    for (int32_t i = 0; i < SPRITEN; i++) SPRITELIST[i] = SPRITETYP{};
    SPRITEN = 0;
    knots.clear();
}

template <class T>
int32_t push(std::vector<T>& V, const T& M) {
    V.push_back(M);
    return static_cast<int32_t>(V.size()) - 1;
}

}  // namespace

int32_t add_rect_sprite(int32_t B, int32_t H, int32_t COLUMNS, int32_t ROWS) {
    const int32_t S = new_sprite(B, H);
    const GRIDTYP G{B, H, std::max(1, COLUMNS), std::max(1, ROWS)};
    std::vector<std::vector<KNOTTYP*>> leaf(G.COLUMNS, std::vector<KNOTTYP*>(G.ROWS, nullptr));
    SPRITELIST[S].TREE = build_tree(G, 0, G.COLUMNS, 0, G.ROWS, leaf);

    // The outline, counter-clockwise on screen (image top up): down the left side, right along
    // the bottom, up the right side, left along the top.
    std::vector<KNOTTYP*> ring;
    auto visit = [&](int32_t C, int32_t R) {
        KNOTTYP* K = leaf[C][R];
        if (std::find(ring.begin(), ring.end(), K) == ring.end()) ring.push_back(K);
    };
    for (int32_t r = 0; r < G.ROWS; r++) visit(0, r);
    for (int32_t c = 1; c < G.COLUMNS; c++) visit(c, G.ROWS - 1);
    for (int32_t r = G.ROWS - 2; r >= 0; r--) visit(G.COLUMNS - 1, r);
    for (int32_t c = G.COLUMNS - 2; c >= 1; c--) visit(c, 0);
    const int32_t n = static_cast<int32_t>(ring.size());
    for (int32_t i = 0; i < n; i++) {
        ring[i]->INDEX = i;
        ring[i]->NEXT = ring[(i + 1) % n];
        ring[i]->PRED = ring[(i + n - 1) % n];
        ring[i]->NEXTINDEX = (i + 1) % n;
        ring[i]->PREDINDEX = (i + n - 1) % n;
    }
    SPRITELIST[S].INDEXN = n;
    return S;
}

int32_t add_plain_sprite(int32_t B, int32_t H) { return new_sprite(B, H); }

int32_t add_ship_model(int32_t SPRITE, const std::string& NAME) {
    SHIPMODELTYP M;
    M.NAM[0] = M.NAM[1] = NAME;
    M.RACE = NONE;
    M.SHIELDTYP = NONE;
    M.FIRSTIMAGE = SPRITE;
    M.IMAGEN = 1;
    M.IMAGERATE = 1;
    M.IMAGECYCLE = NOLINK;
    M.KLON = NONE;
    M.LEVEL = LEVOBJECT;
    M.SFAKTOR = M.SFAKTORFILE = SFAKTORNORM;
    M.FIELDMISSLE = NONE;
    M.HPFACTOR = 1;
    M.ENGINE = 1;
    M.TURNING = 1;
    M.FAHEAD = M.FBACK = M.FSIDE = 1;
    std::fill(std::begin(M.GUNS), std::end(M.GUNS), NONE);
    std::fill(std::begin(M.MISSLES), std::end(M.MISSLES), NONE);
    std::fill(std::begin(M.JETS), std::end(M.JETS), NONE);
    std::fill(std::begin(M.TARGPRESET), std::end(M.TARGPRESET), 142u);
    std::fill(std::begin(M.IMMUNE), std::end(M.IMMUNE), 1.0);
    M.CHILD = M.DAMFIRSTIMG = M.DAMPSA = M.DAMPSB = M.IMPACT = M.EXPLOSION = NONE;
    M.JETSOUND = M.WAKEUPSOUND = NONE;
    return push(SHIPARRAY, M);
}

int32_t add_weapon_model(int32_t MISSLE, int32_t SPRITE) {
    WEAPONMODELTYP M;
    M.NAM[0] = M.NAM[1] = "test gun";
    M.RACE = NONE;
    M.MISSLETYP = MISSLE;
    M.SALVO = 1;
    M.GUNREP = 10;
    M.MISSLEPOS = 1;
    M.FIRSTIMAGE = SPRITE;
    M.IMAGEN = SPRITE == NONE ? 0 : 1;
    M.IMAGERATE = 1;
    M.IMAGECYCLE = 1;
    M.SFAKTOR = SFAKTORNORM;
    M.SHELLIMAGE = M.CASEEFFECT = M.POSTPASSIVE = NONE;
    M.TARGETING = true;
    M.TURNTYP = TTURNABLE;
    M.TURNINGFACTOR = 1;
    M.RANGEMOD = 1;
    M.FLASH = M.SBEAM = M.CARRIERPASSIVE = M.DEKOIMAGE = M.CHAINATTACK = M.CHAINCHILL = NONE;
    M.LIGHTPARTICLE = M.CALLBACKNR = NONE;
    M.SPREADN = 1;
    M.SPREADMASK = 1;
    M.PIPEN = 1;
    M.PIPEMASK[0] = 1;
    M.SOUND = NONE;
    return push(WEAPONARRAY, M);
}

static MISSLEMODELTYP projectile_model(int32_t SPRITE) {
    MISSLEMODELTYP M;
    M.NAM[0] = M.NAM[1] = "test shot";
    M.RACE = NONE;
    M.MAXSPEED = 100;
    M.DURATION = 20;
    M.TOTALDURATION = 20;
    M.RANGE = 2000;
    M.MAXSPEEDREAL = 100;
    M.ERG = 10;
    M.RATE = 10;
    std::fill(std::begin(M.DAMFAC), std::end(M.DAMFAC), 1.0);
    M.FIRSTIMAGE = SPRITE;
    M.IMAGEN = 1;
    M.IMAGERATE = 1;
    M.IMAGECYCLE = NOLINK;
    M.LEVEL = LEVMISSLE;
    M.SFAKTOR = SFAKTORNORM;
    M.ONESHOTBEAMGUNDEF = M.CHAIN = M.EXPLOSION = NONE;
    M.IMPACTOVRMETAL = M.IMPACTOVRNOMETAL = M.CREATEOBJ = NONE;
    M.TEMPLATEREGION = M.TEMPLATEINDEX = NONE;
    M.SOUND = M.PSOURCEA = M.PSOURCEB = NONE;
    M.COLOR[0] = M.COLOR[1] = M.COLOR[2] = M.COLOR[3] = 1;
    return M;
}
int32_t add_missle_model(int32_t SPRITE) { return push(MISSLEARRAY, projectile_model(SPRITE)); }
int32_t add_rocket_model(int32_t SPRITE) { return push(ROCKETARRAY, projectile_model(SPRITE)); }

int32_t add_explosion_model() {
    EXPLOSIONMODELTYP M;
    M.REFAREA = 100;
    M.SIZE = NONE;
    M.DURATION = NONE;
    std::fill(std::begin(M.MISTYP), std::end(M.MISTYP), NONE);
    std::fill(std::begin(M.MISSOUND), std::end(M.MISSOUND), NONE);
    M.SHOCKMISSLETYP = M.SOUND = M.HUBPASSIVETYP = NONE;
    return push(EXPLOSIONARRAY, M);
}

int32_t add_effect_model(int32_t SPRITE) {
    EFFECTMODELTYP M;
    M.FIRSTIMAGE = SPRITE;
    M.IMAGEN = 1;
    M.IMAGERATE = 1;
    M.IMAGECYCLE = 1;
    M.LEVEL = LEVEFFECT;
    M.SFAKTOR = SFAKTORNORM;
    M.SOUND = M.FXMISSLETYP = M.PSOURCEA = M.PSOURCEB = NONE;
    M.COLOR[0] = M.COLOR[1] = M.COLOR[2] = M.COLOR[3] = 1;
    return push(EFFECTARRAY, M);
}

int32_t add_particle_model(int32_t TYP, int32_t SPRITE) {
    PARTICLEMODELTYP M;
    M.TYP = TYP;
    M.FIRSTIMAGE = SPRITE;
    M.IMAGEN = SPRITE == NONE ? 0 : 1;
    M.N = 1;
    M.DELAY = 50;
    M.INTERVAL = 1;
    M.ANGALPHA = NONE;
    M.ANGCHANGING = 1;
    M.SIZE = 8;
    M.SIZECHANGING = 1;
    M.MAXLENGTH = NONE;
    M.DURATION = 500;
    M.FADECOUNT = 250;
    M.UNPARENTTIME = 1;
    M.COLOR[0] = M.COLOR[1] = M.COLOR[2] = M.COLOR[3] = 1;
    M.COLOREDGE[0] = M.COLOREDGE[1] = M.COLOREDGE[2] = M.COLOREDGE[3] = 1;
    M.LEVEL = LEVCLOUD;
    return push(PARTICLEARRAY, M);
}

int32_t add_passive_model(int32_t SPRITE, const std::string& NAME) {
    PASSIVEMODELTYP M;
    M.NAM[0] = M.NAM[1] = NAME;
    M.DAMAGEMIS = NONE;
    M.HPFACTOR = 1;
    M.IMAGE = SPRITE;
    M.LEVEL = NONE;
    std::fill(std::begin(M.CHILD), std::end(M.CHILD), NONE);
    M.DAMFIRSTIMG = M.IMPACT = M.EXPLOSION = M.REPLACEPS = NONE;
    M.DURATION = NOLINK;
    M.IMMUNESTRUCTURE = 1;
    M.EFFECT = NONE;
    M.CARRYEXPLOSION = NONE;
    return push(PASSIVEARRAY, M);
}

int32_t add_beam_model(int32_t RAYEFFECT) {
    BEAMMODELTYP M;
    M.RAYN = RAYEFFECT == NONE ? 0 : 1;
    std::fill(std::begin(M.EFFECTTYP), std::end(M.EFFECTTYP), NONE);
    M.EFFECTTYP[0] = RAYEFFECT;
    M.STEPSIZE = 8;
    for (int32_t j = 0; j < RAYMAXN; j++) {
        M.WIDTHFRONT[j] = M.WIDTHBACK[j] = 4;
        M.RAYORDER[j] = j;
        for (float& c : M.COLORFRONT[j]) c = 1;
        for (float& c : M.COLORBACK[j]) c = 1;
    }
    return push(BEAMARRAY, M);
}

int32_t add_chain_model(int32_t LINKPASSIVE, int32_t EFFECT) {
    CHAINMODELTYP M;
    M.PASSIVETYP = LINKPASSIVE;
    M.EFFECTTYP = EFFECT;
    M.SPRINGCONST = 1;
    M.SPRINGLENGTH = 20;
    M.SPRINGN = 4;
    M.SPRINGMODE = SPROPE;
    M.CHAINFRICTION = 0.1;
    M.DURATION = NONE;
    return push(CHAINARRAY, M);
}

int32_t add_spawn_model(int32_t SPRITE) {
    SPAWNMODELTYP M;
    M.NAM = "test dust";
    M.MINZ = 20;
    M.MAXZ = 60;
    M.SIZE = 1;
    M.LIGHT = 1;
    M.MAXN = 10;
    M.IMAGEN = 1;
    M.IMAGE[0] = SPRITE;
    return push(SPAWNARRAY, M);
}

int32_t add_emitter_model(int32_t SAMPLE) {
    EMITTERMODELTYP M;
    M.SOUNDN = 1;
    M.SOUNDS[0] = SAMPLE;
    M.PLAYTYPE = 1;
    return push(EMITTERARRAY, M);
}

void set_game_clock(int32_t NOW, int32_t FRAMEMS) {
    WATCH[1].COUNT = NOW;
    WATCH[1].FCOUNT = NOW;
    WATCH[1].CLOCK = FRAMEMS;
    CLOCK = FRAMEMS;
    CLOCK200 = FRAMEMS / 200.0;
    CLOCK30 = FRAMEMS / 30.0;
    CLOCK25 = FRAMEMS / 25.0;
}

void advance_game_clock(int32_t FRAMEMS) { set_game_clock(WATCH[1].COUNT + FRAMEMS, FRAMEMS); }

void set_random_table(double V) {
    std::fill(std::begin(RANDOMVALS), std::end(RANDOMVALS), V);
    IRANDOM = 0;
}

void set_random_list(const std::vector<double>& LIST) {
    for (int32_t i = 0; i < RANDOMVALN; i++) RANDOMVALS[i] = LIST.empty() ? 0.5 : LIST[i % LIST.size()];
    IRANDOM = 0;
}

// Every record of every pool as a fresh program has it, so no test sees what the one before
// left in a slot.
static void fresh_records() {
    std::fill(std::begin(IOBJS), std::end(IOBJS), IOBJTYP{});
    std::fill(std::begin(POBJS), std::end(POBJS), POBJTYP{});
    std::fill(std::begin(SPRINGS), std::end(SPRINGS), SPRINGTYP{});
    std::fill(std::begin(QOBJS), std::end(QOBJS), QOBJTYP{});
    std::fill(std::begin(BGOBJS), std::end(BGOBJS), BGOBJTYP{});
    std::fill(std::begin(SOBJS), std::end(SOBJS), SOBJTYP{});
}

void reset_test_world() {
    fresh_records();
    clear_sprites();
    clear_definitions();
    CONTACTIMAGE = add_rect_sprite(8, 8, 1, 1);
    test_sound = TESTSOUNDTYP{};
    for (TSOURCEDESC& V : SOURCEDESCS) V = TSOURCEDESC{};
    world_sound = {rec_fx_get, rec_get_2d, rec_fx_play, rec_fx_move, rec_fx_stop, rec_pitch};
    set_game_clock(0, 20);
    set_random_table(0.5);
    random_seed(1);
    init_world_pools();
    make_placeholder_object();
}

void clear_test_world() {
    fresh_records();
    init_world_pools();
    clear_definitions();
    clear_sprites();
    CONTACTIMAGE = NONE;
    reset_world_sound();
    test_sound = TESTSOUNDTYP{};
    set_game_clock(0, 0);
    reset_myrandom();
}
