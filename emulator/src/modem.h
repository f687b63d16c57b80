// The modem: takes the bytes the computer sends and the passing of time, and sends its answers
// through a PortIo. It owns the line state (command mode, dialling, data mode, waiting for a
// confirmation), the speed rules, echo, the scenario's rules and the output schedule; command
// semantics live in command_handlers.h, framing in command_framer.h and escape_detector.h.
//
// Speeds: bytes that arrive while the port is at a speed the modem does not accept are ignored
// entirely. Each answer is tagged with the speed its command came in at and is written only if
// the port is still at that speed when its time comes.
//
// The caller feeds receive() with each chunk read, calls advance() when nextDeadline() has come,
// and reports the computer opening and closing the port (closing drops the call, clears pending
// output and restores the stored profile, as a modem does when DTR drops).
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "call_hook.h"
#include "clock.h"
#include "command_framer.h"
#include "escape_detector.h"
#include "modem_settings.h"
#include "models.h"
#include "outcome.h"
#include "port_io.h"
#include "radio.h"
#include "scenario.h"
#include "session.h"
#include "transcript.h"

namespace modemsim {

struct ModemConfig {
    const ModelInfo* model = nullptr;
    std::vector<int> speeds;  // accepted unless AT+IPR fixed one
    Scenario scenario;
    double timeScale = 1.0;
    bool portOpenAtStart = true;  // false when the caller will report the computer opening it
};

// Durations of a well-behaved modem (before the time scale).
inline constexpr Millis kDefaultGuard{1000};
inline constexpr Millis kDefaultDialDelayCdpd{2000};
inline constexpr Millis kDefaultDialDelayCircuit{15000};  // CSC and wireline calls
inline constexpr Millis kConfirmTimeout{10000};

enum class LineState { Command, Dialing, Online, AwaitingConfirm };

class Modem {
public:
    Modem(ModemConfig config, ModemSettings settings, PortIo& port, Millis now);

    void setStore(SettingsStore* store) { store_ = store; }
    void setTranscript(Transcript* transcript) { transcript_ = transcript; }
    void setCallHook(CallHook* hook) { hook_ = hook; }

    void receive(std::string_view bytes, Millis now);
    void advance(Millis now);
    std::optional<Millis> nextDeadline() const;
    void portOpened(Millis now);
    void portClosed(Millis now);

    const ModemSettings& settings() const { return settings_; }
    const ModelInfo& model() const { return *config_.model; }
    // Changes the stored settings from outside the command line (the link's sets): saved when
    // they changed, the CSC radio following register 46.
    void changeSettings(const std::function<void(ModemSettings&)>& change, Millis now);
    // Ends a connected call from the network's side: NO CARRIER, back to command mode.
    void dropCall(Millis now, std::string_view why);
    const Session& session() const { return session_; }
    LineState lineState() const { return state_; }
    std::vector<int> acceptedSpeeds() const;

private:
    struct Segment {
        Millis due;
        std::string bytes;
        int rate;
    };

    bool speedAccepted(int rate) const;
    void commandByte(std::string_view bytes, size_t& i, int rate, bool echo, Millis now);
    void confirmByte(char c, int rate, bool echo, Millis now, bool& reprocess);
    void runLine(const FramedLine& line, int rate, Millis now);
    void respond(const std::string& bytes, const CommandRule* rule, int rate, Millis now);
    void emit(std::string bytes, int rate, Millis delay, Millis now);
    void flushEcho(int rate, Millis now);
    void startDial(const std::string& number, int rate, Millis now);
    void finishDial(Millis now);
    void endCall(Millis now, std::string_view why);
    void saveIfChanged(const ModemSettings& before);
    const CommandRule* matchRule(std::string_view line);
    Millis dialDelay() const;
    void note(Millis now, std::string_view text);
    void record(Millis now, std::string_view kind, int speed, std::string_view bytes);

    ModemConfig config_;
    ModemSettings settings_;
    PortIo& port_;
    SettingsStore* store_ = nullptr;
    Transcript* transcript_ = nullptr;
    CallHook* hook_ = nullptr;

    Session session_;
    Radio radio_;
    CommandFramer framer_;
    EscapeDetector escape_;
    LineState state_ = LineState::Command;
    bool clientPresent_ = true;
    bool afterTerminator_ = false;  // the last byte ended a command line

    std::deque<Segment> output_;
    std::string echo_;
    std::vector<int> ruleUses_;

    CallInfo call_;
    Millis dialDue_{0};
    NeiChange pendingNei_;
    int confirmRate_ = 0;
    Millis confirmDue_{0};
};

}  // namespace modemsim
