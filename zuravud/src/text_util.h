// Small text helpers over fixed-size character buffers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zuravud {

// Copies `src` into `dst` of `size` bytes, cutting it to fit; always terminates (size > 0).
void copyText(char* dst, size_t size, const char* src);
// Appends `src` to the text in `dst`, cutting it to fit.
void appendText(char* dst, size_t size, const char* src);
// True when `text` begins with `prefix`, compared without regard to case over the prefix's length.
bool startsWithNoCase(const char* text, const char* prefix);
bool equalsNoCase(const char* a, const char* b);
// The C library's decimal conversion (leading blanks, optional sign, digits), without its
// undefined behaviour on overflow: the value wraps, so the low eight bits are always those of
// the number written.
int32_t parseDecimal(const char* text);

// Splits a dotted address at "." and line feeds (runs count as one) into at most four decimal
// numbers, low eight bits each, in text order. Returns how many numbers the text held (0 to 4).
int splitDottedAddress(const char* text, uint8_t out[4]);

}  // namespace zuravud
