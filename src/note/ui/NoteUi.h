#pragma once

#include <QComboBox>

class CAdoConnection;

// Fillers shared by the note dialogs' combo boxes; the item data is the row ID (0 for none).
namespace NoteUi {
void FillTypes(QComboBox* combo, CAdoConnection& connection, bool withNone = false);
// KIND 0 style images (of NOTETYPEID when above 0), 1 logo images; "(无)" first.
void FillImages(QComboBox* combo, CAdoConnection& connection, int kind, int noteTypeId = 0);
void SelectData(QComboBox* combo, int id);
int CurrentData(const QComboBox* combo);
} // namespace NoteUi
