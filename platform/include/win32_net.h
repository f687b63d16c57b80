// Windows Sockets 1.1 (the subset the suite uses: UDP sockets, select, WSAAsyncSelect, address
// text and name look-up) and the ICMP echo types of ICMP.DLL.
//
// How the Winsock names live beside the host's C library
// - The functions (socket, bind, sendto, recv, recvfrom, select, closesocket, ...) are ordinary C++
//   functions of the global namespace. C++ linkage gives them mangled symbol names, so they never
//   collide with the host's extern "C" socket functions at link time, and the layer reaches the
//   host's calls from other translation units that include the host headers and not this one.
// - A translation unit includes either this header (programs: through win32.h) or the host's
//   socket headers (<sys/socket.h>, <netinet/in.h>, <arpa/inet.h>, <netdb.h>), never both: both
//   define in_addr, sockaddr_in, hostent and socket(). Including this header after them stops
//   the build with an explanation.
// - The host's <sys/select.h> is part of every C++ translation unit on this platform (it comes
//   with <sys/types.h>); it is included first here so that its fd_set and FD_* macros are settled,
//   then the FD_* macros are replaced by Winsock's and the name fd_set is made to mean Winsock's
//   set (an array of SOCKETs with a count) through a macro. select() of this header is an
//   overload taking that set; the host's select() is never chosen for it.
// - timeval is the host's struct timeval, which here is exactly Winsock's declaration (two
//   `long` members tv_sec, tv_usec).
// - u_char, u_short, u_int and u_long are the host's (<sys/types.h>); u_long is 64 bits here, so
//   record layouts use ULONG where Winsock has a 32-bit u_long.
//
// Error reporting is Winsock's: functions return SOCKET_ERROR or INVALID_SOCKET and leave the
// reason for WSAGetLastError (the thread's last error, shared with GetLastError as on Windows).
//
// The modem link: datagrams for 192.0.2.1 are carried over the dial-up link while a connection
// through a modem is up (zv/link_endpoint.h); with no connection they go nowhere. A bind of the
// link's local port 20480 binds the installation's link port (system.conf "link_port") on the
// loopback interface.
#pragma once

#if defined(_NETINET_IN_H) || defined(_SYS_SOCKET_H) || defined(_ARPA_INET_H) || defined(_NETDB_H)
#error "win32_net.h and the host's socket headers cannot share a translation unit (see the header's comment)"
#endif

#include <sys/select.h>
#include <sys/time.h>
#include <sys/types.h>

#include "win32_types.h"

struct HWND__;
typedef HWND__* HWND;

typedef UINT_PTR SOCKET;
#define INVALID_SOCKET (static_cast<SOCKET>(~static_cast<SOCKET>(0)))
#define SOCKET_ERROR (-1)

// ---- Sets of sockets for select ----------------------------------------------------------------
#undef FD_SETSIZE
#undef FD_SET
#undef FD_CLR
#undef FD_ISSET
#undef FD_ZERO
#define FD_SETSIZE 64

struct zv_winsock_fd_set {
    u_int fd_count;
    SOCKET fd_array[FD_SETSIZE];
};
#define fd_set zv_winsock_fd_set
typedef fd_set *PFD_SET, *LPFD_SET;

// Whether the set holds the socket (non-zero) or not.
int __WSAFDIsSet(SOCKET s, fd_set* set);

#define FD_ZERO(set) (((fd_set*)(set))->fd_count = 0)
#define FD_ISSET(s, set) __WSAFDIsSet(static_cast<SOCKET>(s), (fd_set*)(set))
#define FD_SET(s, set)                                                             \
    do {                                                                           \
        u_int zvI_;                                                                \
        for (zvI_ = 0; zvI_ < ((fd_set*)(set))->fd_count; ++zvI_)                  \
            if (((fd_set*)(set))->fd_array[zvI_] == static_cast<SOCKET>(s)) break; \
        if (zvI_ == ((fd_set*)(set))->fd_count && zvI_ < FD_SETSIZE) {             \
            ((fd_set*)(set))->fd_array[zvI_] = static_cast<SOCKET>(s);             \
            ((fd_set*)(set))->fd_count++;                                          \
        }                                                                          \
    } while (0)
#define FD_CLR(s, set)                                                                         \
    do {                                                                                       \
        u_int zvI_;                                                                            \
        for (zvI_ = 0; zvI_ < ((fd_set*)(set))->fd_count; ++zvI_) {                            \
            if (((fd_set*)(set))->fd_array[zvI_] == static_cast<SOCKET>(s)) {                  \
                while (zvI_ + 1 < ((fd_set*)(set))->fd_count) {                                \
                    ((fd_set*)(set))->fd_array[zvI_] = ((fd_set*)(set))->fd_array[zvI_ + 1]; \
                    ++zvI_;                                                                    \
                }                                                                              \
                ((fd_set*)(set))->fd_count--;                                                  \
                break;                                                                         \
            }                                                                                  \
        }                                                                                      \
    } while (0)

typedef struct timeval TIMEVAL, *PTIMEVAL, *LPTIMEVAL;

// ---- Addresses --------------------------------------------------------------------------------
#define AF_UNSPEC 0
#define AF_INET 2
#define PF_INET AF_INET

#define SOCK_STREAM 1
#define SOCK_DGRAM 2
#define SOCK_RAW 3

#define IPPROTO_IP 0
#define IPPROTO_ICMP 1
#define IPPROTO_TCP 6
#define IPPROTO_UDP 17

#define INADDR_ANY 0x00000000u
#define INADDR_LOOPBACK 0x7f000001u
#define INADDR_BROADCAST 0xffffffffu
#define INADDR_NONE 0xffffffffu

struct in_addr {
    union {
        struct {
            UCHAR s_b1, s_b2, s_b3, s_b4;
        } S_un_b;
        struct {
            USHORT s_w1, s_w2;
        } S_un_w;
        ULONG S_addr;
    } S_un;
};
#define s_addr S_un.S_addr
#define s_host S_un.S_un_b.s_b2
#define s_net S_un.S_un_b.s_b1
#define s_imp S_un.S_un_w.s_w2
#define s_impno S_un.S_un_b.s_b4
#define s_lh S_un.S_un_b.s_b3
typedef struct in_addr IN_ADDR, *PIN_ADDR, *LPIN_ADDR;

struct sockaddr {
    USHORT sa_family;
    CHAR sa_data[14];
};
typedef struct sockaddr SOCKADDR, *PSOCKADDR, *LPSOCKADDR;

struct sockaddr_in {
    SHORT sin_family;
    USHORT sin_port;
    struct in_addr sin_addr;
    CHAR sin_zero[8];
};
typedef struct sockaddr_in SOCKADDR_IN, *PSOCKADDR_IN, *LPSOCKADDR_IN;

struct hostent {
    char* h_name;
    char** h_aliases;
    SHORT h_addrtype;
    SHORT h_length;
    char** h_addr_list;
};
#define h_addr h_addr_list[0]
typedef struct hostent HOSTENT, *PHOSTENT, *LPHOSTENT;

static_assert(sizeof(struct in_addr) == 4, "in_addr is four bytes");
static_assert(sizeof(struct sockaddr_in) == 16, "sockaddr_in is sixteen bytes");

// ---- Start-up ---------------------------------------------------------------------------------
#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128

// The 32-bit Windows layout (the one the suite's programs were written against).
typedef struct WSAData {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
} WSADATA, *LPWSADATA;

// ---- Options, flags and events ----------------------------------------------------------------
#define SOL_SOCKET 0xffff
#define SO_REUSEADDR 0x0004
#define SO_BROADCAST 0x0020
#define SO_SNDBUF 0x1001
#define SO_RCVBUF 0x1002

#define MSG_OOB 0x1
#define MSG_PEEK 0x2
#define MSG_DONTROUTE 0x4

#define IOCPARM_MASK 0x7f
#define IOC_VOID 0x20000000u
#define IOC_OUT 0x40000000u
#define IOC_IN 0x80000000u
#define FIONREAD static_cast<long>(IOC_OUT | ((4u & IOCPARM_MASK) << 16) | ('f' << 8) | 127)
#define FIONBIO static_cast<long>(IOC_IN | ((4u & IOCPARM_MASK) << 16) | ('f' << 8) | 126)

#define FD_READ 0x01
#define FD_WRITE 0x02
#define FD_OOB 0x04
#define FD_ACCEPT 0x08
#define FD_CONNECT 0x10
#define FD_CLOSE 0x20

#define WSAMAKESELECTREPLY(event, error) (static_cast<LPARAM>(MAKELONG(event, error)))
#define WSAGETSELECTEVENT(lParam) LOWORD(lParam)
#define WSAGETSELECTERROR(lParam) HIWORD(lParam)

// ---- Error codes ------------------------------------------------------------------------------
#define WSABASEERR 10000
#define WSAEINTR 10004
#define WSAEBADF 10009
#define WSAEACCES 10013
#define WSAEFAULT 10014
#define WSAEINVAL 10022
#define WSAEMFILE 10024
#define WSAEWOULDBLOCK 10035
#define WSAEINPROGRESS 10036
#define WSAEALREADY 10037
#define WSAENOTSOCK 10038
#define WSAEDESTADDRREQ 10039
#define WSAEMSGSIZE 10040
#define WSAEPROTOTYPE 10041
#define WSAENOPROTOOPT 10042
#define WSAEPROTONOSUPPORT 10043
#define WSAESOCKTNOSUPPORT 10044
#define WSAEOPNOTSUPP 10045
#define WSAEPFNOSUPPORT 10046
#define WSAEAFNOSUPPORT 10047
#define WSAEADDRINUSE 10048
#define WSAEADDRNOTAVAIL 10049
#define WSAENETDOWN 10050
#define WSAENETUNREACH 10051
#define WSAENETRESET 10052
#define WSAECONNABORTED 10053
#define WSAECONNRESET 10054
#define WSAENOBUFS 10055
#define WSAEISCONN 10056
#define WSAENOTCONN 10057
#define WSAESHUTDOWN 10058
#define WSAETIMEDOUT 10060
#define WSAECONNREFUSED 10061
#define WSAEHOSTUNREACH 10065
#define WSASYSNOTREADY 10091
#define WSAVERNOTSUPPORTED 10092
#define WSANOTINITIALISED 10093
#define WSAHOST_NOT_FOUND 11001
#define WSATRY_AGAIN 11002
#define WSANO_RECOVERY 11003
#define WSANO_DATA 11004

// ---- Functions --------------------------------------------------------------------------------
// Starts the socket library for the process (counted). Returns 0 or an error code (it does not
// set the last error): WSAVERNOTSUPPORTED for a version below 1.0, WSAEFAULT for a null record.
// Versions 1.0 to 2.2 are accepted; the record reports the version granted and 2.2 as the highest.
int WINAPI WSAStartup(WORD versionRequested, LPWSADATA data);
// Ends one WSAStartup; the last one closes every socket the process still has.
int WINAPI WSACleanup();
int WINAPI WSAGetLastError();
void WINAPI WSASetLastError(int error);

// IPv4 datagram sockets (protocol 0 or IPPROTO_UDP). Other kinds fail with WSAESOCKTNOSUPPORT,
// other families with WSAEAFNOSUPPORT. A socket is not inherited by programs started later.
SOCKET WINAPI socket(int af, int type, int protocol);
// A second bind of a port in use fails with WSAEADDRINUSE; a bound socket cannot bind again (WSAEINVAL).
int WINAPI bind(SOCKET s, const struct sockaddr* name, int nameLength);
// Sends one datagram; returns its length. A datagram for the modem link with no connection up
// is accepted and goes nowhere.
int WINAPI sendto(SOCKET s, const char* buffer, int length, int flags, const struct sockaddr* to, int toLength);
// Reads one datagram (flags 0 or MSG_PEEK). A datagram longer than the buffer fills it, the rest
// is lost, and the call fails with WSAEMSGSIZE. A non-blocking socket with nothing to read fails
// with WSAEWOULDBLOCK. Datagrams from the modem link come from 192.0.2.1 port 20480.
int WINAPI recv(SOCKET s, char* buffer, int length, int flags);
int WINAPI recvfrom(SOCKET s, char* buffer, int length, int flags, struct sockaddr* from, int* fromLength);
// Waits (on the layer's clock) until a socket of the sets is readable or writable; the first
// argument is ignored, as on Windows. Returns the number of ready sockets and leaves only those in
// the sets; 0 on time-out; SOCKET_ERROR with WSAEINVAL when all sets are empty, WSAENOTSOCK when
// a set holds something that is not a socket.
int WINAPI select(int ignored, fd_set* readSet, fd_set* writeSet, fd_set* exceptSet, const struct timeval* timeout);
int WINAPI closesocket(SOCKET s);
// FIONBIO (*argument non-zero: non-blocking) and FIONREAD (bytes waiting). Clearing FIONBIO on a
// socket registered with WSAAsyncSelect fails with WSAEINVAL.
int WINAPI ioctlsocket(SOCKET s, long command, u_long* argument);
// Posts `message` (wParam the socket, lParam WSAMAKESELECTREPLY(FD_READ, 0)) to the window when a
// datagram can be read. One notice per datagram: after a notice the next comes only once recv or
// recvfrom has been called, and then at once if data is still waiting. The socket becomes
// non-blocking. Events 0 cancels the registration. Only FD_READ is reported.
int WINAPI WSAAsyncSelect(SOCKET s, HWND window, u_int message, long events);

// Dotted text ("a.b.c.d"; also the short forms "a.b.c", "a.b", "a"; parts in decimal, octal
// with a leading 0 or hexadecimal with 0x) to an address in network order; INADDR_NONE when the
// text is not an address (which "255.255.255.255" also yields).
ULONG WINAPI inet_addr(const char* text);
// "a.b.c.d" in a buffer of the calling thread, valid until its next call.
char* WINAPI inet_ntoa(struct in_addr address);
// The IPv4 addresses of a host name (or of dotted text), in a record of the calling thread that
// stays valid until its next call; nullptr with WSAHOST_NOT_FOUND, WSANO_DATA or WSATRY_AGAIN.
struct hostent* WINAPI gethostbyname(const char* name);

u_short WINAPI htons(u_short value);
u_short WINAPI ntohs(u_short value);
ULONG WINAPI htonl(ULONG value);
ULONG WINAPI ntohl(ULONG value);

// ---- ICMP echo (ICMP.DLL) ----------------------------------------------------------------------
// The functions IcmpCreateFile, IcmpSendEcho and IcmpCloseHandle are reached only through
// LoadLibraryA("ICMP.DLL") and GetProcAddress, as the suite's programs do; these are their records.
typedef ULONG IPAddr;

typedef struct ip_option_information {
    UCHAR Ttl;
    UCHAR Tos;
    UCHAR Flags;
    UCHAR OptionsSize;
    UCHAR* OptionsData;
} IP_OPTION_INFORMATION, *PIP_OPTION_INFORMATION;

typedef struct icmp_echo_reply {
    IPAddr Address;
    ULONG Status;
    ULONG RoundTripTime;
    USHORT DataSize;
    USHORT Reserved;
    PVOID Data;
    struct ip_option_information Options;
} ICMP_ECHO_REPLY, *PICMP_ECHO_REPLY;

typedef HANDLE(WINAPI* PFN_IcmpCreateFile)();
typedef BOOL(WINAPI* PFN_IcmpCloseHandle)(HANDLE icmp);
typedef DWORD(WINAPI* PFN_IcmpSendEcho)(HANDLE icmp, IPAddr destination, LPVOID requestData, WORD requestSize,
                                        PIP_OPTION_INFORMATION requestOptions, LPVOID replyBuffer,
                                        DWORD replySize, DWORD timeout);

// Status values of an echo reply (also the last error of a failed IcmpSendEcho).
#define IP_STATUS_BASE 11000
#define IP_SUCCESS 0
#define IP_BUF_TOO_SMALL 11001
#define IP_DEST_NET_UNREACHABLE 11002
#define IP_DEST_HOST_UNREACHABLE 11003
#define IP_DEST_PROT_UNREACHABLE 11004
#define IP_DEST_PORT_UNREACHABLE 11005
#define IP_NO_RESOURCES 11006
#define IP_BAD_OPTION 11007
#define IP_HW_ERROR 11008
#define IP_PACKET_TOO_BIG 11009
#define IP_REQ_TIMED_OUT 11010
#define IP_BAD_REQ 11011
#define IP_BAD_ROUTE 11012
#define IP_TTL_EXPIRED_TRANSIT 11013
#define IP_TTL_EXPIRED_REASSEM 11014
#define IP_PARAM_PROBLEM 11015
#define IP_SOURCE_QUENCH 11016
#define IP_OPTION_TOO_BIG 11017
#define IP_BAD_DESTINATION 11018
#define IP_GENERAL_FAILURE 11050
