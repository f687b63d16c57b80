// What the setup pages accept: NAM and phone numbers, system IDs, and the side lists' values.
#include <gtest/gtest.h>

#include "field_rules.h"
#include "side_lists.h"
#include "wizard_text.h"

namespace {

struct TextRow {
    const char* text;
    bool accepted;
};

TEST(FieldRules, TenDigitNumbers) {
    const TextRow rows[] = {
        {"5551234567", true},   {"555-123-4567", false}, {"555 123 4567", false}, {"555123456", false},
        {"55512345678", false}, {"", false},             {"555123456a", false},   {"0000000000", true},
        {" 555123456", false},
    };
    for (const TextRow& row : rows) EXPECT_EQ(zz::isTenDigitNumber(row.text), row.accepted) << row.text;
}

struct SystemIdRow {
    const char* text;
    int highest;
    bool accepted;
    int value;
};

TEST(FieldRules, SystemIds) {
    const SystemIdRow rows[] = {
        {"1", zz::kSystemIdMaxForward, true, 1},
        {"40000", zz::kSystemIdMaxForward, true, 40000},
        {"40000", zz::kSystemIdMaxBack, false, 0},
        {"32767", zz::kSystemIdMaxBack, true, 32767},
        {"65535", zz::kSystemIdMaxForward, true, 65535},
        {"65536", zz::kSystemIdMaxForward, false, 0},
        {"0", zz::kSystemIdMaxForward, false, 0},
        {"0", zz::kSystemIdMaxBack, false, 0},
        {"", zz::kSystemIdMaxForward, false, 0},
        {" 26 ", zz::kSystemIdMaxForward, true, 26},
        {"12abc", zz::kSystemIdMaxForward, false, 0},
        {"-5", zz::kSystemIdMaxForward, false, 0},
        {"99999999999999999", zz::kSystemIdMaxForward, false, 0},
    };
    for (const SystemIdRow& row : rows) {
        int value = -1;
        EXPECT_EQ(zz::parseSystemId(row.text, row.highest, value), row.accepted) << row.text;
        if (row.accepted) {
            EXPECT_EQ(value, row.value) << row.text;
        }
    }
}

TEST(SideLists, CdpdPositionsAndValues) {
    for (int position = 0; position < zz::kCdpdSideCount; ++position)
        EXPECT_EQ(zz::positionOfCdpdSide(zz::cdpdSideOfPosition(position)), position);
    EXPECT_EQ(zz::cdpdSideOfPosition(1), 2);   // "B Preferred"
    EXPECT_EQ(zz::positionOfCdpdSide(0), -1);
    EXPECT_EQ(zz::positionOfCdpdSide(5), -1);
}

TEST(SideLists, NamPositionsAndValues) {
    const int values[] = {2, 3, 0, 1, 4};   // A Preferred, B Preferred, A Only, B Only, Home Only
    for (int position = 0; position < zz::kNamSideCount; ++position) {
        EXPECT_EQ(zz::namSideOfPosition(position), values[position]);
        EXPECT_EQ(zz::positionOfNamSide(values[position]), position);
    }
    EXPECT_EQ(zz::namSideOfPosition(-1), -1);
    EXPECT_EQ(zz::namSideOfPosition(5), -1);
    EXPECT_EQ(zz::positionOfNamSide(7), -1);
}

TEST(WizardText, PlaceholdersAreFilledInOrder) {
    EXPECT_EQ(zz::fillText("Please close %s before running %s again", {"CDPD Zededar", "Zurazed"}),
              "Please close CDPD Zededar before running Zurazed again");
    EXPECT_EQ(zz::fillText("on %s, attached to %s.", {"COM2", "COM2"}), "on COM2, attached to COM2.");
    EXPECT_EQ(zz::fillText("no placeholder", {"COM2"}), "no placeholder");
    EXPECT_EQ(zz::fillText("%s and %s", {"one"}), "one and %s");
    EXPECT_EQ(zz::fillText("100%% %d", {"x"}), "100% %d");
}

}  // namespace
