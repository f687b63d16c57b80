#include "theme.h"

#include <climits>

namespace zv::tui {

bool colourWanted(const char* noColorValue) {
    return !noColorValue || !*noColorValue;
}

Theme::Theme(ColourMode mode) : mode_(mode) {
    auto set = [&](Role role, Style style) { styles_[static_cast<int>(role)] = style; };
    if (mode == ColourMode::None) {
        set(Role::Desktop, {});
        set(Role::Face, {});
        set(Role::FaceDisabled, {kDefault, kDefault, kDim});
        set(Role::CaptionActive, {kDefault, kDefault, kReverse | kBold});
        set(Role::CaptionInactive, {kDefault, kDefault, kReverse | kDim});
        set(Role::MenuBar, {});
        set(Role::MenuSelected, {kDefault, kDefault, kReverse});
        set(Role::MenuDisabled, {kDefault, kDefault, kDim});
        set(Role::Field, {kDefault, kDefault, kUnderline});
        set(Role::FieldReadOnly, {});
        set(Role::Selection, {kDefault, kDefault, kReverse});
        set(Role::Sunken, {});
        set(Role::Frame, {});
        set(Role::Button, {});
        set(Role::ProgressEmpty, {});
        set(Role::Notification, {kDefault, kDefault, kReverse});
        set(Role::Shadow, {});
        return;
    }
    bool bright = mode == ColourMode::Sixteen;
    int8_t paper = bright ? kBrightWhite : kWhite;
    int8_t greyText = bright ? kGrey : kBlack;
    set(Role::Desktop, {kBlack, kCyan, 0});
    set(Role::Face, {kBlack, kWhite, 0});
    set(Role::FaceDisabled, {greyText, kWhite, static_cast<uint8_t>(bright ? 0 : kDim)});
    set(Role::CaptionActive, {kBrightWhite, kBlue, kBold});
    set(Role::CaptionInactive, {kWhite, bright ? kGrey : kBlack, 0});
    set(Role::MenuBar, {kBlack, kWhite, 0});
    set(Role::MenuSelected, {kBrightWhite, kBlue, 0});
    set(Role::MenuDisabled, {greyText, kWhite, static_cast<uint8_t>(bright ? 0 : kDim)});
    set(Role::Field, {kBlack, bright ? paper : kCyan, 0});
    set(Role::FieldReadOnly, {kBlack, kWhite, 0});
    set(Role::Selection, {kBrightWhite, kBlue, 0});
    set(Role::Sunken, {kBlack, bright ? paper : kWhite, 0});
    set(Role::Frame, {greyText, kWhite, 0});
    set(Role::Button, {kBlack, kWhite, 0});
    set(Role::ProgressEmpty, {greyText, bright ? paper : kWhite, 0});
    set(Role::Notification, {kBlack, kWhite, 0});
    set(Role::Shadow, {kBlack, kBlack, 0});
}

int8_t Theme::colourOf(COLORREF colour) const {
    if (colour == 0xFF000000 || colour == 0xFFFFFFFF) return kDefault;
    int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    static const int palette[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                       {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                       {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                       {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    int count = mode_ == ColourMode::Sixteen ? 16 : 8;
    int best = 0, bestDistance = INT_MAX;
    for (int i = 0; i < count; ++i) {
        int dr = r - palette[i][0], dg = g - palette[i][1], db = b - palette[i][2];
        int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<int8_t>(best);
}

Style Theme::focused(Style base) const {
    if (mode_ == ColourMode::None) {
        base.attrs = static_cast<uint8_t>((base.attrs & ~kUnderline) | kReverse);
        return base;
    }
    return Style{kBrightWhite, kBlue, static_cast<uint8_t>(base.attrs & kBold)};
}

}  // namespace zv::tui
