/*
 * Seeds a new account set with four compiled-in note templates. Files fixes the resource paths and
 * their order. Fingerprint hashes the bytes of those files in that order with SHA-256, so changing
 * any shipped template changes the hex digest. RegisterSeed registers the key "note-presets", that
 * digest and Install with the schema's account template seeds. Install finds or creates the
 * folder, checks that each template parses, and adds it as a template note row, stopping at the
 * first failure.
 */
#include "note/NotePresets.h"

#include "billform/BillDocument.h"
#include "billform/BillFileFormat.h"
#include "db/AdoConnection.h"
#include "db/Schema.h"
#include "note/NoteImportFlow.h"
#include "note/NoteInfo.h"

#include <QCryptographicHash>
#include <QFile>

namespace {
// A resource that cannot be opened yields an empty array, which Fingerprint then hashes as nothing
// and Install hands to the reader as empty data.
QByteArray readResource(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

QStringList CNotePresets::Files() {
    return {QStringLiteral(":/presets/transfer-cheque.che"), QStringLiteral(":/presets/cash-cheque.che"),
            QStringLiteral(":/presets/deposit-slip.che"), QStringLiteral(":/presets/remittance-order.che")};
}

QByteArray CNotePresets::Fingerprint() {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& file : Files())
        hash.addData(readResource(file));
    return hash.result().toHex();
}

bool CNotePresets::Install(CAdoConnection& connection, QString& error) {
    CNoteInfo notes(&connection);
    // A folder ID of zero or less counts as a failure, and the connection's error text becomes the
    // reason.
    const int folder = notes.LevelOfPath(QStringLiteral("标准票据"), true);
    if (folder <= 0) {
        error = connection.ErrorText();
        return false;
    }
    CNoteImportFlow types(notes, 0);
    for (const QString& file : Files()) {
        const QByteArray data = readResource(file);
        CBillDocument doc;
        QString why;
        // The document is parsed only for its ID and name; a template that does not parse stops
        // the install, and the reason is prefixed with its resource path.
        if (!CBillFileFormat::Read(data, &doc, &why)) {
            error = file + QStringLiteral(": ") + why;
            return false;
        }
        CNoteInfo::NoteRowStruct row;
        row.noteId = doc.billId;
        row.noteName = doc.billName;
        row.noteTypeId = types.ProposedTypeID(doc.billName);
        row.levelId = folder;
        row.isTemplet = true;
        // The row stores the resource bytes exactly as shipped, not a re-serialised document.
        row.data = data;
        if (notes.AddNoteRow(row) <= 0) {
            error = connection.ErrorText();
            return false;
        }
    }
    return true;
}

void CNotePresets::RegisterSeed() {
    CSchema::AddTemplateSeed(CSchema::Account, {QStringLiteral("note-presets"), Fingerprint(), Install});
}
