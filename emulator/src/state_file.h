// The state file: the modem's memory as readable "key = value" lines ('#' starts a comment line).
// Keys (values as the modem stores them):
//   model                       code of the model the file was made for (information only)
//   esn, eid                    identity texts
//   nam1.phone nam1.sid nam1.side, nam2.phone nam2.sid nam2.side
//   nei1 .. nei4                dotted IPv4 addresses of the four accounts
//   reg45 reg46 reg174 reg175 reg176 reg178 reg215
//   spni                        comma-separated SPNI numbers, empty when there is no list
//   profile.echo profile.verbose profile.quiet   stored command profile, 0 or 1
//   auto_registration           0 or 1
//   power.sleep                 CDPD sleep time-out in seconds (0: never)
//   power.kept                  the power configuration's other 8 bytes, hex ("01 00 00 ...")
//   remote.port remote.mode     remote modem configuration: UDP port, mode 0..2
//   acq.spni_mode acq.kept      bytes 1 and 2 of the acquisition preference
//   counters.resets counters.shutdowns counters.errors   device counters 0..255
// A key that is missing keeps the model's factory value. A line that is not "key = value", an
// unknown key or a value out of range makes the whole file invalid: it is reported, never
// silently replaced.
#pragma once

#include <string>
#include <string_view>

#include "modem_settings.h"

namespace modemsim {

std::string formatSettings(const ModemSettings& settings);

// Applies the lines of text over settings. On failure returns false with "line N: ..." in error;
// settings may then be partly changed.
bool parseSettings(std::string_view text, ModemSettings& settings, std::string& error);

// Reads the file over settings. A missing file is not an error: exists is set to false.
bool loadSettingsFile(const std::string& path, ModemSettings& settings, bool& exists, std::string& error);

// Writes a temporary file beside path, flushes it to disk and renames it over path, so a reader
// sees either the old or the new file, never half of one.
bool saveSettingsFile(const std::string& path, const ModemSettings& settings, std::string& error);

// SettingsStore that keeps the state file up to date; write failures go to standard error.
class StateFileStore : public SettingsStore {
public:
    explicit StateFileStore(std::string path) : path_(std::move(path)) {}
    void save(const ModemSettings& settings) override;

private:
    std::string path_;
};

}  // namespace modemsim
