// The Windows shell: opening a document or a folder with ShellExecuteA.
#pragma once

#include "win32_window.h"

// ShellExecuteA results at or below 32 are errors.
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

// Only the verb "open" (or null, which means "open") of a folder is carried out: the folder is
// opened with the desktop's opener when there is a desktop, and the request is always written to
// the debug trace ("ShellExecute: open <path>"). Returns a value above 32 on success;
// SE_ERR_FNF (or SE_ERR_PNF when its parent is missing too) for a folder that does not exist,
// SE_ERR_NOASSOC for another verb or a file that is not a folder.
HINSTANCE WINAPI ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                               INT show);

#define ShellExecute ShellExecuteA

// ---- Notification area ("tray") ----------------------------------------------------------------
#define NIM_ADD 0x00000000
#define NIM_MODIFY 0x00000001
#define NIM_DELETE 0x00000002

#define NIF_MESSAGE 0x00000001
#define NIF_ICON 0x00000002
#define NIF_TIP 0x00000004

// The original (version 1) record: the tool tip holds at most 63 characters.
typedef struct _NOTIFYICONDATAA {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    CHAR szTip[64];
} NOTIFYICONDATAA, *PNOTIFYICONDATAA;
typedef NOTIFYICONDATAA NOTIFYICONDATA;

// Adds, changes or removes the icon that `data` names by window and id; the fields of uFlags are
// taken. NIM_ADD fails for an icon that exists or a window that does not; NIM_MODIFY and
// NIM_DELETE fail for an icon that does not exist. The front end shows the icons and sends the
// owner its callback message (wParam = id, lParam = the mouse message: WM_LBUTTONDBLCLK,
// WM_RBUTTONDOWN, ...) when the user acts on one.
BOOL WINAPI Shell_NotifyIconA(DWORD message, PNOTIFYICONDATAA data);

#define Shell_NotifyIcon Shell_NotifyIconA
