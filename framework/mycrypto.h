// The scrambled line form of the ".ctx" data files.  Each line carries its own key as its last
// byte, so a file is unscrambled line by line with no state between lines, and a scrambled line
// is still one text line: it never holds a line feed, a carriage return or the byte 26.
//
// A body byte b (1..CRYPTW) becomes b + r, wrapped into 1..CRYPTW, where r is the next draw in
// 0..CRYPTR-1 of a generator seeded with the key; the results 26, 10 and 13 are written as the
// escapes 253, 254 and 255.  Lines therefore carry the bytes 1..252 only: 0 and 253..255 cannot
// be told apart from other bytes after scrambling.  Shipped data never holds them (our ctxtool
// refuses such a line); the game's own writer replaces them by '?' and warns.
//
// Changing any of these values makes every shipped ".ctx" file unreadable; the golden fixture
// of the tests pins them.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t CRYPTW = 252;      // wrap bound: body bytes lie in 1..CRYPTW
constexpr int32_t CRYPTR = 200;      // draws lie in 0..CRYPTR-1 (CRYPTR - 1 <= CRYPTW)
constexpr int32_t CRYPTKEYLOW = 33;  // keys are printable, so no trimming or editor eats one
constexpr int32_t CRYPTKEYHIGH = 126;
constexpr int32_t CRYPTESC26 = 253;  // escapes of the three codes a line must not contain
constexpr int32_t CRYPTESC10 = 254;
constexpr int32_t CRYPTESC13 = 255;

// Replaces the plain line S by its scrambled form (one byte longer), with a fresh key.
void ENCODE_STRING(std::string& S);
// Replaces the scrambled line S by its plain line; an empty S stays empty.
void DECODE_STRING(std::string& S);

// The same as ENCODE_STRING with the key K (CRYPTKEYLOW..CRYPTKEYHIGH) instead of a fresh one;
// for tests and for reproducible files.
void encode_string_key(std::string& S, uint8_t K);
// Index of the first byte of S that a scrambled line cannot carry (0 or above CRYPTW), -1 when
// every byte survives.
int32_t first_unscramblable(const std::string& S);
