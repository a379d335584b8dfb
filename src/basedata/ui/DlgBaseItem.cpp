/*
 * Builds a generic record editor from a field list, with one line edit per field in the same
 * order. m_edits[i] always belongs to m_fields[i], and Values() and Save() rely on that pairing.
 * Save checks key fields and each value's own Problem(). It then stores through a caller-set Saver
 * if there is one, else updates or adds through the archive. The result is turned into a saved ID
 * or a message.
 */
#include "basedata/ui/DlgBaseItem.h"

#include "basedata/BaseArchive.h"
#include "basedata/ui/BaseUiText.h"
#include "db/AdoConnection.h"
#include "platform/Prompt.h"

#include <QDoubleValidator>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QVBoxLayout>

CDlgBaseItem::CDlgBaseItem(CBaseArchive& archive, const QList<BaseFieldStruct>& fields, int levelId,
                           int itemId, QWidget* parent)
    : CDlgBaseEdit(itemId > 0 ? QStringLiteral("修改") : QStringLiteral("增加"), parent), m_archive(archive),
      m_fields(fields), m_levelId(levelId), m_itemId(itemId) {
    auto* form = new QFormLayout;
    BaseItemStruct item;
    // Values are filled only if the record is found; a missing record opens as an empty form while
    // the title still reads as modifying.
    const bool existing = itemId > 0 && archive.GetItem(itemId, item);
    for (const BaseFieldStruct& f : m_fields) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(f.ColumnName());
        // Integer and double fields get validators and dates get a placeholder; only the other
        // types with a positive width get a length limit.
        if (f.fieldDataType == BaseDataType::Integer)
            edit->setValidator(new QIntValidator(edit));
        else if (f.fieldDataType == BaseDataType::Double)
            edit->setValidator(new QDoubleValidator(edit));
        else if (f.fieldDataType == BaseDataType::DateTime)
            edit->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
        else if (f.fieldWidth > 0)
            edit->setMaxLength(f.fieldWidth);
        if (existing)
            edit->setText(f.fieldDataType == BaseDataType::DateTime ? item.Text(f.ColumnName()).left(10)
                                                                    : item.Text(f.ColumnName()));
        form->addRow(f.fieldShowName, edit);
        m_edits << edit;
    }
    Body()->addLayout(form);
    // Called after the texts are set; textEdited fires only on user typing, so a loaded record
    // starts unmodified.
    WatchEdits();
}

QLineEdit* CDlgBaseItem::Edit(const QString& fieldName) const {
    for (int i = 0; i < m_fields.size(); ++i) {
        // Matches the raw field name case-insensitively, not ColumnName(), and returns null when
        // no field matches.
        if (m_fields[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return m_edits[i];
    }
    return nullptr;
}

QList<BaseValueStruct> CDlgBaseItem::Values() const {
    QList<BaseValueStruct> values;
    for (int i = 0; i < m_fields.size(); ++i)
        values << BaseValueStruct::FromField(m_fields[i], m_edits[i]->text().trimmed());
    return values;
}

bool CDlgBaseItem::Save() {
    const QList<BaseValueStruct> values = Values();
    for (int i = 0; i < m_fields.size(); ++i) {
        // Checking stops at the first failing field and focuses its box. Key fields must not be
        // empty.
        if (m_fields[i].isKey && values[i].value.isEmpty()) {
            Prompt().Message(BaseUiText::Empty(m_fields[i].fieldShowName));
            m_edits[i]->setFocus();
            return false;
        }
        const QString problem = values[i].Problem();
        if (!problem.isEmpty()) {
            Prompt().Message(BaseUiText::BadValue(m_fields[i].fieldShowName, problem));
            m_edits[i]->setFocus();
            return false;
        }
    }
    int result;
    // A saver, when set, replaces both the update path and the add path.
    if (m_saver)
        result = m_saver(values);
    else if (m_itemId > 0) {
        const int updated = m_archive.UpdateItem(m_itemId, values);
        // An UpdateItem count of 1 means success and becomes the record's ID. Any other count
        // passes through, so 0 rows updated is reported below as a failure.
        result = updated == 1 ? m_itemId : updated;
    } else
        result = m_archive.AddItem(m_levelId, values);
    if (result == kBaseDuplicate) {
        // The duplicate message names the first field's value, or nothing when there are no
        // fields.
        Prompt().Message(BaseUiText::Duplicate(values.isEmpty() ? QString() : values.first().value));
        return false;
    }
    // Any other non-positive result is a failure, shown with the connection's error text.
    if (result <= 0) {
        Prompt().Message(BaseUiText::SaveFailed(m_archive.Connection().ErrorText()),
                         IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    SetSavedID(result);
    return true;
}
