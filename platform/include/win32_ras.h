// Remote Access (rasapi32): dial-up phonebook entries.
//
// The entry record is the Windows 95/NT 4 layout of RASENTRYA (1768 bytes, dwSize 1768), the
// one the suite's programs speak on every NT flavour. Entries live in the flavour's phonebook
// file: NT 4 "<system directory>\Ras\rasphone.pbk", 2000 and XP the All Users
// "Application Data\Microsoft\Network\Connections\Pbk\rasphone.pbk"; a null phonebook argument
// means that file. On the 9x flavours (entries in the registry) these calls fail with
// ERROR_CANNOT_OPEN_PHONEBOOK and say so in the debug trace.
#pragma once

#include "win32_types.h"

// Field sizes (without the terminator).
#define RAS_MaxEntryName 256
#define RAS_MaxDeviceType 16
#define RAS_MaxDeviceName 128
#define RAS_MaxPhoneNumber 128
#define RAS_MaxAreaCode 10
#define RAS_MaxPadType 32
#define RAS_MaxX25Address 200
#define RAS_MaxFacilities 200
#define RAS_MaxUserData 200

// Error codes of the remote access functions.
#define RASBASE 600
#define ERROR_INVALID_PORT_HANDLE (RASBASE + 1)
#define ERROR_PORT_ALREADY_OPEN (RASBASE + 2)
#define ERROR_BUFFER_TOO_SMALL (RASBASE + 3)
#define ERROR_WRONG_INFO_SPECIFIED (RASBASE + 4)
#define ERROR_BUFFER_INVALID (RASBASE + 10)
#define ERROR_CANNOT_OPEN_PHONEBOOK (RASBASE + 21)
#define ERROR_CANNOT_LOAD_PHONEBOOK (RASBASE + 22)
#define ERROR_CANNOT_FIND_PHONEBOOK_ENTRY (RASBASE + 23)
#define ERROR_CANNOT_WRITE_PHONEBOOK (RASBASE + 24)
#define ERROR_CORRUPT_PHONEBOOK (RASBASE + 25)
#define ERROR_INVALID_SIZE (RASBASE + 32)
#define ERROR_PORT_NOT_AVAILABLE (RASBASE + 33)
// Errors of dialling and of connections (RasDialA and its notifications, RasGetConnectStatusA).
#define ERROR_DEVICE_DOES_NOT_EXIST (RASBASE + 8)
#define ERROR_ALREADY_DISCONNECTING (RASBASE + 17)
#define ERROR_PORT_NOT_OPEN (RASBASE + 18)
#define ERROR_PORT_DISCONNECTED (RASBASE + 19)
#define ERROR_DISCONNECTION (RASBASE + 28)
#define ERROR_REMOTE_DISCONNECTION (RASBASE + 29)
#define ERROR_HARDWARE_FAILURE (RASBASE + 30)
#define ERROR_USER_DISCONNECTION (RASBASE + 31)
#define ERROR_FROM_DEVICE (RASBASE + 51)
#define ERROR_LINE_BUSY (RASBASE + 76)
#define ERROR_NO_ANSWER (RASBASE + 78)
#define ERROR_NO_CARRIER (RASBASE + 79)
#define ERROR_NO_DIALTONE (RASBASE + 80)
#define ERROR_PORT_OR_DEVICE (RASBASE + 92)
#define ERROR_RASMAN_CANNOT_INITIALIZE (RASBASE + 111)

typedef struct tagRASIPADDR {
    BYTE a;
    BYTE b;
    BYTE c;
    BYTE d;
} RASIPADDR;

// Entry options (dwfOptions).
#define RASEO_UseCountryAndAreaCodes 0x00000001
#define RASEO_SpecificIpAddr 0x00000002
#define RASEO_SpecificNameServers 0x00000004
#define RASEO_IpHeaderCompression 0x00000008
#define RASEO_RemoteDefaultGateway 0x00000010
#define RASEO_DisableLcpExtensions 0x00000020
#define RASEO_TerminalBeforeDial 0x00000040
#define RASEO_TerminalAfterDial 0x00000080
#define RASEO_ModemLights 0x00000100
#define RASEO_SwCompression 0x00000200
#define RASEO_RequireEncryptedPw 0x00000400
#define RASEO_RequireMsEncryptedPw 0x00000800
#define RASEO_RequireDataEncryption 0x00001000
#define RASEO_NetworkLogon 0x00002000
#define RASEO_UseLogonCredentials 0x00004000
#define RASEO_PromoteAlternates 0x00008000

// Network protocols (dwfNetProtocols).
#define RASNP_NetBEUI 0x00000001
#define RASNP_Ipx 0x00000002
#define RASNP_Ip 0x00000004

// Framing protocols (dwFramingProtocol).
#define RASFP_Ppp 0x00000001
#define RASFP_Slip 0x00000002
#define RASFP_Ras 0x00000004

// Device types (szDeviceType).
#define RASDT_Modem "modem"
#define RASDT_Isdn "isdn"
#define RASDT_X25 "x25"

typedef struct tagRASENTRYA {
    DWORD dwSize;
    DWORD dwfOptions;
    DWORD dwCountryID;
    DWORD dwCountryCode;
    CHAR szAreaCode[RAS_MaxAreaCode + 1];
    CHAR szLocalPhoneNumber[RAS_MaxPhoneNumber + 1];
    DWORD dwAlternateOffset;
    RASIPADDR ipaddr;
    RASIPADDR ipaddrDns;
    RASIPADDR ipaddrDnsAlt;
    RASIPADDR ipaddrWins;
    RASIPADDR ipaddrWinsAlt;
    DWORD dwFrameSize;
    DWORD dwfNetProtocols;
    DWORD dwFramingProtocol;
    CHAR szScript[MAX_PATH];
    CHAR szAutodialDll[MAX_PATH];
    CHAR szAutodialFunc[MAX_PATH];
    CHAR szDeviceType[RAS_MaxDeviceType + 1];
    CHAR szDeviceName[RAS_MaxDeviceName + 1];
    CHAR szX25PadType[RAS_MaxPadType + 1];
    CHAR szX25Address[RAS_MaxX25Address + 1];
    CHAR szX25Facilities[RAS_MaxFacilities + 1];
    CHAR szX25UserData[RAS_MaxUserData + 1];
    DWORD dwChannels;
    DWORD dwReserved1;
    DWORD dwReserved2;
} RASENTRYA, *LPRASENTRYA;

static_assert(sizeof(RASENTRYA) == 1768, "the Windows 95/NT 4 entry record is 1768 bytes");

// Reads an entry. With a null record (or *entrySize 0) only the size needed is returned
// (ERROR_BUFFER_TOO_SMALL). An empty entry name gives the default values. The record's dwSize
// must be 1768 (ERROR_INVALID_SIZE). No device-specific data: *deviceInfoSize is set to 0.
DWORD APIENTRY RasGetEntryPropertiesA(LPCSTR phonebook, LPCSTR entry, LPRASENTRYA rasEntry, LPDWORD entrySize,
                                      LPBYTE deviceInfo, LPDWORD deviceInfoSize);
// Creates the entry or changes an existing one (the first of that name, names compared without
// regard to case). The record must name the device type and a framing protocol
// (ERROR_INVALID_PARAMETER otherwise). Device-specific data is ignored. The phonebook is
// rewritten whole and atomically; other entries and lines pass through unchanged.
DWORD APIENTRY RasSetEntryPropertiesA(LPCSTR phonebook, LPCSTR entry, LPRASENTRYA rasEntry, DWORD entrySize,
                                      LPBYTE deviceInfo, DWORD deviceInfoSize);

#define RASENTRY RASENTRYA
#define LPRASENTRY LPRASENTRYA
#define RasGetEntryProperties RasGetEntryPropertiesA
#define RasSetEntryProperties RasSetEntryPropertiesA

// ---- Dialling and connections ------------------------------------------------------------------
//
// Connections belong to the root's dial-up service (rasd), started on demand by the first call
// that needs it, so a connection outlives the program that dialled it and every program of the
// root sees it. Dialling an entry finds it in the flavour's store (9x: the RemoteAccess registry
// keys; NT: the phonebook file), finds the installed modem that the entry names and its COM port,
// opens the port, dials ("ATDT" and the number), waits for CONNECT and holds the port until the
// connection is hung up or lost.

struct HWND__;
typedef HWND__* HWND;
struct HRASCONN__;
typedef HRASCONN__* HRASCONN;
typedef HRASCONN* LPHRASCONN;

#define UNLEN 256
#define PWLEN 256
#define DNLEN 15
#define RAS_MaxCallbackNumber RAS_MaxPhoneNumber

#define RASCS_PAUSED 0x1000
#define RASCS_DONE 0x2000

typedef enum tagRASCONNSTATE {
    RASCS_OpenPort = 0,
    RASCS_PortOpened,
    RASCS_ConnectDevice,
    RASCS_DeviceConnected,
    RASCS_AllDevicesConnected,
    RASCS_Authenticate,
    RASCS_AuthNotify,
    RASCS_AuthRetry,
    RASCS_AuthCallback,
    RASCS_AuthChangePassword,
    RASCS_AuthProject,
    RASCS_AuthLinkSpeed,
    RASCS_AuthAck,
    RASCS_ReAuthenticate,
    RASCS_Authenticated,
    RASCS_PrepareForCallback,
    RASCS_WaitForModemReset,
    RASCS_WaitForCallback,
    RASCS_Projected,
    RASCS_StartAuthentication,
    RASCS_CallbackComplete,
    RASCS_LogonNetwork,
    RASCS_Interactive = RASCS_PAUSED,
    RASCS_RetryAuthentication,
    RASCS_CallbackSetByCaller,
    RASCS_PasswordExpired,
    RASCS_Connected = RASCS_DONE,
    RASCS_Disconnected
} RASCONNSTATE, *LPRASCONNSTATE;

// Progress notices: a notifier of type 0 is a RASDIALFUNC, called on a thread of the layer with
// WM_RASDIALEVENT; a notifier of type 0xFFFFFFFF is a window, which is posted the message
// registered as "RasDialEvent" (wParam the state, lParam the error). Each dial reports
// RASCS_OpenPort, RASCS_PortOpened, RASCS_ConnectDevice, RASCS_DeviceConnected,
// RASCS_AllDevicesConnected, RASCS_Authenticate, RASCS_Authenticated and RASCS_Connected, or the
// state it reached with an error; a connection that is lost later reports RASCS_Disconnected with
// the reason (ERROR_REMOTE_DISCONNECTION when the modem reports NO CARRIER, ERROR_PORT_DISCONNECTED
// when the port goes away). A connection ended with RasHangUpA reports nothing more.
#define WM_RASDIALEVENT 0xCCCD
#define RASDIALEVENT "RasDialEvent"
typedef void(WINAPI* RASDIALFUNC)(UINT message, RASCONNSTATE state, DWORD error);

// The layout without sub-entry fields (1052 bytes), the one the suite's programs fill.
typedef struct tagRASDIALPARAMSA {
    DWORD dwSize;
    CHAR szEntryName[RAS_MaxEntryName + 1];
    CHAR szPhoneNumber[RAS_MaxPhoneNumber + 1];
    CHAR szCallbackNumber[RAS_MaxCallbackNumber + 1];
    CHAR szUserName[UNLEN + 1];
    CHAR szPassword[PWLEN + 1];
    CHAR szDomain[DNLEN + 1];
} RASDIALPARAMSA, *LPRASDIALPARAMSA;
static_assert(sizeof(RASDIALPARAMSA) == 1052, "the dial parameter record without sub-entry fields is 1052 bytes");

typedef struct tagRASDIALEXTENSIONS {
    DWORD dwSize;
    DWORD dwfOptions;
    HWND hwndParent;
    ULONG_PTR reserved;
} RASDIALEXTENSIONS, *LPRASDIALEXTENSIONS;

typedef struct tagRASCONNA {
    DWORD dwSize;
    HRASCONN hrasconn;
    CHAR szEntryName[RAS_MaxEntryName + 1];
    CHAR szDeviceType[RAS_MaxDeviceType + 1];
    CHAR szDeviceName[RAS_MaxDeviceName + 1];
} RASCONNA, *LPRASCONNA;

typedef struct tagRASCONNSTATUSA {
    DWORD dwSize;
    RASCONNSTATE rasconnstate;
    DWORD dwError;
    CHAR szDeviceType[RAS_MaxDeviceType + 1];
    CHAR szDeviceName[RAS_MaxDeviceName + 1];
} RASCONNSTATUSA, *LPRASCONNSTATUSA;

// Dials the entry params->szEntryName (the phonebook argument is ignored: the flavour's store is
// used). params->szPhoneNumber, when not empty, replaces the entry's number. dwSize must be 1052
// (ERROR_INVALID_SIZE). Without a notifier the call returns when the connection is up or has
// failed; with one it returns once the port is open and reports the rest as notices. Errors
// returned at once: ERROR_CANNOT_FIND_PHONEBOOK_ENTRY, ERROR_PORT_NOT_AVAILABLE (no installed
// modem for the entry, or its port is not there), ERROR_PORT_ALREADY_OPEN (another program holds
// the port), ERROR_INVALID_PARAMETER (an unknown notifier type). After an error *connection is
// null; the value it held on entry is not used (there are no paused dials to resume).
DWORD APIENTRY RasDialA(LPRASDIALEXTENSIONS extensions, LPCSTR phonebook, LPRASDIALPARAMSA params,
                        DWORD notifierType, LPVOID notifier, LPHRASCONN connection);
// Starts hanging up (escape to command mode, "ATH0", the port released); returns at once. The
// handle stays valid, in the state RASCS_Disconnected, until the port is released; then
// RasGetConnectStatusA reports ERROR_INVALID_HANDLE.
DWORD APIENTRY RasHangUpA(HRASCONN connection);
// status->dwSize must be sizeof(RASCONNSTATUSA) (ERROR_INVALID_SIZE); ERROR_INVALID_HANDLE for a
// connection that does not exist (any more).
DWORD APIENTRY RasGetConnectStatusA(HRASCONN connection, LPRASCONNSTATUSA status);
// The connections being dialled or connected, oldest first. connections[0].dwSize must be
// sizeof(RASCONNA) (ERROR_INVALID_SIZE). *bufferSize is the buffer's size in bytes; when it is too
// small the result is ERROR_BUFFER_TOO_SMALL with *bufferSize set to the size needed and *count
// to the number of connections. A null buffer with *bufferSize 0 asks only for the size.
DWORD APIENTRY RasEnumConnectionsA(LPRASCONNA connections, LPDWORD bufferSize, LPDWORD count);

#define RASDIALPARAMS RASDIALPARAMSA
#define LPRASDIALPARAMS LPRASDIALPARAMSA
#define RASCONN RASCONNA
#define LPRASCONN LPRASCONNA
#define RASCONNSTATUS RASCONNSTATUSA
#define LPRASCONNSTATUS LPRASCONNSTATUSA
#define RasDial RasDialA
#define RasHangUp RasHangUpA
#define RasGetConnectStatus RasGetConnectStatusA
#define RasEnumConnections RasEnumConnectionsA
