/*
 * Reads a camt.053 statement with a streaming XML reader. Parser keeps m_path, the local names of
 * the open elements, and Below turns that path into one relative to the innermost Stmt. Start
 * reads each listed leaf whole, and Take routes its text into the draft of the open entry or
 * balance. End, on closing an Ntry or a Bal, checks that draft and adds it to the result. Any
 * error stops the run at once and leaves its text in ERROR.
 */
#include "reconcile/Camt053Reader.h"

#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// The namespace up to the version digits; Version reads the number after it.
const QString kNamespace = QStringLiteral("urn:iso:std:iso:20022:tech:xsd:camt.053.001.");

// What is gathered for one entry or balance while its element is open.
struct EntryDraft {
    QString amount, currency, indicator, status, date, cheque, entryRef, txRef, info;
    QStringList ustrd;
    QString debtor, creditor;
};
struct BalanceDraft {
    QString type, amount, indicator, date;
};

// Text whose first ten characters are not an ISO date gives an invalid QDate.
QDate dateOf(const QString& text) {
    // A date, or the date part of a date-time.
    return QDate::fromString(text.trimmed().left(10), Qt::ISODate);
}

// Only plain unsigned decimals pass: up to 18 integer digits and up to 5 decimals. So "12.50" is
// read, while "-3", "1,000" and "1e3" fail. The C locale reads the dot whatever the system locale.
bool amountOf(const QString& text, double& value) {
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,18}(\\.[0-9]{1,5})?$"));
    const QString t = text.trimmed();
    if (!decimal.match(t).hasMatch())
        return false;
    bool ok = false;
    value = QLocale::c().toDouble(t, &ok);
    return ok;
}

class Parser {
public:
    Parser(const QByteArray& bytes, Camt053StatementStruct& out) : m_xml(bytes), m_out(out) {}

    bool Run(QString& error) {
        // The result is reset first; after a failure it keeps what was gathered before the error.
        m_out = Camt053StatementStruct();
        if (!Root(error))
            return false;
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType t = m_xml.readNext();
            if (t == QXmlStreamReader::StartElement) {
                if (!Start(error))
                    return false;
            } else if (t == QXmlStreamReader::EndElement) {
                if (!End(error))
                    return false;
            }
        }
        // Start lets a read error inside a leaf through, so XML errors are reported here along
        // with the reader's line.
        if (m_xml.hasError())
            return Fail(error, QStringLiteral("对账单文件格式错误：%1（第%2行）")
                                   .arg(m_xml.errorString())
                                   .arg(m_xml.lineNumber()));
        if (m_statements == 0)
            return Fail(error, QStringLiteral("对账单文件中没有对账单。"));
        return true;
    }

private:
    static bool Fail(QString& error, const QString& text) {
        error = text;
        return false;
    }

    // Skips to the first start element, which must be Document in a camt.053 namespace of version
    // 2 to 8. The root is not pushed onto m_path, so its end is met with an empty path.
    bool Root(QString& error) {
        while (!m_xml.atEnd() && m_xml.readNext() != QXmlStreamReader::StartElement) {
        }
        if (m_xml.hasError() || m_xml.name() != QLatin1String("Document") ||
            CCamt053Reader::Version(m_xml.namespaceUri().toString()) == 0)
            return Fail(error, QStringLiteral("不是可识别的 camt.053 对账单文件。"));
        return true;
    }

    // The path below the innermost Stmt ("Ntry/NtryDtls/TxDtls/Refs/ChqNb"); empty outside one.
    QString Below(const QString& name) const {
        // lastIndexOf matches whole names, so BkToCstmrStmt does not count. With the path
        // BkToCstmrStmt, Stmt, Ntry and the name Amt, the result is "Ntry/Amt".
        const qsizetype at = m_path.lastIndexOf(QStringLiteral("Stmt"));
        if (at < 0)
            return {};
        return (m_path.mid(at + 1) + QStringList{name}).join(QLatin1Char('/'));
    }

    bool Start(QString& error) {
        const QString name = m_xml.name().toString();
        // Clearing the account makes each statement's id be compared on its own.
        if (name == QLatin1String("Stmt")) {
            ++m_statements;
            m_statementAccount.clear();
        }
        // The path is taken before the name is pushed, so an Ntry or Bal directly under Stmt gives
        // exactly "Ntry" or "Bal" and resets its draft.
        const QString p = Below(name);
        if (p == QLatin1String("Ntry"))
            m_entry = EntryDraft();
        else if (p == QLatin1String("Bal"))
            m_balance = BalanceDraft();
        // A leaf is read whole, child text included, which moves the reader past its end element.
        // It is never pushed, so End never sees it. Ccy is read first because the attributes
        // belong to the start element.
        if (Leaf(p)) {
            const QString currency = m_xml.attributes().value(QStringLiteral("Ccy")).toString();
            const QString text = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (m_xml.hasError())
                return true; // said at the end
            Take(p, text, currency);
            return Account(error);
        }
        m_path << name;
        return true;
    }

    static bool Leaf(const QString& p) {
        static const QStringList leaves{
            QStringLiteral("Acct/Id/IBAN"),
            QStringLiteral("Acct/Id/Othr/Id"),
            QStringLiteral("Acct/Ccy"),
            QStringLiteral("Bal/Tp/CdOrPrtry/Cd"),
            QStringLiteral("Bal/Amt"),
            QStringLiteral("Bal/CdtDbtInd"),
            QStringLiteral("Bal/Dt/Dt"),
            QStringLiteral("Bal/Dt/DtTm"),
            QStringLiteral("Ntry/Amt"),
            QStringLiteral("Ntry/CdtDbtInd"),
            QStringLiteral("Ntry/Sts"),
            QStringLiteral("Ntry/BookgDt/Dt"),
            QStringLiteral("Ntry/BookgDt/DtTm"),
            QStringLiteral("Ntry/AcctSvcrRef"),
            QStringLiteral("Ntry/AddtlNtryInf"),
            QStringLiteral("Ntry/NtryDtls/TxDtls/Refs/ChqNb"),
            QStringLiteral("Ntry/NtryDtls/TxDtls/Refs/AcctSvcrRef"),
            QStringLiteral("Ntry/NtryDtls/TxDtls/RmtInf/Ustrd"),
            QStringLiteral("Ntry/NtryDtls/TxDtls/RltdPties/Dbtr/Nm"),
            QStringLiteral("Ntry/NtryDtls/TxDtls/RltdPties/Dbtr/Pty/Nm"),
            QStringLiteral("Ntry/NtryDtls/TxDtls/RltdPties/Cdtr/Nm"),
            QStringLiteral("Ntry/NtryDtls/TxDtls/RltdPties/Cdtr/Pty/Nm"),
        };
        return leaves.contains(p);
    }

    // The text is trimmed before routing. The account's currency and id take the last value read,
    // whether it comes from IBAN or from another id. Dt and DtTm both give the balance date.
    void Take(const QString& p, const QString& raw, const QString& currency) {
        const QString text = raw.trimmed();
        const QString leaf = p.section(QLatin1Char('/'), -1);
        if (p.startsWith(QLatin1String("Acct/"))) {
            if (leaf == QLatin1String("Ccy"))
                m_out.currency = text;
            else
                m_statementAccount = text;
        } else if (p.startsWith(QLatin1String("Bal/"))) {
            if (leaf == QLatin1String("Cd"))
                m_balance.type = text;
            else if (leaf == QLatin1String("Amt"))
                m_balance.amount = text;
            else if (leaf == QLatin1String("CdtDbtInd"))
                m_balance.indicator = text;
            else
                m_balance.date = text;
        } else if (p == QLatin1String("Ntry/Amt")) {
            m_entry.amount = text;
            m_entry.currency = currency;
        } else if (leaf == QLatin1String("CdtDbtInd")) {
            m_entry.indicator = text;
        } else if (p == QLatin1String("Ntry/Sts")) { // a code of its own from version 8 on, read as its text
            m_entry.status = text;
        } else if (p.startsWith(QLatin1String("Ntry/BookgDt"))) {
            m_entry.date = text;
        } else if (p == QLatin1String("Ntry/AcctSvcrRef")) {
            m_entry.entryRef = text;
        } else if (leaf == QLatin1String("AddtlNtryInf")) {
            m_entry.info = text;
        } else if (leaf == QLatin1String("ChqNb")) {
            // An entry with several transaction details keeps the first cheque number, reference
            // and party names, but collects every non-empty Ustrd.
            if (m_entry.cheque.isEmpty())
                m_entry.cheque = text;
        } else if (leaf == QLatin1String("AcctSvcrRef")) {
            if (m_entry.txRef.isEmpty())
                m_entry.txRef = text;
        } else if (leaf == QLatin1String("Ustrd")) {
            if (!text.isEmpty())
                m_entry.ustrd << text;
        } else if (p.contains(QLatin1String("/Dbtr/"))) {
            if (m_entry.debtor.isEmpty())
                m_entry.debtor = text;
        } else if (p.contains(QLatin1String("/Cdtr/"))) {
            if (m_entry.creditor.isEmpty())
                m_entry.creditor = text;
        }
    }

    // Every statement of the file must be of the same account.
    bool Account(QString& error) {
        // Until a statement has given an id there is nothing to compare, so statements without any
        // id pass.
        if (m_statementAccount.isEmpty())
            return true;
        if (m_out.account.isEmpty())
            m_out.account = m_statementAccount;
        else if (m_out.account != m_statementAccount)
            return Fail(error, QStringLiteral("对账单文件中有不同账户的对账单。"));
        return true;
    }

    bool End(QString& error) {
        // Closing Document, which was never pushed, finds the path empty.
        if (m_path.isEmpty())
            return true;
        // The name is popped before Below runs, so, as in Start, the path is relative to the
        // parent of the closing element.
        const QString name = m_path.takeLast();
        const QString p = Below(name);
        if (p == QLatin1String("Ntry"))
            return Entry(error);
        if (p == QLatin1String("Bal"))
            return Balance(error);
        return true;
    }

    bool Entry(QString& error) {
        // The count includes skipped entries, so N in a message is the entry's place in the file:
        // a third Ntry with the amount "abc" reports entry 3.
        const int n = ++m_entries;
        // Pending and information-only entries are not on the account yet.
        if (!m_entry.status.isEmpty() && m_entry.status != QLatin1String("BOOK"))
            return true;
        Camt053EntryStruct e;
        if (!amountOf(m_entry.amount, e.amount))
            return Fail(error, QStringLiteral("第%1笔交易的金额错误。").arg(n));
        if (m_entry.indicator != QLatin1String("CRDT") && m_entry.indicator != QLatin1String("DBIT"))
            return Fail(error, QStringLiteral("第%1笔交易没有借贷标识。").arg(n));
        e.credit = m_entry.indicator == QLatin1String("CRDT");
        e.bookingDate = dateOf(m_entry.date);
        if (!e.bookingDate.isValid())
            return Fail(error, QStringLiteral("第%1笔交易的记账日期错误。").arg(n));
        e.currency = m_entry.currency;
        // Cheque number first, then the transaction reference, then the entry reference.
        e.number = !m_entry.cheque.isEmpty()  ? m_entry.cheque
                   : !m_entry.txRef.isEmpty() ? m_entry.txRef
                                              : m_entry.entryRef;
        e.summary = m_entry.ustrd.isEmpty() ? m_entry.info : m_entry.ustrd.join(QLatin1Char(' '));
        // The other party: who paid a receipt, who was paid a payment.
        e.party = e.credit ? m_entry.debtor : m_entry.creditor;
        m_out.entries << e;
        return true;
    }

    bool Balance(QString& error) {
        // Only OPBD, PRCD and CLBD balances are used; other types are ignored without being
        // checked.
        const bool opening =
            m_balance.type == QLatin1String("OPBD") || m_balance.type == QLatin1String("PRCD");
        const bool closing = m_balance.type == QLatin1String("CLBD");
        if (!opening && !closing)
            return true;
        double amount = 0;
        if (!amountOf(m_balance.amount, amount))
            return Fail(error, QStringLiteral("对账单文件的余额错误。"));
        // DBIT negates the amount; any other indicator, a missing one included, keeps it positive.
        const double signedAmount = m_balance.indicator == QLatin1String("DBIT") ? -amount : amount;
        // Later openings are ignored while each closing overwrites the one before, so the first
        // opening and the last closing remain. A missing date leaves an invalid QDate rather than
        // raising an error.
        if (opening && !m_out.hasOpening) { // the first statement's opening
            m_out.hasOpening = true;
            m_out.opening = signedAmount;
            m_out.openingDate = dateOf(m_balance.date);
        } else if (closing) { // the last statement's closing
            m_out.hasClosing = true;
            m_out.closing = signedAmount;
            m_out.closingDate = dateOf(m_balance.date);
        }
        return true;
    }

    QXmlStreamReader m_xml;
    Camt053StatementStruct& m_out;
    QStringList m_path;
    QString m_statementAccount;
    EntryDraft m_entry;
    BalanceDraft m_balance;
    int m_statements = 0;
    int m_entries = 0;
};

} // namespace

// "...camt.053.001.08" gives the suffix "08", read as 8; "09" or a non-numeric suffix gives 0.
int CCamt053Reader::Version(const QString& namespaceUri) {
    if (!namespaceUri.startsWith(kNamespace))
        return 0;
    bool ok = false;
    const int v = namespaceUri.mid(kNamespace.size()).toInt(&ok);
    return ok && v >= 2 && v <= 8 ? v : 0;
}

// Only the first 4096 bytes are searched, and any version matches, so Read can still refuse what
// Looks accepts.
bool CCamt053Reader::Looks(const QByteArray& bytes) {
    return bytes.left(4096).contains("urn:iso:std:iso:20022:tech:xsd:camt.053.001.");
}

bool CCamt053Reader::Read(const QByteArray& bytes, Camt053StatementStruct& statement, QString& error) {
    return Parser(bytes, statement).Run(error);
}
