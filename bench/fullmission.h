// What the map editor's benchmarks share: MISSION filled to every capacity (100 spawners, 20
// asteroid fields, 60 triggers, 100 courses of 20 points, 50 regions of 50 objects), the
// elements on a grid so that no two share a place, with two ship models of sprite 0, the second
// complex.
#pragma once
#include <cstdint>

#include "editor/mapedit.h"
#include "framework/imagex.h"
#include "model/kormission.h"
#include "model/kortypes.h"

namespace fullmission {

inline void fill() {
    clear_mission(MISSION);
    SHIPARRAY.assign(2, SHIPMODELTYP{});
    for (SHIPMODELTYP& m : SHIPARRAY) m.SFAKTOR = 1.0;
    SHIPARRAY[1].TARGTYP = COMPLEXTARGTYP;
    SPRITELIST[0].B = SPRITELIST[0].H = 64;
    int32_t k = 0;
    auto place = [&k](int32_t& X, int32_t& Y) {
        X = (k % 100) * 300;
        Y = (k / 100) * 300;
        k++;
    };
    MISSION.SPAWNERN = MSPAWNERMAXN;
    for (MSPAWNERTYP& s : MISSION.SPAWNER) place(s.X, s.Y);
    MISSION.ASTN = MASTMAXN;
    for (MASTTYP& a : MISSION.AST) place(a.X, a.Y);
    MISSION.TRIGGERN = TRIGGERMAXN;
    for (TRIGGERTYP& t : MISSION.TRIGGERS) place(t.X, t.Y);
    MISSION.COURSEN = COURSEMAXN;
    for (COURSETYP& c : MISSION.COURSES) {
        c.PTN = COURSEPTSMAXN;
        for (COURSEPTTYP& p : c.PTS) place(p.X, p.Y);
    }
    MISSION.WAVEN = WAVEMAXN;
    for (WAVETYP& w : MISSION.WAVES) {
        place(w.X, w.Y);
        w.OBJN = WOBJMAXN;
        for (int32_t j = 0; j < WOBJMAXN; j++) {
            w.OBJS[j].TYP = j % 2;
            w.OBJS[j].X = 100 + j;
            w.OBJS[j].Y = 100;
        }
    }
    MISSION.PLAYER.TYP = 0;
}

}  // namespace fullmission
