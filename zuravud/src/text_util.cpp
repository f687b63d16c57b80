#include "text_util.h"

namespace zuravud {
namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

void copyText(char* dst, size_t size, const char* src) {
    if (!dst || size == 0) return;
    size_t i = 0;
    if (src) {
        for (; i + 1 < size && src[i] != '\0'; ++i) dst[i] = src[i];
    }
    dst[i] = '\0';
}

void appendText(char* dst, size_t size, const char* src) {
    if (!dst || size == 0) return;
    size_t used = 0;
    while (used < size && dst[used] != '\0') ++used;
    if (used == size) {  // not terminated: make it a text first
        dst[size - 1] = '\0';
        return;
    }
    copyText(dst + used, size - used, src);
}

bool startsWithNoCase(const char* text, const char* prefix) {
    if (!text || !prefix) return false;
    for (size_t i = 0; prefix[i] != '\0'; ++i) {
        if (text[i] == '\0' || lower(text[i]) != lower(prefix[i])) return false;
    }
    return true;
}

bool equalsNoCase(const char* a, const char* b) {
    if (!a || !b) return false;
    size_t i = 0;
    for (; a[i] != '\0' && b[i] != '\0'; ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return a[i] == b[i];
}

int32_t parseDecimal(const char* text) {
    if (!text) return 0;
    size_t i = 0;
    while (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' || text[i] == '\v' ||
           text[i] == '\f')
        ++i;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    uint32_t value = 0;
    for (; text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

int splitDottedAddress(const char* text, uint8_t out[4]) {
    int count = 0;
    size_t i = 0;
    while (text && count < 4) {
        while (text[i] == '.' || text[i] == '\n') ++i;
        if (text[i] == '\0') break;
        out[count++] = static_cast<uint8_t>(parseDecimal(text + i) & 0xff);
        while (text[i] != '\0' && text[i] != '.' && text[i] != '\n') ++i;
    }
    return count;
}

}  // namespace zuravud
