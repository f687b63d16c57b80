// The XPM reader: colours, transparency and malformed images.
#include <gtest/gtest.h>

#include "xpm_image.h"

namespace {

TEST(XpmImageTest, ReadsColoursTransparencyAndTwoCharacterPixels) {
    std::string error;
    auto p = zv::rcc::parseXpm("\"3 2 3 2\",\n\"..\tc None\",\n\"gg c #00FF00\",\n\"rr c red\",\n\"..ggrr\",\n\"rrgg..\"", error);
    ASSERT_TRUE(p) << error;
    EXPECT_EQ(p->width, 3);
    EXPECT_EQ(p->height, 2);
    EXPECT_EQ(p->pixels, (std::vector<uint32_t>{0, 0xFF00FF00u, 0xFFFF0000u, 0xFFFF0000u, 0xFF00FF00u, 0}));
}

TEST(XpmImageTest, RefusesMalformedImages) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"nothing", "no header"},
        {"\"2 x 1 1\"", "bad XPM header"},
        {"\"2 1 1 1\", \". c #123456\"", "fewer lines"},
        {"\"2 1 1 1\", \". c chartreuse-ish\", \"..\"", "unknown colour"},
        {"\"2 1 1 1\", \". c None\", \".\"", "row 1 is too short"},
        {"\"2 1 1 1\", \". c None\", \".#\"", "does not define"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(zv::rcc::parseXpm(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
}

}  // namespace
