#pragma once

#include "note/PrintParamStruct.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

class CAdoConnection;
class CAdoRecordSet;

// Printer parameters of the account set: the saved parameters per note, workstation and printer
// (CN_PrinterParam), the built-in defaults per printer driver (CN_DefPrinterParam), and the printer last
// used for a note as the print records show it.
class CPrintParamInfo {
public:
    explicit CPrintParamInfo(CAdoConnection* connection = nullptr);

    // The record every lookup starts from: no names, this system, upright, A4 centred, no offsets.
    static PrinterParamStruct ResetRecord();

    // Fills RECORD from the first of six lookups that finds a row and returns its step (1..6); -1, with
    // RECORD reset, when none does.
    int FindPrinterParam(const PrinterParamKeyStruct& key, PrinterParamStruct& record);
    // The parameters the setup dialogs start from for a note on a workstation: the printer last used for the
    // note there on single sheets (else the fallback, the default printer), looked up for PRINTTYPE. Returns
    // FindPrinterParam's step; when nothing is found RECORD is reset but keeps that printer.
    // LAST, when given, is the caller's GetLastPrint of the same note and host: its printer is used when that
    // print was on single sheets, saving a read.
    int FindNoteSetupParam(const QString& noteId, const QString& hostName, int printType,
                           PrinterParamStruct& record, const QString& fallbackPrinter = QString(),
                           const QString& fallbackDriver = QString(), const LastPrintStruct* last = nullptr);
    bool SaveNotePrinterParam(const QString& noteId, const QString& hostName,
                              const PrinterParamStruct& record);
    // Every saved row of the record's driver, feed direction and print type takes its offsets and paper.
    bool SyncPrinterParamToAll(const PrinterParamStruct& record);
    // What the setup dialogs' OK writes: the sync when asked and the note's own save, in one transaction.
    bool SaveNoteSetup(const QString& noteId, const QString& hostName, const PrinterParamStruct& record,
                       bool syncToAll);

    // The print type of the note's last print record on the host; -1 when there is none.
    int GetLastPrintType(const QString& noteId, const QString& hostName);
    // The note's last print record on the host: its print type (-1 when there is none) and its printer.
    LastPrintStruct GetLastPrint(const QString& noteId, const QString& hostName);
    // Printer, driver and feed direction of the note's last print record of PRINTTYPE on the host; the
    // outputs stay as they are when there is none (false).
    bool GetLastPrintDevice(const QString& noteId, const QString& hostName, int printType, QString& device,
                            QString& driver, int& orient);

    // Built-in defaults.
    QStringList ListDefaultDrivers();
    bool GetDefaultPrinterParam(const QString& driver, int osVer, int orient, PrinterParamStruct& record);
    QByteArray GetDefaultPicture(const QString& driver, int orient);
    // Adds or updates the default of the record's OS version, driver and feed direction; the picture is
    // replaced when PICTUREFILE names an existing file.
    bool SaveDefaultPrinterParam(const PrinterParamStruct& record, const QString& pictureFile = QString());
    // Reads the defaults of every driver section of an INI file ("defaultPrinter.ini"); pictures are looked
    // for under "PrintParameter/Image/" beside the file. Returns the number of rows written, -1 when the
    // file cannot be read.
    int ImportDefaultPrinterParams(const QString& file);

    // The print-record table the last-print lookups read, created when this account set has none yet.
    bool EnsurePrintRecordTable();

    QString ErrorText() const;

private:
    CAdoConnection& Db() const;
    static void ReadRow(const CAdoRecordSet& rs, PrinterParamStruct& record);
    int FindIn(const QString& table, const QStringList& conditions, const QVariantList& params,
               PrinterParamStruct& record);
    int FindRowId(const QString& sql, const QVariantList& params);
    bool WriteDefault(int id, const PrinterParamStruct& record, const QByteArray* picture);

    CAdoConnection* m_connection;
    QString m_error; // the failure of the last transaction, kept past its rollback
};
