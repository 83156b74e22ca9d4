// The camera: the five setters that are the only way anything moves it, and CALC_VIEW, which
// once per frame (a step of world_frame, with or without a window) turns the camera into the
// view edges and gives every live object, particle and shown trigger area its view position and
// the two flags all world drawing culls by; the drawing reads what it left.  View positions and edges are in world
// units around the camera (VIEW.X, VIEW.Y): XVIEW runs along the screen's vertical axis (the H edges), YVIEW along its
// horizontal one (the W edges).
#pragma once
#include <cstdint>

// The view edges of the frame, recomputed by every CALC_VIEW.
extern double VRTOP, VRBOTTOM;         // CX / (H - CY) and CX / CY
extern double ZOOMEDGEH1, ZOOMEDGEH2;  // -(H - CY) / ZOOMDRAW and CY / ZOOMDRAW
extern double ZOOMEDGEW1, ZOOMEDGEW2;  // -(W - CX) / ZOOMDRAW and CX / ZOOMDRAW
extern double ZOOMEDGE;                // sqrt 2 x the farthest of the four edges

// Each setter stores its target; HARD puts the live value there at once, otherwise the rest
// from the live value (partly glided, when a glide runs) is stored for the mission loop to
// glide away.  The angles take the short way round.
void SET_ZOOM(int32_t ADJUST, bool HARD);  // ADJUST a zoom level 0 .. 9
void SET_XYOFS(double XADJUST, double YADJUST, bool HARD);
void SET_ANGLEOBJ(double ADJUST, bool HARD);
void SET_ANGLEVP(double ADJUST, bool HARD);
void SET_CXY(int32_t XADJUST, int32_t YADJUST, bool HARD);

// The edges, then the view fields of every live object, every live particle (an attached one
// first follows its owner's pose) and every shown, unlocked player entry area among the
// mission's trigger areas; the other trigger areas keep theirs.
void CALC_VIEW();

// What the scene of this frame shows (PLAY.SHOWN), from the mode, the phase, the views and the
// zoom; a step of the mission frame after the world's frame, paused or not.
void DECIDE_SHOWN();

// Particle P ends a trace: no sprite, no light, linked toward its owner and last of its trace.
bool is_trace_end(int32_t P);

// The edges back to 0.
void reset_camera();
