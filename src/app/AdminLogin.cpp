/*
 * Runs the system administrator's login with a text prompt. The prompt repeats until the typed
 * password matches the stored administrator password hash or the prompt is cancelled. A match
 * returns a default result; a cancel returns one with cancelled set.
 */
#include "app/AdminLogin.h"

#include "app/AppState.h"
#include "app/PasswordHash.h"
#include "app/Prompt.h"
#include "app/SysParam.h"
#include "db/AdoConnection.h"

LoginResultStruct RunAdminLogin() {
    LoginResultStruct result;
    // Read once before the loop; with no account set yet, the wrong-password message adds that the
    // initial password is empty.
    const bool noAccountSets = !SystemConnection().HasRows("SELECT ID FROM CN_Account");
    for (;;) {
        QString password;
        // Cancelling the prompt is the only way out of the loop without the right password.
        if (!Prompt().AskText("系统管理员登录", "管理员密码:", password, true)) {
            result.cancelled = true;
            return result;
        }
        if (PasswordHash::Verify(CSysParam().GetAdminPassword(), password))
            return result;
        Prompt().Message(noAccountSets ? "管理员密码错误！初始密码为空" : "管理员密码错误！");
    }
}
