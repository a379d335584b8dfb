/*
 * Adds a trimmed value to an archive through its AddNamed. Offer runs only when the archive's
 * class allows automatic saving, and may ask a yes/no question first; Add runs on an explicit
 * request. Offer hands over to Add, so the input-right check, the duplicate handling and the error
 * message live in one place.
 */
#include "basedata/BaseAutoAdd.h"

#include "basedata/BaseArchive.h"
#include "basedata/BaseClass.h"
#include "basedata/BaseRights.h"
#include "db/AdoConnection.h"
#include "platform/Prompt.h"

int CBaseAutoAdd::Offer(CBaseArchive& archive, const QString& raw, int levelId) {
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return 0;
    // The class flags are read through the archive's own connection.
    CBase base(&archive.Connection());
    if (!base.IsAutoSave(archive.ClassID()))
        return 0;
    if (base.IsAsk(archive.ClassID())) {
        BaseClassStruct info;
        CBaseClass(&archive.Connection()).GetClass(archive.ClassID(), info);
        const QString question =
            QStringLiteral("您有新的数据:“%1”可以自动添加到“%2表” 中。\n是否要自动增加？")
                .arg(text, info.className);
        if (Prompt().Question(question, PromptButtons::YesNo) != PromptAnswer::Yes)
            return 0;
    }
    return Add(archive, text, levelId);
}

int CBaseAutoAdd::Add(CBaseArchive& archive, const QString& raw, int levelId) {
    const QString text = raw.trimmed();
    if (text.isEmpty() || !CBaseRights::Check(CBaseRights::Input, archive.ClassID()))
        return 0;
    const int id = archive.AddNamed(levelId, text);
    // A duplicate is not an error for a picker: FindByName is called without a category (any
    // category), and the existing active record's ID is returned.
    if (id == kBaseDuplicate)
        return archive.FindByName(text);
    // Any other non-positive result is shown with the connection's error text, and 0 is returned.
    if (id <= 0)
        Prompt().Message(QStringLiteral("“%1”没有能够添加。\n%2").arg(text, archive.Connection().ErrorText()),
                         IPrompt::DefaultCaption(), PromptIcon::Error);
    return id > 0 ? id : 0;
}
