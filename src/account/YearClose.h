#pragma once

#include <QList>
#include <QString>
#include <functional>

class CAdoConnection;

// What the year-end closing hands to each carry-forward step: the old account set, the successor and an
// open connection on the successor's database.
struct YearCloseContextStruct {
    int oldId = 0;
    int newId = 0;
    CAdoConnection* successor = nullptr;
    CAdoConnection* system = nullptr;
};

// The year-end closing of an account set: the ledger-link check, the successor made as a copy with the year
// plus one, the carry-forward steps that the journal, register, print-record and print-job subsystems
// register, and the old set marked closed.
class CYearClose {
public:
    // A step returns false and sets ERROR to stop the closing.
    using Step = std::function<bool(const YearCloseContextStruct&, QString& error)>;
    static QList<Step>& CarryForwardSteps();

    explicit CYearClose(CAdoConnection* system = nullptr);
    // 0 done (the successor's ID in NEWID), else failed with a message.
    int Close(int id, int* newId = nullptr);

private:
    enum class Ledger { Ready, NotClosed, Unreachable };
    // Unreachable has shown its message already.
    Ledger LedgerState(const QString& ledger, int nextYear);
    bool CarryForward(int id, int successor, QString& error);
    // Removes the successor's database and its CN_Account row.
    void Undo(int successor, int year);
    CAdoConnection* m_system;
};
