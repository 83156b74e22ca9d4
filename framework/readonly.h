// The state the drawing reads but never changes (the world's records and pools, the view, the play
// record) is named through references declared STATE_REF, and the accessors of its parts are
// declared STATE_ACCESS.  Everywhere else they are plain changeable references.  The drawing
// library's sources are built with KR_READ_ONLY_STATE: there each file gets const references of
// its own instead, so an assignment to that state under render/ fails to compile.  The pools'
// storage (world/pool.h) and the records kept in a read_only_store (below) are not even nameable
// there but through those const references.
#pragma once

#ifdef KR_READ_ONLY_STATE
#define STATE_REF static constexpr const
#define STATE_ACCESS static inline const
#else
#define STATE_REF inline constexpr
#define STATE_ACCESS inline
#endif

// A record whose storage the drawing cannot name either: anyone may read VALUE's const READ,
// and only CHANGER, a class a public header defines outside KR_READ_ONLY_STATE alone, names the
// changeable VALUE.  The record's STATE_REF is bound with STATE_OF(CHANGER::VALUE, STORE::READ).
template <class T, class CHANGER>
class read_only_store {
    friend CHANGER;
    static inline T VALUE{};

public:
    static constexpr const T& READ = VALUE;
};

// A changeable record behind a STATE_REF that must stay declared for the reference: in a drawing
// file its own name is poisoned once the reference is bound, so only the const name reaches it.
#define STATE_PRAGMA(TEXT) _Pragma(#TEXT)
#ifdef KR_READ_ONLY_STATE
#define STATE_HIDE(NAME) STATE_PRAGMA(GCC poison NAME)
#else
#define STATE_HIDE(NAME)
#endif

#ifdef KR_READ_ONLY_STATE
#define STATE_OF(CHANGEABLE, READABLE) READABLE
#else
#define STATE_OF(CHANGEABLE, READABLE) CHANGEABLE
#endif
