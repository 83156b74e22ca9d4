// Mission start: run-time state reset and name resolution of the control blocks and messages.
#include "game/play/missioninit.h"

#include <algorithm>

#include "framework/mystringlist.h"
#include "framework/sound.h"
#include "game/play/namelookup.h"
#include "model/kormain.h"
#include "model/play.h"

void INIT_MISSION() {
    MISSIONTYP& M = MISSION;
    const int32_t triggern = count_within(M.TRIGGERN, TRIGGERMAXN);

    PLAY.SHOWTRIGGERS = 0;
    for (int32_t i = 0; i < triggern; i++) PLAY.HORIZONTRIGGERS[i].CODE = NOLINK;

    // The run-time part of the mission back to its starting values, whole; the named reserved
    // switches carry over (the play loop sets those it uses).
    SWITCHRUNTYP named[SWITCHTRIGGERINDEX];
    std::copy_n(M.RUN.SWITCHES, SWITCHTRIGGERINDEX, named);
    M.RUN = MISSIONRUNSTART;
    std::copy_n(named, SWITCHTRIGGERINDEX, M.RUN.SWITCHES);
    // Then armed as designed: triggers and blocks locked or not, the mission's clocks stopped.
    for (int32_t i = 0; i < triggern; i++) M.RUN.TRIGGERS[i].LOCK = M.TRIGGERS[i].LOCKINIT;
    for (int32_t i = 0; i < clocks_end(); i++) M.RUN.CLOCKS[i].LOCK = true;

    for (int32_t s = 0; s < count_within(M.TEXTSERIESN, TEXTSERIESMAXN); s++) {
        TEXTSERIESTYP& series = M.TEXTSERIES[s];
        for (int32_t m = 0; m < count_within(series.TEXTN, TEXTMAXN); m++) {
            TEXTTYP& t = series.TEXTS[m];
            t.NAMEINDEX = last_named(0, count_within(M.AVATARNAMEN, AVATARNAMEMAXN), t.OBJNAME,
                                     [&M](int32_t i) { return M.AVATARNAMES[i]; });
            t.OBJINDEX = object_by_name(t.OBJNAME);
            t.SOUNDINDEX = t.SOUNDNAME.empty() ? NONE : SEARCH_STRINGLIST(SAMPLEFILES, t.SOUNDNAME);
        }
    }

    catalogue_answers catalogue;
    for (int32_t b = 0; b < count_within(M.CONTROLN, CONTROLMAXN); b++) {
        CONTROLTYP& block = M.CONTROLS[b];
        M.RUN.CONTROLS[b].LOCK = block.LOCKINIT;
        for (int32_t j = 0; j < count_within(block.CONDN, CONDMAXN); j++) resolve_condition(block.CONDS[j]);
        for (int32_t j = 0; j < count_within(block.ACTN, ACTMAXN); j++)
            resolve_action(block, j, block.ACTS[j], catalogue);
    }
}

bool action_runs(const ACTTYP& A) {
    if (A.ACTINVALID || A.ACTTYPUS >= ACTTYPUSN) return false;
    return A.ACTTYPUS >= ACTTYPUSNONAMEINDEX || A.ACTINDEX != NONE;
}
