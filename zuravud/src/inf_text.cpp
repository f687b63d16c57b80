#include "inf_text.h"

#include <cstring>

namespace zuravud {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// Moves text[from, to) to the start of the buffer.
void keepRange(char* text, size_t from, size_t to) {
    std::memmove(text, text + from, to - from);
    text[to - from] = '\0';
}

}  // namespace

bool InfReadLine(FILE* file, char* line) {
    if (!file || !std::fgets(line, kInfLineSize, file)) return false;
    size_t length = std::strlen(line);
    if (length >= 2 && line[length - 2] == '\r' && line[length - 1] == '\n') {
        line[length - 2] = '\n';
        line[length - 1] = '\0';
    } else if (length >= 1 && line[length - 1] == '\r') {
        // The read stopped between "\r" and "\n".
        int next = std::fgetc(file);
        if (next == '\n')
            line[length - 1] = '\n';
        else if (next != EOF)
            std::ungetc(next, file);
    }
    return true;
}

void InfCleanLine(char* line) {
    size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n') line[--length] = '\0';

    enum class Quote { Outside, Inside, Seen };
    Quote state = Quote::Outside;
    for (size_t i = 0; i < length; ++i) {
        char c = line[i];
        if (c == '"') {
            state = state == Quote::Inside ? Quote::Seen : Quote::Inside;
            continue;
        }
        if (c == ';' && state != Quote::Inside) {
            line[i] = '\0';
            break;
        }
        if (state == Quote::Seen) state = Quote::Outside;
    }
    TrimBlanks(line);
}

bool InfFindSection(FILE* file, const char* name) {
    if (!file || !name) return false;
    std::rewind(file);
    char wanted[kInfLineSize + 2];
    size_t nameLength = std::strlen(name);
    if (nameLength + 3 > sizeof wanted) return false;  // no line of 255 characters can hold it
    wanted[0] = '[';
    std::memcpy(wanted + 1, name, nameLength);
    wanted[nameLength + 1] = ']';
    wanted[nameLength + 2] = '\0';
    char line[kInfLineSize];
    while (InfReadLine(file, line)) {
        InfCleanLine(line);
        if (std::strcmp(line, wanted) == 0) return true;
    }
    return false;
}

bool InfGetString(FILE* file, const char* key, char* out) {
    if (!file || !key) return false;
    long position = std::ftell(file);
    bool found = false;
    if (InfFindSection(file, "Strings")) {
        char line[kInfLineSize];
        while (InfReadLine(file, line)) {
            InfCleanLine(line);
            if (line[0] == '[') break;
            char* equals = std::strchr(line, '=');
            if (!equals) continue;
            *equals = '\0';
            char* value = equals + 1;
            RemoveBlanks(line);
            TrimBlanks(value);
            if (std::strcmp(line, key) != 0) continue;
            found = true;
            char* first = std::strchr(value, '"');
            char* last = std::strrchr(value, '"');
            if (first && last && first < last) {
                size_t length = static_cast<size_t>(last - first - 1);
                std::memmove(out, first + 1, length);
                out[length] = '\0';
            }
            break;
        }
    }
    if (position >= 0) std::fseek(file, position, SEEK_SET);
    return found;
}

void TrimBlanks(char* text) {
    size_t length = std::strlen(text);
    size_t begin = 0;
    while (begin < length && isBlank(text[begin])) ++begin;
    while (length > begin && isBlank(text[length - 1])) --length;
    keepRange(text, begin, length);
}

void RemoveBlanks(char* text) {
    size_t out = 0;
    for (size_t i = 0; text[i] != '\0'; ++i) {
        if (!isBlank(text[i])) text[out++] = text[i];
    }
    text[out] = '\0';
}

void StripPercents(char* text) {
    const char* first = std::strchr(text, '%');
    const char* last = std::strrchr(text, '%');
    if (!first || last - first < 2) {
        text[0] = '\0';
        return;
    }
    keepRange(text, static_cast<size_t>(first - text) + 1, static_cast<size_t>(last - text));
}

void StripQuotes(char* text) {
    const char* first = std::strchr(text, '"');
    const char* last = std::strrchr(text, '"');
    if (!first || first == last) return;
    keepRange(text, static_cast<size_t>(first - text) + 1, static_cast<size_t>(last - text));
}

void UnescapeDoubled(char* text) {
    size_t out = 0;
    for (size_t i = 0; text[i] != '\0'; ++i) {
        text[out++] = text[i];
        if ((text[i] == '"' || text[i] == '%') && text[i + 1] == text[i]) ++i;
    }
    text[out] = '\0';
}

int ParseHexByte(const char* text) {
    char digits[5] = {};
    size_t count = 0;
    for (size_t i = 0; text[i] != '\0'; ++i) {
        if (!isHexDigit(text[i])) continue;
        if (count == 4) {
            std::memmove(digits, digits + 1, 3);
            count = 3;
        }
        digits[count++] = text[i];
    }
    int value = 0;
    for (size_t i = 0; i < count; ++i) value = value * 16 + hexValue(digits[i]);
    return value;
}

}  // namespace zuravud
