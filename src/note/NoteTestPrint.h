#pragma once

#include <QString>

class CAdoConnection;
class CFormex;

// Printing a template under design without recording anything: a copy of the working file is filled and
// printed with this workstation's printer parameters for the note, or into a PDF.
class CNoteTestPrint {
public:
    struct EnvStruct {
        QString hostName;
        QString accountName;
        QString userName;
        static EnvStruct Current(CAdoConnection& connection);
    };
    // Fills the parts whose value is a system value (station, account set, user).
    static void FillSystemValues(CFormex& formex, const EnvStruct& env);
    // Prints FORMEX on the printer the note is set up for on this workstation, or into TARGET when it is a
    // file ending ".pdf". The control's result (1 printed); ERROR gets the reason of a failure.
    static int Print(CAdoConnection& connection, CFormex& formex, const QString& noteId,
                     const QString& hostName, const QString& target, QString* error);
};
