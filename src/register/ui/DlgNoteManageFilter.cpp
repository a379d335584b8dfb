/*
 * Edits a register filter. The constructor lays out one date row per date field, one text box per
 * user field, a print-state choice and two check lists, and then Show copies the current filter
 * in. Filter reads the widgets back into a NoteManageFilterStruct. accept checks that filter and
 * builds the query once as a trial before closing, so a filter the query cannot take is refused
 * while the dialog is still open.
 */
#include "register/ui/DlgNoteManageFilter.h"

#include "platform/Prompt.h"
#include "register/RegisterClock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
// Items are created ticked, so a list starts as "all" until Show sets it.
QListWidgetItem* checkItem(QListWidget* list, const QString& text, const QVariant& data) {
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    item->setData(Qt::UserRole, data);
    return item;
}

// Returns the Qt::UserRole data of the ticked items in list order.
QList<QVariant> checkedData(const QListWidget* list) {
    QList<QVariant> out;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            out << list->item(i)->data(Qt::UserRole);
    }
    return out;
}
} // namespace

// Column names paired with captions; the names become the filter's field values and the widgets'
// object names.
const QList<QPair<QString, QString>>& CDlgNoteManageFilter::DateFields() {
    static const QList<QPair<QString, QString>> fields = {{"CreateDate", "购买日期"},
                                                          {"UseDate", "领用日期"},
                                                          {"WriteOffDate", "报销日期"},
                                                          {"VerifyDate", "核销日期"}};
    return fields;
}

const QList<QPair<QString, QString>>& CDlgNoteManageFilter::UserFields() {
    static const QList<QPair<QString, QString>> fields = {
        {"UseUser", "领用人"}, {"WriteOffUser", "报销人"}, {"VerifyUser", "核销人"}};
    return fields;
}

CDlgNoteManageFilter::CDlgNoteManageFilter(int acctId, const QList<StateInfoStruct>& states,
                                           const QList<QPair<QString, QString>>& templates,
                                           const NoteManageFilterStruct& current, QWidget* parent)
    : QDialog(parent), m_acctId(acctId) {
    setWindowTitle("过滤");
    auto* layout = new QVBoxLayout(this);

    auto* dateBox = new QGroupBox("日期");
    auto* dateGrid = new QGridLayout(dateBox);
    const QDate today = CRegisterClock::Now().date();
    for (const auto& [field, caption] : DateFields()) {
        // Each row defaults to the month up to today by the register clock. Its two date edits
        // stay disabled until the row's box is ticked, and unticking disables them again.
        DateRow row{field, new QCheckBox(caption), new QDateEdit(today.addMonths(-1)), new QDateEdit(today)};
        row.on->setObjectName(field);
        row.from->setObjectName(field + "From");
        row.to->setObjectName(field + "To");
        const int r = m_dates.size();
        dateGrid->addWidget(row.on, r, 0);
        dateGrid->addWidget(row.from, r, 1);
        dateGrid->addWidget(new QLabel("至"), r, 2);
        dateGrid->addWidget(row.to, r, 3);
        for (QDateEdit* edit : {row.from, row.to}) {
            edit->setDisplayFormat("yyyy-MM-dd");
            edit->setCalendarPopup(true);
            edit->setEnabled(false);
            connect(row.on, &QCheckBox::toggled, edit, &QWidget::setEnabled);
        }
        m_dates << row;
    }
    layout->addWidget(dateBox);

    auto* form = new QFormLayout;
    for (const auto& [field, caption] : UserFields()) {
        auto* edit = new QLineEdit;
        edit->setPlaceholderText("全部");
        edit->setObjectName(field);
        form->addRow(caption + "：", edit);
        m_users << qMakePair(field, edit);
    }
    m_printed = new QComboBox;
    m_printed->setObjectName("IsPrint");
    // Data -1 means no condition, 1 means printed and 0 means not printed.
    m_printed->addItem("全部", -1);
    m_printed->addItem("已打印", 1);
    m_printed->addItem("未打印", 0);
    form->addRow("打印状态：", m_printed);
    layout->addLayout(form);

    auto* lists = new QHBoxLayout;
    auto* stateBox = new QGroupBox("票据状态");
    m_states = new QListWidget;
    m_states->setObjectName("states");
    for (const StateInfoStruct& s : states)
        checkItem(m_states, s.description, s.id);
    (new QVBoxLayout(stateBox))->addWidget(m_states);
    auto* templateBox = new QGroupBox("打印模板");
    m_templates = new QListWidget;
    m_templates->setObjectName("templates");
    for (const auto& [noteId, name] : templates)
        checkItem(m_templates, name, noteId);
    (new QVBoxLayout(templateBox))->addWidget(m_templates);
    lists->addWidget(stateBox);
    lists->addWidget(templateBox);
    layout->addLayout(lists);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgNoteManageFilter::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Show(current);
}

void CDlgNoteManageFilter::Show(const NoteManageFilterStruct& filter) {
    for (DateRow& row : m_dates) {
        // A date field in the filter ticks its row; an invalid bound leaves that edit at its
        // default date.
        for (const NoteManageFilterStruct::Dates& d : filter.dates) {
            if (d.field != row.field)
                continue;
            row.on->setChecked(true);
            if (d.from.isValid())
                row.from->setDate(d.from);
            if (d.to.isValid())
                row.to->setDate(d.to);
        }
    }
    for (const auto& [field, edit] : m_users) {
        for (const NoteManageFilterStruct::Text& t : filter.texts) {
            // The user box shows the from value of its field's text condition.
            if (t.field == field)
                edit->setText(t.from);
        }
    }
    for (const NoteManageFilterStruct::Flag& f : filter.flags) {
        // A value other than -1, 1 or 0 gives index -1 from findData and leaves the box with no
        // choice.
        if (f.field == "IsPrint")
            m_printed->setCurrentIndex(m_printed->findData(f.value));
    }
    for (int i = 0; i < m_states->count(); ++i) {
        // A state is ticked only when it is listed, so an empty state list unticks every state.
        const bool on = filter.states.contains(m_states->item(i)->data(Qt::UserRole).toInt());
        m_states->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    for (int i = 0; i < m_templates->count(); ++i) {
        // An empty template list means no condition, so every template is ticked.
        const bool on = filter.noteIds.isEmpty() ||
                        filter.noteIds.contains(m_templates->item(i)->data(Qt::UserRole).toString());
        m_templates->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

NoteManageFilterStruct CDlgNoteManageFilter::Filter() const {
    NoteManageFilterStruct filter;
    for (const DateRow& row : m_dates) {
        if (row.on->isChecked())
            filter.dates << NoteManageFilterStruct::Dates{row.field, row.from->date(), row.to->date()};
    }
    for (const auto& [field, edit] : m_users) {
        // Blank user boxes add nothing. Every other box matches exactly on its trimmed text, which
        // is kept in the condition's from value.
        if (!edit->text().trimmed().isEmpty())
            filter.texts << NoteManageFilterStruct::Text{
                field, NoteManageFilterStruct::Equal, edit->text().trimmed(), {}};
    }
    // -1 ("全部") adds no flag.
    if (const int printed = m_printed->currentData().toInt(); printed >= 0)
        filter.flags << NoteManageFilterStruct::Flag{"IsPrint", printed};
    // States are always stored as the ticked set, even when all of them are ticked.
    filter.states.clear();
    for (const QVariant& id : checkedData(m_states))
        filter.states << id.toInt();
    // Every template ticked is no condition, so templates added later show too.
    const QList<QVariant> notes = checkedData(m_templates);
    // Example: with three templates and two ticked, the two IDs are stored; with all three ticked,
    // none are.
    if (notes.size() < m_templates->count()) {
        for (const QVariant& id : notes)
            filter.noteIds << id.toString();
    }
    return filter;
}

void CDlgNoteManageFilter::accept() {
    // An empty template list passes. A non-empty one needs at least one tick, because no ticks
    // would otherwise read as no condition.
    if (m_templates->count() > 0 && checkedData(m_templates).isEmpty()) {
        Prompt().Message("请至少选择一个打印模板。");
        return;
    }
    const NoteManageFilterStruct filter = Filter();
    for (const NoteManageFilterStruct::Dates& d : filter.dates) {
        // Only ticked rows are compared, since Filter skips the others.
        if (d.from > d.to) {
            Prompt().Message("开始日期不能晚于结束日期。");
            return;
        }
    }
    QString sql, error;
    QVariantList params;
    // The query is built with NoteNumber alone and then dropped; only its error matters here.
    if (!CNoteManageQuery::Build(m_acctId, {{"NoteNumber"}}, filter, false, sql, params, error)) {
        Prompt().Message(error);
        return;
    }
    QDialog::accept();
}
