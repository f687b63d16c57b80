#include <gtest/gtest.h>

#include "win32_registry.h"
#include "zv/hive.h"

namespace {

zv::RegValue value(const std::string& name, DWORD type, std::vector<uint8_t> data) {
    return zv::RegValue{name, type, std::move(data)};
}

std::vector<uint8_t> sz(const std::string& text) {
    std::vector<uint8_t> out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

TEST(HiveText, ValueLinesTakeTheShortestFaithfulForm) {
    struct Case {
        zv::RegValue value;
        const char* line;
    } cases[] = {
        {value("Name", REG_SZ, sz("text")), "\"Name\"=\"text\""},
        {value("", REG_SZ, sz("default")), "@=\"default\""},
        {value("Path", REG_SZ, sz("C:\\WINNT \"x\"")), "\"Path\"=\"C:\\\\WINNT \\\"x\\\"\""},
        {value("Count", REG_DWORD, {0x1c, 0, 0, 0}), "\"Count\"=dword:0000001c"},
        {value("Bin", REG_BINARY, {1, 2, 0xff}), "\"Bin\"=hex:01,02,ff"},
        {value("Empty", REG_BINARY, {}), "\"Empty\"=hex:"},
        // A string without its terminator, or with a line break, keeps its exact bytes.
        {value("Cut", REG_SZ, {'a', 'b'}), "\"Cut\"=hex(1):61,62"},
        {value("Lines", REG_SZ, {'a', '\n', 0}), "\"Lines\"=hex(1):61,0a,00"},
        {value("Multi", REG_MULTI_SZ, {'a', 0, 0}), "\"Multi\"=hex(7):61,00,00"},
        {value("Short", REG_DWORD, {1, 2}), "\"Short\"=hex(4):01,02"},
    };
    for (const auto& c : cases) EXPECT_EQ(zv::formatValueLine(c.value), c.line) << c.value.name;
}

TEST(HiveText, RoundTripKeepsEveryKeyValueAndCase) {
    zv::Hive hive("HKEY_LOCAL_MACHINE");
    hive.create("Software\\Diduvav Ura\\Zededar 4-2\\Zurazed")->setValue(value("ComPort", REG_SZ, sz("COM3")));
    hive.create("Software\\Empty Key");
    std::vector<uint8_t> big(300);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i);
    hive.create("System\\Bin")->setValue(value("Blob", REG_BINARY, big));
    hive.create("System\\Bin")->setValue(value("Odd", 0x20, {9}));

    zv::Hive back("HKEY_LOCAL_MACHINE");
    zv::ParseProblem problem;
    ASSERT_TRUE(zv::parseRegedit4(hive.toText(), back, problem)) << problem.line << ": " << problem.message;
    EXPECT_EQ(back.toText(), hive.toText());
    ASSERT_NE(back.find("software\\EMPTY KEY"), nullptr);
    EXPECT_EQ(back.find("SOFTWARE\\empty key")->name(), "Empty Key");
    EXPECT_EQ(back.find("System\\Bin")->value("blob")->data, big);
    EXPECT_EQ(back.find("System\\Bin")->value("Odd")->type, 0x20u);
}

TEST(HiveText, MalformedTextNamesTheLine) {
    struct Case {
        const char* text;
        int line;
    } cases[] = {
        {"", 1},
        {"REGEDIT5\n", 1},
        {"REGEDIT4\n\n\"a\"=\"b\"\n", 3},                                        // value outside a key
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"b\n", 3},                   // unterminated string
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=dword:123456789\n", 3},      // nine digits
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=hex:1,zz\n", 3},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A\n", 2},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n", 2},                               // another hive's key
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\njunk\n", 3},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\" \"b\"\n", 3},
    };
    for (const auto& c : cases) {
        zv::Hive hive("HKEY_LOCAL_MACHINE");
        hive.create("Kept");
        zv::ParseProblem problem;
        EXPECT_FALSE(zv::parseRegedit4(c.text, hive, problem)) << c.text;
        EXPECT_EQ(problem.line, c.line) << c.text << " -> " << problem.message;
        EXPECT_NE(hive.find("Kept"), nullptr) << "a failed parse must leave the hive as it was";
    }
}

TEST(HiveText, AcceptsContinuationsCrLfCommentsAndDeletions) {
    const char* text =
        "REGEDIT4\r\n"
        "; a comment\r\n"
        "[HKEY_LOCAL_MACHINE\\A\\B]\r\n"
        "\"Bin\"=hex:01,02,\\\r\n"
        "  03,04\r\n"
        "\"Gone\"=\"x\"\r\n"
        "\"Gone\"=-\r\n"
        "[HKEY_LOCAL_MACHINE\\C]\r\n"
        "[-HKEY_LOCAL_MACHINE\\C]\r\n";
    zv::Hive hive("HKEY_LOCAL_MACHINE");
    zv::ParseProblem problem;
    ASSERT_TRUE(zv::parseRegedit4(text, hive, problem)) << problem.message;
    EXPECT_EQ(hive.find("A\\B")->value("Bin")->data, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(hive.find("A\\B")->value("Gone"), nullptr);
    EXPECT_EQ(hive.find("C"), nullptr);
}

}  // namespace
