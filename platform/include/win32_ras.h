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
