#pragma once

#include <QString>

// Codes the driver itself gives (the device's own codes come in its status byte).
namespace CiError {
constexpr int BadParameters = 0x700; // the signers' or transaction block is missing
constexpr int DeviceNumber = 0x701;  // the device refused to give its number
constexpr int WrongModel = 0x702;    // the answer to '1' is too short for this model
constexpr int PortSettings = 0x800;
constexpr int PortOpen = 0x801;
constexpr int WriteTimeout = 0x810;
constexpr int Timeout = 0x811;
constexpr int TooLong = 0x812;
constexpr int ShortWrite = 0x813;
constexpr int NoStart = 0x814;
constexpr int ReadFailed = 0x815;
constexpr int BadFrame = 0x816;
constexpr int NotOffered = 0x817;
constexpr int NotReady = 0x888;
constexpr int Unknown = 0x999;
} // namespace CiError

// The driver's table of device and transport errors: a short text and, for some, advice on what to do.
class CCiErrorTable {
public:
    struct EntryStruct {
        int code;
        const char* text;
        const char* advice; // null when none
    };
    // Null for a code not in the table.
    static const EntryStruct* Find(int code);
    // The short text, a line break and the advice ("未知错误(%x)" for an unknown code).
    static QString Message(int code);
};
