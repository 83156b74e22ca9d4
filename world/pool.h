// The free-list pools of the world, written once.  A pool is a fixed table of records with a
// live list from HEAD along PRED (newest first; NEXT names the newer neighbour and is not kept
// for the newest), a free list from FREE along NEXT (last given back, first taken), the live
// count N and its high-water mark MAXN.  END (2147483647) ends the live list; the free list ends
// at the capacity.
//
// The table is zero-initialised storage that no constructor writes at start-up, and a record is
// made fresh (from its member initialisers) when its slot is taken, so memory is paid for what
// a mission uses and a reused slot keeps nothing of its last record.  A LAZY pool (the object
// pool, tens of MB, and the particle pool, 3 MB) does not even thread its free list at reset, so
// a mission start writes none of its slots: the slots from FRESH on have
// not been taken since and follow each other in index order, just as a list threaded through
// every slot would run, so the order of reuse is the same.  The other pools are small and thread
// every slot at reset, so each free slot's NEXT holds its link.
//
// AHEAD mirrors the PRED of every live record in a table of the pool's own, a few bytes a slot,
// so a walk can learn the slots it will reach many steps on without waiting for those records
// to arrive from memory (ahead_walk below).  A pass walks a pool with each (or find), naming
// what the walk brings in ahead of itself (brings below), so its rule reads free of that.  Only the pool's routines
// link records, so they keep it true; a live list built by hand (a benchmark's) sets it with mirror_links.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <tuple>
#include <type_traits>

#include "framework/kornum.h"    // NOLINK
#include "framework/readonly.h"  // STATE_REF, STATE_ACCESS: how a pool's records are named

// The records of a pool, left unconstructed: the table lies in zero-filled memory that is not
// touched until a slot is used.
template <class REC, int32_t CAP>
union pool_storage {
    REC RECS[CAP];
    constexpr pool_storage() {}
};

template <class... BRING>
struct brings;

template <class REC, int32_t CAP, bool LAZY = false>
struct free_list_pool;

// The ends and counts of a pool's lists (free_list_pool says what each holds).
struct pool_lists {
    int32_t HEAD = NOLINK;
    int32_t FREE = 0;
    int32_t N = 0;
    int32_t MAXN = 0;
    int32_t FRESH = 0;
};

// What a pool holds, one store per kind of pool (so one pool per record type and capacity): its
// records, its table of links and its lists.
// Anyone may read them through the const names below; only the pool (free_list_pool) changes
// them, and the drawing's files, built with KR_READ_ONLY_STATE, do not see the pool at all: they
// name a pool's state through the store alone.
template <class REC, int32_t CAP, bool LAZY = false>
class pool_store {
    friend struct free_list_pool<REC, CAP, LAZY>;
    static inline pool_storage<REC, CAP> STORAGE;
    static inline int32_t LINKS[CAP];
    static inline pool_lists LISTS;

public:
    static constexpr const REC (&RECS)[CAP] = STORAGE.RECS;
    static constexpr const int32_t (&AHEAD)[CAP] = LINKS;
    static constexpr const int32_t& HEAD = LISTS.HEAD;
    static constexpr const int32_t& FREE = LISTS.FREE;
    static constexpr const int32_t& N = LISTS.N;
    static constexpr const int32_t& MAXN = LISTS.MAXN;
};

// The class that names a pool's state in a public header: the pool, changeable, outside the
// drawing, and its store, read-only, inside it.
#ifdef KR_READ_ONLY_STATE
#define POOL_STATE(...) pool_store<__VA_ARGS__>
#else
#define POOL_STATE(...) free_list_pool<__VA_ARGS__>

template <class REC, int32_t CAP, bool LAZY>
struct free_list_pool {
    static_assert(std::is_trivially_copyable_v<REC>, "a pool's records are reset and compared as plain memory");
    static constexpr int32_t END = NOLINK;
    static constexpr int32_t CAPACITY = CAP;

    using STORE = pool_store<REC, CAP, LAZY>;
    static constexpr REC (&RECS)[CAP] = STORE::STORAGE.RECS;
    static constexpr int32_t (&AHEAD)[CAP] = STORE::LINKS;  // AHEAD[I] == RECS[I].PRED for every live slot I
    static constexpr int32_t& HEAD = STORE::LISTS.HEAD;
    static constexpr int32_t& FREE = STORE::LISTS.FREE;
    static constexpr int32_t& N = STORE::LISTS.N;
    static constexpr int32_t& MAXN = STORE::LISTS.MAXN;  // the highest N since the last reset
    // Slots from here on hold no free-list link yet (CAP unless LAZY).
    static constexpr int32_t& FRESH = STORE::LISTS.FRESH;

    // Empty, every slot free in index order.
    void reset() {
        HEAD = END;
        FREE = N = MAXN = 0;
        FRESH = LAZY ? 0 : CAP;
        for (int32_t& a : AHEAD) a = END;
        if constexpr (!LAZY)
            for (int32_t i = 0; i < CAP; i++) RECS[i].NEXT = i + 1;
    }

    bool full() const { return FREE >= CAP; }

    // The free slot after free slot I.
    int32_t next_free(int32_t I) const { return I >= FRESH ? I + 1 : RECS[I].NEXT; }

    // The first free slot, with a fresh record, counted live but on no list yet; the caller
    // links it (link_newest or a place of its own).  The pool must not be full.
    int32_t take() {
        const int32_t I = FREE;
        FREE = next_free(I);
        if (I >= FRESH) FRESH = I + 1;
        new (&RECS[I]) REC();
        N++;
        if (N > MAXN) MAXN = N;
        return I;
    }

    // Taken slot I as the newest live record.
    void link_newest(int32_t I) {
        if (HEAD != END) RECS[HEAD].NEXT = I;
        RECS[I].PRED = AHEAD[I] = HEAD;
        HEAD = I;
    }

    // Taken slot I into the live list between live OLDER and live NEWER, its neighbours (END:
    // none, I is the oldest or the newest).
    void link_between(int32_t I, int32_t OLDER, int32_t NEWER) {
        RECS[I].PRED = AHEAD[I] = OLDER;
        RECS[I].NEXT = NEWER;
        if (OLDER != END) RECS[OLDER].NEXT = I;
        if (NEWER == END)
            HEAD = I;
        else
            RECS[NEWER].PRED = AHEAD[NEWER] = I;
    }

    // AHEAD from the records' own links, for a live list built by hand.
    void mirror_links() {
        for (int32_t i = HEAD; i != END; i = RECS[i].PRED) AHEAD[i] = RECS[i].PRED;
    }

    // Live slot I off the live list and back to the free list.  Its PRED (and AHEAD) keeps its
    // value, so a walk that gives back the record it stands on still steps on from it; nothing
    // else of the record changes.
    void give_back(int32_t I) {
        REC& R = RECS[I];
        if (I == HEAD) {
            HEAD = R.PRED;
        } else {
            if (R.PRED != END) RECS[R.PRED].NEXT = R.NEXT;
            RECS[R.NEXT].PRED = AHEAD[R.NEXT] = R.PRED;
        }
        // A pool built by hand (a benchmark's) may give back a slot taken by no take().
        if (I >= FRESH) FRESH = I + 1;
        R.NEXT = FREE;
        FREE = I;
        N--;
    }

    // F(I) for every live record, newest first, brought in as each does; the step to the older
    // record reads its link before F, so F may give back the record it is handed and then make
    // new ones, but not give back the older one.  The walk need not wait for F to learn where
    // it goes next.
    template <class BRINGS = brings<>, class F>
    void walk(F&& f) const {
        auto cursors = BRINGS::template start<free_list_pool, offsetof(REC, PRED)>(*this);
        for (int32_t i = HEAD; static_cast<uint32_t>(i) < static_cast<uint32_t>(CAP);) {
            cursors.step();
            const int32_t older = RECS[i].PRED;
            f(i);
            i = older;
        }
    }

    // F(I) for every live record, newest first, the records brought in ahead of the walk as
    // BRINGS says (brings<...> below).  The step to the older record reads its link after F,
    // so F may give back the record it is handed (its PRED stays) or make new ones, which
    // become the head behind the walk, but not both: the new record would take the slot given
    // back.  The walk asks for the line of each record's PRED itself, and a link outside the
    // table ends it.
    template <class BRINGS = brings<>, class F>
    void each(F&& f) const {
        auto cursors = BRINGS::template start<free_list_pool, offsetof(REC, PRED)>(*this);
        for (int32_t i = HEAD; static_cast<uint32_t>(i) < static_cast<uint32_t>(CAP); i = RECS[i].PRED) {
            cursors.step();
            f(i);
        }
    }

    // each, stepping along AHEAD instead of the records' own links: for a walk that reads only
    // a few records past their first line, which it then need not wait for.  F makes and
    // gives back no record.
    template <class BRINGS = brings<>, class F>
    void each_by_table(F&& f) const {
        auto cursors = BRINGS::template start<free_list_pool>(*this);
        for (int32_t i = HEAD; static_cast<uint32_t>(i) < static_cast<uint32_t>(CAP); i = AHEAD[i]) {
            cursors.step();
            f(i);
        }
    }

    // The first live record, newest first, for which F(I) holds, or END; brought in as each.
    template <class BRINGS = brings<>, class F>
    int32_t find(F&& f) const {
        auto cursors = BRINGS::template start<free_list_pool, offsetof(REC, PRED)>(*this);
        for (int32_t i = HEAD; static_cast<uint32_t>(i) < static_cast<uint32_t>(CAP); i = RECS[i].PRED) {
            cursors.step();
            if (f(i)) return i;
        }
        return END;
    }
};
#endif

// Asks for the cache lines of record R that hold the fields at OFFSETS (offsetof in REC): only
// a hint, no result depends on it.  Always inlined: g++ counts a routine that does nothing but
// prefetch as free of effects and drops its calls whole.
template <size_t... OFFSETS, class REC>
[[gnu::always_inline]] inline void ask_for_lines(const REC& R) {
    (__builtin_prefetch(reinterpret_cast<const char*>(&R) + OFFSETS), ...);
}

// Asks for the cache lines of record R from the one at offset FROM to the one at offset TO, every
// 64 bytes: for a run of fields a pass reads together.  Always inlined, as ask_for_lines.
template <size_t FROM, size_t TO, class REC>
[[gnu::always_inline]] inline void ask_for_span(const REC& R) {
    static_assert(FROM <= TO && TO < sizeof(REC));
    const char* at = reinterpret_cast<const char*>(&R);
    for (size_t L = FROM; L <= TO; L += 64) __builtin_prefetch(at + L);
}

// The steps a walk asks ahead: far enough that a record's lines arrive from memory before the
// walk reaches it, near enough that they are still in the cache when it does.  Of 6, 12, 24 and
// 40, the 10,000-object fight ran best at 12 and 24 alike; 24 serves the particles' short
// records better.
inline constexpr int32_t AHEADSTEPS = 24;

// Beside a walk of POOL's live list (newest first), asks for the cache lines of the record
// AHEADSTEPS steps on that the walk will read, named by the fields LINES (offsetof) they hold.
// It reads only the pool's AHEAD table, never a record, so the walk does not wait on it; it is
// only a hint, and a walk that changes the list as it goes merely asks for a slot it may not
// reach.  Call step() once for every record the walk visits.
template <class POOL, size_t... LINES>
struct ahead_walk {
    int32_t AT;  // the slot the next step asks for; outside the pool once past the oldest

    // The first AHEADSTEPS records are asked for at once.
    explicit ahead_walk(const POOL& P) : AT(P.HEAD) {
        for (int32_t k = 0; k < AHEADSTEPS; k++) step();
    }

    void step() {
        if (static_cast<uint32_t>(AT) >= static_cast<uint32_t>(POOL::CAPACITY)) return;
        ask_for_lines<LINES...>(POOL::RECS[AT]);
        AT = POOL::AHEAD[AT];
    }
};

// A cursor STEPS records ahead of a walk of POOL's live list, nearer than ahead_walk and, unlike
// it, reading the records it passes: those ahead_walk asked for some steps before, so they are
// in the cache by then.  ASK(I) asks for what record I's kind and links show the walk will
// read; it must be always inlined too (see ask_for_lines).  Call step() once for every record
// the walk visits; only a hint, like ahead_walk.
template <class POOL, void (*ASK)(int32_t)>
struct reading_cursor {
    int32_t AT;  // the slot the next step passes; outside the pool once past the oldest

    reading_cursor(const POOL& P, int32_t STEPS) : AT(P.HEAD) {
        for (int32_t k = 0; k < STEPS; k++) step();
    }

    void step() {
        if (static_cast<uint32_t>(AT) >= static_cast<uint32_t>(POOL::CAPACITY)) return;
        const int32_t I = AT;
        AT = POOL::AHEAD[AT];
        ASK(I);
    }
};

// ---- what a pool's walk brings in ahead of itself ----

// The lines holding the fields at OFFSETS (offsetof) of the record AHEADSTEPS steps on, asked
// for from the pool's AHEAD table alone (ahead_walk): what the walk reads of every record.
template <size_t... OFFSETS>
struct far_lines {
    template <class POOL, size_t... FIRST>
    static ahead_walk<POOL, FIRST..., OFFSETS...> start(const POOL& P) {
        return ahead_walk<POOL, FIRST..., OFFSETS...>(P);
    }
};

// ASK(I) for the record I STEPS steps on (reading_cursor): what the walk reads of some records
// only, by their kind or links, told from lines far_lines brought in before.
template <void (*ASK)(int32_t), int32_t STEPS>
struct near_reads {
    template <class POOL, size_t...>
    static reading_cursor<POOL, ASK> start(const POOL& P) {
        return reading_cursor<POOL, ASK>(P, STEPS);
    }
};

namespace pool_walk {

// The cursors of a walk, stepped in the order they are named.
template <class... CURSORS>
struct cursors {
    std::tuple<CURSORS...> ALL;
    [[gnu::always_inline]] void step() {
        std::apply([](CURSORS&... c) { (c.step(), ...); }, ALL);
    }
};

template <class B>
constexpr bool is_far_lines = false;
template <size_t... OFFSETS>
constexpr bool is_far_lines<far_lines<OFFSETS...>> = true;

}  // namespace pool_walk

// What a walk brings in: the far_lines and near_reads of the records ahead, stepped in the
// order named.  The walk's own first lines (FIRST, its link) join the far_lines, or make a
// far_lines of their own where none is named.
template <class... BRING>
struct brings {
    template <class POOL, size_t... FIRST>
    static auto start(const POOL& P) {
        if constexpr (sizeof...(FIRST) > 0 && !(pool_walk::is_far_lines<BRING> || ...))
            return brings<far_lines<>, BRING...>::template start<POOL, FIRST...>(P);
        else
            return pool_walk::cursors<decltype(BRING::template start<POOL, FIRST...>(P))...>{
                {BRING::template start<POOL, FIRST...>(P)...}};
    }
};
