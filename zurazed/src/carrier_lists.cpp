#include "carrier_lists.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "zv/file_streams.h"

namespace zz {
namespace {

// One line of the file, without its end; the rest of an over-long line is read and dropped.
bool readCarrierLine(FILE* file, std::string& line) {
    line.clear();
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (line.size() < static_cast<size_t>(kCarrierLineMax)) line.push_back(static_cast<char>(c));
    }
    return any;
}

// Fields split at commas, carriage returns and line feeds; runs of separators count as one.
std::vector<std::string> splitFields(const std::string& line, size_t wanted) {
    std::vector<std::string> fields;
    size_t pos = 0;
    while (fields.size() < wanted) {
        pos = line.find_first_not_of(",\r\n", pos);
        if (pos == std::string::npos) break;
        size_t end = line.find_first_of(",\r\n", pos);
        if (end == std::string::npos) end = line.size();
        fields.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    fields.resize(wanted);
    return fields;
}

template <size_t N>
void copyField(char (&target)[N], const std::string& text) {
    std::memset(target, 0, N);
    std::memcpy(target, text.data(), std::min(text.size(), N - 1));
}

// The leading decimal digits of a field (leading blanks skipped); 0 when there are none.
int leadingNumber(const std::string& text) {
    size_t pos = text.find_first_not_of(" \t");
    long value = 0;
    for (; pos != std::string::npos && pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        if (value < 100000000) value = value * 10 + (text[pos] - '0');
    }
    return static_cast<int>(value);
}

template <typename Record, typename Fill>
int loadCarriers(const char* path, Record* table, int capacity, Fill fill) {
    FILE* file = zv::openFile(path, "r");
    if (!file) return 0;
    int count = 0;
    std::string line;
    while (count < capacity && readCarrierLine(file, line)) {
        Record record{};
        fill(record, splitFields(line, 4));
        table[count++] = record;
    }
    std::fclose(file);
    return count;
}

}  // namespace

int loadCdpdCarriers(const char* path, CdpdCarrier* table, int capacity) {
    return loadCarriers(path, table, capacity, [](CdpdCarrier& record, const std::vector<std::string>& fields) {
        copyField(record.phone, fields[0]);
        copyField(record.name, fields[1]);
        copyField(record.dns, fields[2]);
        record.side = leadingNumber(fields[3]);
    });
}

int loadCscCarriers(const char* path, CscCarrier* table, int capacity) {
    return loadCarriers(path, table, capacity, [](CscCarrier& record, const std::vector<std::string>& fields) {
        copyField(record.phone, fields[0]);
        copyField(record.name, fields[1]);
        record.systemId = leadingNumber(fields[2]);
        record.side = leadingNumber(fields[3]);
    });
}

}  // namespace zz
