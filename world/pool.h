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
#pragma once
#include <cstdint>
#include <new>
#include <type_traits>

#include "framework/kornum.h"  // NOLINK

// The records of a pool, left unconstructed: the table lies in zero-filled memory that is not
// touched until a slot is used.
template <class REC, int32_t CAP>
union pool_storage {
    REC RECS[CAP];
    constexpr pool_storage() {}
};

template <class REC, int32_t CAP, bool LAZY = false>
struct free_list_pool {
    static_assert(std::is_trivially_copyable_v<REC>, "a pool's records are reset and compared as plain memory");
    static constexpr int32_t END = NOLINK;

    static inline pool_storage<REC, CAP> STORAGE;
    static constexpr REC (&RECS)[CAP] = STORAGE.RECS;
    int32_t HEAD = END;
    int32_t FREE = 0;
    int32_t N = 0;
    int32_t MAXN = 0;   // the highest N since the last reset
    int32_t FRESH = 0;  // slots from here on hold no free-list link yet (CAP unless LAZY)

    // Empty, every slot free in index order.
    void reset() {
        HEAD = END;
        FREE = N = MAXN = 0;
        FRESH = LAZY ? 0 : CAP;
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
        RECS[I].PRED = HEAD;
        HEAD = I;
    }

    // Live slot I off the live list and back to the free list.  Its PRED keeps its value, so a
    // walk that gives back the record it stands on still steps on from it; nothing else of the
    // record changes.
    void give_back(int32_t I) {
        REC& R = RECS[I];
        if (I == HEAD) {
            HEAD = R.PRED;
        } else {
            if (R.PRED != END) RECS[R.PRED].NEXT = R.NEXT;
            RECS[R.NEXT].PRED = R.PRED;
        }
        // A pool built by hand (a benchmark's) may give back a slot taken by no take().
        if (I >= FRESH) FRESH = I + 1;
        R.NEXT = FREE;
        FREE = I;
        N--;
    }

    // F(I) for every live record, newest first; F may give back the record it is handed.
    template <class F>
    void walk(F&& f) const {
        for (int32_t i = HEAD; i != END;) {
            const int32_t older = RECS[i].PRED;
            f(i);
            i = older;
        }
    }
};
