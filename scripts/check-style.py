#!/usr/bin/env python3
"""The house rules clang-format cannot see, over the headers of the program, its layers and tools:
- a name a header exports as changeable (an extern variable, an inline variable, an inline
  reference to something changeable) is upper case, as the design's names beside it are;
- a record's fields keep one case convention: all upper case, or all lower case;
- no new loose extern variable: what may change belongs in a hook or state record; today's are
  the list below, which may only shrink.
A fault is printed as FILE:LINE: what, and the check fails.  The lists only shrink: a listed name
that is gone or keeps the rule now fails the check until it leaves its list.
  scripts/check-style.py [HEADER...]    (the named headers only, as a test checks the check)"""
import re, subprocess, sys

# The loose extern variables of today.
LOOSE = set("""
COURSETEXTCHANGES EDITORCLIPBOARD EXPLOSIONTOOL OBJECTEDIT MAPEDITORHOOKS MISSIONEDITORHOOKS
PASSIVETOOL TRIGGERTEXTCHANGES
ACHIEVEMENTS AGAME AL_BUFFERS AL_CONTEXT AL_DEVICE AL_SOURCES AMMOSTORE AUDIOCHANNELCLAIM
AUDIOCHANNELN AUDIODEFAULTONLY AUDIODEVICE AUDIODEVICENAMELIST AUDIOENTRY AUDIOENTRYDEFAULT AXISLIST
AXISN BASETYPENAMELIST BEAMARRAY BEAMEFFECT BEAMNAMELIST BRIGHTNATIVE BRIGHTUSER BUFFCMPDESCLINEN
BUFFCMPDESCRIPTION BUFFCMPNAME BUFFMISSION BUTTONWIDTH CAMPAIGN CAMPAIGNDEFNAMELIST CAMPAIGNNAMELIST
CAMPAIGNORGANISERHOOKS CAMPAIGNRUNHOOKS CHAINARRAY CHAINNAMELIST CLEANUP CLOCK CLOCK200 CLOCK25
CLOCK30 CLOCK_0_200 CMPHEAD COMMANDNAMELIST CONTACTIMAGE CONTROLACTIONS CONTROLSHOOKS COSINUS
CROSSHAIRCAM CURFIRST CURFONT CURFRAME CURMAXW CURSORANGMAXR CURSORAXISX CURSORAXISY
CURSORMAXX CURSORMAXY CURSORMINX CURSORMINY CURSORRAD CURSORRUDDERMODE CURSORUPDATE CURSORWINHALFH
CURSORWINHALFW CURX CURY C_BAR_DAMAGE C_BAR_NEUTRAL C_BAR_WRECK C_BUTTON_BG_BLINK C_BUTTON_BG_FOCUS
C_BUTTON_BG_NORMAL C_BUTTON_BG_VOID C_BUTTON_EDGE_FOCUS C_BUTTON_EDGE_NORMAL C_BUTTON_EDGE_VOID
C_BUTTON_TXT_FOCUS C_BUTTON_TXT_NORMAL C_BUTTON_TXT_VOID C_CELL_MARK_OVER C_CELL_MARK_OVER_BLOCKED
C_CELL_MARK_SELECTED_BG C_CELL_MARK_SELECTED_FRAME C_CHECK_BG C_CONTENT_BG C_CONTENT_BG_INACTIVE
C_CONTENT_SELECTED C_CONTENT_TXT C_CONTENT_TXT_BLOCKED C_CONTENT_TXT_INACTIVE C_CURSOR
C_EDIT_ATTACKDIST C_EDIT_COURSE C_EDIT_CURSOR C_EDIT_FOE C_EDIT_FOE_FOCUS C_EDIT_FRIEND
C_EDIT_FRIEND_FOCUS C_EDIT_GRID C_EDIT_PASSIVE C_EDIT_PASSIVE_RANDOM C_EDIT_PLAYER C_EDIT_REGION
C_EDIT_SPAWNER C_EDIT_TRIGGER C_EDIT_VECTOR C_EDIT_WAYPOINT C_EDIT_ZERO C_ELEMENT_BG_FOCUS
C_ELEMENT_BG_NORMAL C_GROUP_EDGE C_HEADLINE C_HUD_COMMAND C_HUD_COMMAND_SUB_HP C_HUD_COMMAND_SUB_TXT
C_HUD_COMMAND_TARGET C_HUD_DAMAGEHIT C_HUD_DAMAGE_FOE C_HUD_DAMAGE_FRIEND C_HUD_DAMAGE_PLAYER
C_HUD_DIST C_HUD_DIST_TXT C_HUD_INFO_ACTIVE C_HUD_INFO_INACTIVE C_HUD_INFO_NORMAL C_HUD_MASS_TXT
C_HUD_MSG_NAME C_HUD_MSG_TXT C_HUD_MSG_TXT_E C_HUD_RELOAD C_HUD_ROCKET_TXT C_HUD_SHIELDHIT
C_HUD_SHIELD_FOE C_HUD_SHIELD_FRIEND C_HUD_SHIELD_PLAYER C_HUD_SPECIAL C_HUD_SPECIAL_BLOCK
C_HUD_SPEED C_HUD_SPEED_TXT C_HUD_TARGCLASS C_HUD_TARGNAME C_HUD_TARGTYP C_HUD_TELE C_HUD_WARNING
C_HUD_WEAPON_ERG_ACTIVE_BLOCK C_HUD_WEAPON_ERG_ACTIVE_NONBLOCK C_HUD_WEAPON_PIC_ACTIVE
C_HUD_WEAPON_TXT_ACTIVE C_IMAGE_EMPTY C_LETTERING C_MARK_ASTEROID C_MARK_CARRIER C_MARK_COLLISION
C_MARK_COMMANDER_DAMAGE C_MARK_COMMANDER_HP C_MARK_CURSOR C_MARK_DREAD_ROCKET C_MARK_DREAD_WEAPON
C_MARK_FOEPRIME_DAMAGE C_MARK_FOEPRIME_HP C_MARK_FOE_DAMAGE C_MARK_FOE_HP C_MARK_FRIENDPRIME_DAMAGE
C_MARK_FRIENDPRIME_HP C_MARK_FRIEND_DAMAGE C_MARK_FRIEND_HP C_MARK_NAVPOINT_TOVISIT
C_MARK_NAVPOINT_VISITED C_MARK_RADIO C_MARK_RANGE_WEAPON_AUTO_FAR C_MARK_RANGE_WEAPON_AUTO_NEAR
C_MARK_RANGE_WEAPON_PILOT_FAR C_MARK_RANGE_WEAPON_PILOT_NEAR C_MARK_ROCKET_TARGET_INRANGE
C_MARK_ROCKET_TARGET_NOTINRANGE C_MARK_SUBORDINATE_DAMAGE C_MARK_SUBORDINATE_HP
C_MARK_WEAPON_AUTO_TARGET_INRANGE C_MARK_WEAPON_AUTO_TARGET_NOTINRANGE
C_MARK_WEAPON_PILOT_TARGET_INRANGE C_MARK_WEAPON_PILOT_TARGET_NOTINFRONT
C_MARK_WEAPON_PILOT_TARGET_NOTINRANGE C_MENU_BG C_MENU_EDGE C_OUTLINE_EDGE C_RADAR_ASTEROID
C_RADAR_BELT_INNER C_RADAR_BELT_OUTER C_RADAR_COMMANDER C_RADAR_FOE C_RADAR_FRIEND C_RADAR_PLAYER
C_RADAR_PRIME C_RADAR_ROCKET C_SLIDER_FOCUS C_SLIDER_NORMAL C_SLOT C_SQUAD_LEADER C_SQUAD_NEUTRAL
C_TOOLTIP_BG C_TOOLTIP_EDGE DEBRIEFROWS DEBRIESEFFECT DEBUGKNOT DEVMODE DEVPLACE DIALOGCATCHOBJ
DIALOGCATCHVAL DIALOGCLICKX DIALOGCLICKY DIALOGCOUNTER DIALOGDELAY DIALOGDRAGCELL DIALOGDRAGOBJ
DIALOGEDITOBJ DIALOGFOCUS DIALOGLASTCURSORBUT DIALOGLASTFOCUS DIALOGLOCKOBJ DIALOGOBJARRAY
DIALOGOBJN DIALOGPROC DIALOGSTACK DIALOGSTACKTOP DIALOGSTATE DIALOGSTRING DIALOGXHOOKS DISPLAY
DISPLAYENTRY EDITORDIALOGSHOOKS EFFECTARRAY EFFECTNAMELIST EMERGENCYSOUND EMITTERARRAY
EMITTERNAMELIST ENEMIES ENEMYN EVENTPUMPHOOKS EXITCHAINHOOKS EXPLOSIONARRAY EXPLOSIONNAMELIST
EXPLOSIONTOOLEXNR EXPLOSIONTOOLFILTER EXTRAW FIDCOPY FIDTEMP FIELDEFFECT FILES FIRSTFANCAMPAIGN
FOCUS FOLLOW_CURSOR FONTH FONTHFAKBUFF FONTS FONTWFAKBUFF FTIME FULLSCREEN GAINFADEPOST GAINFADESET
GAINFADESTEP GAINFADEVAL GAINFADING GAINNONMUSIC GALLERYLIST GAMECTRLGROUPNAMELIST GAMECTRLKEY
GAMECTRLKEYSTD GAMECTRLNAMELIST GAMEMODE GLCONTEXT GLOBERROR GLOBERRORS GLSL_PO
HUDDEFELEMENTS HUDELEMENT ICOLORS ID_WP_BOWL_LG_N01 IL_ALERT IL_BACK IL_BRIEFING IL_CANCEL
IL_CONFIRM IL_COPY IL_CUT IL_DATA IL_DEBRIEFING IL_DELETE IL_EDIT IL_EDITACT IL_EDITAVATARNAME
IL_EDITBRIEFING IL_EDITCAMPAIGN IL_EDITCAMPAIGNS IL_EDITCLOCK IL_EDITCONDITION IL_EDITCONTROL
IL_EDITCONTROLS IL_EDITCOUNTER IL_EDITCOURSE IL_EDITCOURSEPOINT IL_EDITEPISODE IL_EDITEPISODES
IL_EDITMAP IL_EDITMISSION IL_EDITMISSIONS IL_EDITPASSIVE IL_EDITPLAYERAVATAR IL_EDITREGION
IL_EDITSHIP IL_EDITSHIPACTION IL_EDITSHIPPROFIL IL_EDITSHIPROCKET IL_EDITSHIPWEAPON IL_EDITSPAWNER
IL_EDITSWITCH IL_EDITTEXT IL_EDITTEXTSERIE IL_EDITTEXTSERIES IL_EDITTRIGGER IL_EMPTY IL_EXIT
IL_GALLERY IL_GAME IL_GETMISSIONNAMES IL_HANGAR IL_IMPORTTEMPLATES IL_INGAME IL_LEVELS IL_MAINLOOP
IL_MAINMENU IL_MERC IL_MORE IL_MOVE IL_NAME IL_NDME IL_NEW IL_NEWGAME IL_NONAME IL_OF IL_OK
IL_OPTIONS IL_OUTFIT IL_PASTE IL_PERFORM IL_PRECHOICE IL_PREGAME IL_SELECTMISSION IL_SHOWKEYS IL_STD
IL_WARNING IL_WORKSHOP IMPACTMETALSOUND IMPACTNONMETALSOUND INFOFLAG INPUTRESETFLAG
INVENTORYSIZE IRANDOM ITEMDEFNAMELIST ITEMN ITEMS I_ARIALB I_ARIALBIG I_ARROW
I_CIRCLE I_DUMMYGUN I_ELEMENT_BG I_TARGET_CURSOR JOYSTICKCONFIGLIST JOYSTICKGUIDLIST JOYSTICKLIST
JOYSTICKN KEYDOWN KEYID KEYN KEYROWFUNC KEYSTATE KRGAME LANGUAGE LANGUAGENAMELIST
LANGUAGESHORTNAMELIST LASTKEY LASTKEYSTATE LASTTC LETTERINGLIST LEVELHOOKS LEVELITEMN LEVELITEMS
LEVELLISTS LEVELPOPULATEHOOKS LEVELRASTER LIGHTLISTDIST LIGHTLISTN
LIGHTLISTOBJ LIGHTSHADOWCOS LIGHTSHADOWDIST LIGHTSHADOWOBJ LIGHTSHADOWRANGE LIGHTSHADOWSIN
LIGHTSHADOWTHETA LINELIST LIST LISTENERX LISTENERY LOADED LOADIMGCOUNT LOADINGTHREAD LOADSTEPSHOOKS
LOGDIRNAME LOGFILENAME LOGSTRING LOREDISCOVERSTATE MAINLOOPHOOKS MAINTHREADID MAPZONENAMELIST MAUSF
MAUSWINH MAUSWINW MAXLEVEL MENUFRAMEHOOKS MESSAGEHOOKS MISEXTS MISSION MISSIONHOOKS MISSLEARRAY
MISSLENAMELIST MODEFLAGS MOUSEAXISFIRST MOUSEBUT MOUSECLICKSOUND MOUSEKEYFIRST MOUSEOVERSOUND
MOUSERELX MOUSERELY MOUSEWHEEL MOUSEX MOUSEY MOVERELATIVE MSENS MYERRORHOOKS MYINPUTHOOKS
MYRANDOMHOOKS NEXTY NONKBDKEYNAMES OGLMAJOR OGLMINOR OPTIONSHOOKS OUTPUTBLOCKTIME PARTICLEARRAY
PARTICLENAMELIST PASSIVEARRAY PASSIVENAMELIST PFILEN PFILES PLAYRECORD PON POS PROCESSINGSOUND
PSTYPDEFNAMELIST PSTYPESN PSTYPITEM PSTYPNAMELIST RACEARRAY RACEDEFNAMELIST RACENAMELIST RANDOMVALS
RECIPEN RECIPES RESETFOCUSFADING RESOLUTIONNAMELIST ROCKETARRAY
ROCKETNAMELIST ROWLIST SAMPLEDESCS SAMPLEFILES SCENEHOOKS SCREENSHAKE SCREENSHAKEF SCROLLBOUNDS
SDISPLAY SHADOWLISTDIST SHADOWLISTN SHADOWLISTOBJ SHIPARRAY SHIPNAMELIST SHUTDOWNSOUND SINUS
SMODEFULL SMODEWIN SOUNDBUFFERS SOUNDORIENTATION SOUNDPOS SOUNDVEL SOURCEDESCS SOURCEFX2DFIRST
SOURCEFX2DHEAD SOURCEFX2DMAXN SOURCEFX3DFIRST SOURCEFX3DHEAD SOURCEFX3DMAXN SOURCEFXMAXN SOURCEMAXN
SOURCEMUSICFIRST SOURCEMUSICMAXN SOURCENONMUSICFIRST SOURCENONMUSICMAXN SOURCESPEECHFIRST
SOURCESPEECHMAXN SPAWNARRAY SPAWNNAMELIST SPECABILITYNAMELIST SPRITELIST SPRITELISTID SPRITEN
SPRITENAMELIST SPRITESLOADED STARTUPHOOKS STARTUPSOUND STATS STATS_DEBUGED STATS_INITIALIZED
STEAMLIB_HANDLE STEAM_APPID STEAM_INITIALIZED STEAM_OVERLAY STEERINGDEVICE STRUCTDAMAGEEFFECT
SWALLOW_L_SOUND SWALLOW_M_SOUND SWALLOW_S_SOUND SWALLOW_XL_SOUND SWALLOW_XS_SOUND SYSCAMPAIGN
SYSTEMOBJ TARGTYPNAMELIST TEMPLIST TEMPMISSION TEXTBUFF TEXTBUFFN TEXTFILEHOOKS TEXT_LASTLINE
THREADS TIMER TIMERHOOKS TOOLACTIVE TOOLTIPALIGN TOOLTIPCOLOR TOOLTIPMARGIN TOOLTIPSIDE TOOLTIPTEXT
TOOLTIPTEXTN TUNING TXTEXTS VIDEOENTRY VIDEOH VIDEONATIVMODE VIDEONATIVRECT VIDEORATIO VIDEOW VIEWRECORD
VIEWSHADOWBLOCKED VIEWSHADOWCOS VIEWSHADOWSIN VIEWSHADOWTHETA VSYNC WARNINGCOUNT WARPFIELDCOS
WARPFIELDOFF WARPFIELDSIN WARPFIELDTHETA WARPFIELDWAVE WATCH WEAPONARRAY WEAPONNAMELIST WINDOW
WORLDHOOKS WPTYPDEFNAMELIST WPTYPNAMELIST ZOOMEDGE ZOOMEDGEH1 ZOOMEDGEH2 ZOOMEDGEW1 ZOOMEDGEW2
cell_pool decoration_pool dialog_gl draw_backend gun_behaviours level_gl object_pool particle_pool
rsvg_program sound_api spawner_pool spring_pool steam_library_file text_retry_attempts
text_retry_delay video_backend world_sound
AUDIODEFAULT CRAFTSOUND DEFAULTRELOADSOUND DEVSTARTLEVEL DIALOGINOUT DISPLAYNAMELIST DROPSOUND
EMPTYSOUND INPUTFOCUS KEYSOUND LANGUAGEPARAM LOGCREATED MISSIONN PICKUPSOUND TESTMODE TEXTCHANGES
TOOLZOOMSET VERSION VRBOTTOM VRTOP
""".split())
# Exported changeable names in lower case today.
LOWER = set("""
cell_pool decoration_pool dialog_gl draw_backend gun_behaviours level_gl object_pool particle_pool
rsvg_program sound_api spawner_pool spring_pool steam_library_file text_retry_attempts
text_retry_delay video_backend world_sound
""".split())
# Records whose fields mix the two cases today (the sound interface keeps its library's names).
MIXED = set("""
EFFECTPARTTYP EVENTPUMP_HOOKS IOBJTYP::union TSOUNDAPI
""".split())

faults, seen = [], {"LOOSE": set(), "LOWER": set(), "MIXED": set()}
UPPER = re.compile(r"[A-Z_][A-Z0-9_]*$")
LOWERCASE = re.compile(r"[a-z][a-z0-9_]*$")


def strip(text):
    """Comments, literals and directives blanked, the lines kept."""
    pat = r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\''
    text = re.sub(pat, lambda m: "\n" * m.group().count("\n") + ('""' if m.group()[0] in "\"'" else " "), text, flags=re.S)
    # A directive is no part of the statement after it (#ifndef ... extern T A; is A's declaration),
    # nor is a line that is one pragma macro alone (STATE_HIDE(NAME) has no semicolon).
    text = re.sub(r"^[ \t]*#(?:[^\n\\]|\\.)*", " ", text, flags=re.M | re.S)
    return re.sub(r"^[ \t]*STATE_HIDE\(\w+\)[ \t]*$", " ", text, flags=re.M)


def declared(s):
    """The name declaration S declares and what comes before it; no name for a function."""
    m = re.search(r"\(\s*[*&]\s*(\w+)\s*(?:\[[^\]]*\])?\s*\)", s)  # (*HOOK)(...), (&TABLE)[N]
    if m and "(" not in s[: m.start()]:
        return m.group(1), s[: m.start(1)]
    head = re.split(r"=|\[|\{|(?<!:):(?!:)", s, 1)[0]
    m = re.search(r"(\w+)\s*$", head)
    return (m.group(1), head[: m.start(1)]) if m and "(" not in head else (None, None)


def names_of(s):
    """Every name declaration S declares (A, B and C of "int32_t A, *B, C[4]") and its type."""
    parts, depth, cur = [], 0, ""
    for ch in s:
        depth += (ch in "([{<") - (ch in ")]}>")
        if ch == "," and depth == 0:
            parts.append(cur)
            cur = ""
        else:
            cur += ch
    name, head = declared(parts[0] if parts else cur)
    if name is None:
        return [], None
    more = [re.match(r"[\s*&]*(\w*)", p).group(1) for p in parts[1:] + [cur]] if parts else []
    return [name] + [n for n in more if n], head


def listed(path, line, name, lst, fault):
    if name in globals()[lst]:
        seen[lst].add(name)
    else:
        faults.append(f"{path}:{line}: {fault}")


def at_namespace(path, line, s):
    m = re.match(r"(extern|(?:static\s+)?inline)\s+(.*)$", s)
    names, head = names_of(m.group(2)) if m else ([], None)
    if not names or re.search(r"\bconst\b", head) or ("&" not in head and "constexpr" in head):
        return  # not a variable, or not changeable through this name
    for name in names:
        if m.group(1) == "extern":
            listed(path, line, name, "LOOSE", f"extern {name} is a new loose variable: make it a field of a hook or state record")
        if not UPPER.match(name):
            listed(path, line, name, "LOWER", f"{name} is exported and changeable: its name is upper case")


def check(path):
    text, stack, stmt, start, line, fields = strip(open(path, encoding="latin-1").read()), [], "", 1, 1, {}
    for ch in text:
        line += ch == "\n"
        if stack and stack[-1] == "init":  # inside a braced initialiser or a lambda in one
            stack.append("init") if ch == "{" else stack.pop() if ch == "}" else None
            stmt += ch
            continue
        if not stmt.strip() and not ch.isspace():
            start = line
        if ch in "{};":
            s = re.sub(r"^(public|private|protected)\s*:\s*", "", " ".join(stmt.split()))
            stmt = ""
        if ch == "{":
            rec = re.match(r"(?:template\s*<.*>\s*)?(struct|class|union)\b\s*(?:alignas\s*\(\w+\)\s*)?(\w*)", s)
            if re.match(r'namespace\b|extern ""$', s):
                stack.append("ns")
            elif rec and not s.startswith("enum"):
                outer = stack[-1][4:] + "::" if stack and stack[-1].startswith("rec:") else ""
                stack.append("rec:" + (rec.group(2) or outer + rec.group(1)))  # an anonymous union by its record
            elif s.endswith("=") or (s and "(" not in s and not re.match(r"(enum|struct|class|union)\b", s)):
                stack.append("init")
                stmt = s + "{"
            else:
                stack.append("other")
        elif ch == "}":
            stack.pop() if stack else None
        elif ch == ";":
            if all(k == "ns" for k in stack):
                at_namespace(path, start, s)
            elif stack[-1].startswith("rec:") and not re.match(r"(using|typedef|friend|static|enum|template)\b|.*\boperator\b", s):
                fields.setdefault(stack[-1][4:], []).extend((n, start) for n in names_of(s)[0])
        else:
            stmt += ch
    for rec, names in fields.items():
        case = [("U" if UPPER.match(n) else "l" if LOWERCASE.match(n) else "?", n, l) for n, l in names]
        most = max("Ul", key=[c[0] for c in case].count)  # the record's own case; the others stand out
        odd = next((c for c in case if c[0] != most), None)
        if odd:
            fault = f"record {rec}: field {odd[1]} among fields in {'upper' if most == 'U' else 'lower'} case: one case for its fields"
            listed(path, odd[2], rec, "MIXED", fault)


# The headers named (a test's), or every header of the project but the tests'.
git = ["git", "ls-files", "--cached", "--others", "--exclude-standard", "*.h"]
headers = sys.argv[1:] or sorted(f for f in subprocess.run(git, capture_output=True, text=True, check=True).stdout.split() if not f.startswith("tests/"))
for h in headers:
    check(h)
for lst in seen if not sys.argv[1:] else ():
    faults += [f"scripts/check-style.py: {n} keeps the rule or is gone: take it off the list {lst}" for n in sorted(globals()[lst] - seen[lst])]
if faults:
    print("check-style: house rules broken\n" + "\n".join(faults), file=sys.stderr)
    sys.exit(1)
print(f"check-style: {len(headers)} headers keep the house rules")
