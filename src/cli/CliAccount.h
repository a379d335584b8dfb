#pragma once

#include <QString>

class CAdoConnection;

// Opens account set ID on CONNECTION as a login does, the schema upgrade and the tables an older database
// lacks included, so every command sees the tables of the subsystems it drives. ERROR says why not.
bool OpenAccountForCommand(int id, CAdoConnection& connection, QString& error);
