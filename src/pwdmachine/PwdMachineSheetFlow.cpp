/*
 * Backs the settings sheet without widgets. Load gathers the device list, the current type, the
 * notes in use and the config. SaveDevice and SaveNotes then write the device page and the note
 * page. Settings, config and note store share one connection. SaveNotes clears the notes that Load
 * recorded, so Load runs first.
 */
#include "pwdmachine/PwdMachineSheetFlow.h"

#include "db/AdoConnection.h"
#include "platform/Prompt.h"
#include "pwdmachine/SetNoteUsePwdMach.h"

CPwdMachineSheetFlow::CPwdMachineSheetFlow(CAdoConnection* connection, int userId, const QString& path)
    : m_settings(connection, userId), m_config(m_settings), m_machines(path) {}

bool CPwdMachineSheetFlow::Load() {
    // A device list that fails to load only clears m_devicesOk. Load goes on, and its result
    // reflects the config alone.
    m_devicesOk = m_machines.LoadDevices(m_devices) == 0;
    m_currentType = m_machines.CurrentType();
    m_notesInUse = CSetNoteUsePwdMach(&m_settings.Connection()).NotesInUse();
    QString error;
    if (!m_config.Load(&error)) {
        Prompt().Message(error, IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    return true;
}

bool CPwdMachineSheetFlow::SaveDevice(const QString& type) {
    if (!m_devicesOk)
        return true;
    // Only JR and HX have panel checks. "NO" skips the settings write but still stores the type.
    // Only a fully successful save updates m_currentType.
    const QString t = type.toUpper();
    QString refusal;
    if (t == QLatin1String("JR"))
        refusal = m_config.jr.Refusal();
    else if (t == QLatin1String("HX"))
        refusal = m_config.HxRefusal();
    if (!refusal.isEmpty()) {
        Prompt().Message(refusal);
        return false;
    }
    QString error;
    if (t != QLatin1String("NO") && !m_config.Save(&error)) {
        Prompt().Message(error, IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    if (m_machines.SetCurrentType(t) != 0) {
        Prompt().Message(QStringLiteral("无法保存当前密码器类型（CurrType）：%1").arg(m_machines.ErrorText()),
                         IPrompt::DefaultCaption(), PromptIcon::Error);
        return false;
    }
    m_currentType = t;
    return true;
}

bool CPwdMachineSheetFlow::SaveNotes(const QStringList& notes) {
    CAdoConnection& conn = m_settings.Connection();
    CSetNoteUsePwdMach store(&conn);
    conn.BeginTrans();
    bool ok = true;
    // Every earlier note is cleared before the new set is marked, so dropped notes lose the device
    // and kept ones are set again. Once ok is false, the remaining calls are skipped.
    for (const QString& id : m_notesInUse)
        ok = ok && store.SetNoUse(id);
    for (const QString& id : notes)
        ok = ok && store.SetUse(id);
    // m_notesInUse changes only after a commit, so a retry clears the same earlier notes.
    if (ok && conn.CommitTrans()) {
        m_notesInUse = notes;
        return true;
    }
    conn.RollbackTrans();
    return false;
}
