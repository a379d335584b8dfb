/*
 * Reads and writes printer parameters in the account database, through the connection given or,
 * when that is null, the account connection. Lookups build placeholder WHERE clauses and read one
 * row. FindPrinterParam tries six ordered steps over CN_PrinterParam and CN_DefPrinterParam
 * through FindIn, which returns the newest matching row through ReadRow. Saves first ask FindRowId
 * whether a row exists (-1 failure, 0 none, otherwise its ID) and then insert or update it.
 * SaveNoteSetup runs its writes in one transaction and keeps the failure in m_error for ErrorText.
 * Last-print lookups read CN_NotePrintInfo, and defaults can also be imported from an INI file
 * with pictures.
 */
#include "note/PrintParamInfo.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "db/Schema.h"
#include "db/SqlDialect.h"
#include "note/PrinterInfo.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The paper part of a lookup: -1 (or any unknown mode) leaves the paper open.
void AddPaperClause(const PrinterParamKeyStruct& key, QStringList& conditions, QVariantList& params) {
    // A mode outside Automatic..Custom adds nothing. Automatic matches on the mode alone, and the
    // alignment only narrows Standard. For example, {Standard, size -1, align Centre} adds
    // "PaperMode=? AND PaperAlign=?".
    if (key.paperMode < PrintParamsStruct::Automatic || key.paperMode > PrintParamsStruct::Custom)
        return;
    conditions << "PaperMode=?";
    params << key.paperMode;
    if (key.paperMode == PrintParamsStruct::Automatic)
        return;
    if (key.paperSize != -1) {
        conditions << "PaperSize=?";
        params << key.paperSize;
    }
    if (key.paperMode == PrintParamsStruct::Standard && key.paperAlign != -1) {
        conditions << "PaperAlign=?";
        params << key.paperAlign;
    }
}

// A picture name from the INI file must stay inside the picture folder.
bool IsPlainFileName(const QString& name) {
    // Rejecting both separators and the dot names keeps the name from reaching outside the folder
    // it is joined to.
    return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && name != "." && name != "..";
}

// Like the platform's profile reader and atof: a leading number counts, anything else is 0.
double LeadingNumber(const QString& text) {
    // " 12.5mm" gives 12.5, "-.5" gives -0.5, "1e2x" gives 100 and "abc" gives 0. The captured
    // text can include the leading blanks, hence the trim.
    static const QRegularExpression number(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)");
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

// An empty path, a file that will not open and an empty file all give an empty array, which
// callers take as "no picture".
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

// A null connection is not resolved here: Db() falls back to the account connection on every call.
CPrintParamInfo::CPrintParamInfo(CAdoConnection* connection) : m_connection(connection) {}

CAdoConnection& CPrintParamInfo::Db() const {
    return m_connection ? *m_connection : AccountConnection();
}

// m_error is set only when a SaveNoteSetup transaction fails and is cleared at the start of each
// one, so otherwise the connection's own current error is reported.
QString CPrintParamInfo::ErrorText() const {
    return m_error.isEmpty() ? Db().ErrorText() : m_error;
}

// Offsets, micro-adjustment and print type stay at the struct's defaults; only the OS version is
// asked for at run time.
PrinterParamStruct CPrintParamInfo::ResetRecord() {
    PrinterParamStruct r;
    r.osVer = CPrinterInfo::GetOSVer();
    r.printOrient = PrintParamsStruct::Upright;
    r.paperMode = PrintParamsStruct::Standard;
    r.paperSize = PrintParamsStruct::kA4;
    r.paperAlign = PrintParamsStruct::Centre;
    return r;
}

namespace {
// What ReadRow reads, so that the reads are kept prepared and the defaults' picture stays on the server.
const QString kRowColumns = QStringLiteral(
    "DriverName,PrintOrient,PrintX,PrintY,MicroAdjust,PrintType,PaperName,PaperMode,PaperSize,PaperAlign");
// Only the defaults table has an OSVer column, so only its reads add it.
const QString kDefaultColumns = kRowColumns + QStringLiteral(",OSVer");
} // namespace

// Neither PrinterName nor OSVer is read here: the callers set those themselves.
void CPrintParamInfo::ReadRow(const CAdoRecordSet& rs, PrinterParamStruct& r) {
    rs.GetValue("DriverName", r.driverName);
    rs.GetValue("PrintOrient", r.printOrient);
    rs.GetValue("PrintX", r.printX);
    rs.GetValue("PrintY", r.printY);
    rs.GetValue("MicroAdjust", r.microAdjust);
    rs.GetValue("PrintType", r.printType);
    rs.GetValue("PaperName", r.paperName);
    rs.GetValue("PaperMode", r.paperMode);
    rs.GetValue("PaperSize", r.paperSize);
    rs.GetValue("PaperAlign", r.paperAlign);
}

// Returns 1 and fills RECORD when a row matches; returns 0 and leaves RECORD untouched otherwise.
int CPrintParamInfo::FindIn(const QString& table, const QStringList& conditions, const QVariantList& params,
                            PrinterParamStruct& record) {
    CAdoRecordSet rs(&Db());
    // Several rows may match (another note's, another host's): the most recently saved one answers, so a
    // printer calibrated again gives its new offsets. The defaults have no save time: the latest row.
    const QString order = table == QLatin1String("CN_PrinterParam")
                              ? " ORDER BY UpdateTime DESC NULLS LAST, ID DESC"
                              : " ORDER BY ID DESC";
    const bool defaults = table == QLatin1String("CN_DefPrinterParam");
    const QString sql = "SELECT " + (defaults ? kDefaultColumns : kRowColumns) + " FROM " + table +
                        " WHERE " + conditions.join(" AND ") + order + Db().Dialect().Limit(1);
    // A failed query counts the same as no row, so FindPrinterParam simply goes on to its next
    // step.
    if (!rs.Open(sql, params) || rs.IsEOF())
        return 0;
    ReadRow(rs, record);
    // A note-table row carries no OS version, so it is marked -1, meaning any.
    if (defaults)
        rs.GetValue("OSVer", record.osVer);
    else
        record.osVer = -1;
    return 1;
}

// The steps run from most to least specific: the note table by printer (1 also by note and host
// when given, 2 without them), then by driver (3), and then the defaults by driver and print type
// (4), by driver alone (5), and by driver alone again (6). The paper clause narrows all six.
int CPrintParamInfo::FindPrinterParam(const PrinterParamKeyStruct& key, PrinterParamStruct& record) {
    record = ResetRecord();
    QStringList paper;
    QVariantList paperParams;
    AddPaperClause(key, paper, paperParams);

    const QStringList printer = {"PrinterName=?", "PrintOrient=?", "PrintType=?"};
    const QVariantList printerParams = {key.printerName, key.printOrient, key.printType};
    const QStringList driver = {"DriverName=?", "PrintOrient=?", "PrintType=?"};
    const QVariantList driverParams = {key.driverName, key.printOrient, key.printType};
    const QStringList driverAnyType = {"DriverName=?", "PrintOrient=?"};
    const QVariantList driverAnyTypeParams = {key.driverName, key.printOrient};

    struct Step {
        QString table;
        QStringList conditions;
        QVariantList params;
    };
    Step noteStep{"CN_PrinterParam", printer, printerParams};
    // An empty note or host adds no condition, so step 1 then equals step 2 and a hit is reported
    // as step 1.
    if (!key.noteId.isEmpty()) {
        noteStep.conditions << "NoteID=?";
        noteStep.params << key.noteId;
    }
    if (!key.hostName.isEmpty()) {
        noteStep.conditions << "HostName=?";
        noteStep.params << key.hostName;
    }
    Step steps[6] = {noteStep,
                     {"CN_PrinterParam", printer, printerParams},
                     {"CN_PrinterParam", driver, driverParams},
                     {"CN_DefPrinterParam", driver, driverParams},
                     {"CN_DefPrinterParam", driverAnyType, driverAnyTypeParams},
                     {"CN_DefPrinterParam", driverAnyType, driverAnyTypeParams}};
    for (int i = 0; i < 6; ++i) {
        steps[i].conditions += paper;
        steps[i].params += paperParams;
        // Only steps 4 and 5 add the OS version, and only when the key gives one. Step 6 is then
        // the OS-independent fallback; with osVer -1, steps 5 and 6 are the same query.
        if ((i == 3 || i == 4) && key.osVer != -1) {
            steps[i].conditions << "OSVer=?";
            steps[i].params << key.osVer;
        }
    }
    for (int i = 0; i < 6; ++i) {
        // The search works on a copy so that a step that fails leaves RECORD reset.
        PrinterParamStruct found = record;
        if (FindIn(steps[i].table, steps[i].conditions, steps[i].params, found)) {
            record = found;
            // Rows found by driver, and default rows, carry no printer name of their own, so the
            // key's printer is always the one returned.
            record.printerName = key.printerName;
            return i + 1;
        }
    }
    return -1;
}

int CPrintParamInfo::FindNoteSetupParam(const QString& noteId, const QString& hostName, int printType,
                                        PrinterParamStruct& record, const QString& fallbackPrinter,
                                        const QString& fallbackDriver, const LastPrintStruct* last) {
    // The paper fields stay -1, so any paper matches.
    PrinterParamKeyStruct key;
    // The printer is the one last used for single sheets, whichever print type is being set up.
    if (last && last->printType == PrinterParamStruct::SingleSheet) {
        key.printerName = last->printerName;
        key.driverName = last->driverName;
        key.printOrient = last->printOrient;
    } else {
        // When LAST is given but was not a single-sheet print, the single-sheet record is still
        // read here. When none exists, the outputs keep the key's defaults: empty names and
        // upright.
        GetLastPrintDevice(noteId, hostName, PrinterParamStruct::SingleSheet, key.printerName, key.driverName,
                           key.printOrient);
    }
    // A note never printed here yet: its parameters saved for the default printer are still its own.
    if (key.printerName.isEmpty()) {
        // The fallback replaces only the names; the feed direction stays as read, or upright.
        key.printerName = fallbackPrinter;
        key.driverName = fallbackDriver;
    }
    key.noteId = noteId;
    key.hostName = hostName;
    key.osVer = CPrinterInfo::GetOSVer();
    key.printType = printType;
    const int step = FindPrinterParam(key, record);
    // FindPrinterParam left RECORD reset with no printer, so the key's device is copied back in.
    if (step < 0) {
        // Nothing stored: the reset values, but still for the printer the note was last printed on.
        record.printerName = key.printerName;
        record.driverName = key.driverName;
        record.printOrient = key.printOrient;
    }
    return step;
}

// -1 when the query fails, 0 when no row matches, otherwise the ID column of the first row.
int CPrintParamInfo::FindRowId(const QString& sql, const QVariantList& params) {
    CAdoRecordSet rs(&Db());
    if (!rs.Open(sql, params))
        return -1;
    if (rs.IsEOF())
        return 0;
    int id = 0;
    rs.GetValue("ID", id);
    return id;
}

bool CPrintParamInfo::SaveNotePrinterParam(const QString& noteId, const QString& hostName,
                                           const PrinterParamStruct& r) {
    // A row is identified by note, printer, host, feed direction and print type; when several
    // exist, the one with the lowest ID is updated.
    const int id = FindRowId("SELECT ID FROM CN_PrinterParam WHERE NoteID=? AND PrinterName=? AND HostName=? "
                             "AND PrintOrient=? AND PrintType=? ORDER BY ID" +
                                 Db().Dialect().Limit(1),
                             {noteId, r.printerName, hostName, r.printOrient, r.printType});
    if (id < 0)
        return false;
    // The values follow the INSERT column order and the SET order alike, so the UPDATE can append
    // ID as its last parameter. Writing UpdateTime with the current time makes this row the newest
    // for FindIn's ordering.
    const QVariantList values = {noteId,       r.printerName, r.driverName,  hostName,          r.printOrient,
                                 r.printX,     r.printY,      r.paperMode,   r.paperSize,       r.paperName,
                                 r.paperAlign, r.printType,   r.microAdjust, CSqlDialect::Now()};
    if (id == 0)
        return Db().Execute("INSERT INTO CN_PrinterParam (NoteID,PrinterName,DriverName,HostName,PrintOrient,"
                            "PrintX,PrintY,PaperMode,PaperSize,PaperName,PaperAlign,PrintType,MicroAdjust,"
                            "UpdateTime) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                            values);
    return Db().Execute("UPDATE CN_PrinterParam SET NoteID=?,PrinterName=?,DriverName=?,HostName=?,"
                        "PrintOrient=?,PrintX=?,PrintY=?,PaperMode=?,PaperSize=?,PaperName=?,PaperAlign=?,"
                        "PrintType=?,MicroAdjust=?,UpdateTime=? WHERE ID=?",
                        values + QVariantList{id});
}

bool CPrintParamInfo::SyncPrinterParamToAll(const PrinterParamStruct& r) {
    // Reaches rows of every note and host with the same driver, feed direction and print type.
    // Printer name and MicroAdjust are left as they are, and UpdateTime is refreshed so that the
    // synced rows sort as recent.
    return Db().Execute("UPDATE CN_PrinterParam SET PrintX=?,PrintY=?,PaperMode=?,PaperName=?,PaperSize=?,"
                        "PaperAlign=?,UpdateTime=? WHERE DriverName=? AND PrintOrient=? AND PrintType=?",
                        {r.printX, r.printY, r.paperMode, r.paperName, r.paperSize, r.paperAlign,
                         CSqlDialect::Now(), r.driverName, r.printOrient, r.printType});
}

bool CPrintParamInfo::SaveNoteSetup(const QString& noteId, const QString& hostName,
                                    const PrinterParamStruct& r, bool syncToAll) {
    CAdoConnection& db = Db();
    m_error.clear();
    // When the transaction cannot start, m_error stays empty and ErrorText reports the
    // connection's error.
    if (db.BeginTrans() == 0)
        return false;
    // The sync runs before the note's own save. Either failing rolls back both, so the note row is
    // never saved without the sync that was asked for.
    if ((syncToAll && !SyncPrinterParamToAll(r)) || !SaveNotePrinterParam(noteId, hostName, r)) {
        // The text is taken before the rollback, which could replace the connection's error.
        m_error = db.ErrorText();
        db.RollbackTrans();
        return false;
    }
    return db.CommitTrans();
}

bool CPrintParamInfo::EnsurePrintRecordTable() {
    // The print records belong to the printing subsystem's schema script; start-up creates the table, this
    // serves code that runs before it has.
    return CSchema::ApplyTable(CSchema::Account, QStringLiteral("CN_NotePrintInfo"), Db());
}

int CPrintParamInfo::GetLastPrintType(const QString& noteId, const QString& hostName) {
    // LastPrintStruct starts at -1, which is what a missing or failed read returns.
    return GetLastPrint(noteId, hostName).printType;
}

LastPrintStruct CPrintParamInfo::GetLastPrint(const QString& noteId, const QString& hostName) {
    LastPrintStruct last;
    CAdoRecordSet rs(&Db());
    // This takes the newest record of any print type, unlike GetLastPrintDevice, which filters by
    // type.
    if (!rs.Open(
            "SELECT PrintType,PrintDevice,DriverName,PrintOrient FROM CN_NotePrintInfo WHERE NoteID=? AND "
            "HostName=? ORDER BY ID DESC" +
                Db().Dialect().Limit(1),
            {noteId, hostName}) ||
        rs.IsEOF())
        return last;
    rs.GetValue("PrintType", last.printType);
    rs.GetValue("PrintDevice", last.printerName);
    rs.GetValue("DriverName", last.driverName);
    rs.GetValue("PrintOrient", last.printOrient);
    return last;
}

bool CPrintParamInfo::GetLastPrintDevice(const QString& noteId, const QString& hostName, int printType,
                                         QString& device, QString& driver, int& orient) {
    CAdoRecordSet rs(&Db());
    // Newest by ID among the records of this host, note and print type. On false, none of the
    // outputs has been written.
    if (!rs.Open("SELECT PrintDevice,DriverName,PrintOrient FROM CN_NotePrintInfo WHERE HostName=? AND "
                 "NoteID=? AND PrintType=? ORDER BY ID DESC" +
                     Db().Dialect().Limit(1),
                 {hostName, noteId, printType}) ||
        rs.IsEOF())
        return false;
    rs.GetValue("PrintDevice", device);
    rs.GetValue("DriverName", driver);
    rs.GetValue("PrintOrient", orient);
    return true;
}

QStringList CPrintParamInfo::ListDefaultDrivers() {
    CAdoRecordSet rs(&Db());
    QStringList out;
    // A failed query and an empty table both give an empty list.
    if (!rs.Open("SELECT DISTINCT DriverName FROM CN_DefPrinterParam ORDER BY DriverName ASC"))
        return out;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        QString name;
        rs.GetValue("DriverName", name);
        out << name;
    }
    return out;
}

bool CPrintParamInfo::GetDefaultPrinterParam(const QString& driver, int osVer, int orient,
                                             PrinterParamStruct& record) {
    CAdoRecordSet rs(&Db());
    // An exact match on driver, OS version and feed direction, taking the lowest ID. The printer
    // name in RECORD is left untouched.
    if (!rs.Open("SELECT " + kDefaultColumns +
                     " FROM CN_DefPrinterParam WHERE DriverName=? AND OSVer=? AND PrintOrient=? ORDER BY ID" +
                     Db().Dialect().Limit(1),
                 {driver, osVer, orient}) ||
        rs.IsEOF())
        return false;
    ReadRow(rs, record);
    rs.GetValue("OSVer", record.osVer);
    return true;
}

QByteArray CPrintParamInfo::GetDefaultPicture(const QString& driver, int orient) {
    CAdoRecordSet rs(&Db());
    QByteArray picture;
    // The picture is read on its own query, so the parameter reads above never carry it.
    if (rs.Open("SELECT Image1 FROM CN_DefPrinterParam WHERE DriverName=? AND PrintOrient=? ORDER BY ID" +
                    Db().Dialect().Limit(1),
                {driver, orient}) &&
        !rs.IsEOF())
        rs.GetValue("Image1", picture);
    return picture;
}

bool CPrintParamInfo::WriteDefault(int id, const PrinterParamStruct& r, const QByteArray* picture) {
    QVariantList values = {r.osVer,      r.driverName, r.printOrient, r.paperMode, r.paperSize,  r.paperName,
                           r.paperAlign, r.printX,     r.printY,      r.printType, r.microAdjust};
    QString columns = "OSVer,DriverName,PrintOrient,PaperMode,PaperSize,PaperName,PaperAlign,PrintX,PrintY,"
                      "PrintType,MicroAdjust";
    if (picture) {
        columns += ",Image1";
        values << *picture;
    }
    // With id 0 a row is inserted with one "?" per value. When no picture is given, Image1 is left
    // out: an insert leaves it to the table, and an update keeps the stored one.
    if (id == 0) {
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << "?";
        return Db().Execute(
            "INSERT INTO CN_DefPrinterParam (" + columns + ") VALUES (" + marks.join(',') + ")", values);
    }
    // Columns "A,B" give "SET A=?,B=? WHERE ID=?", with the ID appended after the values in the
    // same order.
    return Db().Execute("UPDATE CN_DefPrinterParam SET " + columns.split(',').join("=?,") + "=? WHERE ID=?",
                        values + QVariantList{id});
}

bool CPrintParamInfo::SaveDefaultPrinterParam(const PrinterParamStruct& record, const QString& pictureFile) {
    // The print type is not part of the key, so one default row serves both print types of a
    // driver, OS version and feed direction.
    const int id = FindRowId("SELECT ID FROM CN_DefPrinterParam WHERE OSVer=? AND DriverName=? AND "
                             "PrintOrient=? ORDER BY ID" +
                                 Db().Dialect().Limit(1),
                             {record.osVer, record.driverName, record.printOrient});
    if (id < 0)
        return false;
    // A path that is not an existing file, or a file that is empty, keeps the stored picture.
    const QByteArray picture = QFileInfo(pictureFile).isFile() ? ReadFile(pictureFile) : QByteArray();
    return WriteDefault(id, record, picture.isEmpty() ? nullptr : &picture);
}

int CPrintParamInfo::ImportDefaultPrinterParams(const QString& file) {
    CIniFile ini(file);
    if (!ini.Load())
        return -1;
    // Pictures are looked for relative to the INI file's folder, not the working directory.
    const QString pictures = QFileInfo(file).absolutePath() + "/PrintParameter/Image/";
    struct Direction {
        int orient;
        const char* left;
        const char* top;
        const char* bitmap;
    };
    const Direction directions[] = {{PrintParamsStruct::Upright, "VERTLeftEdge", "VERTTopEdge", "VertBmp"},
                                    {PrintParamsStruct::Sideways, "HORZLeftEdge", "HORZTopEdge", "HorzBmp"}};
    const int osVer = CPrinterInfo::GetOSVer();
    int written = 0;
    // Each driver section yields two rows, upright and sideways, so three sections give 6 on
    // success. A database failure part-way returns -1 after the earlier rows are already written,
    // since no transaction wraps the import.
    for (const QString& driver : ini.Sections()) {
        for (const Direction& d : directions) {
            // Only a row with PaperMode 1 for this OS version is updated; any other row of the
            // driver and direction is left alone, and a new one is inserted.
            const int id =
                FindRowId("SELECT ID FROM CN_DefPrinterParam WHERE DriverName=? AND PrintOrient=? AND "
                          "OSVer=? AND PaperMode=1 ORDER BY ID" +
                              Db().Dialect().Limit(1),
                          {driver, d.orient, osVer});
            if (id < 0)
                return -1;
            PrinterParamStruct r;
            r.osVer = osVer;
            r.driverName = driver;
            r.printOrient = d.orient;
            r.paperMode = PrintParamsStruct::Standard;
            r.paperSize = PrintParamsStruct::kA4;
            r.paperName = "A4";
            r.printType = PrinterParamStruct::SingleSheet;
            r.microAdjust = 0;
            // A missing Box and an out-of-range one both give 1.
            r.paperAlign = ini.GetInt(driver, "Box", 1);
            if (r.paperAlign < 0 || r.paperAlign > 2)
                r.paperAlign = 1;
            // An edge missing from the section reads as "0", and text with no leading number also
            // gives 0.
            r.printX = LeadingNumber(ini.GetString(driver, d.left, "0"));
            r.printY = LeadingNumber(ini.GetString(driver, d.top, "0"));
            const QString name = ini.GetString(driver, d.bitmap).trimmed();
            const QByteArray picture = IsPlainFileName(name) && QFileInfo(pictures + name).isFile()
                                           ? ReadFile(pictures + name)
                                           : QByteArray();
            if (!WriteDefault(id, r, picture.isEmpty() ? nullptr : &picture))
                return -1;
            ++written;
        }
    }
    return written;
}
