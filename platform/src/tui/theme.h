// The look of the screen: a style for each part a window is made of, in colour (16 or 8
// colours, the classic desktop: teal desktop, grey dialogs, blue captions, white fields) or, for
// NO_COLOR and monochrome terminals, with attributes alone.
#pragma once

#include "canvas.h"

namespace zv::tui {

enum class ColourMode { None, Eight, Sixteen };

// Whether colour is wanted: NO_COLOR set to anything but "" turns it off (no-color.org).
bool colourWanted(const char* noColorValue);

enum class Role {
    Desktop,
    Face,          // a dialog's background and its texts
    FaceDisabled,  // greyed text
    CaptionActive,
    CaptionInactive,
    MenuBar,
    MenuSelected,
    MenuDisabled,
    Field,  // edit fields, drop-down lists, list boxes
    FieldReadOnly,
    Selection,  // the selected entry of a list
    Sunken,     // a sunken static box
    Frame,      // group boxes, tab strips, box frames
    Button,
    ProgressEmpty,
    Notification,  // the notification line
    Shadow,
    Count
};

class Theme {
  public:
    explicit Theme(ColourMode mode = ColourMode::None);
    ColourMode mode() const { return mode_; }
    const Style& operator()(Role role) const { return styles_[static_cast<int>(role)]; }
    // The nearest terminal colour of a Windows colour (0x00BBGGRR); kDefault for CLR_DEFAULT.
    int8_t colourOf(COLORREF colour) const;
    // The style that shows the keyboard focus on an element drawn in `base`.
    Style focused(Style base) const;

  private:
    ColourMode mode_;
    Style styles_[static_cast<int>(Role::Count)];
};

}  // namespace zv::tui
