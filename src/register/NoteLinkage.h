#pragma once

#include <QList>

class CAdoConnection;

// One row of CN_NoteLinkage: what one note produced. 0 means no link of that kind.
struct StuLinkInfo {
    int id = 0;
    int manageId = 0;       // register entry
    int printInfoId = 0;    // print record
    int acctBookId = 0;     // journal entry
    int printJobInfoId = 0; // print job entry
    bool operator==(const StuLinkInfo&) const = default;
};

// The links between a note's register entry, print record, journal entry and print job.
class CNoteLinkage {
public:
    // Link kinds for QueryPresent, combined with |.
    enum LinkKind { Manage = 1, PrintInfo = 2, AcctBook = 4, PrintJob = 8 };

    explicit CNoteLinkage(CAdoConnection* connection = nullptr);

    // The new row's ID, 0 when the insert failed.
    int Insert(const StuLinkInfo& link);
    // Rewrites every link of the row LINK.id.
    bool Update(const StuLinkInfo& link);
    bool Delete(int id);
    // Rows matching every non-zero link of EXAMPLE (all rows when every link is 0), ordered by ID. OK, when
    // given, tells a failed query from an empty answer.
    QList<StuLinkInfo> Query(const StuLinkInfo& example, bool* ok = nullptr);
    // Rows matching EXAMPLE as above whose links of KINDS are all present (non-zero).
    QList<StuLinkInfo> QueryPresent(const StuLinkInfo& example, int kinds, bool* ok = nullptr);

private:
    QList<StuLinkInfo> Select(const StuLinkInfo& example, int kinds, bool* ok);
    CAdoConnection* m_conn;
};
