// The script's actions on the world, the view and the mission's end.
#include "game/play/actions_world.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "framework/kornum.h"
#include "framework/myview.h"
#include "framework/sound.h"
#include "framework/timer.h"
#include "game/play/actions_script.h"  // the random group choice
#include "game/play/phases.h"          // TESTMODE
#include "game/play/regions.h"
#include "model/kormain.h"
#include "model/kortypes.h"
#include "model/messages.h"
#include "world/world.h"

namespace {

// ---- elements ----

int32_t region_of(const ACTTYP& A) {
    // ACTINDEX comes from the mission data, so it is tested against the mission's own region count
    // before it indexes WAVES. Callers test the result for NONE and then do nothing.
    return in_table(A.ACTINDEX, count_within(MISSION.WAVEN, WAVEMAXN)) ? A.ACTINDEX : NONE;
}
int32_t course_of(const ACTTYP& A) {
    return in_table(A.ACTINDEX, count_within(MISSION.COURSEN, COURSEMAXN)) ? A.ACTINDEX : NONE;
}
// The world object of an object action, NONE while it is not in the world.
int32_t object_of(const ACTTYP& A) {
    // ACTINDEX numbers an entry of STARTNRLIST, not a slot of IOBJS; the entry holds the slot.
    // Both are range-checked, since the entry itself can be outside the pool. The lookup is made
    // afresh for each action, so no slot is kept between actions.
    if (!in_table(A.ACTINDEX, STARTNRLISTN)) return NONE;
    const int32_t o = MISSION.RUN.STARTNRLIST[A.ACTINDEX];
    return in_table(o, MAXIOBJS) ? o : NONE;
}
int32_t ship_of(const ACTTYP& A) {
    // Every routine that goes on to use ship data resolves its object here, so the TYP test stands
    // before each as_ship() call on the result.
    const int32_t o = object_of(A);
    return o != NONE && IOBJS[o].TYP == SHIP ? o : NONE;
}
bool is_reference(int32_t O) { return O == VIEW.REFOBJ; }
int32_t marked_ship() {
    // The course assignments take their ship from the mark, because their ACTINDEX already names
    // the course. A mark on something other than a ship counts as no mark.
    const int32_t o = marked_object();
    return in_table(o, MAXIOBJS) && IOBJS[o].TYP == SHIP ? o : NONE;
}

// The names and states the random group choice (game/play/actions_script.h) reads.
const std::string& wave_name(int32_t I) { return MISSION.WAVES[I].WAVENAME; }
// Limits the random draw to regions not yet activated. Once the whole group is active, nothing is
// eligible and the action does nothing.
bool wave_waiting(int32_t I) { return !MISSION.RUN.WAVES[I].ACTIVATED; }
const std::string& course_name(int32_t I) { return MISSION.COURSES[I].COURSENAME; }

// Accepted in mission files and offered by the editor; nothing in play.
void no_action(int32_t, const ACTTYP&) {}

// ---- region ----

void activate_region(int32_t, const ACTTYP& A) {
    if (region_of(A) != NONE) ACTIVATE_REGION(A.ACTINDEX, false);
}

void activate_region_object(int32_t, const ACTTYP& A) {
    // The script counts a region's objects from 1, the table from 0: ACTVAL 1 means object 0.
    if (region_of(A) != NONE) ACTIVATE_REGIONOBJ(A.ACTINDEX, A.ACTVAL - 1);
}

void activate_region_random(int32_t, const ACTTYP& A) {
    const int32_t r = region_of(A);
    if (r == NONE) return;
    // The named region only lends its group prefix; it is itself a candidate while it still waits.
    // With a minimum of 1, a last waiting region is taken without a draw.
    const int32_t chosen = random_group_choice(r, count_within(MISSION.WAVEN, WAVEMAXN), wave_name, wave_waiting, 1);
    if (chosen != NONE) ACTIVATE_REGION(chosen, false);
}

void enable_minion_overwrite(int32_t, const ACTTYP& A) {
    const int32_t r = region_of(A);
    if (r == NONE) return;
    const WAVETYP& W = MISSION.WAVES[r];
    const int32_t index = A.ACTVAL - 1;
    // The check must come before OBJS is read below. ACTVAL 0 gives index -1 and ends here.
    if (!in_table(index, count_within(W.OBJN, WOBJMAXN))) return;
    const int32_t model = W.OBJS[index].TYP;
    // One entry per created ship model: a later request for the same model replaces it, and a
    // full table gives up its oldest entry.
    MINIONOVERWRITETYP* slot = nullptr;
    for (MINIONOVERWRITETYP& o : PLAY.MINIONOVERWRITE)
        if (o.SHIPMODEL == model) slot = &o;
    // A free entry is sought only after the whole table was searched for the model. In a single
    // combined pass, a free entry ahead of the model's own would be taken and the model would then
    // be listed twice.
    for (MINIONOVERWRITETYP& o : PLAY.MINIONOVERWRITE)
        if (slot == nullptr && o.SHIPMODEL == NONE) slot = &o;
    if (slot == nullptr) {
        // Moving everything down one place drops entry 0 and leaves the last place for the new
        // request. Free entries are filled from the front, so the front holds the earliest one; a
        // replaced entry keeps its place in that order.
        std::shift_left(std::begin(PLAY.MINIONOVERWRITE), std::end(PLAY.MINIONOVERWRITE), 1);
        slot = &PLAY.MINIONOVERWRITE[MINIONOVERWRITEMAXN - 1];
    }
    *slot = {.SHIPMODEL = model, .REGION = r, .INDEX = index};
}

// Empties the whole table, whatever region or value the action carries.
void disable_minion_overwrite(int32_t, const ACTTYP&) { std::ranges::fill(PLAY.MINIONOVERWRITE, MINIONOVERWRITETYP{}); }

// ---- message ----

void show_message(int32_t, const ACTTYP& A) { post_message(A.ACTINDEX, A.ACTVAL); }

// Only the count is reset; the entries themselves are left as they are.
void clear_messages(int32_t, const ACTTYP&) { PLAY.MESSAGELISTN = 0; }

// ---- sound ----

void play_sound(int32_t, const ACTTYP& A) { play_unpositioned(A.ACTINDEX); }

// ---- course ----

void bypass_course(int32_t, const ACTTYP& A) {
    // The flag belongs to the course, not to a ship, and stays set until straight_course clears
    // it.
    if (course_of(A) != NONE) MISSION.RUN.COURSES[A.ACTINDEX].SWITCH = true;
}
void straight_course(int32_t, const ACTTYP& A) {
    if (course_of(A) != NONE) MISSION.RUN.COURSES[A.ACTINDEX].SWITCH = false;
}
void break_course(int32_t, const ACTTYP& A) {
    if (const int32_t s = ship_of(A); s != NONE) pause_course(s, true);
}
void continue_course(int32_t, const ACTTYP& A) {
    if (const int32_t s = ship_of(A); s != NONE) pause_course(s, false);
}
void enable_course_spawning(int32_t, const ACTTYP& A) {
    const int32_t s = ship_of(A);
    // A ship that is gone, or one that has no last course, switches course spawning off; an
    // earlier setting does not survive a failed request.
    if (s != NONE && as_ship(s).LASTCOURSE != NONE) {
        MISSION.RUN.SPAWNCOURSE = as_ship(s).LASTCOURSE;
        MISSION.RUN.SPAWNPT = as_ship(s).LASTNAVPT;
        // The spawn point is taken over without an offset, so one left from before must not carry
        // over.
        MISSION.RUN.SPAWNDX = MISSION.RUN.SPAWNDY = 0;
    } else {
        MISSION.RUN.SPAWNCOURSE = NONE;
    }
}
void disable_course_spawning(int32_t, const ACTTYP&) { MISSION.RUN.SPAWNCOURSE = NONE; }

void assign_to_marked(int32_t C) {
    const int32_t s = marked_ship();
    // C may be NONE, since assign_course passes on the result of course_of unchecked; the range
    // test catches that too.
    if (s == NONE || !in_table(C, count_within(MISSION.COURSEN, COURSEMAXN))) return;
    give_course(s, C);
}
void assign_course(int32_t, const ACTTYP& A) { assign_to_marked(course_of(A)); }

// The courses carrying the group prefix of course C, in index order; their count.
int32_t course_group(int32_t C, int32_t (&MEMBERS)[COURSEMAXN]) {
    const std::string_view prefix = group_prefix(MISSION.COURSES[C].COURSENAME);
    int32_t n = 0;
    // Every name begins with an empty prefix, so without this exit a course outside any group
    // would gather all the mission's courses.
    if (prefix.empty()) return 0;
    for (int32_t i = 0; i < count_within(MISSION.COURSEN, COURSEMAXN); i++)
        if (std::string_view(MISSION.COURSES[i].COURSENAME).starts_with(prefix)) MEMBERS[n++] = i;
    return n;
}

void assign_course_nearest(int32_t, const ACTTYP& A) {
    const int32_t c = course_of(A);
    const int32_t s = marked_ship();
    if (c == NONE || s == NONE) return;
    int32_t members[COURSEMAXN];
    const int32_t n = course_group(c, members);
    // The limit applies to the squared distance, so a first point about 46341 units away or
    // farther is not chosen: 46340 squared is 2147395600, 46341 squared is already above the
    // limit. If no course is nearer, the ship keeps what it has.
    double best = 2147483647.0;
    int32_t chosen = NONE;
    for (int32_t k = 0; k < n; k++) {
        const COURSETYP& K = MISSION.COURSES[members[k]];
        if (K.PTN <= 0) continue;  // a course without points has no first point to be near
        const double dx = K.PTS[0].X - IOBJS[s].X, dy = K.PTS[0].Y - IOBJS[s].Y;
        // Squared distances sort like the real ones, so no root is needed: offsets 3 and 4 give
        // 25.
        const double d = dx * dx + dy * dy;
        // The strict comparison lets the course with the lower index win a tie.
        if (d < best) {
            best = d;
            chosen = members[k];
        }
    }
    if (chosen != NONE) assign_to_marked(chosen);
}

void assign_course_random(int32_t, const ACTTYP& A) {
    const int32_t c = course_of(A);
    // The marked ship is tested before the draw, so an assignment that cannot be made uses up no
    // random number.
    if (c == NONE || marked_ship() == NONE) return;
    // The minimum of 2 means a course alone in its group is not assigned; the ship then keeps its
    // course.
    const int32_t chosen = random_group_choice(c, count_within(MISSION.COURSEN, COURSEMAXN), course_name, nullptr, 2);
    if (chosen != NONE) assign_to_marked(chosen);
}

// ---- object ----

void mark_target_type(int32_t, const ACTTYP& A) {
    // This mark is shared state: the priority actions that follow apply to this target type until
    // another is marked. An index outside the table clears the mark.
    MISSION.RUN.TARGETTYPEMARK = in_table(A.ACTINDEX, TARGTYPN) ? A.ACTINDEX : NONE;
}

void immortal_object(int32_t, const ACTTYP& A) {
    const int32_t s = ship_of(A);
    // The protection of the user's ship is left to object_becomes_player, which moves it along
    // with the view; a script cannot change it here.
    if (s != NONE && !is_reference(s)) protect_ship(s, true);
}
void mortal_object(int32_t, const ACTTYP& A) {
    const int32_t s = ship_of(A);
    if (s != NONE && !is_reference(s)) protect_ship(s, false);
}
// Neither the user's ship nor one already on its way out is removed, wrecked or destroyed.
int32_t removable(const ACTTYP& A) {
    const int32_t o = object_of(A);
    return o != NONE && !is_reference(o) && (IOBJS[o].STATE & KILL) == 0 ? o : NONE;
}
void delete_object(int32_t, const ACTTYP& A) {
    if (const int32_t o = removable(A); o != NONE) remove_object(o);
}
void wreck_object(int32_t, const ACTTYP& A) {
    if (const int32_t o = removable(A); o != NONE) GET_WRECK(o);
}
void destroy_object(int32_t, const ACTTYP& A) {
    const int32_t o = removable(A);
    // Destroying is for ships alone, while deleting and wrecking take an object of any type that
    // removable() lets through.
    if (o != NONE && IOBJS[o].TYP == SHIP) destroy_ship(o);
}
void repair_object(int32_t, const ACTTYP& A) {
    // Unlike protection and group changes, repair and damage also reach the user's own ship.
    if (const int32_t s = ship_of(A); s != NONE) repair_ship(s, A.ACTVAL);
}
void damage_object(int32_t, const ACTTYP& A) {
    if (const int32_t s = ship_of(A); s != NONE) damage_ship(s, A.ACTVAL);
}

// Group bit VALUE (1..8); 0 outside.
uint8_t group_bit(int32_t VALUE) {
    // Value 1 gives 0x01 and value 8 gives 0x80. For 0 or 9 the result is 0, which changes nothing
    // whether it is added to the group bits or taken from them.
    return in_table(VALUE - 1, 8) ? static_cast<uint8_t>(1u << static_cast<uint32_t>(VALUE - 1)) : 0;
}
void put_into_group(int32_t, const ACTTYP& A) {
    const int32_t s = ship_of(A);
    if (s != NONE && !is_reference(s)) change_side(s, static_cast<uint8_t>(IOBJS[s].FRIENDORFOE | group_bit(A.ACTVAL)));
}
void take_from_group(int32_t, const ACTTYP& A) {
    const int32_t s = ship_of(A);
    // Taking group 3 from 0x05 clears 0x04 and leaves 0x01. The complement is computed as an int,
    // so the cast cuts it back to the eight group bits.
    if (s != NONE && !is_reference(s))
        change_side(s, static_cast<uint8_t>(IOBJS[s].FRIENDORFOE & ~group_bit(A.ACTVAL)));
}

void attack_radius(int32_t, const ACTTYP& A) {
    const int32_t s = ship_of(A);
    if (s != NONE) set_attack_radius(s, A.ACTVAL);
}
void attack_radius_non(int32_t, const ACTTYP& A) {
    const int32_t s = ship_of(A);
    if (s == NONE) return;
    const SHIPPARTTYP& S = as_ship(s);
    // A ship that cannot move gets its longest weapon range as radius; one that can move gets
    // NONE.
    set_attack_radius(s, S.MAXSPEED == 0 ? S.MAXALLWEAPONDIST : NONE);
}
void flash_object(int32_t, const ACTTYP& A) {
    if (const int32_t s = ship_of(A); s != NONE) flash_ship(s, WATCH[1].COUNT);
}

// Field FIELDMASK of the object's priority word for the marked target type := BITS.
void set_priority(const ACTTYP& A, uint32_t FIELDMASK, uint32_t BITS) {
    // The object may be of any type here. The target type is whatever mark_target_type set last,
    // so the script has to mark the type before it sets priorities.
    const int32_t o = object_of(A);
    if (o != NONE) set_target_priority(o, MISSION.RUN.TARGETTYPEMARK, FIELDMASK, BITS);
}
// A priority 1..8 in a field of three bits: 8 is taken as 7, so the field above stays.
uint32_t priority_value(int32_t VALUE) { return static_cast<uint32_t>(std::clamp(VALUE, 0, 7)); }

// The mask and value are template arguments so that each combination becomes a plain function the
// action table can point to. BITS must lie within MASK.
template <uint32_t MASK, uint32_t BITS>
void priority_bits(int32_t, const ACTTYP& A) {
    set_priority(A, MASK, BITS);
}
// Value 5 becomes 0x50. Value 8 is held to 7 and becomes 0x70; shifted as it stands it would be
// 0x80, the bit that switches the automatic weapons.
void pilot_priority(int32_t, const ACTTYP& A) { set_priority(A, 0x70, priority_value(A.ACTVAL) << 4); }
void auto_priority(int32_t, const ACTTYP& A) { set_priority(A, 0x700, priority_value(A.ACTVAL) << 8); }

// Passes on the script's element number itself, not the IOBJS slot that object_of() would find.
void mark_object_action(int32_t, const ACTTYP& A) { mark_object(A.ACTINDEX); }

// ---- camera and player ----

void object_becomes_player(int32_t, const ACTTYP& A) {
    if (GAMEMODE == M_ACTION) return;  // in a played level the user keeps the ship
    const int32_t s = ship_of(A);
    if (s == NONE) return;
    const int32_t old = VIEW.REFOBJ;
    // The old ship loses its protection before the new one gains it. If both are the same ship,
    // this order leaves it protected at the end.
    if (in_table(old, MAXIOBJS) && IOBJS[old].TYP == SHIP) protect_ship(old, false);
    silence_object(old);
    silence_object(s);
    // From here on is_reference() means the new ship: scripts can no longer remove it or change
    // its group, but can do so to the old one.
    VIEW.REFOBJ = s;
    protect_ship(s, true);
    INIT_PLAYERSHIP();
    PLAY.SOBJFIRSTTIME = true;
    CLEAN_BGOBJS();
}

// Only the control bit is set or cleared; the other autopilot bits stay as they are.
void autopilot_on(int32_t, const ACTTYP&) { SET_AUTOPILOT(PLAY.AUTOPILOT | APCONTROL); }
void autopilot_off(int32_t, const ACTTYP&) { SET_AUTOPILOT(PLAY.AUTOPILOT & ~APCONTROL); }
void zoom_in(int32_t, const ACTTYP&) {
    if (VIEW.ZOOMSET < VIEW.ZOOMMAX) SET_ZOOM(VIEW.ZOOMSET + 1, false);
}
void zoom_out(int32_t, const ACTTYP&) {
    if (VIEW.ZOOMSET > VIEW.ZOOMMIN) SET_ZOOM(VIEW.ZOOMSET - 1, false);
}
// The value counts in twentieths: 10 gives 0.5. The divisor is a double so that the fraction is
// kept.
void shake_zoom(int32_t, const ACTTYP& A) { SHAKE_ZOOM(A.ACTVAL / 20.0); }
// Value 1 stands for the smallest zoom, ZOOMMIN. This only stores the camera's setting, whereas
// zoom() applies the same conversion at once.
void camera_zoom(int32_t, const ACTTYP& A) { VIEW.ZOOMSETCAMERA = VIEW.ZOOMMIN + A.ACTVAL - 1; }
void zoom(int32_t, const ACTTYP& A) { SET_ZOOM(VIEW.ZOOMMIN + A.ACTVAL - 1, false); }

// ---- campaign ----

// The positions were resolved against the campaign lists at the mission start; an unresolved
// one records nothing.
void unlock_campaign(int32_t, const ACTTYP& A) {
    // There is one slot per run, so a later unlock replaces an earlier one. Test play records
    // nothing.
    if (!TESTMODE && A.ACTINDEX >= 0) MISSION.RUN.UNLOCKEDCAMPAIGN = A.ACTINDEX;
}
void reveal_gallery(int32_t, const ACTTYP& A) {
    if (!TESTMODE && A.ACTINDEX >= 0) MISSION.RUN.REVEALEDGALLERY = A.ACTINDEX;
}
void next_mission(int32_t, const ACTTYP& A) {
    // Unlike the campaign records, the link to the next mission is also set in test play.
    if (A.ACTINDEX >= 0) MISSION.NEXTMISSION = A.ACTINDEX;
}
void end_of_episode(int32_t, const ACTTYP&) { MISSION.NEXTMISSION = NOLINK; }

// ---- mission ----

void permit_landing(int32_t, const ACTTYP&) { MISSION.RUN.TOLAND = true; }
// Only the outcome is noted here; a later win or lose action overwrites it.
void win_mission(int32_t, const ACTTYP&) { MISSION.RUN.OUTCOME = OUTCOME_WON; }
void lose_mission(int32_t, const ACTTYP&) { MISSION.RUN.OUTCOME = OUTCOME_LOST; }
void bosses_killed(int32_t, const ACTTYP&) { MISSION.RUN.SWITCHES[SWITCHBOSSESKILLED].SWITCHVAL = true; }

}  // namespace

void post_message(int32_t SERIES, int32_t NR) {
    if (!in_table(SERIES, count_within(MISSION.TEXTSERIESN, TEXTSERIESMAXN))) return;
    const TEXTSERIESTYP& S = MISSION.TEXTSERIES[SERIES];
    // A number past the series' messages would post what an older mission left in the slot.
    if (!in_table(NR - 1, count_within(S.TEXTN, TEXTMAXN))) return;
    const TEXTTYP& M = S.TEXTS[NR - 1];
    // A language number outside the table falls back to the first language, so the text index
    // stays in range.
    const int32_t lang = in_table(LANGUAGE, LANGUAGEN) ? LANGUAGE : 0;
    std::string text;
    // The lines are joined with nothing between them, so any space at a line break must be part of
    // the line's own text.
    for (int32_t l = 0; l < count_within(M.LINEN[static_cast<size_t>(lang)], TEXTMAXLINEN); l++)
        text += M.TEXT[static_cast<size_t>(lang)][static_cast<size_t>(l)];
    // The ring's own rule: the text cut at 255, a full ring dropping its oldest waiting message.
    POST_MESSAGE(text, M.DURATION, M.DURPOST, M.DURANTE != 0, M.SOUNDINDEX);
}

void register_world_actions(std::array<void (*)(int32_t NR, const ACTTYP& A), ACTTYPUSN>& T) {
    T[ACTACTIVATEREGION] = activate_region;
    T[ACTACTIVATEREGIONOBJECT] = activate_region_object;
    T[ACTACTIVATEREGIONRND] = activate_region_random;
    T[ACTENABLEMINIONOVERWRITE] = enable_minion_overwrite;
    T[ACTDISABLEMINIONOVERWRITE] = disable_minion_overwrite;
    T[ACTSTARTTEXTSERIE] = no_action;
    T[ACTSHOWMESSAGE] = show_message;
    T[ACTCLEARMESSAGES] = clear_messages;
    T[ACTPLAYSOUND] = play_sound;
    T[ACTPLAYMUSIC] = no_action;
    T[ACTBYPASSCOURSE] = bypass_course;
    T[ACTSTRAIGHTCOURSE] = straight_course;
    T[ACTBREAKCOURSE] = break_course;
    T[ACTCONTINUECOURSE] = continue_course;
    T[ACTENABLECOURSESPAWNING] = enable_course_spawning;
    T[ACTDISABLECOURSESPAWNING] = disable_course_spawning;
    T[ACTASSIGNCOURSE] = assign_course;
    T[ACTASSIGNCOURSENEAREST] = assign_course_nearest;
    T[ACTASSIGNCOURSERND] = assign_course_random;
    T[ACTMARKTARGETTYPE] = mark_target_type;
    T[ACTIMMORTALOBJECT] = immortal_object;
    T[ACTMORTALOBJECT] = mortal_object;
    T[ACTDELETEOBJECT] = delete_object;
    T[ACTWRECKOBJECT] = wreck_object;
    T[ACTDESTROYOBJECT] = destroy_object;
    T[ACTREPAIROBJECTPERCENT] = repair_object;
    T[ACTDAMAGEOBJECTPERCENT] = damage_object;
    T[ACTPUTOBJECTINTOGROUP] = put_into_group;
    T[ACTTAKEOBJECTFROMGROUP] = take_from_group;
    T[ACTASSIGNCOMMANDER] = no_action;
    T[ACTDELETECOMMANDER] = no_action;
    T[ACTATTACKDIST] = attack_radius;
    T[ACTATTACKDISTNON] = attack_radius_non;
    T[ACTFLASHUPOBJECT] = flash_object;
    T[ACTLAUNCHROCKET] = no_action;
    T[ACTLAUNCHTARGETROCKET] = no_action;
    // Ignore, turn and move are the values 0, 1 and 2 of one two-bit field, so setting one
    // replaces the others. The weapon switches and both priorities use separate bits of the same
    // word.
    T[ACTPILOTCONTROLIGNORE] = priority_bits<0x3, 0>;
    T[ACTPILOTCONTROLTURN] = priority_bits<0x3, 1>;
    T[ACTPILOTCONTROLMOVE] = priority_bits<0x3, 2>;
    T[ACTPILOTPRIMWEAPONON] = priority_bits<0x4, 0x4>;
    T[ACTPILOTPRIMWEAPONOFF] = priority_bits<0x4, 0>;
    T[ACTPILOTSECWEAPONON] = priority_bits<0x8, 0x8>;
    T[ACTPILOTSECWEAPONOFF] = priority_bits<0x8, 0>;
    T[ACTPILOTPRIORITY] = pilot_priority;
    T[ACTAUTOWEAPONON] = priority_bits<0x80, 0x80>;
    T[ACTAUTOWEAPONOFF] = priority_bits<0x80, 0>;
    T[ACTAUTOPRIORITY] = auto_priority;
    T[ACTMARKOBJECT] = mark_object_action;
    T[ACTOBJECTGETSPLAYER] = object_becomes_player;
    T[ACTDRIVECAMERA] = no_action;
    T[ACTBREAKCAMERA] = no_action;
    T[ACTAUTOPILOTON] = autopilot_on;
    T[ACTAUTOPILOTOFF] = autopilot_off;
    T[ACTZOOMIN] = zoom_in;
    T[ACTZOOMOUT] = zoom_out;
    T[ACTSHAKEZOOM] = shake_zoom;
    T[ACTCAMERAZOOM] = camera_zoom;
    T[ACTZOOM] = zoom;
    T[ACTUNLOCKCAMPAIGN] = unlock_campaign;
    T[ACTREVEALGALLERY] = reveal_gallery;
    T[ACTNEXTMISSION] = next_mission;
    T[ACTENDOFEPISODE] = end_of_episode;
    T[ACTPERMITLANDING] = permit_landing;
    T[ACTWINMISSION] = win_mission;
    // The quiet win shares the routine of the ordinary one, so both leave the same outcome.
    T[ACTWINMISSIONQUIET] = win_mission;
    T[ACTLOSEMISSION] = lose_mission;
    T[ACTBOSSESKILLED] = bosses_killed;
    T[ACTMAKESAVEPOINT] = no_action;
}
