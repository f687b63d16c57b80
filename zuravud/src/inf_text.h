// The subset of the INF syntax that the 9x profile writer reads. Every function works in place on
// a line buffer of 256 bytes (at most 255 characters and the terminator) and never reads or
// writes outside it.
#pragma once

#include <cstdio>

namespace zuravud {

constexpr int kInfLineSize = 256;

// Reads the next line (at most 255 characters) as the system's text mode does: a "\r\n" line end
// becomes "\n". False at the end of the file.
bool InfReadLine(FILE* file, char* line);

// Drops a final line feed, cuts a ";" comment that is not inside a quoted string (a doubled quote
// inside a string does not end it) and trims blanks and tabs at both ends.
void InfCleanLine(char* line);
// Rewinds the file and reads up to the cleaned line "[" + name + "]" (exact, case-sensitive);
// the file is then positioned after that line.
bool InfFindSection(FILE* file, const char* name);
// Looks `key` up in [Strings]; on a match the value between its first and last double quote goes
// to `out` (256 bytes; left as it was when the value is not quoted). The file position is kept.
bool InfGetString(FILE* file, const char* key, char* out);

void TrimBlanks(char* text);
void RemoveBlanks(char* text);
// The text between the first and the last "%"; empty unless they enclose at least one character.
void StripPercents(char* text);
// The text between the first and the last double quote; unchanged when there are not two.
void StripQuotes(char* text);
// A doubled double quote becomes one, a doubled "%" becomes one.
void UnescapeDoubled(char* text);
// Hexadecimal value of the text's hex digits (the last four when there are more).
int ParseHexByte(const char* text);

}  // namespace zuravud
