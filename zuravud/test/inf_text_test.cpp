// The INF text functions, each as a table of lines in and lines out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "inf_text.h"

using namespace zuravud;

namespace {

struct TextCase {
    const char* in;
    const char* out;
};

template <typename Fn>
void checkTable(const char* what, const std::vector<TextCase>& table, Fn fn) {
    for (const auto& row : table) {
        char line[kInfLineSize];
        std::strncpy(line, row.in, sizeof line - 1);
        line[sizeof line - 1] = '\0';
        fn(line);
        EXPECT_STREQ(line, row.out) << what << "(\"" << row.in << "\")";
    }
}

TEST(InfText, CleanLine) {
    checkTable("InfCleanLine",
               {
                   {"", ""},
                   {"\n", ""},
                   {"  [Strings]  \n", "[Strings]"},
                   {"\t key = value\t\n", "key = value"},
                   {"; only a comment\n", ""},
                   {"HKR,,A,,B ; comment\n", "HKR,,A,,B"},
                   // a ";" inside a quoted string stays
                   {"HKR, Settings, DialSuffix,, \";\"\n", "HKR, Settings, DialSuffix,, \";\""},
                   // a comment after a quoted string followed by a blank is cut
                   {"HKR,,A,,\"x;y\" ; note\n", "HKR,,A,,\"x;y\""},
                   // right after the closing quote a ";" starts the comment too
                   {"HKR,,A,,\"x\";note\n", "HKR,,A,,\"x\""},
                   // a doubled quote inside a string does not end it
                   {"Text = \"a \"\";\"\" b\" ; c\n", "Text = \"a \"\";\"\" b\""},
                   // an unterminated string keeps everything
                   {"Text = \"open ; still inside\n", "Text = \"open ; still inside"},
                   {"two\n\n", "two\n"},  // only the final line feed goes
               },
               InfCleanLine);
}

TEST(InfText, TrimAndRemoveBlanks) {
    checkTable("TrimBlanks", {{"", ""}, {" \t a b \t ", "a b"}, {"   ", ""}, {"x", "x"}}, TrimBlanks);
    checkTable("RemoveBlanks", {{"", ""}, {" a\tb c ", "abc"}, {" \t ", ""}, {"Zaverav.Models", "Zaverav.Models"}},
               RemoveBlanks);
}

TEST(InfText, StripPercents) {
    checkTable("StripPercents",
               {
                   {"%Mfg%", "Mfg"},
                   {" %Mfg% ", "Mfg"},
                   {"%a%b%", "a%b"},
                   {"%%", ""},
                   {"%x", ""},
                   {"Mfg", ""},
                   {"", ""},
                   {"%%%", "%"},
               },
               StripPercents);
}

TEST(InfText, StripQuotes) {
    checkTable("StripQuotes",
               {
                   {"\"AT<cr>\"", "AT<cr>"},
                   {"  \"a\" ", "a"},
                   {"\"\"", ""},
                   {"no quotes", "no quotes"},
                   {"one \" quote", "one \" quote"},
                   {"\"a \"\"b\"\" c\"", "a \"\"b\"\" c"},
                   {"x\"a\"y\"b\"z", "a\"y\"b"},
               },
               StripQuotes);
}

TEST(InfText, UnescapeDoubled) {
    checkTable("UnescapeDoubled",
               {
                   {"%%C0", "%C0"},
                   {"a \"\"b\"\" c", "a \"b\" c"},
                   {"%%%", "%%"},
                   {"\"\"\"\"", "\"\""},
                   {"%\"", "%\""},
                   {"plain", "plain"},
                   {"", ""},
               },
               UnescapeDoubled);
}

TEST(InfText, ParseHexByte) {
    struct Row {
        const char* in;
        int value;
    };
    const Row rows[] = {
        {"01", 0x01}, {" ff ", 0xff}, {"FF", 0xff}, {"", 0}, {"zz", 0}, {"0x1D3", 0x01d3},
        {"12345", 0x2345}, {"4B", 0x4b}, {"g1h2", 0x12}, {"abcdef", 0xcdef},
    };
    for (const auto& row : rows) EXPECT_EQ(ParseHexByte(row.in), row.value) << row.in;
}

// A temporary file with the given bytes, opened for reading in text mode.
struct TempFile {
    FILE* file;
    explicit TempFile(const std::string& text) {
        file = std::tmpfile();
        std::fwrite(text.data(), 1, text.size(), file);
        std::rewind(file);
    }
    ~TempFile() { std::fclose(file); }
};

TEST(InfText, ReadLineTurnsCrLfIntoLf) {
    TempFile f("one\r\ntwo\nthree\r\n" + std::string(254, 'x') + "\r\nlast");
    char line[kInfLineSize];
    const char* expected[] = {"one\n", "two\n", "three\n"};
    for (const char* e : expected) {
        ASSERT_TRUE(InfReadLine(f.file, line));
        EXPECT_STREQ(line, e);
    }
    // 254 characters and "\r" fill one read; the "\n" after it still ends the line
    ASSERT_TRUE(InfReadLine(f.file, line));
    EXPECT_EQ(std::string(line), std::string(254, 'x') + "\n");
    ASSERT_TRUE(InfReadLine(f.file, line));
    EXPECT_STREQ(line, "last");
    EXPECT_FALSE(InfReadLine(f.file, line));
}

TEST(InfText, LongLinesAreReadInPiecesOf255) {
    TempFile f(std::string(600, 'a') + "\n[S]\n");
    char line[kInfLineSize];
    std::vector<size_t> lengths;
    while (InfReadLine(f.file, line)) lengths.push_back(std::strlen(line));
    EXPECT_EQ(lengths, (std::vector<size_t>{255, 255, 91, 4}));
}

const char* kSections =
    "[Version]\r\n"
    "Signature=\"$CHICAGO$\"\r\n"
    " [Strings] ; the texts\r\n"
    "Mfg = \"Zaverav\"\r\n"
    "Model Name = \"Zaverav \"\"KT\"\" 50\" ; note\r\n"
    "Unquoted = Zaverav\r\n"
    "Half = \"open\r\n"
    "Late\r\n"
    "[strings]\r\n"
    "Other = \"lower-case section\"\r\n"
    "[Next]\r\n"
    "Beyond = \"after the table\"\r\n";

TEST(InfText, FindSectionIsExactAndCaseSensitive) {
    TempFile f(kSections);
    EXPECT_TRUE(InfFindSection(f.file, "Strings"));
    char line[kInfLineSize];
    ASSERT_TRUE(InfReadLine(f.file, line));
    EXPECT_STREQ(line, "Mfg = \"Zaverav\"\n");
    EXPECT_TRUE(InfFindSection(f.file, "strings"));
    ASSERT_TRUE(InfReadLine(f.file, line));
    EXPECT_STREQ(line, "Other = \"lower-case section\"\n");
    EXPECT_FALSE(InfFindSection(f.file, "STRINGS"));
    EXPECT_FALSE(InfFindSection(f.file, "Missing"));
    EXPECT_FALSE(InfFindSection(f.file, std::string(300, 'x').c_str()));
}

TEST(InfText, GetStringLooksUpTheStringsTable) {
    TempFile f(kSections);
    std::fseek(f.file, 5, SEEK_SET);
    struct Row {
        const char* key;
        bool found;
        const char* value;
    };
    const Row rows[] = {
        {"Mfg", true, "Zaverav"},
        {"ModelName", true, "Zaverav \"\"KT\"\" 50"},  // blanks leave the key; quotes stay doubled
        {"Model Name", false, "(before)"},
        {"Unquoted", true, "(before)"},                // no quotes: the output stays as it was
        {"Half", true, "(before)"},
        {"mfg", false, "(before)"},
        {"Other", false, "(before)"},                  // another table
        {"Beyond", false, "(before)"},
    };
    for (const auto& row : rows) {
        char out[kInfLineSize] = "(before)";
        EXPECT_EQ(InfGetString(f.file, row.key, out), row.found) << row.key;
        EXPECT_STREQ(out, row.value) << row.key;
        EXPECT_EQ(std::ftell(f.file), 5) << "the file position is kept";
    }
}

TEST(InfText, GetStringWithoutStringsTable) {
    TempFile f("[Version]\nA=\"b\"\n");
    char out[kInfLineSize] = "";
    EXPECT_FALSE(InfGetString(f.file, "A", out));
    EXPECT_STREQ(out, "");
    EXPECT_EQ(std::ftell(f.file), 0);
}

}  // namespace
