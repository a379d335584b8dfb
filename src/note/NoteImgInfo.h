#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

class CAdoConnection;

// Images that decorate notes (CN_NoteImage): style images (Type 0, KeyValue = the note type's ID) and
// logo images (Type 1).
class CNoteImgInfo {
public:
    enum Kind { Style = 0, Logo = 1 };
    struct NoteImgStruct {
        int id = 0;
        QString description;
        int type = 0;
        QString keyValue;
    };
    explicit CNoteImgInfo(CAdoConnection* connection = nullptr);

    QList<int> ImageIDs(int kind);
    QList<NoteImgStruct> Images(int kind);
    QList<NoteImgStruct> StyleImagesOfType(int noteTypeId);
    QByteArray ImageData(int id);
    // Decodes BMP, JPEG or GIF bytes; a null image when they are none of those.
    static QImage Decode(const QByteArray& data);
    QImage Image(int id) { return Decode(ImageData(id)); }
    // The images of IDS (0 and repeats left out), read in one query and each decoded once; an ID without a
    // readable picture is missing from the answer.
    QHash<int, QImage> ImagesByID(const QList<int>& ids);
    // ImgTypeID and ImgLogoID of a CN_NoteBase row.
    bool ImagesOfNoteRow(int rowId, int& imgTypeId, int& imgLogoId);

    // New image; Description "图片" when empty; Data from FILE when given. The new ID, 0 on failure.
    int AddImage(const QString& description, int kind, int noteTypeId, const QString& file);
    // "修改图标失败。" on failure.
    bool UpdateImage(int id, const QString& description, int kind, int noteTypeId, const QString& file);
    bool DeleteImage(int id, int kind);

private:
    CAdoConnection* m_conn;
};
