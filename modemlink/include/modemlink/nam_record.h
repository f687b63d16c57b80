// The circuit-switched record: the modem's ESN and its two Number Assignment Modules.
#pragma once

#include <cstdint>

struct NamRecord {
    static constexpr int kEsnSize = 58;
    static constexpr int kPhoneSize = 20;     // 19 characters and the terminator
    static constexpr int kNamCount = 2;

    struct Nam {
        char phone[kPhoneSize] = {};
        int32_t systemId = 0;
        // 0 A Only, 1 B Only, 2 A Preferred, 3 B Preferred, 4 Home Only
        int32_t side = 0;
        bool operator==(const Nam&) const = default;
    };

    // Fields in record order. A new record is all zero.
    char esn[kEsnSize] = {};
    Nam nams[kNamCount] = {};
    int32_t activeNam = 0;   // the NAM the modem uses (Toolkit only)

    // Copies the text (cut to 57 characters) and clears the rest of the field.
    void setEsn(const char* text);

    // NAM accessors take the NAM number 1 or 2; any other number does nothing and returns 0
    // (a null text for phone()).
    const char* phone(int nam) const;
    int setPhone(int nam, const char* text);   // copied with the 20-byte limit
    int32_t systemId(int nam) const;
    int setSystemId(int nam, int32_t value);
    int32_t side(int nam) const;
    int setSide(int nam, int32_t value);

    bool operator==(const NamRecord&) const = default;
};
