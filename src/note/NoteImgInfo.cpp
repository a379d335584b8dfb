/*
 * Reads and writes rows of CN_NoteImage, the style and logo pictures shown with notes, and reads a
 * note row's two image references. The listing methods return ID, description, type and key
 * without the image bytes; the bytes are fetched separately by ID and decoded only when they are
 * BMP, JPEG or GIF. AddImage and UpdateImage read picture bytes from a file through NoteScratch,
 * and style images store the note type's ID as KeyValue text.
 */
#include "note/NoteImgInfo.h"

#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "note/NoteScratch.h"
#include "platform/Prompt.h"

#include <QBuffer>
#include <QImageReader>

CNoteImgInfo::CNoteImgInfo(CAdoConnection* connection)
    : m_conn(connection ? connection : &AccountConnection()) {}

QList<int> CNoteImgInfo::ImageIDs(int kind) {
    // Reuses Images, so a failed query shows the same message here and yields an empty list.
    QList<int> out;
    for (const NoteImgStruct& i : Images(kind))
        out << i.id;
    return out;
}

QList<CNoteImgInfo::NoteImgStruct> CNoteImgInfo::Images(int kind) {
    QList<NoteImgStruct> out;
    CAdoRecordSet rs(m_conn);
    if (!rs.Open("SELECT ID, Description, Type, KeyValue FROM CN_NoteImage WHERE Type=? ORDER BY ID",
                 {kind})) {
        // Only a failed query shows this; a kind with no rows returns an empty list silently.
        Prompt().Message("没图!");
        return out;
    }
    for (; !rs.IsEOF(); rs.MoveNext()) {
        NoteImgStruct i;
        rs.GetValue("ID", i.id);
        rs.GetValue("Description", i.description);
        rs.GetValue("Type", i.type);
        rs.GetValue("KeyValue", i.keyValue);
        out << i;
    }
    return out;
}

QHash<int, QImage> CNoteImgInfo::ImagesByID(const QList<int>& ids) {
    QHash<int, QImage> out;
    QStringList wanted;
    for (const int id : ids) {
        // Integers of our own, never text from outside.
        if (id > 0 && !wanted.contains(QString::number(id)))
            wanted << QString::number(id);
    }
    // An empty list, or one holding only non-positive ids, runs no query.
    if (wanted.isEmpty())
        return out;
    CAdoRecordSet rs(m_conn);
    // All ids go into one IN list and one query; rows whose data Decode rejects are left out
    // rather than stored as null images.
    if (!rs.Open("SELECT ID, Data FROM CN_NoteImage WHERE ID IN (" + wanted.join(',') + ")"))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        int id = 0;
        QByteArray data;
        rs.GetValue("ID", id);
        rs.GetValue("Data", data);
        const QImage image = Decode(data);
        if (!image.isNull())
            out.insert(id, image);
    }
    return out;
}

QList<CNoteImgInfo::NoteImgStruct> CNoteImgInfo::StyleImagesOfType(int noteTypeId) {
    QList<NoteImgStruct> out;
    CAdoRecordSet rs(m_conn);
    // KeyValue is text, so the type ID is compared as its decimal string, the same form AddImage
    // and UpdateImage write.
    if (!rs.Open("SELECT ID, Description FROM CN_NoteImage WHERE Type=0 AND KeyValue=? ORDER BY ID",
                 {QString::number(noteTypeId)}))
        return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        NoteImgStruct i;
        rs.GetValue("ID", i.id);
        rs.GetValue("Description", i.description);
        // Type is not selected and keeps its default 0, which is the Style kind every row here
        // has.
        i.keyValue = QString::number(noteTypeId);
        out << i;
    }
    return out;
}

QByteArray CNoteImgInfo::ImageData(int id) {
    QByteArray data;
    CAdoRecordSet rs(m_conn);
    // An unknown ID or a failed query leaves the array empty, which Decode turns into a null
    // image.
    if (rs.Open("SELECT Data FROM CN_NoteImage WHERE ID=?", {id}) && !rs.IsEOF())
        rs.GetValue("Data", data);
    return data;
}

QImage CNoteImgInfo::Decode(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is detected from the bytes, not from a file name; any format other than these
    // four gives a null image too.
    const QByteArray format = reader.format().toLower();
    if (format != "bmp" && format != "jpeg" && format != "jpg" && format != "gif")
        return QImage();
    return reader.read();
}

bool CNoteImgInfo::ImagesOfNoteRow(int rowId, int& imgTypeId, int& imgLogoId) {
    CAdoRecordSet rs(m_conn);
    if (!rs.Open("SELECT ImgTypeID, ImgLogoID FROM CN_NoteBase WHERE ID=?", {rowId}) || rs.IsEOF())
        return false;
    rs.GetValue("ImgTypeID", imgTypeId);
    rs.GetValue("ImgLogoID", imgLogoId);
    return true;
}

int CNoteImgInfo::AddImage(const QString& description, int kind, int noteTypeId, const QString& file) {
    QByteArray data;
    // A blank path is allowed and leaves Data unset; a named file that cannot be read stops before
    // any row is made.
    if (!file.trimmed().isEmpty() && !NoteScratch::Read(file.trimmed(), data))
        return 0;
    CAdoRecordSet rs(m_conn);
    // Opening the selection for ID 0 gives a recordset to append to; the new ID is read back after
    // Update.
    if (!rs.Open("SELECT * FROM CN_NoteImage WHERE ID=0") || !rs.AddNew())
        return 0;
    rs.SetValue("Description", description.isEmpty() ? QStringLiteral("图片") : description);
    rs.SetValue("Type", kind);
    // Only style images get a KeyValue; noteTypeId is ignored for any other kind.
    if (kind == Style)
        rs.SetValue("KeyValue", QString::number(noteTypeId));
    if (!data.isEmpty())
        rs.SetValue("Data", data);
    if (!rs.Update())
        return 0;
    int id = 0;
    rs.GetValue("ID", id);
    return id;
}

bool CNoteImgInfo::UpdateImage(int id, const QString& description, int kind, int noteTypeId,
                               const QString& file) {
    // Kind chooses the columns: Style rewrites Type to 0 and sets KeyValue, any other kind sets
    // Type to 1 and leaves KeyValue as it was.
    bool ok = kind == Style ? m_conn->Execute("UPDATE CN_NoteImage SET Description=?, Type=0, KeyValue=? "
                                              "WHERE ID=?",
                                              {description, QString::number(noteTypeId), id})
                            : m_conn->Execute("UPDATE CN_NoteImage SET Description=?, Type=1 WHERE ID=?",
                                              {description, id});
    // The description is written before the file is read, so an unreadable file still leaves the
    // new description in place, returns false and shows the message.
    if (ok && !file.trimmed().isEmpty()) {
        QByteArray data;
        ok = NoteScratch::Read(file.trimmed(), data) &&
             m_conn->Execute("UPDATE CN_NoteImage SET Data=? WHERE ID=?", {data, id});
    }
    if (!ok)
        Prompt().Message("修改图标失败。");
    return ok;
}

bool CNoteImgInfo::DeleteImage(int id, int kind) {
    // Type must match too, so a logo ID passed with kind Style deletes nothing.
    return m_conn->Execute("DELETE FROM CN_NoteImage WHERE ID=? AND Type=?", {id, kind});
}
