// Ids of the window layer's test resources (shared by the script and the tests).
#define IDD_PAGE_ONE 201
#define IDD_PAGE_TWO 202
#define IDD_QUESTION 203
#define IDD_CONTROLS 204
#define IDM_MAIN 300
#define IDA_MAIN 310
#define IDI_CHECK 320
#define IDB_CHECK 321
#define IDS_TITLE 400
#define IDS_QUOTED 401

#define IDC_NEXT 121
#define IDC_BACK 120
#define IDC_NAME 1001
#define IDC_OPTION_A 1002
#define IDC_OPTION_B 1003
#define IDC_AGREE 1004
#define IDC_MODEL 1005
#define IDC_EVENTS 1006
#define IDC_PROGRESS 1007
#define IDC_STATUS 1008
#define IDC_LOGO 1009
#define IDC_TABS 1010
#define IDC_TOGGLE 1011

#define IDM_FILE_EXIT 105
#define IDM_VIEW_LOG 32780
#define IDM_VIEW_VERBOSE 32786
