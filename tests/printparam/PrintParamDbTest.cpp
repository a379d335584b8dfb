/*
 * Tests of CPrintParamInfo and two related stores, each run on a fresh account database from
 * PrintParamFixture. Each test seeds rows through the fixture's Save and Default helpers or
 * through raw SQL, then reads them back through the class or counts rows directly. The tests cover
 * the six-step fallback of FindPrinterParam and how paper fields narrow it, saving and stamping,
 * syncing a driver's offsets to every matching row, reading the last print record, default rows
 * with their pictures and their import from an INI file, and the per-user settings of
 * CPrevOpeCfgInfo and CReportPrintParam.
 */
#include "PrintParamFixture.h"

#include "support/RefuseWrites.h"

#include "note/PrevOpeCfgInfo.h"
#include "note/ReportPrintParam.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

namespace {

// An empty subclass, so these tests report under their own suite name while sharing the fixture's
// SetUp and TearDown.
class PrintParamDbTest : public PrintParamFixture {};

// One row of the lookup table: step is what FindPrinterParam returns (1 to 6 for the step that
// matched, -1 for no match), and osVer is the OS version expected in the record it fills.
struct LookupCase {
    const char* name;
    PrinterParamKeyStruct key;
    int step;
    double x; // expected offsets (reset: 0, 0)
    double y;
    int osVer;
};

// Builds a lookup key; the defaults give no note or host, OS version 1, orientation 1 and type 0,
// the same values the fixture's Save and Default use, so a bare key matches the seeded rows.
PrinterParamKeyStruct Key(const QString& printer, const QString& driver, const QString& note = {},
                          const QString& host = {}, int osVer = 1, int orient = 1, int type = 0) {
    PrinterParamKeyStruct k;
    k.printerName = printer;
    k.driverName = driver;
    k.noteId = note;
    k.hostName = host;
    k.osVer = osVer;
    k.printOrient = orient;
    k.printType = type;
    return k;
}

// The six lookups, in order: this note on this host, the printer anywhere, the driver anywhere, then the
// built-in defaults of the driver with and without the print type and the OS version.
TEST_F(PrintParamDbTest, FindPrinterParamFallsBackInSixSteps) {
    Save("{N1}", "a", "P", "DriverD", 1.5, 2.5);
    // Orientation 2 makes a row with a different key, so it neither replaces the upright row nor
    // answers upright lookups.
    Save("{N2}", "a", "P", "DriverD", 7, 7, 2); // sideways: another key
    // Never reached in the cases below, because every DriverD lookup finds a saved row first.
    Default("DriverD", 1, 30, 30);
    Default("DriverE", 1, 4, 5);
    // OS version 0, upright, single sheet, alignment 2; being saved after the OS-1 default, it is
    // the newest default of DriverE.
    Default("DriverE", 0, 6, 7, 1, 0, 2);
    // Traced examples: R on DriverE has no saved row, so OS 1 falls to step 4 and gets 4,5. Type 1
    // drops the type at step 5 and still gets 4,5. OS 7 matches no default until step 6, which
    // takes the newest default, 6,7 with OS 0. Sideways type 1 finds no default at all.
    const LookupCase cases[] = {
        {"note on its own host", Key("P", "DriverD", "{N1}", "a"), 1, 1.5, 2.5, -1},
        {"no note or host given", Key("P", "DriverD"), 1, 1.5, 2.5, -1},
        {"another note on host b: the printer's row", Key("P", "DriverD", "{N9}", "b"), 2, 1.5, 2.5, -1},
        {"another printer of the driver", Key("Q", "DriverD", "{N9}", "b"), 3, 1.5, 2.5, -1},
        {"sideways finds the sideways row", Key("Q", "DriverD", "{N9}", "b", 1, 2), 3, 7, 7, -1},
        {"no saved row: default of the OS", Key("R", "DriverE", "{N9}", "b", 1), 4, 4, 5, 1},
        {"default of the 9x family", Key("R", "DriverE", "{N9}", "b", 0), 4, 6, 7, 0},
        {"continuous paper: default of any type", Key("R", "DriverE", "{N9}", "b", 1, 1, 1), 5, 4, 5, 1},
        {"unknown OS: the latest default of the driver", Key("R", "DriverE", "{N9}", "b", 7, 1, 1), 6, 6, 7,
         0},
        {"nothing for the driver", Key("R", "DriverX", "{N9}", "b"), -1, 0, 0, 1},
        {"nothing for continuous paper sideways", Key("R", "DriverE", "{N9}", "b", 1, 2, 1), -1, 0, 0, 1},
    };
    CPrintParamInfo info(&Db());
    for (const LookupCase& c : cases) {
        PrinterParamStruct r;
        // Stale values show that every lookup overwrites the whole record, so a miss leaves the
        // reset values checked below.
        r.printX = 99; // a lookup always starts from the reset record
        r.printerName = "stale";
        EXPECT_EQ(info.FindPrinterParam(c.key, r), c.step) << c.name;
        EXPECT_DOUBLE_EQ(r.printX, c.x) << c.name;
        EXPECT_DOUBLE_EQ(r.printY, c.y) << c.name;
        EXPECT_EQ(r.osVer, c.osVer) << c.name;
        EXPECT_EQ(r.printerName, c.step == -1 ? QString() : c.key.printerName) << c.name;
        if (c.step == -1) {
            EXPECT_EQ(r.paperMode, 1) << c.name;
            EXPECT_EQ(r.paperSize, 9) << c.name;
            EXPECT_EQ(r.paperAlign, 0) << c.name;
            EXPECT_EQ(r.printOrient, 1) << c.name;
            EXPECT_TRUE(r.driverName.isEmpty()) << c.name;
        }
    }
    // The default of the 9x family carries its alignment into the record.
    PrinterParamStruct r;
    // Without note or host, OS 0 still reaches step 4, and the default row also supplies its
    // driver name and alignment.
    ASSERT_EQ(info.FindPrinterParam(Key("R", "DriverE", {}, {}, 0), r), 4);
    EXPECT_EQ(r.paperAlign, 2);
    EXPECT_EQ(r.driverName, "DriverE");
}

// A paper field of -1 in the key leaves that field unconstrained. A set field must match at every
// step, including the default steps, whose rows here carry paper mode 1, size 9 and alignment 0.
TEST_F(PrintParamDbTest, PaperClauseNarrowsEveryStep) {
    // Paper mode 2 with size 11, which the helper names "P11".
    Save("{N1}", "a", "P", "DriverD", 1, 1, 1, 0, 2, 11); // custom paper A5
    Save("{N2}", "a", "P", "DriverD", 2, 2, 1, 0, 1, 8);  // A3
    // Default leaves the reset record's paper fields in place, so this row has mode 1, size 9 and
    // alignment 0.
    Default("DriverD", 1, 3, 3);                          // A4 centred
    struct PaperCase {
        const char* name;
        int mode, size, align;
        int step;
        double x;
    } cases[] = {
        {"any paper: the note's own row", -1, -1, -1, 1, 1},
        {"custom A5", 2, 11, -1, 1, 1},
        {"custom of any number", 2, -1, -1, 1, 1},
        {"custom B5: no saved row, and no default", 2, 13, -1, -1, 0},
        {"A3 from another note", 1, 8, -1, 2, 2},
        {"A4: only the default", 1, 9, 0, 4, 3},
        {"A4 left aligned: nothing", 1, 9, 1, -1, 0},
        {"automatic: nothing", 0, -1, -1, -1, 0},
    };
    CPrintParamInfo info(&Db());
    for (const PaperCase& c : cases) {
        PrinterParamKeyStruct k = Key("P", "DriverD", "{N1}", "a");
        k.paperMode = c.mode;
        k.paperSize = c.size;
        k.paperAlign = c.align;
        PrinterParamStruct r;
        // For example, mode 1 with size 8 skips N1's custom row and matches N2's row at step 2,
        // giving x = 2. Mode 1, size 9 with alignment 1 matches nothing, since only the default is
        // A4 and its alignment is 0.
        EXPECT_EQ(info.FindPrinterParam(k, r), c.step) << c.name;
        EXPECT_DOUBLE_EQ(r.printX, c.x) << c.name;
    }
}

// The row key is note, host, printer, driver, orientation and type. Repeating it updates the row;
// another host or type inserts a row, giving 3.
TEST_F(PrintParamDbTest, SaveUpdatesTheRowOfItsKeyAndStampsIt) {
    Save("{N1}", "a", "P", "DriverD", 1, 1);
    Save("{N1}", "a", "P", "DriverD", -4.5, 3.25);
    Save("{N1}", "b", "P", "DriverD", 8, 8);       // another host
    Save("{N1}", "a", "P", "DriverD", 9, 9, 1, 1); // continuous paper
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_PrinterParam"), 3);
    CAdoRecordSet rs(&Db());
    ASSERT_TRUE(rs.Open("SELECT * FROM CN_PrinterParam WHERE HostName=? AND PrintType=0", {"a"}));
    double x = 0, y = 0;
    QDateTime stamp;
    rs.GetValue("PrintX", x);
    rs.GetValue("PrintY", y);
    rs.GetValue("UpdateTime", stamp);
    EXPECT_DOUBLE_EQ(x, -4.5);
    EXPECT_DOUBLE_EQ(y, 3.25);
    // The stamp only has to fall within a minute of now, which allows for clock and round-trip
    // delay.
    EXPECT_LE(std::abs(stamp.secsTo(QDateTime::currentDateTime())), 60);
}

// The sync record keeps the reset orientation and type, so it rewrites only the upright
// single-sheet DriverD rows, on any note, host or printer.
TEST_F(PrintParamDbTest, SyncChangesEveryNoteOfTheDriverDirectionAndTypeOnEveryHost) {
    Save("{N1}", "a", "P", "DriverD", 1, 1);
    Save("{N2}", "b", "P", "DriverD", 2, 2);
    Save("{N3}", "c", "Q", "DriverD", 3, 3);
    Save("{N1}", "a", "P", "DriverD", 4, 4, 2);    // sideways
    Save("{N1}", "a", "P", "DriverD", 5, 5, 1, 1); // continuous
    Save("{N1}", "a", "S", "DriverE", 6, 6);       // another driver
    PrinterParamStruct r = CPrintParamInfo::ResetRecord();
    r.driverName = "DriverD";
    r.printX = -4.5;
    r.printY = 1.25;
    r.paperMode = 2;
    r.paperSize = 11;
    r.paperName = "A5";
    r.paperAlign = 1;
    ASSERT_TRUE(CPrintParamInfo(&Db()).SyncPrinterParamToAll(r));
    // Three rows, N1/P, N2/P and N3/Q, take every synced offset and paper field.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_PrinterParam WHERE PrintX=-4.5 AND PrintY=1.25 AND PaperMode=2 "
                    "AND PaperSize=11 AND PaperName='A5' AND PaperAlign=1"),
              3);
    // The sideways, continuous and other-driver rows keep 4, 5 and 6.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_PrinterParam WHERE PrintX IN (4,5,6)"), 3);
}

TEST_F(PrintParamDbTest, LastPrintReadsTheNewestRecordAndLeavesOutputsWhenThereIsNone) {
    CPrintParamInfo info(&Db());
    QString device = "keep", driver = "keep";
    int orient = 7;
    // An account set without print records yet: none found, and the table is there afterwards.
    EXPECT_EQ(info.GetLastPrintType("{N1}", "a"), -1);
    // On a miss the output arguments keep the caller's values.
    EXPECT_FALSE(info.GetLastPrintDevice("{N1}", "a", 0, device, driver, orient));
    EXPECT_EQ(device, "keep");
    EXPECT_EQ(orient, 7);
    ASSERT_TRUE(Db().TableExists("CN_NotePrintInfo"));
    const auto add = [&](const QString& note, const QString& host, const QString& dev, int orient, int type) {
        ASSERT_TRUE(Db().Execute("INSERT INTO CN_NotePrintInfo (NoteID,HostName,PrintDevice,DriverName,"
                                 "PrintOrient,PrintType,IsCancel) VALUES (?,?,?,?,?,?,0)",
                                 {note, host, dev, "Drv " + dev, orient, type}));
    };
    add("{N1}", "a", "P1", 1, 0);
    add("{N1}", "a", "P2", 2, 0);
    add("{N1}", "a", "P3", 1, 1);
    add("{N1}", "b", "P4", 1, 0);
    add("{N2}", "a", "P5", 1, 0);
    // N1 on host a last printed P3 with type 1. Host c has no rows, so its result is -1.
    EXPECT_EQ(info.GetLastPrintType("{N1}", "a"), 1);
    EXPECT_EQ(info.GetLastPrintType("{N1}", "c"), -1);
    // Only type-0 records count here, so P3 is passed over and the newest type-0 record, P2,
    // supplies the device, driver and orientation 2.
    ASSERT_TRUE(info.GetLastPrintDevice("{N1}", "a", 0, device, driver, orient));
    EXPECT_EQ(device, "P2");
    EXPECT_EQ(driver, "Drv P2");
    EXPECT_EQ(orient, 2);
    // The setup dialogs start from the single-sheet printer, whatever type they set up.
    Save("{N1}", "a", "P2", "Drv P2", 3, 4, 2, 1);
    PrinterParamStruct r;
    EXPECT_EQ(info.FindNoteSetupParam("{N1}", "a", 1, r), 1);
    EXPECT_EQ(r.printerName, "P2");
    EXPECT_DOUBLE_EQ(r.printX, 3);
    // The last print read once: after a continuous print the single-sheet printer is still looked up.
    const LastPrintStruct last = info.GetLastPrint("{N1}", "a");
    EXPECT_EQ(last.printType, 1);
    EXPECT_EQ(last.printerName, "P3");
    r = PrinterParamStruct();
    EXPECT_EQ(info.FindNoteSetupParam("{N1}", "a", 1, r, {}, {}, &last), 1);
    EXPECT_EQ(r.printerName, "P2");
    EXPECT_EQ(info.GetLastPrint("{N1}", "c").printType, -1);
    const LastPrintStruct single = info.GetLastPrint("{N1}", "b");
    EXPECT_EQ(single.printType, 0);
    EXPECT_EQ(single.printerName, "P4");
}

TEST_F(PrintParamDbTest, DefaultsSaveReadListAndPicture) {
    QTemporaryDir dir;
    const QString picture = dir.filePath("feed.png");
    QFile f(picture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The explicit length keeps the bytes after the embedded zero byte, so the stored picture is
    // checked as binary data.
    f.write(QByteArray("\x89PNG\r\n\x1a\n\0\xff binary", 20));
    f.close();
    CPrintParamInfo info(&Db());
    PrinterParamStruct r = CPrintParamInfo::ResetRecord();
    r.driverName = "Zeta";
    r.printX = -4.5;
    ASSERT_TRUE(info.SaveDefaultPrinterParam(r, picture));
    r.driverName = "Alpha";
    // A missing picture file does not stop the save; the row is stored with no picture, as the
    // empty read at the end shows.
    ASSERT_TRUE(info.SaveDefaultPrinterParam(r, dir.filePath("missing.png")));
    r.driverName = "Zeta";
    r.printY = 2;
    // Saving Zeta again updates its row, so the count stays at 2 and the picture stored earlier is
    // kept.
    ASSERT_TRUE(info.SaveDefaultPrinterParam(r)); // no picture given: the old one stays
    // The drivers come back in name order even though Zeta was saved first.
    EXPECT_EQ(info.ListDefaultDrivers(), QStringList({"Alpha", "Zeta"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_DefPrinterParam"), 2);
    PrinterParamStruct read;
    ASSERT_TRUE(info.GetDefaultPrinterParam("Zeta", 1, 1, read));
    EXPECT_DOUBLE_EQ(read.printX, -4.5);
    EXPECT_DOUBLE_EQ(read.printY, 2);
    // The default was saved under OS version 1, so asking for OS 0 finds nothing.
    EXPECT_FALSE(info.GetDefaultPrinterParam("Zeta", 0, 1, read));
    EXPECT_EQ(info.GetDefaultPicture("Zeta", 1), QByteArray("\x89PNG\r\n\x1a\n\0\xff binary", 20));
    EXPECT_TRUE(info.GetDefaultPicture("Alpha", 1).isEmpty());
}

// Each INI section is one driver and yields two rows, one per orientation, with VERT giving
// orientation 1 and HORZ orientation 2. Four sections therefore give 8 rows. "2.25mm" reads as
// 2.25 and "abc" as 0, and pictures are looked up in PrintParameter/Image next to the INI file.
TEST_F(PrintParamDbTest, ImportReadsEveryDriverAndBothDirections) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("PrintParameter/Image"));
    QFile png(dir.filePath("PrintParameter/Image/d1v.bmp"));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write("vertical picture");
    png.close();
    QFile outside(dir.filePath("secret.bmp"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("not a picture of ours");
    outside.close();
    QFile ini(dir.filePath("defaultPrinter.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Epson LQ-1600K]\nVERTLeftEdge=-4.5\nVERTTopEdge=2.25mm\nHORZLeftEdge=abc\nBox=3\n"
              "VertBmp=d1v.bmp\nHorzBmp=../secret.bmp\n"
              "[Star AR-3200]\nBox=-1\nHORZTopEdge=7\n"
              "[Kept]\nBox=2\n"
              "[No box]\n");
    ini.close();
    CPrintParamInfo info(&Db());
    ASSERT_EQ(info.ImportDefaultPrinterParams(ini.fileName()), 8);
    struct Row {
        const char* driver;
        int orient;
        double x, y;
        int align;
    } rows[] = {
        {"Epson LQ-1600K", 1, -4.5, 2.25, 1}, {"Epson LQ-1600K", 2, 0, 0, 1}, {"Star AR-3200", 1, 0, 0, 1},
        {"Star AR-3200", 2, 0, 7, 1},         {"Kept", 1, 0, 0, 2},           {"No box", 2, 0, 0, 1},
    };
    for (const Row& row : rows) {
        PrinterParamStruct r;
        ASSERT_TRUE(info.GetDefaultPrinterParam(row.driver, 1, row.orient, r)) << row.driver;
        EXPECT_DOUBLE_EQ(r.printX, row.x) << row.driver << row.orient;
        EXPECT_DOUBLE_EQ(r.printY, row.y) << row.driver << row.orient;
        EXPECT_EQ(r.paperAlign, row.align) << row.driver << row.orient;
        EXPECT_EQ(r.paperMode, 1);
        EXPECT_EQ(r.paperSize, 9);
        EXPECT_EQ(r.paperName, "A4");
        EXPECT_EQ(r.printType, 0);
    }
    EXPECT_EQ(info.GetDefaultPicture("Epson LQ-1600K", 1), QByteArray("vertical picture"));
    // A picture name that leaves the picture folder is not read.
    EXPECT_TRUE(info.GetDefaultPicture("Epson LQ-1600K", 2).isEmpty());
    // Importing again updates the same rows.
    ASSERT_EQ(info.ImportDefaultPrinterParams(ini.fileName()), 8);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_DefPrinterParam"), 8);
    EXPECT_EQ(info.GetDefaultPicture("Epson LQ-1600K", 1), QByteArray("vertical picture"));
    // A missing INI file returns -1, which is distinct from importing zero rows.
    EXPECT_EQ(info.ImportDefaultPrinterParams(dir.filePath("none.ini")), -1);
}

TEST_F(PrintParamDbTest, PrevOpeCfgIsKeptPerUserAndKey) {
    // One store per user id, 5 and 6, both over the same table.
    CPrevOpeCfgInfo mine(&Db(), 5), theirs(&Db(), 6);
    QStringList params = {"x"};
    EXPECT_FALSE(mine.Load(1, params));
    // A failed load still resets the list to five empty strings, replacing the caller's one entry.
    EXPECT_EQ(params, QStringList({"", "", "", "", ""}));
    ASSERT_TRUE(mine.Save(1, {"a", "b", "c"}));
    // A second save under the same user and key overwrites the first, and entries past the fifth
    // are dropped.
    ASSERT_TRUE(mine.Save(1, {"a", "b2", "c", "d", "e", "ignored"}));
    ASSERT_TRUE(theirs.Save(1, {"other"}));
    ASSERT_TRUE(mine.Load(1, params));
    EXPECT_EQ(params, QStringList({"a", "b2", "c", "d", "e"}));
    EXPECT_FALSE(mine.Load(2, params));
    // Key 2 was never saved. One row each for user 5 and user 6 gives 2.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_PrevOpeCfg"), 2);
}

TEST_F(PrintParamDbTest, ReportPrintParamPerReportAccountUserAndName) {
    // The two objects differ only in their third argument, and a value set through one is not seen
    // through the other.
    CReportPrintParam report(3, 1, 5, &Db()), other(3, 1, 6, &Db());
    EXPECT_EQ(report.GetParam(CReportPrintParam::kHeader, "none"), "none");
    EXPECT_EQ(report.GetParamInt(CReportPrintParam::kTopSide, 15), 15);
    ASSERT_TRUE(report.SetParam(CReportPrintParam::kTopSide, 20));
    // A text value with a unit replaces the number, and GetParamInt still reads 25 from "25mm".
    ASSERT_TRUE(report.SetParam(CReportPrintParam::kTopSide, "25mm"));
    ASSERT_TRUE(report.SetParam(CReportPrintParam::kHeader, QString())); // stored as empty text
    ASSERT_TRUE(report.SetParam(CReportPrintParam::FontNameKey("主标题"), CReportPrintParam::kDefaultFont));
    EXPECT_EQ(report.GetParamInt(CReportPrintParam::kTopSide), 25);
    // The empty text is stored as a value, so the fallback "none" is not used.
    EXPECT_EQ(report.GetParam(CReportPrintParam::kHeader, "none"), "");
    EXPECT_EQ(report.GetParam("主标题字体名称"), "@默认");
    EXPECT_EQ(other.GetParamInt(CReportPrintParam::kTopSide, 15), 15);
    // TopSide, Header and the font name, with the TopSide row updated in place.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_ReportPrintParam"), 3);
}

} // namespace

// A printer calibrated again must give its new offsets: of several matching rows the latest saved answers.
TEST_F(PrintParamDbTest, TheMostRecentlySavedRowWins) {
    Save("{N1}", "a", "P", "DriverD", 1, 1);
    Save("{N2}", "b", "P", "DriverD", 5, 6);
    Save("{N3}", "c", "Q", "DriverD", 8, 9);
    Default("DriverE", 1, 2, 2);
    CPrintParamInfo info(&Db());
    PrinterParamStruct r;
    // The three rows are saved within the same second, so the later-inserted row answers: N2 (5)
    // over N1 at step 2, and N3 (8) at step 3.
    ASSERT_EQ(info.FindPrinterParam(Key("P", "DriverD", "{N9}", "z"), r), 2);
    EXPECT_DOUBLE_EQ(r.printX, 5);
    ASSERT_EQ(info.FindPrinterParam(Key("R", "DriverD", "{N9}", "z"), r), 3);
    EXPECT_DOUBLE_EQ(r.printX, 8);
    // Saved again, the first row is the latest; a stamp of the same second falls back on the later row.
    ASSERT_TRUE(
        Db().Execute("UPDATE CN_PrinterParam SET UpdateTime='2000-01-01 00:00:00' WHERE NoteID<>'{N1}'"));
    Save("{N1}", "a", "P", "DriverD", 3, 3);
    ASSERT_EQ(info.FindPrinterParam(Key("R", "DriverD", "{N9}", "z"), r), 3);
    EXPECT_DOUBLE_EQ(r.printX, 3);
    Default("DriverE", 0, 7, 7);
    // OS 9 matches no default until step 6, which takes the newest DriverE default, 7, over the
    // older 2.
    ASSERT_EQ(info.FindPrinterParam(Key("R", "DriverE", "{N9}", "z", 9), r), 6);
    EXPECT_DOUBLE_EQ(r.printX, 7);
}

// The sync and the note's own save stand or fall together.
TEST_F(PrintParamDbTest, SyncAndSaveAreOneTransaction) {
    Save("{N2}", "b", "P", "DriverD", 1, 1);
    // N1 has no row yet, so its save needs an INSERT, which this refuses.
    ASSERT_TRUE(RefuseWrites(Db(), "CN_PrinterParam", {"INSERT"}));
    PrinterParamStruct r = CPrintParamInfo::ResetRecord();
    r.printerName = "P";
    r.driverName = "DriverD";
    r.printX = 9;
    CPrintParamInfo info(&Db());
    // Passing true also syncs the other rows of the driver; when the save fails, the whole call
    // fails.
    EXPECT_FALSE(info.SaveNoteSetup("{N1}", "a", r, true));
    EXPECT_FALSE(info.ErrorText().isEmpty());
    // The sync already updated N2 before the save failed; a PrintX of 1 shows it was rolled back.
    EXPECT_DOUBLE_EQ(Db().QueryDouble("SELECT PrintX FROM CN_PrinterParam WHERE NoteID='{N2}'"), 1)
        << "the sync was rolled back with the failed save";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CN_PrinterParam"), 1);
}
