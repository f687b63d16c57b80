// The tui sampler: a program of the suite with one control of every kind, for the terminal
// front end's tests (and for a person who wants to see them). What the user does shows in the
// sunken status line: "model: KT50", "answer: OK", "filled: 50%", ...
#include <cstdio>
#include <string>

#include "sampler_ids.h"
#include "win32.h"

namespace {

constexpr UINT kTrayMessage = WM_APP + 1;
constexpr UINT_PTR kWorkTimer = 1;

HINSTANCE instance = nullptr;
HWND mainWindow = nullptr;
HWND page = nullptr;
HMENU trayMenu = nullptr;
bool busy = false;

void status(const std::string& text) {
    SetDlgItemTextA(page, IDC_STATUS, ("status: " + text).c_str());
}

std::string itemText(HWND control, UINT getText, int index) {
    char text[128] = "";
    SendMessageA(control, getText, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

void command(UINT id, UINT code, HWND control) {
    switch (id) {
        case IDC_MESSAGE:
        case IDM_MESSAGE: {
            int answer =
                MessageBoxA(mainWindow, "Save the changes?", "Sampler", MB_OKCANCEL | MB_ICONQUESTION);
            status(answer == IDOK ? "answer: OK" : "answer: Cancel");
            break;
        }
        case IDC_FILL:
        case IDM_FILL: {
            int position = static_cast<int>(SendDlgItemMessageA(page, IDC_PROGRESS, PBM_GETPOS, 0, 0)) + 50;
            if (position > 100) position = 0;
            SendDlgItemMessageA(page, IDC_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(position), 0);
            status("filled: " + std::to_string(position) + "%");
            break;
        }
        case IDM_WORK:
            busy = true;
            status("working");
            SetTimer(mainWindow, kWorkTimer, 2000, nullptr);
            {
                POINT p;
                GetCursorPos(&p);
                SetCursorPos(p.x + 1, p.y);
            }
            break;
        case IDM_RESTART: {
            // As an installation does: come back once after the restart, then restart Windows.
            char path[MAX_PATH] = "";
            GetModuleFileNameA(nullptr, path, sizeof path);
            std::string command = std::string(path) + " restarted";
            HKEY key;
            if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce",
                                0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS) {
                RegSetValueExA(key, "Sampler", 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                               static_cast<DWORD>(command.size() + 1));
                RegCloseKey(key);
            }
            status(ExitWindowsEx(EWX_REBOOT, 0) ? "restarting" : "restart refused");
            break;
        }
        case IDC_NEXT:
            status("next pressed");
            break;
        case IDM_REFRESH:
            status("refreshed");
            break;
        case IDM_STATUSLINE: {
            HMENU menu = GetMenu(mainWindow);
            bool checked = GetMenuState(menu, IDM_STATUSLINE, MF_BYCOMMAND) & MF_CHECKED;
            CheckMenuItem(menu, IDM_STATUSLINE, MF_BYCOMMAND | (checked ? MF_UNCHECKED : MF_CHECKED));
            status(checked ? "status line off" : "status line on");
            break;
        }
        case IDC_MODEL:
            if (code == CBN_SELCHANGE) {
                int index = static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0));
                status("model: " + itemText(control, CB_GETLBTEXT, index));
            }
            break;
        case IDC_ENTRIES:
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
                int index = static_cast<int>(SendMessageA(control, LB_GETCURSEL, 0, 0));
                status(std::string(code == LBN_DBLCLK ? "opened: " : "entry: ") +
                       itemText(control, LB_GETTEXT, index));
            }
            break;
        case IDC_LOG:
            status(IsDlgButtonChecked(page, IDC_LOG) ? "log on" : "log off");
            break;
        case IDC_SLOW:
            status("speed: slow");
            break;
        case IDC_FAST:
            status("speed: fast");
            break;
        case IDM_TRAY_SHOW:
            status("tray menu: show");
            break;
        case IDCANCEL:
        case IDM_EXIT:
        case IDM_TRAY_EXIT:
            DestroyWindow(mainWindow);
            break;
        default:
            break;
    }
}

INT_PTR CALLBACK pageProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_COMMAND:
            command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return TRUE;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header && header->code == TCN_SELCHANGE) {
                int index = static_cast<int>(SendMessageA(header->hwndFrom, TCM_GETCURSEL, 0, 0));
                char text[64] = "";
                TCITEMA item{};
                item.mask = TCIF_TEXT;
                item.pszText = text;
                item.cchTextMax = sizeof text;
                SendMessageA(header->hwndFrom, TCM_GETITEMA, static_cast<WPARAM>(index),
                             reinterpret_cast<LPARAM>(&item));
                status(std::string("tab: ") + text);
            }
            return TRUE;
        }
        case WM_SETCURSOR:
            if (busy) {
                SetCursor(LoadCursorA(nullptr, IDC_WAIT));
                SetWindowLongPtrA(page, DWLP_MSGRESULT, TRUE);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

LRESULT CALLBACK mainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    static HWND savedFocus = nullptr;
    switch (message) {
        case WM_ACTIVATE:
            // The focus goes back to the page's control that had it, as the suite's programs do.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(page, focus)) savedFocus = focus;
            } else if (page) {
                SetFocus(savedFocus && IsWindow(savedFocus) ? savedFocus : GetDlgItem(page, IDC_NEXT));
            }
            return 0;
        case WM_COMMAND:
            command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_TIMER:
            if (wParam == kWorkTimer) {
                KillTimer(window, kWorkTimer);
                busy = false;
                status("work done");
            }
            return 0;
        case kTrayMessage:
            if (lParam == WM_LBUTTONDBLCLK) status("tray: double click");
            if (lParam == WM_RBUTTONUP) {
                POINT p;
                GetCursorPos(&p);
                SetForegroundWindow(window);
                TrackPopupMenu(GetSubMenu(trayMenu, 0), TPM_RIGHTALIGN | TPM_BOTTOMALIGN, p.x, p.y, 0, window,
                               nullptr);
            }
            return 0;
        case WM_DESTROY: {
            NOTIFYICONDATAA icon{};
            icon.cbSize = sizeof icon;
            icon.hWnd = window;
            icon.uID = 1;
            Shell_NotifyIconA(NIM_DELETE, &icon);
            PostQuitMessage(0);
            return 0;
        }
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

void fill() {
    for (const char* model : {"KT40", "KT45", "KT50", "RV60", "RV70", "RV80"})
        SendDlgItemMessageA(page, IDC_MODEL, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(model));
    SendDlgItemMessageA(page, IDC_MODEL, CB_SETCURSEL, 0, 0);
    for (int i = 1; i <= 12; ++i) {
        std::string entry = "Entry " + std::to_string(i);
        SendDlgItemMessageA(page, IDC_ENTRIES, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    const char* tabs[] = {"General", "Accounts", "Advanced"};
    for (int i = 0; i < 3; ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(tabs[i]);
        SendDlgItemMessageA(page, IDC_TABS, TCM_INSERTITEMA, static_cast<WPARAM>(i),
                            reinterpret_cast<LPARAM>(&item));
    }
    CheckRadioButton(page, IDC_SLOW, IDC_FAST, IDC_SLOW);
    SendDlgItemMessageA(page, IDC_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    SendDlgItemMessageA(page, IDC_PROGRESS, PBM_SETBARCOLOR, 0, RGB(0, 128, 0));
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR commandLine, int show) {
    instance = hInstance;
    WNDCLASSA wc{};
    wc.lpfnWndProc = mainProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "TuiSampler";
    wc.lpszMenuName = MAKEINTRESOURCEA(IDM_MAIN);
    RegisterClassA(&wc);
    mainWindow = CreateWindowExA(0, "TuiSampler", "Sampler", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                                 CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, nullptr);
    if (!mainWindow) return 1;
    page = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_SAMPLER), mainWindow, pageProc, 0);
    if (!page) return 1;
    RECT r;
    GetWindowRect(page, &r);
    RECT outer{0, 0, r.right - r.left, r.bottom - r.top};
    AdjustWindowRectEx(&outer, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, TRUE, 0);
    SetWindowPos(mainWindow, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    fill();
    trayMenu = LoadMenuA(instance, MAKEINTRESOURCEA(IDM_TRAY));
    NOTIFYICONDATAA icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = mainWindow;
    icon.uID = 1;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    icon.uCallbackMessage = kTrayMessage;
    icon.hIcon =
        static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDB_PASSED), IMAGE_BITMAP, 0, 0, 0));
    std::snprintf(icon.szTip, sizeof icon.szTip, "Sampler is running");
    Shell_NotifyIconA(NIM_ADD, &icon);
    ShowWindow(page, SW_SHOW);
    ShowWindow(mainWindow, show);
    SetFocus(GetDlgItem(page, IDC_NEXT));
    if (commandLine && std::string(commandLine) == "restarted") status("restarted");
    HACCEL keys = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_KEYS));
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (TranslateAcceleratorA(mainWindow, keys, &msg)) continue;
        if (IsDialogMessageA(page, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
