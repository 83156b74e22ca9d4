/*
 * Cuts comma-separated lines into fields and turns the fields into numbers, whatever the locale.
 * The GET functions remove their field and its comma from the caller's string, so repeated calls
 * walk along the line, and a used-up string gives empty texts and zeros. GETV and GETF turn a
 * malformed field into 0; the parse functions under them return false and leave the output
 * untouched.
 */
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "model/kormain.h"

namespace {

// "a,b" yields "a" and leaves "b". Without a comma the swap hands over the rest and leaves S
// empty.
std::string cut_field(std::string& S) {
    size_t comma = S.find(',');
    std::string field;
    if (comma == std::string::npos) {
        field.swap(S);
    } else {
        field = S.substr(0, comma);
        S.erase(0, comma + 1);
    }
    return field;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

// Blanks may lead but not follow: "12 " is refused. The sign comes before the "$", so "-$10" is
// -16.
bool parse_int32(const std::string& TEXT, int32_t& V) {
    size_t i = 0, n = TEXT.size();
    while (i < n && is_blank(TEXT[i])) i++;
    bool neg = false;
    if (i < n && (TEXT[i] == '+' || TEXT[i] == '-')) neg = TEXT[i++] == '-';
    bool hex = i < n && TEXT[i] == '$';
    if (hex) i++;
    size_t start = i;
    while (i < n && (hex ? is_hex(TEXT[i]) : is_digit(TEXT[i]))) i++;
    if (i == start || i != n) return false;
    uint64_t mag = 0;
    for (size_t k = start; k < n; k++) {
        char c = TEXT[k];
        // Setting bit 0x20 lowers the letter, so "F" and "f" both give 15.
        int d = is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
        mag = mag * (hex ? 16 : 10) + static_cast<uint64_t>(d);
        // Testing after each digit keeps mag from overflowing. The limit is one above the largest
        // int32 because -2147483648 is valid.
        if (mag > 2147483648ULL) return false;
    }
    if (!neg && mag > 2147483647ULL) return false;
    // Negated in 64 bits, since 2147483648 does not fit an int32.
    V = neg ? static_cast<int32_t>(-static_cast<int64_t>(mag)) : static_cast<int32_t>(mag);
    return true;
}

bool parse_double(const std::string& TEXT, double& F) {
    size_t i = 0, n = TEXT.size();
    while (i < n && is_blank(TEXT[i])) i++;
    size_t start = i;
    if (i < n && (TEXT[i] == '+' || TEXT[i] == '-')) i++;
    size_t digits = 0;
    while (i < n && is_digit(TEXT[i])) i++, digits++;
    if (i < n && TEXT[i] == '.') {
        i++;
        while (i < n && is_digit(TEXT[i])) i++, digits++;
    }
    // "5." and ".5" pass, a lone "." does not; "nan" and "inf" stop here too, though from_chars
    // would take them.
    if (digits == 0) return false;
    if (i < n && (TEXT[i] == 'e' || TEXT[i] == 'E')) {
        i++;
        if (i < n && (TEXT[i] == '+' || TEXT[i] == '-')) i++;
        size_t exp = i;
        while (i < n && is_digit(TEXT[i])) i++;
        if (i == exp) return false;
    }
    if (i != n) return false;
    // from_chars knows no leading "+"; it never looks at the locale.
    const char* first = TEXT.data() + start;
    if (*first == '+') first++;
    double value = 0;
    auto [end, ec] = std::from_chars(first, TEXT.data() + n, value);
    // A number out of range, such as "1e999", fails here.
    if (ec != std::errc() || end != TEXT.data() + n) return false;
    F = value;
    return true;
}

bool names_number(const std::string& TEXT) {
    double f = 0;
    if (parse_double(TEXT, f)) return true;
    std::string t = trimmed(TEXT);
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.erase(0, 1);
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t == "nan" || t == "inf" || t == "infinity";
}

bool parse_uint32(const std::string& TEXT, uint32_t& V) {
    int32_t v = 0;
    if (parse_int32(TEXT, v)) {
        V = static_cast<uint32_t>(v);
        return true;
    }
    // Second try for values above the int32 range, such as 3000000000. A "-" is not skipped, so
    // large negative numbers fail.
    size_t i = 0, n = TEXT.size();
    while (i < n && is_blank(TEXT[i])) i++;
    if (i < n && TEXT[i] == '+') i++;
    if (i == n) return false;
    uint64_t u = 0;
    for (; i < n; i++) {
        if (!is_digit(TEXT[i])) return false;
        u = u * 10 + static_cast<uint64_t>(TEXT[i] - '0');
        if (u > 0xFFFFFFFFULL) return false;
    }
    V = static_cast<uint32_t>(u);
    return true;
}

std::string trimmed(const std::string& S) {
    size_t from = 0, to = S.size();
    while (from < to && is_blank(S[from])) from++;
    while (to > from && is_blank(S[to - 1])) to--;
    return S.substr(from, to - from);
}

std::string format_fixed(double F, int DIGITS) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, F, std::chars_format::fixed, DIGITS);
    // A number too long for the buffer, such as 1e70, becomes "0".
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

// Skips leading spaces but not tabs, and keeps trailing blanks.
void GETS(std::string& S, std::string& SUBS) {
    std::string field = cut_field(S);
    size_t first = 0;
    while (first < field.size() && field[first] == ' ') first++;
    SUBS = field.substr(first);
}

void GETV(std::string& S, int32_t& V) {
    if (!parse_int32(cut_field(S), V)) V = 0;
}

void GETF(std::string& S, double& F) {
    if (!parse_double(cut_field(S), F)) F = 0;
}

void GETFS(std::string& S, float& F) {
    double d = 0;
    GETF(S, d);
    F = static_cast<float>(d);
}
