// The INF parser reads the maker's files, which are outside input: whatever the bytes, no function
// may read or write past its line or its table. Each line goes through the text functions in a
// buffer of exactly its size (so the sanitizer sees any step past the terminator), then the whole
// text through the manufacturer, model and [Strings] readers, whose tables are checked after.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "inf_text.h"
#include "test_access.h"
#include "zuravud/w9xmdm.h"

using namespace zuravud;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

bool terminatedWithin(const char* text, size_t size) { return std::memchr(text, '\0', size) != nullptr; }

template <typename Fn>
void onExactCopy(const std::string& line, Fn fn) {
    std::unique_ptr<char[]> buffer(new char[line.size() + 1]);
    std::memcpy(buffer.get(), line.c_str(), line.size() + 1);
    fn(buffer.get());
    check(std::strlen(buffer.get()) <= line.size());
}

void fuzzLine(const std::string& line) {
    onExactCopy(line, InfCleanLine);
    onExactCopy(line, TrimBlanks);
    onExactCopy(line, RemoveBlanks);
    onExactCopy(line, StripPercents);
    onExactCopy(line, StripQuotes);
    onExactCopy(line, UnescapeDoubled);
    onExactCopy(line, [](char* text) { (void)ParseHexByte(text); });
}

w9xmdm& worker() {
    static w9xmdm* w = new w9xmdm();
    return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);

    // Line by line, in the pieces of at most 255 characters that the reader hands out.
    FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (!file) return 0;
    char line[kInfLineSize];
    while (InfReadLine(file, line)) {
        check(terminatedWithin(line, sizeof line));
        fuzzLine(std::string(line, std::strlen(line)));
    }

    // The tables.
    w9xmdmTestAccess access(worker());
    std::rewind(file);
    access.openInf(file);
    int manufacturers = access.findManufacturer();
    int models = access.findModems();
    check(manufacturers >= 0 && manufacturers <= w9xmdm::kTableEntries);
    check(models >= 0 && models <= w9xmdm::kTableEntries);
    for (int i = 0; i < manufacturers; ++i) {
        check(terminatedWithin(access.mfgKey(i), w9xmdm::kTextSize));
        check(terminatedWithin(access.mfgSection(i), w9xmdm::kTextSize));
    }
    for (int i = 0; i < models; ++i) {
        check(access.modelMfg(i) >= 0 && access.modelMfg(i) < manufacturers);
        check(terminatedWithin(access.modelKey(i), w9xmdm::kTextSize));
        check(terminatedWithin(access.modelSection(i), w9xmdm::kTextSize));
        check(terminatedWithin(access.modelHwId(i), w9xmdm::kTextSize));
        check(terminatedWithin(access.modelCompatId(i), w9xmdm::kTextSize));
        check(std::strncmp(access.modelHwId(i), "PCMCIA\\", 7) != 0);
        char value[kInfLineSize] = "";
        InfGetString(file, access.modelKey(i), value);
        check(terminatedWithin(value, sizeof value));
        BYTE bytes[w9xmdm::kTextSize];
        int count = w9xmdm::kTextSize;
        access.getHexData(access.modelCompatId(i), bytes, &count);
        check(count >= 1 && count <= w9xmdm::kTextSize);
    }
    access.closeInf();
    return 0;
}
