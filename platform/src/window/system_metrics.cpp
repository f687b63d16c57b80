// Screen size, system metrics, the work area and system colours. Metrics are whole character
// cells of the front end (8 x 16 pixels).
#include "non_client.h"
#include "zv/front_end.h"

using namespace zv::win;

int WINAPI GetSystemMetrics(int index) {
    SIZE screen = zv::frontEnd().screenSize();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED:
    case SM_CXMAXTRACK: return screen.cx;
    case SM_CYSCREEN:
    case SM_CYMAXIMIZED:
    case SM_CYMAXTRACK: return screen.cy;
    case SM_CYFULLSCREEN: return screen.cy - zv::frontEnd().reservedBottom() - kCellHeight;
    case SM_CYBORDER:
    case SM_CYFIXEDFRAME:
    case SM_CYFRAME: return zv::frontEnd().frameSize().cy;
    case SM_CXBORDER:
    case SM_CXFIXEDFRAME:
    case SM_CXFRAME: return zv::frontEnd().frameSize().cx;
    case SM_CYCAPTION:
    case SM_CYMENU:
    case SM_CYSMCAPTION:
    case SM_CYEDGE:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CYSIZE: return kCellHeight;
    case SM_CXEDGE:
    case SM_CXVSCROLL:
    case SM_CXHTHUMB:
    case SM_CXSIZE: return kCellWidth;
    case SM_CXICON:
    case SM_CXCURSOR: return 4 * kCellWidth;
    case SM_CYICON:
    case SM_CYCURSOR: return 2 * kCellHeight;
    case SM_CXSMICON: return 2 * kCellWidth;
    case SM_CYSMICON: return kCellHeight;
    case SM_CXMIN:
    case SM_CXMINTRACK: return 12 * kCellWidth;
    case SM_CYMIN:
    case SM_CYMINTRACK: return 2 * kCellHeight;
    case SM_CXDOUBLECLK: return kCellWidth;
    case SM_CYDOUBLECLK: return kCellHeight;
    case SM_MOUSEPRESENT: return 1;
    case SM_CYVSCROLL: return kCellHeight;
    case SM_CXHSCROLL: return kCellWidth;
    case SM_DEBUG:
    case SM_SWAPBUTTON:
    case SM_CLEANBOOT: return 0;
    default: return 0;
    }
}

BOOL WINAPI SystemParametersInfoA(UINT action, UINT, PVOID param, UINT) {
    if (action == SPI_GETWORKAREA && param) {
        SIZE screen = zv::frontEnd().screenSize();
        *static_cast<RECT*>(param) = RECT{0, 0, screen.cx, screen.cy - zv::frontEnd().reservedBottom()};
        return TRUE;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// The classic Windows colour scheme.
DWORD WINAPI GetSysColor(int index) {
    switch (index) {
    case COLOR_SCROLLBAR: return RGB(192, 192, 192);
    case COLOR_BACKGROUND: return RGB(0, 128, 128);
    case COLOR_ACTIVECAPTION: return RGB(0, 0, 128);
    case COLOR_INACTIVECAPTION: return RGB(128, 128, 128);
    case COLOR_MENU: return RGB(192, 192, 192);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(0, 0, 0);
    case COLOR_MENUTEXT: return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT: return RGB(255, 255, 255);
    case COLOR_ACTIVEBORDER: return RGB(192, 192, 192);
    case COLOR_INACTIVEBORDER: return RGB(192, 192, 192);
    case COLOR_APPWORKSPACE: return RGB(128, 128, 128);
    case COLOR_HIGHLIGHT: return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(192, 192, 192);
    case COLOR_BTNSHADOW: return RGB(128, 128, 128);
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_INACTIVECAPTIONTEXT: return RGB(192, 192, 192);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(0, 0, 0);
    case COLOR_3DLIGHT: return RGB(223, 223, 223);
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    default: return 0;
    }
}

BOOL WINAPI MessageBeep(UINT) { return TRUE; }
