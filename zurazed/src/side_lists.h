// The side preference lists of the two setup pages: which stored value each list position stands
// for, and their texts.
#pragma once

#include "win32.h"
#include "zurazed_ids.h"

namespace zz {

// CDPD side preference (register 174): values 1 to 4 at positions 0 to 3.
inline constexpr int kCdpdSideCount = 4;
inline constexpr UINT kCdpdSideTexts[kCdpdSideCount] = {kStrSideAPreferred, kStrSideBPreferred, kStrSideAOnly,
                                                         kStrSideBOnly};
inline int cdpdSideOfPosition(int position) { return position + 1; }
// -1 for a value outside 1 to 4.
inline int positionOfCdpdSide(int side) { return side >= 1 && side <= kCdpdSideCount ? side - 1 : -1; }

// NAM side preference: A Preferred 2, B Preferred 3, A Only 0, B Only 1, Home Only 4 (the last
// entry only for the Rovederir 50).
inline constexpr int kNamSideCount = 5;
inline constexpr UINT kNamSideTexts[kNamSideCount] = {kStrSideAPreferred, kStrSideBPreferred, kStrSideAOnly,
                                                       kStrSideBOnly, kStrSideHomeOnly};
inline constexpr int kNamSideValues[kNamSideCount] = {2, 3, 0, 1, 4};
// -1 for a position outside the table.
inline int namSideOfPosition(int position) {
    return position >= 0 && position < kNamSideCount ? kNamSideValues[position] : -1;
}
// -1 for a value outside the table.
inline int positionOfNamSide(int side) {
    for (int position = 0; position < kNamSideCount; ++position)
        if (kNamSideValues[position] == side) return position;
    return -1;
}

// Selects `position` in a drop-down list when the list has it; otherwise the selection stays.
void selectListPosition(HWND list, int position);

}  // namespace zz
