// The main window: its class, its procedure and the message loop.
#include "page_manager.h"
#include "wizard_shell.h"
#include "wizard_state.h"
#include "wizard_text.h"
#include "zurazed_ids.h"

namespace zz {

ATOM registerWindowClass(HINSTANCE instance) {
    WizardState& state = wizard();
    copyText(state.className, loadText(kStrClassName));
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = WndProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kIconProgram));
    windowClass.hCursor = nullptr;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = state.className;
    return RegisterClassA(&windowClass);
}

LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PageManager* pages = PageManager::instance();
    switch (message) {
    case WM_ACTIVATE:
        if (pages) pages->activate(LOWORD(wParam) != 0);
        return 0;
    case WM_CLOSE:
        PostMessageA(window, WM_COMMAND, kIdCancel, 0);
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kIdCancel:
            if (pages) pages->destroyPages();
            break;
        case kIdNext:
            OutputDebugStringA("WndProc: got IDNEXT\r\n");
            break;
        case kIdHelpCommand:
            OutputDebugStringA("WndProc: got IDHELP\r\n");
            break;
        default:
            break;
        }
        return 0;
    case WM_HELP:
        return 0;
    case WM_DESTROY:
        wizard().hMainWnd = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

int runMessageLoop(HINSTANCE instance, PageManager& pages) {
    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(kAccelerators));
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (TranslateAcceleratorA(wizard().hMainWnd, accelerators, &message)) continue;
        if (pages.filterDialogMessage(&message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace zz
