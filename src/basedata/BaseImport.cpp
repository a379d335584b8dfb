/*
 * Imports CSV records into one archive class. ImportCsv checks the class, makes sure its default
 * fields exist and parses the text. ReadHeader matches each caption after the category column to a
 * field of the class. Each later row is checked by ReadRow, its category path is stored with
 * SaveLevelPath when the class has levels, and the record goes through the archive's AddItem. A
 * header problem stops the import before any row is added; row problems are counted and reported,
 * and the loop goes on.
 */
#include "basedata/BaseImport.h"

#include "app/AppState.h"
#include "basedata/Base.h"
#include "basedata/BaseArchive.h"
#include "basedata/BaseClass.h"
#include "basedata/BaseCsv.h"
#include "basedata/BaseFactory.h"
#include "basedata/BaseUnit.h"
#include "db/AdoConnection.h"
#include "widgets/WaitWindow.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
// The caption required in header cell 0; cell 0 of each data row holds the category path.
const QString kPathCaption = QStringLiteral("类别");

// Only the units class has its Type column checked as a kind code.
bool isUnitType(const BaseFieldStruct& f, int classId) {
    return classId == BaseClassID::Unit &&
           f.fieldName.compare(QStringLiteral("Type"), Qt::CaseInsensitive) == 0;
}
} // namespace

// A null connection falls back to the account connection.
CBaseImport::CBaseImport(CAdoConnection* connection)
    : m_connection(connection ? connection : &AccountConnection()) {}

// The columns the header names, in file order after the category column; false with the reason when the
// header does not fit the class.
bool CBaseImport::ReadHeader(int classId, const QStringList& header, const QString& nameColumn,
                             QList<BaseFieldStruct>& columns, QString& error) {
    // Fields from the field table are searched first; display fields with id 0 are appended so
    // that built-in columns of fixed classes can still be matched by caption.
    CBaseClass classes(m_connection);
    QList<BaseFieldStruct> fields = classes.ListFields(classId);
    // Names of the classes without field rows go by their usual caption.
    for (const BaseFieldStruct& f : classes.DisplayFields(classId, nameColumn)) {
        if (f.id == 0)
            fields << f;
    }
    // Cell 0 is compared after trimming; a header with no cells reads as empty and fails.
    if (header.value(0).trimmed() != kPathCaption) {
        error = QStringLiteral("the first column must be the category path \"%1\", not \"%2\"")
                    .arg(kPathCaption, header.value(0).trimmed());
        return false;
    }
    bool hasName = false;
    // Columns start at header index 1, so columns[c] pairs with row cell c+1 in ReadRow.
    for (int c = 1; c < header.size(); ++c) {
        const QString caption = header[c].trimmed();
        // Captions must match exactly after trimming; when two fields share a caption, the first
        // in the list is taken.
        auto it = std::find_if(fields.begin(), fields.end(),
                               [&](const BaseFieldStruct& f) { return f.fieldShowName == caption; });
        if (it == fields.end()) {
            error = QStringLiteral("column \"%1\" is not a field of class %2").arg(caption).arg(classId);
            return false;
        }
        // A caption named twice in the header, e.g. "名称,名称", rejects the whole header.
        if (std::any_of(columns.begin(), columns.end(),
                        [&](const BaseFieldStruct& f) { return f.fieldShowName == caption; })) {
            error = QStringLiteral("column \"%1\" is named twice").arg(caption);
            return false;
        }
        hasName = hasName || it->fieldName.compare(nameColumn, Qt::CaseInsensitive) == 0;
        columns << *it;
    }
    // The error names the name field by its caption when the class has one, else by the raw column
    // name.
    if (!hasName) {
        const auto name = std::find_if(fields.begin(), fields.end(), [&](const BaseFieldStruct& f) {
            return f.fieldName.compare(nameColumn, Qt::CaseInsensitive) == 0;
        });
        error = QStringLiteral("the header has no name column \"%1\"")
                    .arg(name != fields.end() ? name->fieldShowName : nameColumn);
        return false;
    }
    return true;
}

// The values of one row, or the reason it is refused.
QString CBaseImport::ReadRow(int classId, const QStringList& row, int headerSize,
                             const QList<BaseFieldStruct>& columns, const QString& nameColumn,
                             QList<BaseValueStruct>& values) {
    // A row whose cell count differs from the header's is refused whole, e.g. 3 cells against a
    // 4-cell header.
    if (row.size() != headerSize)
        return QStringLiteral("%1 values, the header has %2").arg(row.size()).arg(headerSize);
    bool hasType = false;
    for (int c = 0; c < columns.size(); ++c) {
        const BaseFieldStruct& f = columns[c];
        const BaseValueStruct v = BaseValueStruct::FromField(f, row[c + 1].trimmed());
        // Only the name must be non-empty; other empty values pass Problem and are kept.
        if (f.fieldName.compare(nameColumn, Qt::CaseInsensitive) == 0 && v.value.isEmpty())
            return QStringLiteral("the name \"%1\" is empty").arg(f.fieldShowName);
        const QString problem = v.Problem();
        if (!problem.isEmpty())
            return QStringLiteral("\"%1\": %2").arg(f.fieldShowName, problem);
        // An empty kind reads as -1 and is refused, so when the header has a Type column, every
        // row needs a value from 0 to 3.
        if (isUnitType(f, classId)) {
            hasType = true;
            const int type = v.value.isEmpty() ? -1 : v.value.toInt();
            if (type < 0 || type > 3)
                return QStringLiteral("\"%1\" must be 0 to 3, not \"%2\"").arg(f.fieldShowName, v.value);
        }
        values << v;
    }
    // Without a kind column a unit belongs to both kinds, as a new unit in the editor does.
    if (classId == BaseClassID::Unit && !hasType)
        values << BaseValueStruct::Int(QStringLiteral("Type"), CBaseUnit::kBothKindsType);
    return QString();
}

BaseImportResultStruct CBaseImport::ImportCsv(int classId, const QString& text) {
    BaseImportResultStruct result;
    CBaseClass classes(m_connection);
    BaseClassStruct info;
    if (!classes.GetClass(classId, info) || info.isCancel) {
        result.error = QStringLiteral("unknown class %1").arg(classId);
        return result;
    }
    classes.EnsureDefaultFields(classId);
    const QList<QStringList> rows = CBaseCsv::Parse(text);
    if (rows.isEmpty()) {
        result.error = QStringLiteral("the file is empty");
        return result;
    }
    const std::unique_ptr<CBaseArchive> archive = CBaseFactory::Create(classId, -1, m_connection);
    QList<BaseFieldStruct> columns;
    // The archive's name column is the one ReadHeader requires in the header and ReadRow requires
    // to be non-empty.
    if (!ReadHeader(classId, rows.first(), archive->NameColumn(), columns, result.error))
        return result;
    static const QRegularExpression separator(QStringLiteral("[/\\\\]"));
    // Categories made by an import hold units of both kinds.
    const int levelFlag = classId == BaseClassID::Unit ? CBaseUnit::kBothKindsFlag : 0;
    CBase base(m_connection);
    // The progress total is the count of data rows, without the header.
    CWaitScope wait(QStringLiteral("正在导入%1，请稍候……").arg(info.className), rows.size() - 1);
    for (int r = 1; r < rows.size(); ++r) {
        wait.Step(r - 1);
        const QStringList& row = rows[r];
        const int line = r + 1;
        QList<BaseValueStruct> values;
        const QString refused =
            ReadRow(classId, row, rows.first().size(), columns, archive->NameColumn(), values);
        if (!refused.isEmpty()) {
            ++result.failed;
            result.rowMessages << QStringLiteral("row %1: refused, %2").arg(line).arg(refused);
            continue;
        }
        int levelId = 0;
        const QStringList path = row.value(0).split(separator, Qt::SkipEmptyParts);
        // A class without levels, or an empty path cell, leaves the record at LevelID 0.
        if (archive->HasLevels() && !path.isEmpty()) {
            levelId = base.SaveLevelPath(classId, path, levelFlag);
            if (levelId <= 0) {
                ++result.failed;
                result.rowMessages << QStringLiteral("row %1: the category path cannot be stored").arg(line);
                continue;
            }
        }
        // The same rules as the archive's editor: duplicates, per-department names, revival.
        const int id = archive->AddItem(levelId, values);
        if (id > 0) {
            ++result.added;
        } else if (id == kBaseDuplicate) {
            ++result.duplicates;
            result.rowMessages << QStringLiteral("row %1: duplicate, skipped").arg(line);
        } else {
            // Any other result reports the connection's last error text.
            ++result.failed;
            result.rowMessages
                << QStringLiteral("row %1: not stored: %2").arg(line).arg(m_connection->ErrorText());
        }
    }
    // ok is true once the header is accepted, even if every row failed; the counts and messages
    // tell what happened.
    result.ok = true;
    return result;
}
