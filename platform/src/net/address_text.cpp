// Dotted address text: inet_addr and inet_ntoa.
#include <cctype>
#include <cstdio>

#include "win32_net.h"

namespace {

// One part of the text: hexadecimal after 0x, octal after a leading 0, else decimal.
bool readPart(const char*& p, unsigned long long& value) {
    int base = 10;
    if (*p == '0') {
        base = 8;
        if (p[1] == 'x' || p[1] == 'X') {
            base = 16;
            p += 2;
            if (!std::isxdigit(static_cast<unsigned char>(*p))) return false;
        }
    }
    if (!std::isxdigit(static_cast<unsigned char>(*p))) return false;
    value = 0;
    for (;; ++p) {
        int c = static_cast<unsigned char>(*p);
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && std::isxdigit(c)) digit = std::tolower(c) - 'a' + 10;
        else break;
        if (digit >= base) return false;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (value > 0xffffffffull) return false;
    }
    return true;
}

}  // namespace

ULONG WINAPI inet_addr(const char* text) {
    if (!text) return INADDR_NONE;
    const char* p = text;
    unsigned long long parts[4];
    int count = 0;
    for (;;) {
        if (count == 4 || !readPart(p, parts[count])) return INADDR_NONE;
        ++count;
        if (*p != '.') break;
        ++p;
    }
    while (*p == ' ' || *p == '\t') ++p;
    if (*p) return INADDR_NONE;
    // a, a.b (8.24), a.b.c (8.8.16), a.b.c.d.
    static const unsigned long long lastMax[] = {0xffffffffull, 0xffffffull, 0xffffull, 0xffull};
    for (int i = 0; i + 1 < count; ++i)
        if (parts[i] > 0xff) return INADDR_NONE;
    if (parts[count - 1] > lastMax[count - 1]) return INADDR_NONE;
    unsigned long long value = parts[count - 1];
    for (int i = 0; i + 1 < count; ++i) value |= parts[i] << (24 - 8 * i);
    return htonl(static_cast<ULONG>(value));
}

char* WINAPI inet_ntoa(struct in_addr address) {
    thread_local char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address.S_un.S_un_b.s_b1, address.S_un.S_un_b.s_b2,
                  address.S_un.S_un_b.s_b3, address.S_un.S_un_b.s_b4);
    return text;
}
