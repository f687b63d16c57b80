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
