/*
 * Builds one editor row per offered column: a single "包含" text for text columns, "从" and "到"
 * bounds for numbers and dates. OK checks the entries before accepting. Columns writes the trimmed
 * texts back to filter1 and filter2. m_rows holds column indexes in display order, and m_edits
 * holds the matching editor pair at the same position.
 */
#include "widgets/ui/DlgListFilter.h"

#include "platform/Prompt.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

CDlgListFilter::CDlgListFilter(const ListColumns& columns, QWidget* parent)
    : QDialog(parent), m_columns(columns) {
    setWindowTitle("过滤");
    // If no column is marked for filtering, every visible column is offered instead.
    bool anyOffered = false;
    for (const ListColumnStruct& c : m_columns)
        anyOffered = anyOffered || c.filter;
    for (int i = 0; i < m_columns.size(); ++i)
        if (anyOffered ? m_columns[i].filter : m_columns[i].visible)
            m_rows << i;
    // The offered rows follow the columns' order field, not their position in m_columns.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [this](int a, int b) { return m_columns[a].order < m_columns[b].order; });

    auto* grid = new QGridLayout;
    for (int r = 0; r < m_rows.size(); ++r) {
        const ListColumnStruct& c = m_columns[m_rows[r]];
        grid->addWidget(new QLabel(c.caption), r, 0);
        auto* first = new QLineEdit(c.filter1);
        // Each editor is named after the column key plus ".1" or ".2", so it can be found by name.
        first->setObjectName(c.key + ".1");
        QLineEdit* second = nullptr;
        if (c.IsNumber() || c.IsDate()) {
            first->setPlaceholderText(c.IsDate() ? "从 yyyy-MM-dd" : "从");
            // The second editor exists only for number and date columns; it stays null for text
            // columns, and the clear button and Columns test for that.
            second = new QLineEdit(c.filter2);
            second->setObjectName(c.key + ".2");
            second->setPlaceholderText(c.IsDate() ? "到 yyyy-MM-dd" : "到");
            grid->addWidget(first, r, 1);
            grid->addWidget(second, r, 2);
        } else {
            first->setPlaceholderText("包含");
            grid->addWidget(first, r, 1, 1, 2);
        }
        m_edits << qMakePair(first, second);
    }
    auto* body = new QWidget;
    body->setLayout(grid);
    auto* scroll = new QScrollArea;
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* clear = buttons->addButton("清除", QDialogButtonBox::ResetRole);
    connect(clear, &QPushButton::clicked, this, [this] {
        for (const auto& [a, b] : m_edits) {
            a->clear();
            if (b)
                b->clear();
        }
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgListFilter::Check);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    // The height grows by 34 per row from 90 and is capped at 560, so 5 rows give 260; further
    // rows scroll.
    resize(460, qMin(560, 90 + 34 * int(m_rows.size())));
}

void CDlgListFilter::Check() {
    for (int r = 0; r < m_rows.size(); ++r) {
        const ListColumnStruct& c = m_columns[m_rows[r]];
        // Both bounds are checked; a null second editor reads as empty and is skipped.
        for (QLineEdit* edit : {m_edits[r].first, m_edits[r].second}) {
            const QString text = edit ? edit->text().trimmed() : QString();
            if (text.isEmpty())
                continue;
            bool ok = true;
            // A date bound must be exactly yyyy-MM-dd and a number must parse as a double; text
            // entries pass unchecked.
            if (c.IsDate())
                ok = QDate::fromString(text, "yyyy-MM-dd").isValid();
            else if (c.IsNumber())
                text.toDouble(&ok);
            // The first bad entry shows its message and takes focus, and the dialog stays open.
            if (!ok) {
                Prompt().Message(c.IsDate() ? QString("“%1”的日期请按 yyyy-MM-dd 输入。").arg(c.caption)
                                            : QString("“%1”请输入数字。").arg(c.caption));
                edit->setFocus();
                return;
            }
        }
    }
    accept();
}

ListColumns CDlgListFilter::Columns() const {
    ListColumns out = m_columns;
    for (int r = 0; r < m_rows.size(); ++r) {
        ListColumnStruct& c = out[m_rows[r]];
        // Only offered columns are updated; every other column keeps the filter texts it was
        // given.
        c.filter1 = m_edits[r].first->text().trimmed();
        c.filter2 = m_edits[r].second ? m_edits[r].second->text().trimmed() : QString();
    }
    return out;
}

// Returns a pair of nulls when KEY is not offered.
QPair<QLineEdit*, QLineEdit*> CDlgListFilter::Edits(const QString& key) const {
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_columns[m_rows[r]].key == key)
            return m_edits[r];
    return {};
}
