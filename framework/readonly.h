// The state the drawing reads but never changes (the world's records and pools, the view, the play
// record) is named through references declared STATE_REF, and the accessors of its parts are
// declared STATE_ACCESS.  Everywhere else they are plain changeable references.  The drawing
// library's sources are built with KR_READ_ONLY_STATE: there each file gets const references of
// its own instead, so an assignment to that state under render/ fails to compile.
#pragma once

#ifdef KR_READ_ONLY_STATE
#define STATE_REF static constexpr const
#define STATE_ACCESS static inline const
#else
#define STATE_REF inline constexpr
#define STATE_ACCESS inline
#endif
