#pragma once

#include "journal/AcctInfoStruct.h"
#include "print/NotePrintSeams.h"
#include "register/NoteAcctRuleInfo.h"

#include <functional>

// The journals as the printing window reaches them: the entry of a printed note through its accounting
// scheme and a rule, the re-made entries of a reprinted register note, and the first and last use times.
class CNotePrintJournal : public INotePrintJournal {
public:
    // The user's choices: a rule among RULES and a cash account ("现金账户选择"); the chosen ID, 0 when none
    // was chosen. Installed by the journal's windows; without them a single offer is taken as chosen.
    struct ChoicesStruct {
        std::function<int(const QList<NoteAcctRuleStruct>&)> chooseRule;
        std::function<int(const QList<AcctInfoStruct>&)> chooseCashAcct;
    };
    static void SetChoices(ChoicesStruct choices);

    explicit CNotePrintJournal(CAdoConnection* connection = nullptr) : m_conn(connection) {}
    int MakeEntry(const NoteJournalRequestStruct& request) override;
    bool Repost(int manageId, const NoteJournalRequestStruct& request) override;
    bool RecordPrintActivity(const QDateTime& now) override;

private:
    CAdoConnection& Conn();
    // The rules offered for the note: those of its note type, or every rule when the type has none.
    QList<NoteAcctRuleStruct> Rules(const QString& noteId);
    // The cash account of a cash side: the one KEPT for the note, or asked for and kept (-1 when none).
    bool ChooseCash(NoteJournalRunStruct::ChoiceStruct& kept, int& cashAcctId);

    CAdoConnection* m_conn;
};
