#include "rc_parser.h"

#include <cctype>
#include <set>

#include "rc_symbols.h"
#include "win32.h"
#include "xpm_image.h"

namespace zv::rcc {
namespace {

const std::set<std::string> kMemoryAttributes = {"DISCARDABLE", "MOVEABLE", "PURE",   "IMPURE",
                                                 "PRELOAD",     "LOADONCALL", "FIXED", "SHARED", "NONSHARED"};

class Parser {
public:
    Parser(const std::vector<Token>& tokens, const std::map<std::string, std::string>& defines,
           const std::filesystem::path& baseDir)
        : tokens_(tokens), defines_(defines), baseDir_(baseDir) {}

    Script parse() {
        while (peek().kind != TokenKind::End) statement();
        return std::move(script_);
    }

private:
    // ---- tokens ----
    const Token& peek(size_t ahead = 0) const {
        size_t i = std::min(pos_ + ahead, tokens_.size() - 1);
        return tokens_[i];
    }
    Token next() {
        Token t = peek();
        if (pos_ < tokens_.size() - 1) ++pos_;
        return t;
    }
    [[noreturn]] void fail(const std::string& message) const { throw SourceError{peek().where + ": " + message}; }
    bool isWord(const std::string& w, size_t ahead = 0) const {
        return peek(ahead).kind == TokenKind::Word && peek(ahead).text == w;
    }
    bool isPunct(const std::string& p) const { return peek().kind == TokenKind::Punct && peek().text == p; }
    bool acceptPunct(const std::string& p) {
        if (!isPunct(p)) return false;
        next();
        return true;
    }
    bool acceptWord(const std::string& w) {
        if (!isWord(w)) return false;
        next();
        return true;
    }
    void expectComma() {
        if (!acceptPunct(",")) fail("a comma is missing");
    }
    bool isBegin() const { return isWord("BEGIN") || isPunct("{"); }
    // True at END; a script that stops before it is an error.
    bool isEnd() const {
        if (peek().kind == TokenKind::End) fail("END is missing");
        return isWord("END") || isPunct("}");
    }
    void expectBegin() {
        if (!isBegin()) fail("BEGIN is missing");
        next();
    }
    void expectEnd() {
        if (!isEnd()) fail("END is missing");
        next();
    }
    std::string expectString() {
        if (peek().kind != TokenKind::String) fail("a text in quotes is missing");
        return next().text;
    }
    void skipMemoryAttributes() {
        while (peek().kind == TokenKind::Word && kMemoryAttributes.count(peek().text)) next();
    }
    // Skips a BEGIN ... END block with nested blocks (VERSIONINFO and friends).
    void skipBlock() {
        while (!isBegin()) {
            if (peek().kind == TokenKind::End) fail("BEGIN is missing");
            next();
        }
        int depth = 0;
        do {
            if (isBegin()) ++depth;
            if (isEnd()) --depth;
            if (peek().kind == TokenKind::End) fail("END is missing");
            next();
        } while (depth > 0);
    }

    // ---- numbers ----
    long long valueOfWord(const Token& t, int depth = 0) {
        if (auto it = defines_.find(t.text); it != defines_.end()) {
            if (depth > 32) throw SourceError{t.where + ": " + t.text + " is defined in terms of itself"};
            auto inner = tokenize(it->second, t.where);
            if (inner.empty()) throw SourceError{t.where + ": " + t.text + " has no value"};
            auto tokens = withEnd(inner);
            Parser sub(tokens, defines_, baseDir_);
            sub.depth_ = depth + 1;
            return sub.expression();
        }
        if (auto v = builtinNumber(t.text)) return *v;
        throw SourceError{t.where + ": " + t.text + " is not defined"};
    }
    static std::vector<Token> withEnd(std::vector<Token> tokens) {
        tokens.push_back(Token{});
        return tokens;
    }
    long long primary() {
        if (acceptPunct("(")) {
            long long v = expression();
            if (!acceptPunct(")")) fail("a closing parenthesis is missing");
            return v;
        }
        if (acceptPunct("~")) return ~primary();
        if (acceptPunct("-")) return -primary();
        if (acceptPunct("+")) return primary();
        if (acceptWord("NOT")) return ~primary();
        Token t = next();
        if (t.kind == TokenKind::Number) return t.number;
        if (t.kind == TokenKind::Word) return valueOfWord(t, depth_);
        throw SourceError{t.where + ": a number is missing"};
    }
    long long additive() {
        long long v = primary();
        for (;;) {
            if (acceptPunct("+")) v += primary();
            else if (acceptPunct("-")) v -= primary();
            else return v;
        }
    }
    long long bitAnd() {
        long long v = additive();
        while (acceptPunct("&")) v &= additive();
        return v;
    }
    long long expression() {
        long long v = bitAnd();
        while (acceptPunct("|")) v |= bitAnd();
        return v;
    }
    // A style: terms or'ed onto the default; "NOT x" takes x away.
    uint32_t style(uint32_t value) {
        for (;;) {
            if (acceptWord("NOT")) {
                value &= ~static_cast<uint32_t>(bitAnd());
            } else {
                value |= static_cast<uint32_t>(bitAnd());
            }
            if (!acceptPunct("|")) return value;
        }
    }
    int number() { return static_cast<int>(expression()); }

    // A resource's name: a defined word or a number is a number; any other word is a text.
    ResourceName resourceName() {
        Token t = peek();
        ResourceName n;
        if (t.kind == TokenKind::String) {
            n.name = next().text;
        } else if (t.kind == TokenKind::Word && !defines_.count(t.text) && !builtinNumber(t.text)) {
            n.name = next().text;
        } else {
            n.id = static_cast<unsigned>(expression());
        }
        return n;
    }

    // ---- statements ----
    void statement() {
        if (acceptWord("LANGUAGE")) {
            number();
            expectComma();
            number();
            return;
        }
        if (acceptWord("STRINGTABLE")) {
            stringTable();
            return;
        }
        ResourceName name = resourceName();
        Token kind = next();
        if (kind.kind != TokenKind::Word) throw SourceError{kind.where + ": a resource type is missing"};
        if (kind.text == "DIALOG" || kind.text == "DIALOGEX") dialog(name, kind.text == "DIALOGEX");
        else if (kind.text == "MENU" || kind.text == "MENUEX") menu(name, kind.text == "MENUEX");
        else if (kind.text == "ACCELERATORS") accelerators(name);
        else if (kind.text == "ICON") image(name, ImageKind::Icon);
        else if (kind.text == "BITMAP") image(name, ImageKind::Bitmap);
        else if (kind.text == "CURSOR") image(name, ImageKind::Cursor);
        else skipBlock();  // VERSIONINFO, TEXTINCLUDE, DESIGNINFO, RCDATA, ...
    }

    void optionalStatements() {
        while (isWord("LANGUAGE") || isWord("CHARACTERISTICS") || isWord("VERSION")) {
            bool language = isWord("LANGUAGE");
            next();
            number();
            if (language) {
                expectComma();
                number();
            }
        }
    }

    void stringTable() {
        skipMemoryAttributes();
        optionalStatements();
        expectBegin();
        while (!isEnd()) {
            std::string where = peek().where;
            unsigned id = static_cast<unsigned>(expression());
            acceptPunct(",");
            std::string text = expectString();
            // Adjacent strings continue the text.
            while (peek().kind == TokenKind::String) text += next().text;
            for (const auto& s : script_.strings)
                if (s.id == id) throw SourceError{where + ": string " + std::to_string(id) + " is defined twice"};
            script_.strings.push_back({id, text});
        }
        expectEnd();
    }

    void dialog(const ResourceName& name, bool extended) {
        Dialog d;
        d.name = name;
        skipMemoryAttributes();
        d.x = number();
        expectComma();
        d.y = number();
        expectComma();
        d.cx = number();
        expectComma();
        d.cy = number();
        if (extended && acceptPunct(",")) number();  // help id
        bool styled = false;
        uint32_t style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        bool caption = false;
        for (;;) {
            if (acceptWord("STYLE")) {
                style = this->style(0);
                styled = true;
            } else if (acceptWord("EXSTYLE")) {
                d.exStyle = this->style(0);
            } else if (acceptWord("CAPTION")) {
                d.caption = expectString();
                caption = true;
            } else if (acceptWord("FONT")) {
                d.fontSize = number();
                expectComma();
                d.font = expectString();
                while (acceptPunct(",")) number();  // weight, italic, character set
            } else if (acceptWord("MENU")) {
                d.menu = resourceName();
            } else if (acceptWord("CLASS")) {
                d.className = peek().kind == TokenKind::String ? next().text : next().text;
            } else if (isWord("LANGUAGE") || isWord("CHARACTERISTICS") || isWord("VERSION")) {
                optionalStatements();
            } else {
                break;
            }
        }
        (void)styled;
        if (caption) style |= WS_CAPTION;
        if (!d.font.empty()) style |= DS_SETFONT;
        d.style = style;
        expectBegin();
        while (!isEnd()) d.controls.push_back(control(extended));
        expectEnd();
        script_.dialogs.push_back(std::move(d));
    }

    struct Kind {
        const char* className;
        uint32_t style;
        bool hasText;
    };

    static const Kind* controlKind(const std::string& word) {
        static const std::map<std::string, Kind> kinds = {
            {"LTEXT", {"Static", SS_LEFT | WS_GROUP, true}},
            {"RTEXT", {"Static", SS_RIGHT | WS_GROUP, true}},
            {"CTEXT", {"Static", SS_CENTER | WS_GROUP, true}},
            {"PUSHBUTTON", {"Button", BS_PUSHBUTTON | WS_TABSTOP, true}},
            {"DEFPUSHBUTTON", {"Button", BS_DEFPUSHBUTTON | WS_TABSTOP, true}},
            {"PUSHBOX", {"Button", 0x0A | WS_TABSTOP, true}},
            {"CHECKBOX", {"Button", BS_CHECKBOX | WS_TABSTOP, true}},
            {"AUTOCHECKBOX", {"Button", BS_AUTOCHECKBOX | WS_TABSTOP, true}},
            {"RADIOBUTTON", {"Button", BS_RADIOBUTTON, true}},
            {"AUTORADIOBUTTON", {"Button", BS_AUTORADIOBUTTON, true}},
            {"STATE3", {"Button", BS_3STATE | WS_TABSTOP, true}},
            {"AUTO3STATE", {"Button", BS_AUTO3STATE | WS_TABSTOP, true}},
            {"GROUPBOX", {"Button", BS_GROUPBOX, true}},
            {"EDITTEXT", {"Edit", ES_LEFT | WS_BORDER | WS_TABSTOP, false}},
            {"COMBOBOX", {"ComboBox", CBS_SIMPLE | WS_TABSTOP, false}},
            {"LISTBOX", {"ListBox", LBS_NOTIFY | WS_BORDER | WS_VSCROLL, false}},
            {"SCROLLBAR", {"ScrollBar", 0, false}},
        };
        auto it = kinds.find(word);
        return it == kinds.end() ? nullptr : &it->second;
    }

    // The text of a control: a text in quotes, or a number / name of an icon or bitmap.
    void controlText(Control& c) {
        if (peek().kind == TokenKind::String) {
            c.text = next().text;
        } else if (peek().kind == TokenKind::Word && !defines_.count(peek().text) && !builtinNumber(peek().text)) {
            c.text = next().text;
        } else {
            c.textId = static_cast<unsigned>(expression());
        }
    }

    Control control(bool extended) {
        Token word = next();
        if (word.kind != TokenKind::Word) throw SourceError{word.where + ": a control statement is missing"};
        Control c;
        uint32_t base = WS_CHILD | WS_VISIBLE;
        if (word.text == "CONTROL") {
            controlText(c);
            expectComma();
            c.id = number();
            expectComma();
            if (peek().kind == TokenKind::String) {
                c.className = next().text;
            } else {
                Token cls = next();
                auto text = builtinText(cls.text);
                if (!text) {
                    auto define = defines_.find(cls.text);
                    if (define == defines_.end()) throw SourceError{cls.where + ": unknown control class " + cls.text};
                    auto inner = tokenize(define->second, cls.where);
                    if (inner.empty() || inner[0].kind != TokenKind::String)
                        throw SourceError{cls.where + ": unknown control class " + cls.text};
                    text = inner[0].text;
                }
                c.className = *text;
            }
            expectComma();
            c.style = style(base);
            expectComma();
        } else if (word.text == "ICON") {
            controlText(c);
            expectComma();
            c.id = number();
            expectComma();
            c.className = "Static";
            c.x = number();
            expectComma();
            c.y = number();
            c.style = base | SS_ICON;
            if (acceptPunct(",")) {
                c.cx = number();
                expectComma();
                c.cy = number();
                if (acceptPunct(",")) c.style = style(c.style);
                if (acceptPunct(",")) c.exStyle = style(0);
            }
            return c;
        } else {
            const Kind* kind = controlKind(word.text);
            if (!kind) throw SourceError{word.where + ": unknown control statement " + word.text};
            c.className = kind->className;
            if (kind->hasText) {
                controlText(c);
                expectComma();
            }
            c.id = number();
            expectComma();
            c.style = base | kind->style;
        }
        c.x = number();
        expectComma();
        c.y = number();
        expectComma();
        c.cx = number();
        expectComma();
        c.cy = number();
        if (word.text == "CONTROL") {
            if (acceptPunct(",")) c.exStyle = style(0);
        } else {
            if (acceptPunct(",")) c.style = style(c.style);
            if (acceptPunct(",")) c.exStyle = style(0);
        }
        if (extended && acceptPunct(",")) number();  // help id
        return c;
    }

    uint32_t menuOptions() {
        uint32_t flags = 0;
        for (;;) {
            acceptPunct(",");
            if (acceptWord("CHECKED")) flags |= MF_CHECKED;
            else if (acceptWord("GRAYED")) flags |= MF_GRAYED;
            else if (acceptWord("INACTIVE")) flags |= MF_DISABLED;
            else if (acceptWord("MENUBARBREAK")) flags |= MF_MENUBARBREAK;
            else if (acceptWord("MENUBREAK")) flags |= MF_MENUBREAK;
            else if (acceptWord("HELP")) flags |= MF_HELP;
            else return flags;
        }
    }

    void menuItems(Menu& m, int depth, bool extended) {
        expectBegin();
        while (!isEnd()) {
            MenuItem item;
            item.depth = depth;
            if (acceptWord("POPUP")) {
                item.text = expectString();
                item.flags = MF_POPUP;
                if (extended) {
                    while (acceptPunct(",")) {
                        if (peek().kind != TokenKind::Punct) number();
                    }
                } else {
                    item.flags |= menuOptions();
                }
                m.items.push_back(item);
                menuItems(m, depth + 1, extended);
                continue;
            }
            if (!acceptWord("MENUITEM")) fail("MENUITEM or POPUP is missing");
            if (acceptWord("SEPARATOR")) {
                item.flags = MF_SEPARATOR;
                m.items.push_back(item);
                continue;
            }
            item.text = expectString();
            if (extended && item.text->empty() && !isPunct(",")) {
                item.flags = MF_SEPARATOR;
                item.text.reset();
                m.items.push_back(item);
                continue;
            }
            if (acceptPunct(",")) item.id = static_cast<unsigned>(expression());
            if (extended) {
                if (acceptPunct(",")) item.flags |= static_cast<uint32_t>(expression());  // type
                if (acceptPunct(",")) item.flags |= static_cast<uint32_t>(expression());  // state
            } else {
                item.flags |= menuOptions();
            }
            m.items.push_back(item);
        }
        expectEnd();
    }

    void menu(const ResourceName& name, bool extended) {
        Menu m;
        m.name = name;
        skipMemoryAttributes();
        optionalStatements();
        menuItems(m, 0, extended);
        script_.menus.push_back(std::move(m));
    }

    void accelerators(const ResourceName& name) {
        AcceleratorTable table;
        table.name = name;
        skipMemoryAttributes();
        optionalStatements();
        expectBegin();
        while (!isEnd()) {
            Accelerator a;
            std::string character;
            bool isText = peek().kind == TokenKind::String;
            long long key = 0;
            if (isText) {
                character = next().text;
                if (character.size() == 2 && character[0] == '^') {
                    key = std::toupper(static_cast<unsigned char>(character[1])) - 'A' + 1;  // a control character
                } else if (character.size() == 1) {
                    key = static_cast<unsigned char>(character[0]);
                } else {
                    fail("an accelerator's key is one character or ^ and a letter");
                }
            } else {
                key = expression();
            }
            expectComma();
            a.command = static_cast<uint16_t>(expression());
            bool virtualKey = false;
            while (acceptPunct(",")) {
                if (acceptWord("VIRTKEY")) virtualKey = true;
                else if (acceptWord("ASCII")) virtualKey = false;
                else if (acceptWord("NOINVERT")) a.flags |= FNOINVERT;
                else if (acceptWord("ALT")) a.flags |= FALT;
                else if (acceptWord("SHIFT")) a.flags |= FSHIFT;
                else if (acceptWord("CONTROL")) a.flags |= FCONTROL;
                else fail("unknown accelerator option " + peek().text);
            }
            if (virtualKey) {
                a.flags |= FVIRTKEY;
                if (isText) key = std::toupper(static_cast<int>(key));
            }
            a.key = static_cast<uint16_t>(key);
            table.entries.push_back(a);
        }
        expectEnd();
        script_.accelerators.push_back(std::move(table));
    }

    void image(const ResourceName& name, ImageKind kind) {
        skipMemoryAttributes();
        Token file = next();
        if (file.kind != TokenKind::String && file.kind != TokenKind::Word)
            throw SourceError{file.where + ": the image file is missing"};
        Image img;
        img.name = name;
        img.kind = kind;
        img.file = file.text;
        std::string error;
        auto picture = readXpm(baseDir_ / file.text, error);
        if (!picture) throw SourceError{file.where + ": " + error};
        img.width = picture->width;
        img.height = picture->height;
        img.pixels = std::move(picture->pixels);
        script_.images.push_back(std::move(img));
    }

    const std::vector<Token>& tokens_;
    const std::map<std::string, std::string>& defines_;
    std::filesystem::path baseDir_;
    size_t pos_ = 0;
    int depth_ = 0;
    Script script_;
};

}  // namespace

Script parseScript(const std::vector<Token>& tokens, const std::map<std::string, std::string>& defines,
                   const std::filesystem::path& baseDir) {
    return Parser(tokens, defines, baseDir).parse();
}

}  // namespace zv::rcc
