// The twelve definition kinds, one row each: the folder of their files, their name list and
// array, their text reader and writer, their packed layout, the check of their references and
// their place in the reading.  The store, the text reader, the packer and the pack reader walk
// this one table, so a kind is described once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct STRINGLIST;
struct DEFREADER;

// The kinds in pack order, which is the order of their rows.
enum TDEFKIND : int32_t {
    DKSHIP,
    DKWEAPON,
    DKROCKET,
    DKMISSILE,
    DKEXPLOSION,
    DKBEAM,
    DKCHAIN,
    DKEFFECT,
    DKPARTICLE,
    DKPASSIVE,
    DKSPAWN,
    DKEMITTER
};
constexpr int32_t OBJPACKKINDN = 12;

struct DEFKINDTYP {
    const char* NAME;      // folder under objectdef/ and name of the pack: "ship"
    const char* PLURAL;    // in the log: "12 ships listed", "ships read"
    const char* LISTNAME;  // in messages: "shipnamelist out of memory"
    int32_t FID;           // the file entry of the folder
    STRINGLIST* NAMES;
    int32_t READRANK;   // 0 is read first: ships and passives choose explosions by size
    int32_t RECSIZE;    // bytes of a packed record
    size_t (*COUNT)();  // records in the array
    bool (*ALLOCATE)(int32_t N, const std::string& MESSAGE);  // as allocate_objarray
    void (*FREE)();
    bool (*READ)(DEFREADER& R, size_t I);  // the text reader, into record I
    void (*WRITE)(int32_t NR);             // the text writer; nullptr: none
    void (*PACK)(size_t I, uint8_t* OUT);
    bool (*UNPACK)(size_t I, const uint8_t* IN, std::string& WHY);
    bool (*CHECK)(size_t I, std::string& WHY);  // every reference inside its list
};
extern const DEFKINDTYP DEFKINDS[OBJPACKKINDN];

// The kind read K-th (READRANK K).
int32_t kind_in_reading_order(int32_t K);

// The array of kind KIND made to hold N zeroed records as allocate_objarray does, with the
// kind's message ("shiparray out of memory").  False for a KIND that is no kind.
bool allocate_kind_array(int32_t KIND, int32_t N);
// Releases the race profiles and every kind's array that is allocated; arrays not (yet) loaded
// are left alone, so it may run at any point of the loading and more than once.
void free_definition_arrays();
// Empties the store, the arrays and the twelve kinds' name lists, so that it can be read again
// (a packed store beside one read from text, say).
void free_objdefs();
