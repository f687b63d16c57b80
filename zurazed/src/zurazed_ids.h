// The wizard's numbers: string ids of its string table, resource ids of its dialogs, icons,
// bitmaps and accelerators, control ids of its pages, and the messages it sends itself.
// The resource script (zurazed.rc) uses the same values.
#pragma once

#include "win32.h"

namespace zz {

// ---- Strings --------------------------------------------------------------------------------
inline constexpr UINT kStrClassName = 11001;          // "Zurazed"
inline constexpr UINT kStrWindowTitle = 11002;        // "Zurazed"
inline constexpr UINT kStrVersion = 11003;            // "4.3.1"
inline constexpr UINT kStrCaption = 11004;            // "Zurazed"
inline constexpr UINT kStrCdpdCarrierFile = 11006;    // "CdpdCarriers.txt"
inline constexpr UINT kStrVersionLabel = 11201;       // "Version: "
inline constexpr UINT kStrSideAOnly = 11204;
inline constexpr UINT kStrSideBOnly = 11205;
inline constexpr UINT kStrInvalidNei = 11206;
inline constexpr UINT kStrInvalidDns = 11207;
inline constexpr UINT kStrLinkOpenFailed = 11401;
inline constexpr UINT kStrZededarClass = 11406;       // "ZEDEDAR300"
inline constexpr UINT kStrZededarName = 11407;        // "CDPD Zededar"
inline constexpr UINT kStrToolkitClass = 11408;       // "Toolkit"
inline constexpr UINT kStrToolkitName = 11409;        // "Toolkit"
inline constexpr UINT kStrPleaseClose = 11410;        // "Please close %s before running %s again"
inline constexpr UINT kStrAutoDetect = 11411;
inline constexpr UINT kStrCom1 = 11412;               // "COM1" ... 11419 "COM8"
inline constexpr UINT kStrCom8 = 11419;
inline constexpr UINT kStrSideAPreferred = 11421;
inline constexpr UINT kStrSideBPreferred = 11422;
inline constexpr UINT kStrCscPassedNext = 11440;
inline constexpr UINT kStrFirstModel = 11441;         // "Rovederir 50" ... 11447 "RV80"
inline constexpr UINT kStrLastModel = 11447;
inline constexpr UINT kStrLocateOnePort = 11448;
inline constexpr UINT kStrStatusCaption = 11449;      // "Status:"
inline constexpr UINT kStrCdpdCarrierPrompt = 11450;
inline constexpr UINT kStrCscCarrierPrompt = 11451;
inline constexpr UINT kStrCannotOpenPort = 11452;
inline constexpr UINT kStrNoAnswer = 11453;
inline constexpr UINT kStrWrongModel = 11454;
inline constexpr UINT kStrCdpdModeRefused = 11455;
inline constexpr UINT kStrUnknownOs = 11456;
inline constexpr UINT kStrNoModemProfile = 11457;
inline constexpr UINT kStrCreateProfileFailed = 11458;
inline constexpr UINT kStrCdpdDialFailed = 11459;
inline constexpr UINT kStrCdpdNoChannel = 11460;
inline constexpr UINT kStrCdpdNotRegistered = 11461;
inline constexpr UINT kStrCdpdNoPing = 11462;
inline constexpr UINT kStrNotFoundOnAnyPort = 11466;
inline constexpr UINT kStrInvalidNam = 11467;
inline constexpr UINT kStrInvalidSystemId = 11468;
inline constexpr UINT kStrCscTestTextFinish = 11469;
inline constexpr UINT kStrCscTestTextNext = 11470;
inline constexpr UINT kStrEnterPhoneNumber = 11471;
inline constexpr UINT kStrCscModeFailed = 11472;
inline constexpr UINT kStrCscNoService = 11473;
inline constexpr UINT kStrCscDialFailed = 11474;
inline constexpr UINT kStrCarrierNotListed = 11475;
inline constexpr UINT kStrCscCarrierFile = 11476;     // "CscCarriers.txt"
inline constexpr UINT kStrFolderNt4 = 11477;
inline constexpr UINT kStrFolder9x = 11478;
inline constexpr UINT kStrCscPassedFinish = 11479;
inline constexpr UINT kStrSideHomeOnly = 11480;
inline constexpr UINT kStrRestartMessage = 11481;
inline constexpr UINT kStrExplainDial = 11482;
inline constexpr UINT kStrExplainChannel = 11483;
inline constexpr UINT kStrExplainRegistration = 11484;
inline constexpr UINT kStrExplainPing = 11485;
inline constexpr UINT kStrExplainCscMode = 11486;
inline constexpr UINT kStrExplainCscService = 11487;
inline constexpr UINT kStrExplainCscDial = 11488;
inline constexpr UINT kStrCdpdPassed = 11489;
inline constexpr UINT kStrInstruction = 11490;
inline constexpr UINT kStrInstructionNt4 = 11491;
inline constexpr UINT kStrSaving = 11492;
inline constexpr UINT kStrUpdatingRegistry = 11494;
inline constexpr UINT kStrCheckingProfile = 11495;
inline constexpr UINT kStrGathering = 11496;
inline constexpr UINT kStrCdpdTestText = 11504;
inline constexpr UINT kStrFolder2k = 11506;
inline constexpr UINT kStrLocateAutomatic = 11507;
inline constexpr UINT kStrCscMonitorClass = 11508;    // "CSC application"
inline constexpr UINT kStrCscMonitorName = 11509;     // "CSC Zededar"
inline constexpr UINT kStrNoAdminRights = 11510;

// Caption of the administrator message (not in the string table).
inline constexpr const char kIllegalOperationCaption[] = "Illegal Operation";

// ---- Resources ------------------------------------------------------------------------------
inline constexpr WORD kIconProgram = 100;
inline constexpr WORD kIconLogo = 431;
inline constexpr int kLogoWidth = 149;
inline constexpr int kLogoHeight = 22;
inline constexpr int kSmallIconSize = 16;
inline constexpr WORD kBitmapPending = 403;
inline constexpr WORD kBitmapPassed = 404;
inline constexpr WORD kBitmapFailed = 405;
inline constexpr WORD kBitmapInProgress = 406;
inline constexpr WORD kAccelerators = 428;

inline constexpr WORD kDlgModemPage = 409;
inline constexpr WORD kDlgLogonQuestion = 412;
inline constexpr WORD kDlgCdpdTestPage = 415;
inline constexpr WORD kDlgModeChoicePage = 416;
inline constexpr WORD kDlgCscTestPage = 419;
inline constexpr WORD kDlgCdpdSetupPage = 424;
inline constexpr WORD kDlgCscSetupPage = 425;
inline constexpr WORD kDlgExplanation = 429;
inline constexpr WORD kDlgProtocolChoice = 432;

// ---- Commands and controls shared by the pages ------------------------------------------------
inline constexpr int kIdCancel = 2;        // IDCANCEL
inline constexpr int kIdHelpCommand = 9;   // IDHELP, the system's Help command
inline constexpr int kIdBack = 120;
inline constexpr int kIdNext = 121;        // "&Next >" or "&Finish"
inline constexpr int kIdCdpdRunTest = 122;
inline constexpr int kIdLogo = 1104;

// ---- Modem page (409) -------------------------------------------------------------------------
inline constexpr int kIdVersion = 1021;
inline constexpr int kIdPortList = 1031;
inline constexpr int kIdModelList = 1032;
inline constexpr int kIdInstruction = 1066;
inline constexpr int kIdStatusCaption = 1071;
inline constexpr int kIdStatusText = 1072;
inline constexpr int kIdMessageText = 1073;
inline constexpr int kIdProgress = 1074;

// ---- Mode choice page (416) -------------------------------------------------------------------
inline constexpr int kIdModeBoth = 1055;
inline constexpr int kIdModeCscOnly = 1056;
inline constexpr int kIdModeCdpdOnly = 1057;

// ---- CDPD setup page (424) --------------------------------------------------------------------
inline constexpr int kIdCdpdNei = 1016;
inline constexpr int kIdCdpdCarrierList = 1017;
inline constexpr int kIdCdpdDns = 1018;
inline constexpr int kIdCdpdSide = 1019;
inline constexpr int kIdCarrierText = 1048;   // both setup pages
inline constexpr int kIdCdpdEid = 1090;
inline constexpr int kIdCdpdModemTestLabel = 1091;
inline constexpr int kIdCdpdTestText = 1092;

// ---- CDPD test page (415) ---------------------------------------------------------------------
inline constexpr int kIdCdpdStepDial = 1019;
inline constexpr int kIdCdpdStepChannel = 1020;
inline constexpr int kIdCdpdStepRegister = 1021;
inline constexpr int kIdCdpdStepPing = 1022;
inline constexpr int kIdCdpdSignalValue = 1004;
inline constexpr int kIdCdpdChannelValue = 1006;
inline constexpr int kIdCdpdResultText = 1093;
inline constexpr int kIdCdpdSignalLabel = 1095;
inline constexpr int kIdCdpdChannelLabel = 1096;
inline constexpr int kIdCdpdHelp = 1054;

// ---- CSC setup page (425) ---------------------------------------------------------------------
inline constexpr int kIdCscPhone = 1016;
inline constexpr int kIdCscEsn = 1056;
inline constexpr int kIdCscNam = 1075;
inline constexpr int kIdCscSystemId = 1076;
inline constexpr int kIdCscSide = 1077;
inline constexpr int kIdCscModemTestLabel = 1078;
inline constexpr int kIdCscTestText = 1079;
inline constexpr int kIdCscRunTest = 1080;
inline constexpr int kIdCscCarrierList = 1094;
inline constexpr int kIdCscPhoneLabel = 1099;

// ---- CSC test page (419) ----------------------------------------------------------------------
inline constexpr int kIdCscStepMode = 1081;
inline constexpr int kIdCscStepService = 1082;
inline constexpr int kIdCscStepDial = 1083;
inline constexpr int kIdCscTestNumber = 1084;
inline constexpr int kIdCscSignalValue = 1085;
inline constexpr int kIdCscChannelValue = 1086;
inline constexpr int kIdCscResultText = 1087;
inline constexpr int kIdCscHelp = 1088;
inline constexpr int kIdCscSignalLabel = 1097;
inline constexpr int kIdCscChannelLabel = 1098;

// ---- Protocol (432) and log-on (412) dialogs, explanation window (429) ------------------------
inline constexpr int kIdProtocolContinue = 1100;
inline constexpr int kIdProtocolPpp = 1101;
inline constexpr int kIdLogonYes = IDYES;   // 6
inline constexpr int kIdLogonNo = IDNO;     // 7
inline constexpr int kIdExplanationText = 1102;
inline constexpr int kIdExplanationClose = IDOK;   // 1

// ---- Messages -----------------------------------------------------------------------------
// A page posts this to itself after creation and does its deferred set-up when it arrives; the
// explanation window uses it to refresh its text.
inline constexpr UINT kMsgDeferredInit = WM_USER + 1;   // 1025
// Worker threads change a page's controls only through messages served by the page's thread:
// wParam the control id, lParam TRUE or FALSE.
inline constexpr UINT kMsgEnableControl = WM_APP + 1;
inline constexpr UINT kMsgShowControl = WM_APP + 2;

}  // namespace zz
