// The process's window state: classes, windows and their relations, guarded by one lock.
//
// Every field of a Window (control state included) is read and written under stateMutex(), so
// that automation and the front end can read the tree from their own threads. The lock is never
// held while a window procedure runs or while a message is sent.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "win32.h"

namespace zv::win {

std::recursive_mutex& stateMutex();
using StateLock = std::lock_guard<std::recursive_mutex>;

// Per-window data of a control class (items of a list, check state, range of a bar, ...).
struct ControlData {
    virtual ~ControlData() = default;
};

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;      // text name, or "" with menuId
    UINT_PTR menuId = 0;
    bool system = false;       // registered by the layer (controls, dialogs)
    ATOM atom = 0;
};

struct Window {
    HWND handle = nullptr;
    DWORD threadId = 0;
    std::shared_ptr<WindowClass> windowClass;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // child windows only
    HWND owner = nullptr;   // top-level windows only
    RECT rect{};            // parent's client coordinates for a child, screen for a top-level window
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    UINT_PTR id = 0;        // control id of a child window
    HMENU menu = nullptr;   // menu bar of a top-level window
    LONG_PTR userData = 0;
    std::vector<char> extra;   // cbWndExtra bytes; dialogs keep DWLP_* here
    std::vector<HWND> children;  // in z-order, top first (creation order)
    HICON smallIcon = nullptr;
    HICON bigIcon = nullptr;
    bool destroying = false;
    bool created = false;      // WM_CREATE has returned
    bool minimized = false;
    bool maximized = false;

    // Dialogs.
    bool isDialog = false;
    DLGPROC dialogProc = nullptr;
    bool dialogEnded = false;
    bool modal = false;
    INT_PTR dialogResult = 0;
    HWND savedFocus = nullptr;
    UINT defaultId = IDOK;

    // Message boxes (dialogs made by MessageBoxA).
    bool isMessageBox = false;
    UINT messageBoxType = 0;

    std::shared_ptr<ControlData> control;
};

using WindowPtr = std::shared_ptr<Window>;

// --- under stateMutex() ---
WindowPtr findWindowLocked(HWND window);
// The live window or nullptr (takes the lock itself).
WindowPtr findWindow(HWND window);
HWND allocateHandle();
void insertWindowLocked(const WindowPtr& window);
void eraseWindowLocked(HWND window);
// Top-level windows of the process, top of the z-order first.
std::vector<HWND>& topLevelOrderLocked();
// Every window of the process (any order).
std::vector<WindowPtr> allWindowsLocked();

bool isLocalHandle(HWND window);
DWORD processOfHandle(HWND window);

std::shared_ptr<WindowClass> findClassLocked(const std::string& name);
ATOM registerClassLocked(const std::shared_ptr<WindowClass>& windowClass);
bool unregisterClassLocked(const std::string& name);

// Screen coordinates of a window's rectangle and of its client area.
RECT screenRectLocked(const Window& window);
RECT clientRectLocked(const Window& window);      // client coordinates (0,0 at top left)
POINT clientOriginLocked(const Window& window);   // screen position of the client area
bool isVisibleLocked(const Window& window);       // itself and every ancestor visible
bool isEnabledLocked(const Window& window);       // itself enabled (WS_DISABLED clear)
bool isDescendantLocked(HWND ancestor, HWND window);
HWND topLevelOfLocked(HWND window);

// Calls the window's procedure on the calling thread (no lock held); 0 for a dead window.
LRESULT callProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Control data of the given type, or nullptr.
template <class T>
std::shared_ptr<T> controlDataLocked(const Window& window) {
    return std::dynamic_pointer_cast<T>(window.control);
}

// Case-insensitive comparison of class names.
bool sameName(const std::string& a, const std::string& b);

}  // namespace zv::win
