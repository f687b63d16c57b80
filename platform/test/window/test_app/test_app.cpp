// A small program of the suite for the window tests that need real processes:
//   test_app first TITLE    a hidden window of class "ZvTestApp" (with a menu) that ends when it
//                           is closed or its File Exit is chosen
//   test_app second TITLE   finds that window by class and title, restores it and brings it
//                           to the front (exit 0), or exits 1 when there is none
//   test_app closer TITLE   sends WM_CLOSE to that window (exit 0), or exits 1
//   test_app wizard         a two-page wizard ("ZvTestWizard") for zvui to drive
#include <cstring>
#include <string>

#include "test_ids.h"
#include "win32.h"

namespace {

LRESULT CALLBACK firstProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND && LOWORD(wp) == IDM_FILE_EXIT) {
        DestroyWindow(w);
        return 0;
    }
    if (m == WM_DESTROY) {
        PostQuitMessage(3);
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

int runLoop(HWND dialogA = nullptr, HWND dialogB = nullptr) {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (dialogA && IsDialogMessageA(dialogA, &msg)) continue;
        if (dialogB && IsDialogMessageA(dialogB, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

int first(HINSTANCE instance, const std::string& title) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = firstProc;
    wc.hInstance = instance;
    wc.lpszClassName = "ZvTestApp";
    wc.lpszMenuName = MAKEINTRESOURCEA(IDM_MAIN);
    RegisterClassA(&wc);
    HWND w = CreateWindowExA(0, "ZvTestApp", title.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 300, 200,
                             nullptr, nullptr, instance, nullptr);
    return w ? runLoop() : 2;
}

// ---- the wizard ----
HWND mainWindow = nullptr;
HWND pageOne = nullptr;
HWND pageTwo = nullptr;

void showPage(HWND page) {
    ShowWindow(page == pageOne ? pageTwo : pageOne, SW_HIDE);
    ShowWindow(page, SW_SHOW);
    SetFocus(GetDlgItem(page, IDC_NEXT));
}

INT_PTR CALLBACK pageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_NEXT:
        if (dialog == pageOne) {
            if (IsDlgButtonChecked(dialog, IDC_AGREE) == BST_CHECKED) showPage(pageTwo);
        } else if (MessageBoxA(mainWindow, "Finish the test?", "Test Wizard", MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
            DestroyWindow(mainWindow);
        }
        return TRUE;
    case IDC_BACK:
        if (dialog == pageTwo) showPage(pageOne);
        return TRUE;
    case IDCANCEL: DestroyWindow(mainWindow); return TRUE;
    case IDC_MODEL:
        if (HIWORD(wParam) == CBN_SELCHANGE) {
            char model[16];
            GetDlgItemTextA(dialog, IDC_MODEL, model, sizeof model);
            std::string line = std::string("Model ") + model;
            SendDlgItemMessageA(dialog, IDC_EVENTS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
            SetDlgItemTextA(dialog, IDC_STATUS, line.c_str());
        }
        return TRUE;
    default: return FALSE;
    }
}

LRESULT CALLBACK wizardProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

int wizard(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = wizardProc;
    wc.hInstance = instance;
    wc.lpszClassName = "ZvTestWizard";
    RegisterClassA(&wc);
    mainWindow = CreateWindowExA(0, "ZvTestWizard", "Test Wizard", WS_VISIBLE | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT,
                                 CW_USEDEFAULT, 640, 400, nullptr, nullptr, instance, nullptr);
    pageOne = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_PAGE_ONE), mainWindow, pageProc, 0);
    pageTwo = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_PAGE_TWO), mainWindow, pageProc, 0);
    if (!mainWindow || !pageOne || !pageTwo) return 2;
    for (const char* model : {"KT40", "KT45", "KT50"})
        SendDlgItemMessageA(pageTwo, IDC_MODEL, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(model));
    SendDlgItemMessageA(pageTwo, IDC_EVENTS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Started"));
    SendDlgItemMessageA(pageTwo, IDC_PROGRESS, PBM_SETPOS, 40, 0);
    showPage(pageOne);
    return runLoop(pageOne, pageTwo);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    std::string line = commandLine ? commandLine : "";
    std::string mode = line.substr(0, line.find(' '));
    std::string title = line.find(' ') == std::string::npos ? "" : line.substr(line.find(' ') + 1);
    if (title.size() >= 2 && title.front() == '"' && title.back() == '"') title = title.substr(1, title.size() - 2);
    if (mode == "first") return first(instance, title);
    if (mode == "wizard") return wizard(instance);
    // Class names are found without regard to case.
    HWND other = FindWindowA(mode == "second" ? "zvtestapp" : "ZVTESTAPP", title.c_str());
    if (!other) return 1;
    if (mode == "second") {
        ShowWindow(other, SW_SHOWNORMAL);
        return SetForegroundWindow(other) ? 0 : 4;
    }
    if (mode == "closer") return SendMessageA(other, WM_CLOSE, 0, 0) == 0 ? 0 : 5;
    return 6;
}
