// The scripted answers of a well-behaved modem, for the sequence tests. Tests put their own rules
// in front (the first matching rule answers).
#pragma once

#include <string>
#include <vector>

#include "modem_bench.h"

namespace mltest {

inline const std::string kOk = "\r\nOK\r\n";
inline const std::string kError = "\r\nERROR\r\n";

// A reply line framed as the modem sends it: CR LF, the line, CR LF, CR LF, "OK", CR LF.
inline std::string framed(const std::string& line) { return "\r\n" + line + "\r\n" + kOk; }

inline std::vector<ModemRule> standardModem(const std::string& modelLine = "Diduvav Ura. RV60") {
    return {
        {"AT\r\n", kOk},
        {"ATE0V1\r\n", kOk},
        {"ATE0\r\n", kOk},
        {"ATE1&WE0\r\n", kOk},
        {"AT+WS176?\r\n", framed("2")},
        {"AT+WS174?\r\n", framed("3")},
        {"AT+WS178?\r\n", framed("1")},
        {"AT+WS215?\r\n", framed("30")},
        {"AT+WS*", kOk},
        {"AT+WVESN\r\n", framed("8212345A")},
        {"AT+WPEID\r\n", framed("0123456789ABCDE")},
        {"AT+WPNAM?\r\n", framed("5551234567,123,2")},
        {"AT+WPNAM=*", kOk},
        {"AT+WPRSSI\r\n", framed("-85,3,1,333")},
        {"AT+WPNEI?\r\n", framed("166.129.10.20")},
        {"AT+WPNEI=*", kOk},
        {"AT+WPSPNI?\r\n", "1234,5678,9,10\r\n" + kOk},
        {"AT+WPSPNI=*", kOk},
        {"AT+IPR=19200\r\n", kOk},
        {"ATI3\r\n", framed(modelLine)},
    };
}

// The rules in front of the standard ones.
inline std::vector<ModemRule> withRules(std::vector<ModemRule> first, const std::vector<ModemRule>& base = standardModem()) {
    first.insert(first.end(), base.begin(), base.end());
    return first;
}

// Concatenation of sequence pieces.
inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace mltest
