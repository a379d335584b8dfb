#pragma once

#include "basedata/BaseArchive.h"

// A user-defined archive class: its own table "CN_Custom<class>" with categories, a mnemonic code and the
// columns the user adds ("Field<N>"). Also the column management of any class that takes user columns (the
// units). Every schema change is one real DDL statement run together with its field rows in one transaction:
// when it fails, nothing changes.
class CBaseCustom : public CBaseArchive {
public:
    // CLASSID 0: no class yet (CreateClass makes one).
    explicit CBaseCustom(int classId = 0, CAdoConnection* connection = nullptr);

    // The new class number; kBaseDuplicate when an active class has the name; kBaseFailed.
    int CreateClass(const QString& name, int flag = 1);
    // Drops the table and removes the field rows, categories and the class row. User classes only.
    bool DeleteClass();
    // The new column's number; kBaseDuplicate when the caption exists in the class; kBaseFailed.
    int AddColumn(const QString& caption, int dataType, int width, bool visible = true);
    // Next number for a user column: 1, or the highest number + 1.
    int NextColumnNumber();
    // Renames the column's caption and widens a text column. 1, kBaseDuplicate (caption used by another
    // row of the class), kBaseFailed.
    int WidenColumn(int fieldId, const QString& caption, int width);
    bool DropColumn(int fieldId);

protected:
    // The mnemonic code is no name: user-class records move freely.
    bool UniqueNamesOnMove() const override { return false; }

private:
    static QString TableOfClass(int classId, CAdoConnection* connection);
};
