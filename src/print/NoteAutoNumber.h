#pragma once

#include <QString>

class CFormex;
class CAdoConnection;

// Automatic numbering ("自动连号"): a part's next value from the note's most recent print job and print
// record.
class CNoteAutoNumber {
public:
    // The larger of two history values (as numbers when both are all digits, else as text); the one that
    // exists when only one does.
    static QString Larger(const QString& recordValue, bool hasRecord, const QString& jobValue, bool hasJob);
    // VALUE with its trailing run of digits incremented, keeping the run's width (0099 -> 0100, 999 -> 1000,
    // ZP-0099 -> ZP-0100); a value without trailing digits stays as it is. Done on the digit string, so any
    // length works.
    static QString Next(const QString& value);
    // Sets every auto-numbered part of FORMEX to its next value; parts without history stay unchanged.
    static void Refresh(CFormex& formex, const QString& noteId, CAdoConnection& connection);
};
