// The shared records, dotted addresses and the program directory.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "modemlink/cdpd_account.h"
#include "modemlink/dotted_address.h"
#include "modemlink/nam_record.h"
#include "modemlink/program_directory.h"
#include "temp_root.h"
#include "win32.h"

namespace {

struct AddressCase {
    const char* text;
    bool valid;
    std::array<BYTE, 4> after;   // starting from 9.9.9.9
};

TEST(DottedAddress, Rules) {
    static const AddressCase cases[] = {
        {"", true, {0, 0, 0, 0}},
        {"10.1.2.3", true, {10, 1, 2, 3}},
        {"10..1.2.3", true, {10, 1, 2, 3}},
        {"..10.1.2.3", true, {10, 1, 2, 3}},
        {"10.1.2", false, {10, 1, 2, 9}},
        {"10.1.2.3.4", true, {10, 1, 2, 3}},
        {"10.1.2.3.999", true, {10, 1, 2, 3}},
        {"225.1.1.1", false, {9, 9, 9, 9}},
        {"224.255.255.254", true, {224, 255, 255, 254}},
        {"10.1.1.255", false, {10, 1, 1, 9}},
        {"10.1.1.0", false, {10, 1, 1, 9}},
        {"0.1.1.1", false, {9, 9, 9, 9}},
        {"10.256.1.1", false, {10, 9, 9, 9}},
        {"10.-1.1.1", false, {10, 9, 9, 9}},
        {" 10. 1. 2. 3", true, {10, 1, 2, 3}},
        {"10x.1y.2z.3w", true, {10, 1, 2, 3}},
        {"abc", false, {9, 9, 9, 9}},
        {"...", false, {9, 9, 9, 9}},
        {"99999999999.1.1.1", false, {9, 9, 9, 9}},
    };
    for (const AddressCase& c : cases) {
        std::array<BYTE, 4> out = {9, 9, 9, 9};
        EXPECT_EQ(parseDottedAddress(c.text, out.data()), c.valid) << c.text;
        EXPECT_EQ(out, c.after) << c.text;
    }
    BYTE out[4] = {9, 9, 9, 9};
    EXPECT_FALSE(parseDottedAddress(nullptr, out));
}

TEST(CdpdAccountRecord, NewRecordIsZeroAndSlotsOneToFourOnly) {
    CdpdAccount a;
    CdpdAccount zero;
    std::memset(static_cast<void*>(&zero), 0, sizeof zero);
    EXPECT_EQ(std::memcmp(&a, &zero, sizeof a), 0);

    const BYTE address[4] = {166, 129, 1, 2};
    BYTE out[4] = {7, 7, 7, 7};
    for (int index : {0, 5, -1}) {
        EXPECT_EQ(a.setNei(index, address), 0);
        EXPECT_EQ(a.getNei(index, out), 0);
        EXPECT_EQ(out[0], 7);
    }
    EXPECT_EQ(a, CdpdAccount{});
    for (int index = 1; index <= 4; ++index) {
        EXPECT_EQ(a.setNei(index, address), 1);
        EXPECT_EQ(a.getNei(index, out), 1);
        EXPECT_EQ(std::memcmp(out, address, 4), 0);
    }
}

TEST(CdpdAccountRecord, OneByteOfDifferenceCountsAsChanged) {
    CdpdAccount saved;
    saved.setEid("0123456789ABCDE");
    const BYTE address[4] = {10, 1, 2, 3};
    saved.setNei(1, address);
    saved.sidePreference = 2;
    saved.activeAccount = 1;

    CdpdAccount current = saved;
    EXPECT_EQ(current, saved);
    current.sidePreference = 3;
    EXPECT_NE(current, saved);
    current = saved;
    current.nei[1][3] = 4;
    EXPECT_NE(current, saved);
    current = saved;
    current.nei[0][0] = 1;   // even slot 0
    EXPECT_NE(current, saved);
    current = saved;
    current.eid[20] = 'x';
    EXPECT_NE(current, saved);
}

TEST(CdpdAccountRecord, SlotZeroReadsAsLittleEndianNumber) {
    CdpdAccount a;
    EXPECT_EQ(a.slotZeroValue(), 0u);
    a.nei[0][0] = 0x01;
    a.nei[0][1] = 0x02;
    a.nei[0][3] = 0x80;
    EXPECT_EQ(a.slotZeroValue(), 0x80000201u);
}

TEST(CdpdAccountRecord, EidIsCutTo23Characters) {
    CdpdAccount a;
    a.setEid("0123456789012345678901234567");
    EXPECT_STREQ(a.eid, "01234567890123456789012");
}

TEST(NamRecordFields, PhoneHoldsNineteenCharactersAndNamsOneAndTwoOnly) {
    NamRecord r;
    EXPECT_EQ(r, NamRecord{});
    EXPECT_EQ(r.setPhone(1, "12345678901234567890123"), 1);
    EXPECT_STREQ(r.phone(1), "1234567890123456789");
    EXPECT_EQ(r.setSystemId(2, 4242), 1);
    EXPECT_EQ(r.systemId(2), 4242);
    EXPECT_EQ(r.setSide(2, 3), 1);
    EXPECT_EQ(r.side(2), 3);
    for (int nam : {0, 3}) {
        EXPECT_EQ(r.setPhone(nam, "1"), 0);
        EXPECT_EQ(r.phone(nam), nullptr);
        EXPECT_EQ(r.setSystemId(nam, 1), 0);
        EXPECT_EQ(r.systemId(nam), 0);
        EXPECT_EQ(r.setSide(nam, 1), 0);
        EXPECT_EQ(r.side(nam), 0);
    }
    NamRecord copy = r;
    EXPECT_EQ(copy, r);
    copy.activeNam = 2;
    EXPECT_NE(copy, r);
    r.setEsn(std::string(80, 'e').c_str());
    EXPECT_EQ(std::strlen(r.esn), 57u);
}

TEST(ProgramDirectory, CutAfterTheLastBackslash) {
    zv::testing::TempRoot root;
    char module[MAX_PATH + 1] = {};
    DWORD length = GetModuleFileNameA(nullptr, module, sizeof module);
    ASSERT_GT(length, 0u);
    std::string path(module, length);
    std::string dir = path.substr(0, path.rfind('\\') + 1);

    char buffer[MAX_PATH + 1];
    EXPECT_EQ(getProgramDirectory(nullptr, buffer, sizeof buffer), dir.size() + 1);
    EXPECT_EQ(std::string(buffer), dir);

    // Exactly enough room, then one byte too little.
    std::vector<char> exact(dir.size() + 1, '#');
    EXPECT_EQ(getProgramDirectory(nullptr, exact.data(), static_cast<DWORD>(exact.size())), dir.size() + 1);
    std::vector<char> small(dir.size(), '#');
    EXPECT_EQ(getProgramDirectory(nullptr, small.data(), static_cast<DWORD>(small.size())), 0u);
    EXPECT_EQ(std::string(small.begin(), small.end()), std::string(dir.size(), '#'));
}

TEST(ProgramDirectory, UnknownModuleGivesZero) {
    zv::testing::TempRoot root;
    char buffer[MAX_PATH] = "untouched";
    EXPECT_EQ(getProgramDirectory(reinterpret_cast<HMODULE>(0x1234), buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "untouched");
}

}  // namespace
