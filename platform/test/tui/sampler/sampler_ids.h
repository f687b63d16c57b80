// Ids of the tui sampler's resources.
#pragma once

#define IDI_SAMPLER 100
#define IDB_PENDING 101
#define IDB_RUNNING 102
#define IDB_PASSED 103
#define IDB_FAILED 104
#define IDM_MAIN 110
#define IDR_KEYS 111
#define IDM_TRAY 112

#define IDD_SAMPLER 200

#define IDC_MODEL 1001
#define IDC_NAME 1002
#define IDC_LOG 1003
#define IDC_SLOW 1004
#define IDC_FAST 1005
#define IDC_ENTRIES 1006
#define IDC_TABS 1007
#define IDC_STATUS 1008
#define IDC_PROGRESS 1009
#define IDC_MESSAGE 1010
#define IDC_FILL 1011
#define IDC_NEXT 1012
#define IDC_STEP1 1021
#define IDC_STEP2 1022
#define IDC_STEP3 1023
#define IDC_STEP4 1024
#define IDC_LOGO 1030

#define IDM_MESSAGE 40001
#define IDM_FILL 40002
#define IDM_WORK 40003
#define IDM_EXIT 40004
#define IDM_STATUSLINE 40005
#define IDM_REFRESH 40006
#define IDM_TRAY_SHOW 40007
#define IDM_TRAY_EXIT 40008
#define IDM_RESTART 40009
