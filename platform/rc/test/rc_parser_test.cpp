// The resource compiler on small scripts: the preprocessor, string tables, dialogs with the
// default styles of each control statement, menus, accelerators, and its error messages.
#include <gtest/gtest.h>

#include <fstream>

#include "rc_parser.h"
#include "rc_source.h"
#include "win32.h"

namespace {

namespace fs = std::filesystem;
using zv::rcc::Script;

class RcTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zvrc-test-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        write("ids.h", "#define IDD_PAGE 409\n#define IDC_NEXT 121\n#define IDS_HELLO 11001\n#define BASE 1000\n"
                       "#define IDC_PLUS (BASE + 4)\n");
        write("check.xpm", "/* XPM */\nstatic char* x[] = {\n\"2 1 2 1\",\n\". c None\",\n\"# c #008000\",\n\".#\"};\n");
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    Script compile(const std::string& script) {
        write("test.rc", script);
        std::map<std::string, std::string> defines;
        auto tokens = zv::rcc::readScript(dir / "test.rc", {}, defines);
        return zv::rcc::parseScript(tokens, defines, dir);
    }
    std::string error(const std::string& script) {
        try {
            compile(script);
        } catch (const zv::rcc::SourceError& e) {
            return e.message;
        }
        return "";
    }
    fs::path dir;
};

TEST_F(RcTest, StringTablesKeepTheirTextsExactly) {
    auto s = compile(
        "#include \"ids.h\"\n"
        "STRINGTABLE DISCARDABLE\nBEGIN\n"
        "  IDS_HELLO \"Zurazed\"\n"
        "  11002, \"Say \"\"hi\"\"\\r\\nnow\"\n"
        "  11003 \"Toolkit \" // the trailing blank belongs to the text\n"
        "END\n");
    ASSERT_EQ(s.strings.size(), 3u);
    EXPECT_EQ(s.strings[0].id, 11001u);
    EXPECT_EQ(s.strings[0].text, "Zurazed");
    EXPECT_EQ(s.strings[1].text, "Say \"hi\"\r\nnow");
    EXPECT_EQ(s.strings[2].text, "Toolkit ");
}

TEST_F(RcTest, ControlStatementsGetTheirDefaultStyles) {
    auto s = compile(
        "#include <windows.h>\n#include \"ids.h\"\n"
        "IDD_PAGE DIALOG DISCARDABLE 0, 0, 315, 180\n"
        "STYLE WS_CHILD\nFONT 8, \"MS Sans Serif\"\nBEGIN\n"
        "  LTEXT \"Status:\", -1, 1, 2, 3, 4\n"
        "  DEFPUSHBUTTON \"&Next >\", IDC_NEXT, 1, 2, 3, 4\n"
        "  AUTORADIOBUTTON \"A\", 1055, 1, 2, 3, 4, WS_GROUP\n"
        "  EDITTEXT IDC_PLUS, 1, 2, 3, 4, ES_READONLY | NOT WS_TABSTOP\n"
        "  COMBOBOX 1031, 1, 2, 3, 4, CBS_DROPDOWNLIST | WS_VSCROLL\n"
        "  CONTROL 431, 1104, \"Static\", SS_ICON, 1, 2, 3, 4\n"
        "  CONTROL \"\", 1074, PROGRESS_CLASS, WS_BORDER, 1, 2, 3, 4\n"
        "  ICON 431, 1105, 5, 6\n"
        "END\n");
    ASSERT_EQ(s.dialogs.size(), 1u);
    const auto& d = s.dialogs[0];
    EXPECT_EQ(d.name.id.value_or(0), 409u);
    EXPECT_EQ(d.style, static_cast<uint32_t>(WS_CHILD | DS_SETFONT));
    EXPECT_EQ(d.font, "MS Sans Serif");
    ASSERT_EQ(d.controls.size(), 8u);
    struct Row {
        const char* cls;
        int id;
        uint32_t style;
    };
    const Row rows[] = {
        {"Static", -1, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP},
        {"Button", 121, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP},
        {"Button", 1055, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP},
        {"Edit", 1004, WS_CHILD | WS_VISIBLE | ES_LEFT | WS_BORDER | ES_READONLY},
        {"ComboBox", 1031, WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL},
        {"Static", 1104, WS_CHILD | WS_VISIBLE | SS_ICON},
        {"msctls_progress32", 1074, WS_CHILD | WS_VISIBLE | WS_BORDER},
        {"Static", 1105, WS_CHILD | WS_VISIBLE | SS_ICON},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.controls[i].className, rows[i].cls);
        EXPECT_EQ(d.controls[i].id, rows[i].id);
        EXPECT_EQ(d.controls[i].style, rows[i].style);
    }
    EXPECT_EQ(d.controls[5].textId, 431u);
    EXPECT_FALSE(d.controls[5].text.has_value());
}

TEST_F(RcTest, ADialogWithoutStyleIsAPopupAndItsCaptionAddsTheCaptionBar) {
    auto s = compile("100 DIALOGEX 0, 0, 10, 10\nCAPTION \"About\"\nBEGIN\nEND\n");
    ASSERT_EQ(s.dialogs.size(), 1u);
    EXPECT_EQ(s.dialogs[0].style, static_cast<uint32_t>(WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION));
    EXPECT_EQ(s.dialogs[0].caption, "About");
}

TEST_F(RcTest, MenusNestTheirPopups) {
    auto s = compile(
        "109 MENU\nBEGIN\n"
        "  POPUP \"&File\"\n  BEGIN\n    MENUITEM \"E&xit\", 105\n  END\n"
        "  POPUP \"&View\"\n  BEGIN\n    MENUITEM \"&Log Enabled\", 32780, CHECKED\n    MENUITEM SEPARATOR\n"
        "    POPUP \"&More\"\n    BEGIN\n      MENUITEM \"&Verbose\", 32786, GRAYED\n    END\n  END\n"
        "END\n");
    ASSERT_EQ(s.menus.size(), 1u);
    const auto& items = s.menus[0].items;
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0].depth, 0);
    EXPECT_EQ(items[0].flags, static_cast<uint32_t>(MF_POPUP));
    EXPECT_EQ(items[1].depth, 1);
    EXPECT_EQ(items[1].id, 105u);
    EXPECT_EQ(items[3].flags, static_cast<uint32_t>(MF_CHECKED));
    EXPECT_EQ(items[4].flags, static_cast<uint32_t>(MF_SEPARATOR));
    EXPECT_EQ(items[6].depth, 2);
    EXPECT_EQ(items[6].flags, static_cast<uint32_t>(MF_GRAYED));
}

TEST_F(RcTest, AcceleratorsReadCharactersControlCharactersAndVirtualKeys) {
    auto s = compile(
        "428 ACCELERATORS\nBEGIN\n"
        "  \"^B\", 120\n"
        "  \"N\", 121, VIRTKEY, CONTROL\n"
        "  VK_F5, 32790, VIRTKEY\n"
        "  \"?\", 104, ASCII, ALT\n"
        "  \"a\", 7, VIRTKEY, SHIFT, NOINVERT\n"
        "END\n");
    ASSERT_EQ(s.accelerators.size(), 1u);
    const auto& e = s.accelerators[0].entries;
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].key, 2u);
    EXPECT_EQ(e[0].flags, 0u);
    EXPECT_EQ(e[1].key, 'N');
    EXPECT_EQ(e[1].flags, FVIRTKEY | FCONTROL);
    EXPECT_EQ(e[2].key, VK_F5);
    EXPECT_EQ(e[3].key, '?');
    EXPECT_EQ(e[3].flags, FALT);
    EXPECT_EQ(e[4].key, 'A');  // a virtual key is the upper-case letter
    EXPECT_EQ(e[4].flags, FVIRTKEY | FSHIFT | FNOINVERT);
}

TEST_F(RcTest, ImagesAreReadFromTheirFiles) {
    auto s = compile("431 ICON \"check.xpm\"\nIDB_LIGHT BITMAP DISCARDABLE \"check.xpm\"\n");
    ASSERT_EQ(s.images.size(), 2u);
    EXPECT_EQ(s.images[0].width, 2);
    EXPECT_EQ(s.images[0].pixels, (std::vector<uint32_t>{0x00000000u, 0xFF008000u}));
    EXPECT_EQ(s.images[1].name.name, "IDB_LIGHT");  // an undefined word names the resource by text
    EXPECT_EQ(s.images[1].kind, zv::rcc::ImageKind::Bitmap);
}

TEST_F(RcTest, ConditionsChooseTheLinesThatCount) {
    auto s = compile(
        "#define WIZARD 1\n"
        "#if WIZARD && !defined(TOOLKIT)\nSTRINGTABLE BEGIN 1 \"wizard\" END\n"
        "#else\nSTRINGTABLE BEGIN 1 \"toolkit\" END\n#endif\n"
        "#ifdef TOOLKIT\n#error not here\n#endif\n");
    ASSERT_EQ(s.strings.size(), 1u);
    EXPECT_EQ(s.strings[0].text, "wizard");
}

TEST_F(RcTest, MistakesAreReportedWithTheirPlace) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"STRINGTABLE BEGIN\n1 \"a\"\n1 \"b\"\nEND\n", "test.rc:3: string 1 is defined twice"},
        {"1 DIALOG 0, 0, 1, 1\nBEGIN\n  PUSHBUTTON \"x\", IDC_NOWHERE, 1, 2, 3, 4\nEND\n", "test.rc:3: IDC_NOWHERE is not defined"},
        {"1 DIALOG 0, 0, 1, 1\nBEGIN\n  SPINNER 1, 2, 3, 4, 5\nEND\n", "test.rc:3: unknown control statement SPINNER"},
        {"1 ICON \"missing.xpm\"\n", "test.rc:1: cannot read the image"},
        {"#include \"nowhere.h\"\n", "test.rc:1: cannot find the included file \"nowhere.h\""},
        {"1 MENU\nBEGIN\n  MENUITEM \"x\", 5\n", "END is missing"},
        {"STRINGTABLE BEGIN 1 \"open\nEND\n", "test.rc:1: a string does not end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::string message = error(c.script);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

}  // namespace
