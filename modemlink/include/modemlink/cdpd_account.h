// The CDPD settings the wizard reads from and writes to the modem over the serial port.
#pragma once

#include "win32_types.h"

struct CdpdAccount {
    static constexpr int kEidSize = 24;
    static constexpr int kNeiSlots = 5;        // slot 0 is no address (see slotZeroValue)
    static constexpr int kFirstNei = 1;
    static constexpr int kLastNei = 4;

    // Fields in record order. A new record is all zero.
    char eid[kEidSize] = {};                   // as read; "Invalid" when the reply was too short
    BYTE nei[kNeiSlots][4] = {};               // slots 1 to 4: the IPv4 address of accounts 1 to 4
    uint16_t sidePreference = 0;               // 1 A Preferred, 2 B Preferred, 3 A Only, 4 B Only
    int32_t activeAccount = 0;                 // the modem's current NEI index, 1 to 4

    // Copies the text (cut to 23 characters) and clears the rest of the field.
    void setEid(const char* text);

    // Slots 1 to 4 only: a setter or getter with another index does nothing and returns 0.
    int setNei(int index, const BYTE address[4]);
    int getNei(int index, BYTE address[4]) const;
    // Slot 0 read as a little-endian 32-bit number: what register 175 receives after an NEI write.
    uint32_t slotZeroValue() const;

    // Compared field by field as a whole: one byte of difference means the modem must be written.
    bool operator==(const CdpdAccount&) const = default;
};
