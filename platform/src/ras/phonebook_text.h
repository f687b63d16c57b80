// The text of a phonebook file and the entry record it stands for.
//
//   [Entry name]
//   BaseProtocol=1            entry settings (the main block)
//   IpDnsAddress=10.0.0.1
//   ...
//   MEDIA=serial              the port and the device the entry dials through
//   Port=COM1
//   Device=Zaverav KT50 NT
//   DEVICE=modem              the device's settings
//   PhoneNumber=
//   DEVICE=switch             a dial script (only when there is one)
//   Type=C:\WINNT\system32\Ras\Zivezir.scp
//
// Lines keep their own line ends; an entry runs from its header line to the next header line.
// Rewriting an entry updates the settings the record holds and keeps every other line of it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win32_ras.h"

namespace zv::ras {

struct PhonebookText {
    std::vector<std::string> lines;  // without "\n" (a "\r" before it is kept)
    bool endsWithNewline = true;

    static PhonebookText parse(const std::string& text);
    std::string toText() const;

    // The first entry named `name` (without regard to case): its header line and one past its
    // last line.
    struct Range {
        size_t begin;
        size_t end;
    };
    std::optional<Range> find(const std::string& name) const;
};

// The record of the entry at `range`.
RASENTRYA entryFromLines(const PhonebookText& book, PhonebookText::Range range);
// The lines of entry `name` holding `entry`; `old` (may be null) is the entry's previous text,
// whose other lines are kept. `port` is written when the old entry gives none and it is not empty.
std::vector<std::string> linesFromEntry(const std::string& name, const RASENTRYA& entry,
                                        const std::vector<std::string>* old, const std::string& port);

// The record of an empty entry name: what a new entry starts from.
RASENTRYA defaultEntry();

}  // namespace zv::ras
