#pragma once

#include "print/PrintStoreKind.h"

#include <QString>
#include <functional>

class CAdoConnection;

// What a flow came to: done, nothing to do (no record), refused (a right, a check or the user's No), or
// failed while writing (the user was told).
enum class PrintFlowResult { Done, Nothing, Refused, Failed };

// Voiding, restoring, deleting and clearing print records (or jobs) with their rights, questions and the
// follow-ups on the linked register and journal entries, each as one transaction.
class CPrintRecordFlow {
public:
    // RIGHT(function key, note id) answers the rights check of module "NOTE"; by default the current user's.
    using RightCheck = std::function<bool(const QString& functionKey, const QString& noteId)>;

    explicit CPrintRecordFlow(PrintStoreKind kind = PrintStoreKind::Records,
                              CAdoConnection* connection = nullptr);
    void SetRightCheck(RightCheck check) { m_right = std::move(check); }

    PrintFlowResult Void(int id);
    PrintFlowResult Unvoid(int id);
    PrintFlowResult Delete(int id);
    PrintFlowResult Clear(const QString& noteId);

private:
    struct LinksStruct;
    bool Right(const QString& functionKey, const QString& noteId, const char* refusal);
    bool ReadLinks(int id, LinksStruct& links);
    bool AnyJournalLocked(const LinksStruct& links);
    PrintFlowResult Fail();

    PrintStoreKind m_kind;
    CAdoConnection* m_conn;
    RightCheck m_right;
};
