#pragma once

#include <QByteArray>
#include <QString>

// Scratch files through which templates pass between the database and the bill-form engine. They live in
// the user's private temporary folder, never at a fixed name in a shared one.
namespace NoteScratch {
inline constexpr const char* kPartList = "~pavlin6.che"; // part lists, printing, importing
inline constexpr const char* kNewNote = "~tmpNote.che";  // the new-note wizard's working copy
inline constexpr const char* kSaveCopy = "~tmp.che";     // a copy while a save is carried into it
QString Path(const char* name);
// Creates or truncates PATH with DATA; false when it cannot be written.
bool Write(const QString& path, const QByteArray& data);
bool Read(const QString& path, QByteArray& data);
} // namespace NoteScratch
