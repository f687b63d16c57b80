// The layer's own window classes: dialogs ("#32770") and the controls. Each control kind lives
// in its own file with its procedure and its state.
#pragma once

#include <string>
#include <vector>

#include "window_state.h"

namespace zv::win {

// Registers the classes below once per process (before the first window is made).
void ensureSystemClasses();

LRESULT CALLBACK buttonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK staticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK editProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK comboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK listBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK progressProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK tabControlProc(HWND, UINT, WPARAM, LPARAM);

// WM_COMMAND with a notification from a control to its parent.
void notifyParent(HWND control, WORD code);

// State of the controls, read by automation under the state lock.
struct ButtonData : ControlData {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    HANDLE image = nullptr;
    UINT imageType = IMAGE_BITMAP;
};

struct StaticData : ControlData {
    HANDLE image = nullptr;
    UINT imageType = IMAGE_ICON;
};

struct EditData : ControlData {
    int selStart = 0;
    int selEnd = 0;
    size_t limit = 30000;
    bool modified = false;
};

// Items of a list box or of a combo box's list.
struct ListData : ControlData {
    std::vector<std::string> items;
    std::vector<LPARAM> data;
    int selection = -1;
    int top = 0;
    bool dropped = false;
};

struct ProgressData : ControlData {
    int low = 0;
    int high = 100;
    int position = 0;
    int step = 10;
    COLORREF barColour = 0xFF000000;  // CLR_DEFAULT
    COLORREF backColour = 0xFF000000;
};

struct TabData : ControlData {
    struct Item {
        std::string text;
        LPARAM param = 0;
        int image = -1;
    };
    std::vector<Item> items;
    int selection = -1;
    int focus = -1;
};

// A tab chosen by the user: TCN_SELCHANGING (which may refuse), the selection, TCN_SELCHANGE.
bool selectTabByUser(HWND tabControl, int index);

// Kinds of buttons by style.
UINT buttonType(DWORD style);
bool isCheckable(DWORD style);

}  // namespace zv::win
