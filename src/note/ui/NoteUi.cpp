/*
 * Fills and reads the note dialogs' combo boxes. Row ids are stored as item data, so selections
 * can be saved and restored by id.
 */
#include "note/ui/NoteUi.h"

#include "note/NoteImgInfo.h"
#include "note/NoteTypeInfo.h"

namespace NoteUi {
void FillTypes(QComboBox* combo, CAdoConnection& connection, bool withNone) {
    combo->clear();
    if (withNone)
        combo->addItem("（无）", 0);
    for (const auto& t : CNoteTypeInfo(&connection).ActiveTypes())
        combo->addItem(t.typeName, t.id);
}

void FillImages(QComboBox* combo, CAdoConnection& connection, int kind, int noteTypeId) {
    combo->clear();
    combo->addItem("(无)", 0);
    CNoteImgInfo images(&connection);
    // Style images are narrowed to one note type only when a type id above 0 is given. Otherwise
    // every image of the kind is listed.
    const auto list =
        kind == 0 && noteTypeId > 0 ? images.StyleImagesOfType(noteTypeId) : images.Images(kind);
    QList<int> ids;
    for (const auto& i : list)
        ids << i.id;
    // Images for all ids are fetched in one call. An entry whose image is null is added without an
    // icon.
    const QHash<int, QImage> decoded = images.ImagesByID(ids);
    for (const auto& i : list) {
        const QImage image = decoded.value(i.id);
        if (image.isNull())
            combo->addItem(i.description, i.id);
        else
            combo->addItem(QIcon(QPixmap::fromImage(image)), i.description, i.id);
    }
}

// An id that is not present falls back to index 0.
void SelectData(QComboBox* combo, int id) {
    const int index = combo->findData(id);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

int CurrentData(const QComboBox* combo) {
    return combo->currentData().toInt();
}
} // namespace NoteUi
