/*
 * Edits how a note template's parts map to a scheme's keys. The base dialog lists the keys with
 * their current parts beside a template editor. Picking a part in the editor fills the chosen key
 * through MapPart, Mappings collects the filled rows, and accept saves them through the scheme
 * object. The two subclasses supply the register or journal scheme, their keys and KeyOfField,
 * which Propose uses to prefill a scheme that does not exist yet.
 */
#include "register/ui/DlgNoteSchemeEdit.h"

#include "billform/BillFileFormat.h"
#include "billform/Formex.h"
#include "billform/ui/BillEditor.h"
#include "db/AdoConnection.h"
#include "db/AdoRecordSet.h"
#include "note/NoteInfo.h"
#include "platform/Prompt.h"
#include "register/NoteAcctAssistant.h"
#include "register/NoteManageAssistant.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

CDlgNoteSchemeEdit::CDlgNoteSchemeEdit(RegisterContext context, std::unique_ptr<CNoteRelateExtInfo> scheme,
                                       const QList<RelateKeyStruct>& keys, const QString& noteId,
                                       const QString& title, QWidget* parent)
    : QDialog(parent), m_ctx(std::move(context)), m_scheme(std::move(scheme)), m_keyList(keys),
      m_noteId(noteId), m_formex(std::make_unique<CFormex>()) {
    setWindowTitle(title);
    m_keys = new QTableWidget(keys.size(), 2);
    m_keys->setHorizontalHeaderLabels({"字段", "部件"});
    m_keys->horizontalHeader()->setStretchLastSection(true);
    m_keys->verticalHeader()->hide();
    m_keys->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_keys->setSelectionMode(QAbstractItemView::SingleSelection);
    m_keys->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The saved mapping is keyed by scheme key, so each key row can show its part. Keys without a
    // saved part start empty.
    QMap<QString, QString> parts;
    for (const NoteRelateStruct& m : m_scheme->List(noteId))
        parts[m.keyValue] = m.partName;
    for (int i = 0; i < keys.size(); ++i) {
        auto* label = new QTableWidgetItem(keys[i].label);
        // The key itself is stored on the label cell; Propose, MapPart and Mappings all read it
        // from there.
        label->setData(Qt::UserRole, keys[i].key);
        m_keys->setItem(i, 0, label);
        m_keys->setItem(i, 1, new QTableWidgetItem(parts.value(keys[i].key)));
    }
    // Starting on the first row lets the first picked part go to the first key.
    m_keys->setCurrentCell(0, 0);
    m_editor = new CBillEditor(m_formex.get());
    // When the template cannot be read or parsed, the editor keeps its default mode and tool.
    if (LoadTemplate()) {
        m_editor->SetMode(CBillEditor::DesignMode);
        m_formex->SetToolMode(CFormex::ToolLocked); // parts are picked, not moved
    }
    connect(m_editor, &CBillEditor::PartPicked, this, &CDlgNoteSchemeEdit::MapPart);
    auto* clear = new QPushButton("清除");
    connect(clear, &QPushButton::clicked, this, [this] {
        if (m_keys->currentRow() >= 0)
            m_keys->item(m_keys->currentRow(), 1)->setText(QString());
    });
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_keys);
    leftLayout->addWidget(clear);
    auto* split = new QSplitter;
    split->addWidget(left);
    split->addWidget(m_editor);
    split->setStretchFactor(1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(1000, 600);
}

CDlgNoteSchemeEdit::~CDlgNoteSchemeEdit() = default;

bool CDlgNoteSchemeEdit::LoadTemplate() {
    const QByteArray bytes = CNoteInfo(&m_ctx.Conn()).ReadNoteTemplate(m_noteId, true);
    CBillDocument doc;
    QString error;
    // An empty template and a parse failure both count as no template; the parse error text is not
    // shown.
    if (bytes.isEmpty() || !CBillFileFormat::Read(bytes, &doc, &error))
        return false;
    m_formex->SetDocument(doc);
    return true;
}

void CDlgNoteSchemeEdit::Propose() {
    // An existing scheme is never overwritten with proposals.
    if (m_scheme->HasScheme(m_noteId))
        return;
    CAdoRecordSet rs(&m_ctx.Conn());
    if (!rs.Open("SELECT PartName,FldName FROM CN_NotePartField WHERE NoteID=? ORDER BY ID", {m_noteId}))
        return;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QString part, field;
        rs.GetValue(0, part);
        rs.GetValue(1, field);
        const QString key = KeyOfField(field);
        // Only empty rows are filled, so when several parts carry fields for one key, the first by
        // ID wins. A field with no key matches nothing.
        for (int i = 0; i < m_keys->rowCount() && !key.isEmpty(); ++i) {
            if (m_keys->item(i, 0)->data(Qt::UserRole).toString() == key &&
                m_keys->item(i, 1)->text().isEmpty())
                m_keys->item(i, 1)->setText(part);
        }
    }
}

void CDlgNoteSchemeEdit::MapPart(int part) {
    const int row = m_keys->currentRow();
    const QString name = m_formex->GetPartName(part);
    // A click on nothing, or on a part without a name, does nothing.
    if (row < 0 || name.isEmpty())
        return;
    m_keys->item(row, 1)->setText(name);
    // The selection moves down one row, e.g. row 2 of 5 goes to row 3. On the last row it stays
    // put.
    if (row + 1 < m_keys->rowCount())
        m_keys->setCurrentCell(row + 1, 0); // on to the next key
}

QList<NoteRelateStruct> CDlgNoteSchemeEdit::Mappings() const {
    QList<NoteRelateStruct> out;
    for (int i = 0; i < m_keys->rowCount(); ++i) {
        const QString part = m_keys->item(i, 1)->text();
        if (!part.isEmpty())
            out << NoteRelateStruct{part, m_keys->item(i, 0)->data(Qt::UserRole).toString()};
    }
    return out;
}

void CDlgNoteSchemeEdit::accept() {
    // On failure the dialog stays open and shows the scheme's error text.
    if (!m_scheme->Save(m_noteId, Mappings())) {
        Prompt().Message("保存方案失败：" + m_scheme->ErrorText(), IPrompt::DefaultCaption(),
                         PromptIcon::Error);
        return;
    }
    QDialog::accept();
}

CDlgNoteManageSchemeEdit::CDlgNoteManageSchemeEdit(RegisterContext context, const QString& noteId,
                                                   QWidget* parent)
    : CDlgNoteSchemeEdit(context, std::make_unique<CNoteManageAssistant>(context.connection),
                         CNoteManageAssistant::Keys(), noteId, "管理方案", parent) {
    // Propose runs here rather than in the base constructor because KeyOfField is virtual. During
    // base construction the derived override is not yet in effect.
    Propose();
}

// Maps a journal field name to its register key, e.g. "Summary" to "Purpose". Any other field
// gives an empty key.
QString CDlgNoteManageSchemeEdit::KeyOfField(const QString& field) const {
    // The bound fields are journal keys; these have a register counterpart.
    static const QMap<QString, QString> keys = {
        {"Date", "Date"},      {"Money", "Money"},          {"Summary", "Purpose"},
        {"OpUnit", "Payee"},   {"OpUnitAcct", "PayeeAcct"}, {"BankAcct", "PayerAcct"},
        {"AcctName", "Payer"}, {"SettleID", "NoteNumber"},
    };
    return keys.value(field);
}

CDlgNoteAcctSchemeEdit::CDlgNoteAcctSchemeEdit(RegisterContext context, const QString& noteId,
                                               QWidget* parent)
    : CDlgNoteSchemeEdit(context, std::make_unique<CNoteAcctAssistant>(context.connection),
                         CNoteAcctAssistant::Keys(), noteId, "记账方案", parent) {
    Propose();
}

QString CDlgNoteAcctSchemeEdit::KeyOfField(const QString& field) const {
    // The journal scheme uses field names as keys, so a field proposes itself when the assistant
    // has a label for it.
    return CNoteAcctAssistant::Label(field).isEmpty() ? QString() : field;
}
