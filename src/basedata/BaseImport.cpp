#include "basedata/BaseImport.h"

#include "app/AppState.h"
#include "basedata/Base.h"
#include "basedata/BaseArchive.h"
#include "basedata/BaseClass.h"
#include "basedata/BaseCsv.h"
#include "basedata/BaseFactory.h"

#include <QRegularExpression>

CBaseImport::CBaseImport(CAdoConnection* connection)
    : m_connection(connection ? connection : &AccountConnection()) {}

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
    QList<BaseFieldStruct> fields = classes.ListFields(classId);
    // Names of the classes without field rows go by their usual caption.
    for (const BaseFieldStruct& f :
         classes.DisplayFields(classId, CBaseFactory::Create(classId, -1, m_connection)->NameColumn())) {
        if (f.id == 0)
            fields << f;
    }
    QList<BaseFieldStruct> columns;
    const QStringList header = rows.first();
    for (int c = 1; c < header.size(); ++c) {
        const QString caption = header[c].trimmed();
        auto it = std::find_if(fields.begin(), fields.end(),
                               [&](const BaseFieldStruct& f) { return f.fieldShowName == caption; });
        if (it == fields.end()) {
            result.error =
                QStringLiteral("column \"%1\" is not a field of class %2").arg(caption).arg(classId);
            return result;
        }
        columns << *it;
    }
    const bool hasLevels = classId != BaseClassID::CurType && classId != BaseClassID::Ticket;
    static const QRegularExpression separator(QStringLiteral("[/\\\\]"));
    CBase base(m_connection);
    for (int r = 1; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        const int line = r + 1;
        int levelId = 0;
        const QStringList path = row.value(0).split(separator, Qt::SkipEmptyParts);
        if (hasLevels && !path.isEmpty()) {
            levelId = base.SaveLevelPath(classId, path);
            if (levelId <= 0) {
                ++result.failed;
                result.rowMessages << QStringLiteral("row %1: the category path cannot be stored").arg(line);
                continue;
            }
        }
        QList<BaseValueStruct> values;
        for (int c = 0; c < columns.size(); ++c)
            values << BaseValueStruct::FromField(columns[c], row.value(c + 1));
        const int id = base.SaveItem(classId, levelId, values);
        if (id > 0) {
            ++result.added;
        } else if (id == kBaseDuplicate) {
            ++result.duplicates;
            result.rowMessages << QStringLiteral("row %1: duplicate, skipped").arg(line);
        } else {
            ++result.failed;
            result.rowMessages << QStringLiteral("row %1: not stored").arg(line);
        }
    }
    result.ok = true;
    return result;
}
