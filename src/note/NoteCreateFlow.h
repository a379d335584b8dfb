#pragma once

#include <QColor>
#include <QString>

class CNoteInfo;

// What the new-note wizard collects.
struct NewNoteStruct {
    QString name;
    QString presetNoteId; // empty: no preset format
    int noteTypeId = 0;
    QColor backColor = Qt::white;
    QString widthText = QStringLiteral("22.00"); // centimetres
    QString heightText = QStringLiteral("8.00");
    int imgTypeId = 0;
    int imgLogoId = 0;
    int levelId = 0;
    bool addCommon = false; // also a frequently used note of the current user
    QString shortName;
    int commonImgTypeId = 0;
    int commonImgLogoId = 0;
};

// Size, colour and images a preset format gives the new note.
struct PresetFormatStruct {
    QString widthText;
    QString heightText;
    QColor backColor = Qt::white;
    int imgTypeId = 0;
    int imgLogoId = 0;
};

// Creating a note from the wizard's answers.
class CNoteCreateFlow {
public:
    enum Field { FieldNone, FieldName, FieldWidth, FieldHeight };
    explicit CNoteCreateFlow(CNoteInfo& notes) : m_notes(notes) {}

    // "未命名-" and the counter of this run; the counter grows each time a note is created.
    static QString DefaultName();
    // Checks the first page, shows the refusal and returns the field to focus (FieldNone when accepted).
    static Field CheckFirstPage(const NewNoteStruct& note);
    // Centimetres to 0.1 mm, truncated toward zero.
    static int ToTenths(double centimetres);
    // Reads a preset format (through "~tmpNote.che"); false when it cannot be read.
    bool LoadPreset(const QString& noteId, PresetFormatStruct& preset);
    // Creates the note (and its frequently-used entry when asked); the new NoteID, empty on failure.
    QString Create(const NewNoteStruct& note, int userId);

private:
    CNoteInfo& m_notes;
};
