// Target scan and target choice: what every ship perceives of the others, which target it
// attacks, and the choice of a homing projectile's target at launch.
//
// Squared distances are whole numbers capped at NOLINK (about 46340 units), compared without a
// square root; only the results that ships keep become distances.
#include "world/weapons/targeting.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/myview.h"
#include "framework/surveyor.h"
#include "framework/timer.h"
#include "model/kormain.h"  // AUTOPILOT, TARGETRECOM, DROPALLTARGETS
#include "model/play.h"
#include "world/pools/grid.h"
#include "world/weapons/grid_reach.h"
#include "world/world.h"

namespace {

constexpr int32_t WAKEUPDURATION = 1500;   // ms a woken ship counts as woken
constexpr int32_t WAKEUPTICKS = 10;        // ticks its controller and guns pause
constexpr int32_t SECTORGUNMINDIST = 500;  // the guns' sector scan reaches at least this far

bool dying(int32_t OBJ) { return (IOBJS[OBJ].STATE & KILL) != 0; }

// A squared length, capped, as a whole number.
int32_t capped_square(double D2) { return D2 >= NOLINK ? NOLINK : ROUND_INT(D2); }

int32_t squared_dist(int32_t A, int32_t B) {
    const double DX = IOBJS[A].X - IOBJS[B].X, DY = IOBJS[A].Y - IOBJS[B].Y;
    return capped_square(DX * DX + DY * DY);
}

// A limit given as a distance, squared; a negative one is no limit.
int32_t squared_limit(int32_t DIST) {
    if (DIST < 0) return NOLINK;
    return capped_square(static_cast<double>(DIST) * DIST);
}

// What one scan gathers for its ship besides the ship's own fields.
struct SCANTYP {
    int32_t SHIP = NONE;
    bool PLAYER = false;             // the player's ship without autopilot
    int32_t A = NOLINK, W = NOLINK;  // squared attack and sector-gun limits
    std::array<int32_t, SECTORN> SECRANK{};
    int32_t BESTRANK = 0, BESTDIST = NOLINK, BEST = NONE;
};

// The sectors of a point in the ship's frame, the neighbours reported too: (-1 for none).
struct SECTORSTYP {
    int32_t S[3] = {NONE, NONE, NONE};
};

SECTORSTYP sectors_of(double RX, double RY, double RADIUS) {
    SECTORSTYP R;
    GET_SECTOR(RX, RY, RADIUS, R.S[0], R.S[1], R.S[2]);
    return R;
}

// The candidate rule: a better one goes to the front of the alternatives (the last falls out),
// any other takes the first free place, if one is left.
void consider_candidate(SCANTYP& S, int32_t T, int32_t RANK, int32_t D) {
    std::array<int32_t, ALTTARGETN>& ALT = as_ship(S.SHIP).ALTTARGETOBJ;
    if (RANK > S.BESTRANK || (RANK == S.BESTRANK && D < S.BESTDIST)) {
        S.BESTRANK = RANK;
        S.BESTDIST = D;
        S.BEST = T;
        for (int32_t k = ALTTARGETN - 1; k > 0; k--) ALT[k] = ALT[k - 1];
        ALT[0] = T;
        return;
    }
    for (int32_t& place : ALT)
        if (place == NONE) {
            place = T;
            return;
        }
}

// The most wanted foe per sector: the higher sector rank, then the nearer.
void sector_update(SCANTYP& S, const SECTORSTYP& SEC, int32_t T, int32_t SRANK, int32_t D) {
    SHIPPARTTYP& ship = as_ship(S.SHIP);
    for (int32_t s : SEC.S) {
        if (!in_table(s, SECTORN)) continue;
        if (S.SECRANK[s] < SRANK || (S.SECRANK[s] == SRANK && D < ship.SECTORFOEDIST[s])) {
            S.SECRANK[s] = SRANK;
            ship.SECTORFOEDIST[s] = D;
            ship.SECTORFOEOBJ[s] = T;
        }
    }
}

// A foe seen by the scan (ship or passive) with its priority word.
void scan_foe(SCANTYP& S, int32_t T, uint32_t WORD, int32_t RANKBONUS, int32_t D, double RX, double RY) {
    SHIPPARTTYP& ship = as_ship(S.SHIP);
    if (D < ship.NEARESTFOEDIST) ship.NEARESTFOEDIST = D;
    if (prior_hunts(WORD)) consider_candidate(S, T, prior_rank(WORD) + RANKBONUS, D);
    if (D < S.W && prior_sector_guns(WORD)) sector_update(S, sectors_of(RX, RY, 0), T, prior_sector_rank(WORD), D);
}

void scan_ships(SCANTYP& S, const std::vector<int32_t>& CELLS) {
    const IOBJTYP& O = IOBJS[S.SHIP];
    SHIPPARTTYP& ship = as_ship(S.SHIP);
    for (int32_t q : CELLS) {
        for (int32_t T = QOBJS[q].SHIPLIST; T != QOBJLIMIT; T = IOBJS[T].SAMEOBJNEXT) {
            // The distance before the fade: it reads the record's first fields only, and every
            // test here only skips, so their order does not change what is seen.
            if (T == S.SHIP || dying(T)) continue;
            const int32_t D = squared_dist(S.SHIP, T);
            if (D > S.A || IOBJS[T].FADEFAK == 0) continue;
            double RX, RY;
            SURVEY_EXEC(O.X, O.Y, IOBJS[T].X, IOBJS[T].Y, RX, RY);
            if (are_foes(S.SHIP, T)) {
                // The player's prime foes come first: the bonus lifts rank 3 over rank 7.
                const int32_t bonus = (S.SHIP == player_ship() && IOBJS[T].ship.PRIME) ? 5 : 0;
                scan_foe(S, T, class_prior(O.TARGPRIOR, IOBJS[T].TARGTYP), bonus, D, RX, RY);
            } else if (IOBJS[T].ATTACHCODE != O.ATTACHCODE) {
                for (int32_t s : sectors_of(RX, RY, 0).S)
                    if (in_table(s, SECTORN) && D < ship.SECTORFRIENDDIST[s]) ship.SECTORFRIENDDIST[s] = D;
            }
        }
    }
}

// Hostile passives: those the ship hunts or engages by sector, and every structure member;
// never one the ship made itself.
void scan_passives(SCANTYP& S, const std::vector<int32_t>& CELLS) {
    const IOBJTYP& O = IOBJS[S.SHIP];
    for (int32_t q : CELLS) {
        for (int32_t T = QOBJS[q].ASTEROIDLIST; T != QOBJLIMIT; T = IOBJS[T].SAMEOBJNEXT) {
            const IOBJTYP& P = IOBJS[T];
            // The distance before the fields further into the record, as for ships.
            if (dying(T) || !are_foes(S.SHIP, T)) continue;
            const int32_t D = squared_dist(S.SHIP, T);
            if (D > S.A || P.CREATEDBY == S.SHIP) continue;
            const uint32_t own = class_prior(O.TARGPRIOR, P.TARGTYP);
            if (!prior_hunts(own) && !prior_sector_guns(own) && P.ATTACHCODE <= NONE) continue;
            double RX, RY;
            SURVEY_EXEC(O.X, O.Y, P.X, P.Y, RX, RY);
            scan_foe(S, T, member_prior(O.TARGPRIOR, T), 0, D, RX, RY);
        }
    }
}

int32_t root_of(int32_t D2) { return D2 < NOLINK ? ROUND_INT(std::sqrt(static_cast<double>(D2))) : D2; }

void scan_ship(int32_t SHIPOBJ, CELLSWITHINPROC CELLS_WITHIN) {
    IOBJTYP& O = IOBJS[SHIPOBJ];
    SHIPPARTTYP& ship = as_ship(SHIPOBJ);
    SCANTYP S;
    S.SHIP = SHIPOBJ;
    S.PLAYER = SHIPOBJ == player_ship() && PLAY.AUTOPILOT == 0;

    SURVEY_PREP(O.ANGLE);
    // The player's own choice is put aside; the recommendation stands in for it during the scan.
    int32_t chosen = NONE;
    if (S.PLAYER) {
        chosen = ship.TARGETOBJ;
        DROP_TARGET(SHIPOBJ);
        SET_TARGET(SHIPOBJ, PLAY.TARGETRECOM);
    }

    ship.SECTORFOEDIST.fill(NOLINK);
    ship.SECTORFRIENDDIST.fill(NOLINK);
    ship.NEARESTFOEDIST = NOLINK;
    ship.ALTTARGETOBJ.fill(NONE);
    S.A = squared_limit(ship.ATTACKDIST);
    S.W = squared_limit(ship.MAXALLWEAPONDIST > SECTORGUNMINDIST ? ship.MAXALLWEAPONDIST : SECTORGUNMINDIST);

    // Only what lies within the attack distance counts: the cells beyond it are not visited.  A
    // rounded squared distance of at most A lies within the root of A + 1, plus a unit of slack.
    const std::vector<int32_t>& cells =
        CELLS_WITHIN(O.X, O.Y, S.A < NOLINK ? std::sqrt(static_cast<double>(S.A) + 1) + 1 : -1);
    scan_ships(S, cells);
    scan_passives(S, cells);

    ship.NEARESTFOEDIST = root_of(ship.NEARESTFOEDIST);
    for (int32_t s = 0; s < SECTORN; s++) {
        ship.SECTORFOEDIST[s] = root_of(ship.SECTORFOEDIST[s]);
        ship.SECTORFRIENDDIST[s] = root_of(ship.SECTORFRIENDDIST[s]);
    }

    // Target keeping.  A target that died since the last purge is not followed either.
    if (ship.TARGETOBJ != NONE) {
        const int32_t T = ship.TARGETOBJ;
        if (S.PLAYER || PLAY.DROPALLTARGETS || ship.TARGETDIST > std::sqrt(static_cast<double>(S.A)) ||
            !in_table(T, MAXIOBJS) || dying(T))
            DROP_TARGET(SHIPOBJ);
    }
    if (ship.TARGETOBJ == NONE) SET_TARGET(SHIPOBJ, S.BEST);

    if (S.PLAYER) {
        PLAY.TARGETRECOM = ship.TARGETOBJ;
        DROP_TARGET(SHIPOBJ);
        SET_TARGET(SHIPOBJ, chosen);
    }

    if (ship.TARGETOBJ != NONE) {
        const IOBJTYP& T = IOBJS[ship.TARGETOBJ];
        const double DX = O.X - T.X, DY = O.Y - T.Y;
        ship.TARGETDIST = ROUND_INT(std::sqrt(DX * DX + DY * DY));
        double RX, RY;
        SURVEY_EXEC(O.X, O.Y, T.X, T.Y, RX, RY);
        ship.TARGETINFRONT = RX < 0;
        ship.TARGETFRIENDLYBLOCKED = false;
        for (int32_t s : sectors_of(RX, RY, T.EDGEDIST).S)
            if (in_table(s, SECTORN) && ship.SECTORFRIENDDIST[s] < ship.TARGETDIST) ship.TARGETFRIENDLYBLOCKED = true;
    }
}

// The ships of one scan, in the order of the cells and their lists.
std::vector<FILEDTYP> scanning;

// The records of the ships lie far apart, and a scan reads some ten cache lines of each, most
// of them out of memory at 10,000 objects: the lines of a ship some scans ahead are asked for
// at once, so that they arrive together while the ships before it are scanned.
constexpr size_t SCANAHEAD = 8;

// The lines of ship S that its scan reads, and the first ship and passive of its own cell,
// which it likely sees.
[[gnu::always_inline]] inline void ask_for_ship(int32_t S) {
    const int32_t q = IOBJS[S].QUADRANT;
    if (in_table(q, MAXQOBJS)) {
        if (in_table(QOBJS[q].SHIPLIST, MAXIOBJS))
            ask_for_lines<offsetof(IOBJTYP, ATTACHCODE), offsetof(IOBJTYP, FADEFAK)>(IOBJS[QOBJS[q].SHIPLIST]);
        if (in_table(QOBJS[q].ASTEROIDLIST, MAXIOBJS))
            ask_for_lines<0, offsetof(IOBJTYP, CREATEDBY)>(IOBJS[QOBJS[q].ASTEROIDLIST]);
    }
    ask_for_lines<offsetof(IOBJTYP, ATTACHCODE), offsetof(IOBJTYP, ship.MAXALLWEAPONDIST),
                  offsetof(IOBJTYP, ship.SECTORFRIENDDIST), offsetof(IOBJTYP, ship.SECTORFOEDIST),
                  offsetof(IOBJTYP, ship.ALTTARGETOBJ) + sizeof(int32_t) * (ALTTARGETN - 1),
                  offsetof(IOBJTYP, ship.TARGETDIST), offsetof(IOBJTYP, ship.PASSIVE_TARGET),
                  offsetof(IOBJTYP, TARGPRIOR), offsetof(IOBJTYP, TARGPRIOR) + sizeof(VALPRIORTYP) - 1>(IOBJS[S]);
}

}  // namespace

void SCAN_TARGET() { scan_targets_over(grid_reach_cells); }

void scan_targets_over(CELLSWITHINPROC CELLS) {
    // The scan files and moves nothing: one index of the cells serves every ship, and the ships
    // can be listed before the first is scanned.
    grid_reach_prepare();
    list_filed(SHIP, scanning);
    for (size_t k = 0; k < scanning.size(); k++) {
        if (k + SCANAHEAD < scanning.size()) ask_for_ship(scanning[k + SCANAHEAD].OBJ);
        const int32_t S = scanning[k].OBJ;
        if (!IOBJS[S].ship.PASSIVE_TARGET) scan_ship(S, CELLS);
    }
    // Every ship has now chosen anew once; left set, no ship would ever keep a target again.
    PLAY.DROPALLTARGETS = false;
}

void SET_TARGET(int32_t OBJ, int32_t ATARGET) {
    SHIPPARTTYP& ship = as_ship(OBJ);
    // The attacker count of a hostile ship stays exact even for a caller that did not drop first.
    if (ship.TARGETOBJ != NONE) DROP_TARGET(OBJ);
    if (!in_table(ATARGET, MAXIOBJS)) return;  // none, or no object at all
    ship.TARGETOBJ = ATARGET;
    if (IOBJS[ATARGET].TYP == SHIP && are_foes(OBJ, ATARGET)) IOBJS[ATARGET].ship.ATTACKALERT++;
}

void DROP_TARGET(int32_t OBJ) {
    SHIPPARTTYP& ship = as_ship(OBJ);
    const int32_t T = ship.TARGETOBJ;
    if (in_table(T, MAXIOBJS) && IOBJS[T].TYP == SHIP && are_foes(OBJ, T)) IOBJS[T].ship.ATTACKALERT--;
    ship.TARGETOBJ = NONE;
}

int32_t PICK_TARGET(int32_t OBJ) {
    const IOBJTYP& O = IOBJS[OBJ];
    int32_t best = NONE, bestrank = -1;
    double bestdist = 0;
    auto consider = [&](int32_t T, uint32_t WORD) {
        if (!prior_hunts(WORD)) return;
        const double DX = O.X - IOBJS[T].X, DY = O.Y - IOBJS[T].Y, D = DX * DX + DY * DY;
        const int32_t rank = prior_rank(WORD);
        if (rank > bestrank || (rank == bestrank && D < bestdist)) {
            best = T;
            bestrank = rank;
            bestdist = D;
        }
    };
    for (int32_t q = QOBJHEAD; q != QOBJLIMIT; q = QOBJS[q].PRED) {
        for (int32_t T = QOBJS[q].SHIPLIST; T != QOBJLIMIT; T = IOBJS[T].SAMEOBJNEXT)
            if (T != OBJ && IOBJS[T].FADEFAK != 0 && !dying(T) && are_foes(OBJ, T))
                consider(T, class_prior(O.TARGPRIOR, IOBJS[T].TARGTYP));
        for (int32_t T = QOBJS[q].ASTEROIDLIST; T != QOBJLIMIT; T = IOBJS[T].SAMEOBJNEXT) {
            if (T == OBJ || dying(T) || !are_foes(OBJ, T)) continue;
            if (!prior_hunts(class_prior(O.TARGPRIOR, IOBJS[T].TARGTYP)) && IOBJS[T].ATTACHCODE <= NONE) continue;
            consider(T, member_prior(O.TARGPRIOR, T));
        }
    }
    return best;
}

void WAKEUP_ENEMY(int32_t SHIPOBJ) {
    SHIPPARTTYP& ship = as_ship(SHIPOBJ);
    ship.WAKEUPCOUNTER = time_add(WATCH[1].COUNT, WAKEUPDURATION);
    ship.CONTROLVAL = WAKEUPTICKS;
    for (int32_t G = ship.HEADGUN; in_table(G, MAXIOBJS); G = IOBJS[G].gun.PREDGUN)
        IOBJS[G].gun.AI_GUN_CONTROLVAL = WAKEUPTICKS;
}

void GET_SECTOR(double RELX, double RELY, double RADIUS, int32_t& SEC, int32_t& LSEC, int32_t& RSEC) {
    const double X = RELX, Y = RELY, R = RADIUS;
    const double AX = std::fabs(X), AY = std::fabs(Y);
    LSEC = NONE;
    RSEC = NONE;
    bool lside = false, rside = false;
    if (X < 0 && Y >= 0 && AY < AX) {
        SEC = 0;
        lside = std::fabs(X + R) < std::fabs(Y + R);
        rside = Y - R < 0;
    } else if (X < 0 && Y < 0 && AY < AX) {
        SEC = 1;
        lside = Y + R > 0;
        rside = std::fabs(X + R) < std::fabs(Y - R);
    } else if (X < 0 && Y < 0) {
        SEC = 2;
        lside = std::fabs(X - R) > std::fabs(Y + R);
        rside = X + R > 0;
    } else if (X >= 0 && Y < 0 && AY >= AX) {
        SEC = 3;
        lside = X - R < 0;
        rside = std::fabs(Y + R) < std::fabs(X + R);
    } else if (X >= 0 && Y < 0) {
        SEC = 4;
        lside = std::fabs(X - R) < std::fabs(Y - R);
        rside = Y + R > 0;
    } else if (X >= 0 && AY < AX) {
        SEC = 5;
        lside = Y - R < 0;
        rside = std::fabs(X - R) < std::fabs(Y + R);
    } else if (X >= 0) {
        SEC = 6;
        lside = std::fabs(X + R) > std::fabs(Y - R);
        rside = X - R < 0;
    } else {
        SEC = 7;
        lside = X + R > 0;
        rside = std::fabs(X - R) > std::fabs(Y - R);
    }
    if (lside) LSEC = (SEC + SECTORN - 1) % SECTORN;
    if (rside) RSEC = (SEC + 1) % SECTORN;
}
