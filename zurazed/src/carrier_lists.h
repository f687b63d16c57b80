// The carrier lists shipped beside the program: "CdpdCarriers.txt" (CDPD carriers with their DNS
// server and side preference) and "CscCarriers.txt" (cellular carriers with their system ID and
// side preference). One carrier per line, fields separated by commas.
#pragma once

namespace zz {

inline constexpr int kMaxCarriers = 100;        // records a table holds; later lines are ignored
inline constexpr int kCarrierLineMax = 4095;    // characters of a line that are read

struct CdpdCarrier {
    char phone[20];     // contact number, at most 19 characters
    char name[30];      // at most 29 characters
    char dns[18];       // DNS server address in dotted form, at most 17 characters
    int side;           // 1 to 4, the CDPD side preference
};

struct CscCarrier {
    char phone[20];     // contact number, at most 19 characters
    char name[32];      // at most 31 characters
    int systemId;
    int side;           // 1 to 5: the side list position plus one
};

// Read the file at a Windows path into `table` (at most `capacity` records) and return the number
// of records read; 0 when the file cannot be opened. Every line read is a record, an empty one
// too. A run of commas counts as one separator, so the fields after an empty field move forward;
// missing fields stay empty or 0; texts longer than their field are cut; numbers are read from
// their leading decimal digits. Characters beyond the 4095th of a line are dropped with the rest
// of that line.
int loadCdpdCarriers(const char* path, CdpdCarrier* table, int capacity);
int loadCscCarriers(const char* path, CscCarrier* table, int capacity);

}  // namespace zz
