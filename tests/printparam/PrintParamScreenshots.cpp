// Writes a PNG of each printer parameter dialog into the folder given, over a fresh embedded account-set
// database and the printers of this machine (scripts/screenshot-printparam runs it with a private CUPS
// server).
#include "db/AdoConnection.h"
#include "db/DbServer.h"
#include "db/Schema.h"
#include "note/PrintParamInfo.h"
#include "note/PrinterInfo.h"
#include "note/ui/DlgDefaultPrnParam.h"
#include "note/ui/DlgPrintFontSet.h"
#include "note/ui/DlgPrintNoteParamSetup.h"
#include "note/ui/DlgPrintNoteParamSetupC.h"
#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Shows and sizes the dialog, then processes pending events so layout and painting are done before
// the grab. Prints whether the PNG was written, and hides the dialog so the next one is shot
// alone.
bool Shoot(QDialog& dialog, const QString& path) {
    dialog.show();
    dialog.adjustSize();
    QApplication::processEvents();
    const bool ok = dialog.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    dialog.hide();
    return ok;
}

QString FeedPicture(const QString& folder) {
    QImage image(240, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(60, 30, 120, 100);
    p.drawLine(120, 150, 120, 40);
    p.drawLine(120, 40, 110, 55);
    p.drawLine(120, 40, 130, 55);
    p.drawText(QRect(0, 0, 240, 28), Qt::AlignCenter, "正向进纸");
    p.end();
    const QString path = folder + "/feed.png";
    image.save(path);
    return path;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home, data;
    // Both variables point at temporary folders, so the run leaves nothing in the user's own
    // settings.
    qputenv("PAVLIN_HOME", home.path().toUtf8());
    qputenv("PAVLIN_DATA", data.path().toUtf8());
    QApplication app(argc, argv);
    // The first argument names the output folder; without one, "screenshots" is used.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(out);
    CScriptedPrompt prompt;
    SetPrompt(&prompt);
    {
        CDbServer server("(local)", "sa", "");
        const QString name = "printparam_shots";
        if (!server.CreateEmptyDatabase(name))
            return 1;
        CAdoConnection db;
        db.CreateConnection();
        if (!db.OpenSqlServer("(local)", name, "sa", "") || !CSchema::Apply(CSchema::Account, db))
            return 1;

        CPrinterInfo printers;
        // Uses the default printer; if there is none, the first listed printer; if the machine has
        // no printers, an empty name.
        const QString printer = printers.GetDefaultPrinter().isEmpty() && !printers.ListPrinters().isEmpty()
                                    ? printers.ListPrinters().first().printerName
                                    : printers.GetDefaultPrinter();
        const QString driver = printer.isEmpty() ? QString() : printers.GetDriverName(printer);
        const QString note = "{6F1C2E4A-8B5D-4C3E-9A7F-2D1B0C9E8F71}";
        CPrintParamInfo info(&db);
        PrinterParamStruct saved = CPrintParamInfo::ResetRecord();
        saved.printerName = printer;
        saved.driverName = driver;
        saved.printX = -4.5;
        saved.printY = 1.5;
        saved.paperName = "A4";
        // A saved row and a print record give the setup dialogs a note with a known last printer
        // to show.
        info.SaveNotePrinterParam(note, "a", saved);
        info.EnsurePrintRecordTable();
        db.Execute(
            "INSERT INTO CN_NotePrintInfo (NoteID,HostName,PrintDevice,DriverName,PrintOrient,PrintType) "
            "VALUES (?,?,?,?,1,0)",
            {note, "a", printer, driver});
        PrinterParamStruct def = saved;
        def.printX = -4.5;
        def.printY = 0;
        def.paperAlign = 1;
        // A default row needs a driver name, so none is saved when no printer was found.
        if (!driver.isEmpty())
            info.SaveDefaultPrinterParam(def, FeedPicture(home.path()));

        CDlgPrintNoteParamSetup single(note, "a", nullptr, &db);
        CDlgPrintNoteParamSetupC continuous(note, "a", nullptr, &db);
        CDlgDefaultPrnParam defaults(nullptr, &db);
        // Selects the seeded driver, when it is listed, so the defaults dialog opens on its row.
        const QList<QListWidgetItem*> found = defaults.DriverList()->findItems(driver, Qt::MatchExactly);
        if (!found.isEmpty())
            defaults.DriverList()->setCurrentItem(found.first());
        CDlgPrintFontSet fonts(1, 1, 0, &db);
        // The && stops at the first shot that fails to write; the later dialogs are not shot.
        const bool ok = Shoot(single, out + "/printparam-single.png") &&
                        Shoot(continuous, out + "/printparam-continuous.png") &&
                        Shoot(defaults, out + "/printparam-defaults.png") &&
                        Shoot(fonts, out + "/printparam-fonts.png");
        // Prints every message the dialogs sent to the scripted prompt, since no one answers them
        // on screen.
        for (const QString& message : prompt.Messages())
            std::printf("message: %s\n", qPrintable(message));
        db.Close();
        // The database is dropped before the failure code is returned, so a failed run leaves no
        // database behind.
        server.DropDatabase(name);
        if (!ok)
            return 1;
    }
    SetPrompt(nullptr);
    return 0;
}
