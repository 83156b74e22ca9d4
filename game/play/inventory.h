// The player's inventory in play: items taken in (picked up, crafted, created by name, remains),
// dropped next to the ship, the focused item used by its class, weapons reloaded from the
// ammunition store, and the recipes checked and crafted.  The effects on the ship go through
// the world's equipment routines (world/equipment.h).
#pragma once
#include <cstdint>
#include <string>

// The samples the inventory plays (-1 absent); the start-up finds them.
extern int32_t CRAFTSOUND, EMPTYSOUND, DEFAULTRELOADSOUND, PICKUPSOUND, DROPSOUND;

constexpr int32_t AMMOSLOT = 255;          // ITEM_TO_INVENTORY: the unit went to the ammunition store
constexpr int32_t PICKUPHIGHLIGHT = 1000;  // ms a slot is highlighted after a unit came in

// A new run's inventory: every slot and the ammunition empty, focus on slot 0, no gun mounted,
// no device active, no recipe craftable, the crafting list closed.
void INIT_INVENTORY();
// The slots' times (a reload under way, a pick-up's highlight) are of the game clock, which each
// mission starts over: they end with the mission they began in.  A mission start calls it.
void RESTART_INVENTORY_CLOCKS();
// The first slot holding ITEMNR with room on its stack, else the first empty slot, else -1.
int32_t SEARCH_INVENTORY(int32_t ITEMNR);
// One unit of ITEMNR in: the slot it went to, AMMOSLOT for ammunition, -1 when no slot is free
// or ITEMNR is no item.  A weapon brings a full magazine unless EMPTY; the stack's rounds are
// shared out evenly and what does not divide goes to the store.
int32_t ITEM_TO_INVENTORY(int32_t ITEMNR, bool EMPTY);
// ITEM_TO_INVENTORY(the item named ITEMDEFNAME, empty); -2 when no item has that name.
int32_t CREATE_ITEM_INVENTORY(const std::string& ITEMDEFNAME);
// The nearest live passive carrying an item within the player ship's edge distance + 100;
// the first found on a tie, -1 none (or no player ship).
int32_t NEXT_ITEM();
// The first item carried by passive OBJ taken in; its result as ITEM_TO_INVENTORY (-1 also for
// an OBJ that carries nothing).  A container keeps the rest and sets the flotsam switch; the
// last item taken removes the passive.
int32_t PICKUP_PASSIVE(int32_t OBJ);
// One unit of the focused slot dropped into space next to the player's ship, already sighted,
// its magazine empty; nothing for an empty slot or an item that cannot drift.
void DROP_ITEM();
// The focused weapon reloaded evenly from the store, when it is not reloading, not full and
// the store holds a round per weapon of the stack.
void RELOAD(bool PLAYDEFAULTSOUND);
// The focused item used by its class: a weapon fires a staggered salvo (or reloads, or clicks
// once per press of fire when empty), a one-shot fires, a consumable repairs or slows time and
// leaves its remains.
void USE_ITEM();
// Every recipe's ingredient slots, CRAFTABLE and WARNING; INVENTORYRUN.RECIPEFOCUS the first craftable
// (-1 none), and the crafting list closed when none is.
void UPDATE_CRAFTING();
// The focused recipe crafted when its ingredients are there: they are taken and the product
// comes in (or is dropped next to the ship when no slot is free); the crafting list closes.
void CRAFT_RECIPE();
