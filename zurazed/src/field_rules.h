// What the setup pages accept in their fields.
#pragma once

#include <string>

namespace zz {

// Characters read from the NAM, system ID, NEI and DNS fields.
inline constexpr int kShortFieldChars = 18;
// Characters read from the phone number field.
inline constexpr int kPhoneFieldChars = 511;

// Exactly ten decimal digits (a NAM, or the number the circuit-switched test dials).
bool isTenDigitNumber(const std::string& text);
// A system ID: a decimal number from 1 to `highest`, blanks around it allowed; the value is
// stored in `value` when the text is accepted.
bool parseSystemId(const std::string& text, int highest, int& value);

// The ranges of the system ID going forward (the value written into the modem) and going back.
inline constexpr int kSystemIdMaxForward = 65535;
inline constexpr int kSystemIdMaxBack = 32767;

}  // namespace zz
