// Reading the carrier list files: fields, separators, widths, numbers and the record limit.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "carrier_lists.h"
#include "temp_root.h"

namespace {

using zz::CdpdCarrier;
using zz::CscCarrier;

class CarrierListTest : public ::testing::Test {
protected:
    // Writes the file on drive C: and returns its Windows path.
    std::string write(const std::string& name, const std::string& content) {
        std::ofstream(root_.path("drive_c/" + name), std::ios::binary) << content;
        return "C:\\" + name;
    }
    zv::testing::TempRoot root_;
};

struct CdpdRow {
    const char* line;
    const char* phone;
    const char* name;
    const char* dns;
    int side;
};

const CdpdRow kCdpdRows[] = {
    {"555,Carrier One,10.2.3.4,2\n", "555", "Carrier One", "10.2.3.4", 2},
    {"555,Carrier One,10.2.3.4,2\r\n", "555", "Carrier One", "10.2.3.4", 2},
    // A run of separators counts as one: the fields after an empty one move forward.
    {"555,,Carrier One,10.2.3.4,2\n", "555", "Carrier One", "10.2.3.4", 2},
    {",555,Carrier One\n", "555", "Carrier One", "", 0},
    {"555\n", "555", "", "", 0},
    {"\n", "", "", "", 0},
    // Texts are cut at their width: 19, 29 and 17 characters.
    {"12345678901234567890123,ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,111.222.133.144.155,3\n",
     "1234567890123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012", "111.222.133.144.1", 3},
    // Numbers come from their leading digits.
    {"1,Two,3.3.3.3,4th\n", "1", "Two", "3.3.3.3", 4},
    {"1,Two,3.3.3.3,none\n", "1", "Two", "3.3.3.3", 0},
};

TEST_F(CarrierListTest, CdpdLinesGiveTheirFields) {
    for (const CdpdRow& row : kCdpdRows) {
        SCOPED_TRACE(row.line);
        CdpdCarrier table[zz::kMaxCarriers];
        ASSERT_EQ(zz::loadCdpdCarriers(write("cdpd.txt", row.line).c_str(), table, zz::kMaxCarriers), 1);
        EXPECT_STREQ(table[0].phone, row.phone);
        EXPECT_STREQ(table[0].name, row.name);
        EXPECT_STREQ(table[0].dns, row.dns);
        EXPECT_EQ(table[0].side, row.side);
    }
}

TEST_F(CarrierListTest, CscLinesGiveTheirFields) {
    CscCarrier table[zz::kMaxCarriers];
    std::string path = write("csc.txt",
                             "1-800-555-0142,Cascade Wireless,4117,1\n"
                             "123456789012345678901,A Carrier Name Longer Than Thirty-One,65535,5\n"
                             "9,Nine\n");
    ASSERT_EQ(zz::loadCscCarriers(path.c_str(), table, zz::kMaxCarriers), 3);
    EXPECT_STREQ(table[0].phone, "1-800-555-0142");
    EXPECT_STREQ(table[0].name, "Cascade Wireless");
    EXPECT_EQ(table[0].systemId, 4117);
    EXPECT_EQ(table[0].side, 1);
    EXPECT_STREQ(table[1].phone, "1234567890123456789");
    EXPECT_STREQ(table[1].name, "A Carrier Name Longer Than Thir");
    EXPECT_EQ(table[1].systemId, 65535);
    EXPECT_EQ(table[1].side, 5);
    EXPECT_STREQ(table[2].name, "Nine");
    EXPECT_EQ(table[2].systemId, 0);
}

TEST_F(CarrierListTest, EveryLineCountsUpToTheTableSize) {
    std::string content;
    for (int i = 0; i < 120; ++i) content += std::to_string(i) + ",Carrier\n";
    content.insert(0, "\n");   // an empty line is a record too
    CdpdCarrier table[zz::kMaxCarriers];
    ASSERT_EQ(zz::loadCdpdCarriers(write("many.txt", content).c_str(), table, zz::kMaxCarriers), 100);
    EXPECT_STREQ(table[0].phone, "");
    EXPECT_STREQ(table[1].phone, "0");
    EXPECT_STREQ(table[99].phone, "98");
}

TEST_F(CarrierListTest, TheRestOfAnOverlongLineIsNotAnotherRecord) {
    std::string longLine = "555,Long," + std::string(5000, 'x') + ",2\n";
    CdpdCarrier table[zz::kMaxCarriers];
    std::string path = write("long.txt", longLine + "777,Next,1.2.3.4,1\n");
    ASSERT_EQ(zz::loadCdpdCarriers(path.c_str(), table, zz::kMaxCarriers), 2);
    EXPECT_STREQ(table[0].phone, "555");
    EXPECT_STREQ(table[1].phone, "777");
}

TEST_F(CarrierListTest, AMissingFileGivesAnEmptyList) {
    CdpdCarrier cdpd[zz::kMaxCarriers];
    CscCarrier csc[zz::kMaxCarriers];
    EXPECT_EQ(zz::loadCdpdCarriers("C:\\nowhere\\CdpdCarriers.txt", cdpd, zz::kMaxCarriers), 0);
    EXPECT_EQ(zz::loadCscCarriers("C:\\nowhere\\CscCarriers.txt", csc, zz::kMaxCarriers), 0);
}

TEST_F(CarrierListTest, TheShippedListsAreReadable) {
    const std::string data = ZURAZED_DATA_DIR;
    std::ifstream cdpdFile(data + "/CdpdCarriers.txt");
    std::ifstream cscFile(data + "/CscCarriers.txt");
    std::string cdpdText((std::istreambuf_iterator<char>(cdpdFile)), {});
    std::string cscText((std::istreambuf_iterator<char>(cscFile)), {});
    CdpdCarrier cdpd[zz::kMaxCarriers];
    CscCarrier csc[zz::kMaxCarriers];
    int cdpdCount = zz::loadCdpdCarriers(write("CdpdCarriers.txt", cdpdText).c_str(), cdpd, zz::kMaxCarriers);
    int cscCount = zz::loadCscCarriers(write("CscCarriers.txt", cscText).c_str(), csc, zz::kMaxCarriers);
    ASSERT_GT(cdpdCount, 2);
    ASSERT_GT(cscCount, 2);
    for (int i = 0; i < cdpdCount; ++i) {
        EXPECT_NE(cdpd[i].name[0], '\0');
        EXPECT_GE(cdpd[i].side, 1);
        EXPECT_LE(cdpd[i].side, 4);
    }
    for (int i = 0; i < cscCount; ++i) {
        EXPECT_GE(csc[i].systemId, 1);
        EXPECT_GE(csc[i].side, 1);
        EXPECT_LE(csc[i].side, 4);   // "Home Only" (5) is for the Rovederir 50 only
    }
}

}  // namespace
