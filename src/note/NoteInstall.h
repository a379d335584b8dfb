#pragma once

#include <QString>

class CAdoConnection;

// Registers the note subsystem's schema upgrade of account sets; called once at start-up by the programs.
void InstallNoteSubsystem();
// The upgrade step itself: adds the sub-table columns to an account set's CN_NotePartProperty made before
// they existed. False with MESSAGE ("升级数据库失败：…") when a statement fails.
bool UpgradeNotePartProperty(CAdoConnection& account, QString& message);
