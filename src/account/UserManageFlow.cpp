/*
 * Wraps CUserInfo and CACLInfo with the checks and messages of user management. Each method shows
 * its own refusal through Prompt, so the dialogs only act on the result. Rights depend on
 * CurrentUserID: ID 0, the administrator, may add, delete and set rights, while any other user may
 * edit only himself. Save checks permission, a non-empty trimmed name, a unique name and matching
 * passwords, in that order, before writing.
 */
#include "account/UserManageFlow.h"

#include "account/ACLInfo.h"
#include "app/AppState.h"
#include "db/AdoConnection.h"
#include "platform/Prompt.h"

namespace {
void failed(const QString& text, const QString& error) {
    // Joins the operation's text with CUserInfo's LastError on a second line; without an error
    // text only the operation's text is shown.
    Prompt().Message(error.isEmpty() ? text : text + "\n" + error, IPrompt::DefaultCaption(),
                     PromptIcon::Error);
}
} // namespace

CUserManageFlow::CUserManageFlow(CAdoConnection* account, CAdoConnection* system)
    : m_account(account ? account : &AccountConnection()), m_system(system ? system : &SystemConnection()) {}

bool CUserManageFlow::IsAdministrator() const {
    return CurrentUserID() == 0;
}

bool CUserManageFlow::MayOpen() {
    if (CACLInfo(m_account, m_system).HasRight("SETUP", "SETUPUSERINFO"))
        return true;
    Prompt().Message("您没有用户管理的权限。");
    return false;
}

QList<UserRowStruct> CUserManageFlow::Users() {
    QList<UserRowStruct> rows;
    for (const UserStruct& u : CUserInfo(m_account, m_system).ListUsers())
        rows << UserRowStruct{u, m_account->QueryLong("SELECT COUNT(*) FROM CN_ACL WHERE UserID=?", {u.id})};
    return rows;
}

bool CUserManageFlow::MayAdd() {
    if (IsAdministrator())
        return true;
    Prompt().Message("您不是管理员用户，无法添加新用户");
    return false;
}

bool CUserManageFlow::MayModify(int id) {
    if (IsAdministrator() || CurrentUserID() == id)
        return true;
    Prompt().Message("您不是管理员用户，无法修改其他用户");
    return false;
}

bool CUserManageFlow::MayDelete() {
    if (IsAdministrator())
        return true;
    Prompt().Message("您不是管理员用户，无法删除用户");
    return false;
}

bool CUserManageFlow::MaySetRights() {
    if (IsAdministrator())
        return true;
    Prompt().Message("您不是管理员用户，无法设置权限");
    return false;
}

int CUserManageFlow::Save(const UserStruct& user, const QString& typedName, const QString& password,
                          const QString& confirm) {
    // ID 0 marks a new user, so adding needs the administrator, while editing also admits the user
    // himself.
    if (user.id == 0 ? !MayAdd() : !MayModify(user.id))
        return 0;
    const QString name = typedName.trimmed();
    CUserInfo users(m_account, m_system);
    if (name.isEmpty()) {
        Prompt().Message("用户名不能为空。");
        return 0;
    }
    // Excluding the edited user's ID lets him keep his own name; a new user passes 0.
    if (users.FindUser(name, user.id) != 0) {
        Prompt().Message("用户名不能重复，请重新输入。");
        return 0;
    }
    if (password != confirm) {
        Prompt().Message("登录密码与确认密码不一致，请重新输入。");
        return 0;
    }
    if (user.id == 0) {
        const int id = users.AddUser(name, password, user.flag);
        if (id == 0)
            failed("添加用户失败。", users.LastError());
        return id;
    }
    // The password already equals CONFIRM here, so an empty one means both fields were empty and
    // the stored password is kept; a new user's empty password is encoded as given.
    const bool keep = password.isEmpty();
    if (!users.UpdateUser(user.id, name, keep ? nullptr : &password, user.flag)) {
        failed("修改用户失败。", users.LastError());
        return 0;
    }
    return user.id;
}

bool CUserManageFlow::Delete(int id) {
    // ID 0 is the administrator, who is not a row and cannot be deleted here.
    if (!MayDelete() || id == 0)
        return false;
    CUserInfo users(m_account, m_system);
    const QString name = users.UserName(id);
    if (Prompt().Question(QString("确定要删除用户【%1】？").arg(name), PromptButtons::YesNo) !=
        PromptAnswer::Yes)
        return false;
    if (!users.DeleteUser(id)) {
        failed("删除用户失败。", users.LastError());
        return false;
    }
    return true;
}

bool CUserManageFlow::ChangePassword(int id, const QString& oldPassword, const QString& newPassword,
                                     const QString& confirm) {
    if (newPassword != confirm) {
        Prompt().Message("新密码与确认密码不一致，请重新输入。");
        return false;
    }
    // The administrator's password lives in the system database; a user's in the open account set.
    CUserInfo users(id == 0 ? m_system : m_account, m_system);
    const int result = users.ChangePassword(id, oldPassword, newPassword);
    // 2 means the old password did not match; any other non-zero result is a failed hash or write,
    // shown with LastError.
    if (result == 2) {
        Prompt().Message("密码修改失败，旧密码输入错误。");
        return false;
    }
    if (result != 0) {
        failed("密码修改失败。", users.LastError());
        return false;
    }
    return true;
}
