/*
 * Keeps the process-wide lists of navigation entries, frame commands and note commands, each keyed
 * by id. The queries filter by scope, then sort by the frame's group or menu order and, within
 * that, by each entry's order. The action calls check the right and show any refusal through
 * Prompt. They then run the entry's action, or open its page through the host.
 */
#include "widgets/UiRegistry.h"

#include "platform/Prompt.h"
#include "widgets/PageHost.h"

#include <algorithm>

namespace {
bool inScope(UiScope entry, UiScope wanted) {
    // Everywhere on either side matches, so a query for Everywhere returns every entry.
    return entry == UiScope::Everywhere || wanted == UiScope::Everywhere || entry == wanted;
}

// Replaces the entry with the same id, else appends.
template <typename T> void put(std::vector<T>& list, const T& item) {
    auto it = std::find_if(list.begin(), list.end(), [&](const T& x) { return x.id == item.id; });
    // A re-registered id keeps its original position, which matters for ties in order.
    if (it != list.end())
        *it = item;
    else
        list.push_back(item);
}

// Known names in ORDER's order; an unknown name goes before the last known one ("帮助", "系统管理").
qsizetype rank(const QStringList& order, const QString& name) {
    // Known names take even ranks, and an unknown name takes the odd slot just before the last.
    // With the seven navigation groups, "票据" ranks 0, "系统设置" 10, an unknown group 11 and "系统管理"
    // 12. With the menus, an empty tool-bar-only menu is unknown and ranks 13, just before "帮助" at
    // 14.
    const qsizetype i = order.indexOf(name);
    return i < 0 ? 2 * (order.size() - 1) - 1 : 2 * i;
}

template <typename T> void sortStable(std::vector<T>& list, const QStringList& order, QString T::*key) {
    std::stable_sort(list.begin(), list.end(), [&](const T& a, const T& b) {
        const qsizetype ka = rank(order, a.*key), kb = rank(order, b.*key);
        if (ka != kb)
            return ka < kb;
        // Equal ranks and orders fall back to registration order because the sort is stable.
        return a.order < b.order;
    });
}
} // namespace

CUiRegistry& CUiRegistry::Instance() {
    static CUiRegistry registry;
    return registry;
}

void CUiRegistry::AddNavigation(const NavEntryStruct& entry) {
    put(m_navigation, entry);
}
void CUiRegistry::AddCommand(const UiCommandStruct& command) {
    put(m_commands, command);
}
void CUiRegistry::AddNoteCommand(const NoteCommandStruct& command) {
    put(m_noteCommands, command);
}

void CUiRegistry::Clear() {
    m_navigation.clear();
    m_commands.clear();
    m_noteCommands.clear();
}

QStringList CUiRegistry::NavigationGroups() {
    return {"票据", "票据管理", "日记账", "银行对账", "基础资料", "系统设置", "系统管理"};
}

QStringList CUiRegistry::Menus() {
    return {"文件", "票据", "票据管理", "日记账", "银行对账", "基础资料", "系统设置", "帮助"};
}

std::vector<NavEntryStruct> CUiRegistry::Navigation(UiScope scope) const {
    std::vector<NavEntryStruct> list;
    std::copy_if(m_navigation.begin(), m_navigation.end(), std::back_inserter(list),
                 [&](const NavEntryStruct& e) { return inScope(e.scope, scope); });
    sortStable(list, NavigationGroups(), &NavEntryStruct::group);
    return list;
}

std::vector<UiCommandStruct> CUiRegistry::Commands(UiScope scope) const {
    std::vector<UiCommandStruct> list;
    std::copy_if(m_commands.begin(), m_commands.end(), std::back_inserter(list),
                 [&](const UiCommandStruct& c) { return inScope(c.scope, scope); });
    sortStable(list, Menus(), &UiCommandStruct::menu);
    return list;
}

std::vector<NoteCommandStruct> CUiRegistry::NoteCommands() const {
    // Note commands have no scope; they are copied and sorted by order alone.
    std::vector<NoteCommandStruct> list = m_noteCommands;
    std::stable_sort(list.begin(), list.end(), [](const NoteCommandStruct& a, const NoteCommandStruct& b) {
        return a.order < b.order;
    });
    return list;
}

const NoteCommandStruct* CUiRegistry::DefaultNoteCommand() const {
    // Searching from the end makes the last registered default win; the pointer is into
    // m_noteCommands and stays valid only until that vector changes.
    for (auto it = m_noteCommands.rbegin(); it != m_noteCommands.rend(); ++it)
        if (it->isDefault)
            return &*it;
    return nullptr;
}

bool CUiRegistry::Permits(const UiRightStruct& right) const {
    // An empty module needs no check; a guarded right is refused while no right check is set.
    return right.module.isEmpty() || (m_rightCheck && m_rightCheck(right.module, right.function));
}

bool CUiRegistry::Allowed(const UiRightStruct& right) const {
    if (Permits(right))
        return true;
    Prompt().Message(right.refusal.isEmpty() ? QStringLiteral("您没有使用该功能的权限。") : right.refusal);
    return false;
}

bool CUiRegistry::Open(const NavEntryStruct& entry) const {
    // A run action takes precedence over create and needs no host.
    if (entry.run) {
        if (!Allowed(entry.right))
            return false;
        entry.run();
        return true;
    }
    // Without a create function or a host, false comes back before the right is checked, so no
    // refusal is shown.
    if (!entry.create || !m_host || !Allowed(entry.right))
        return false;
    return m_host->OpenPage(entry.id, entry.caption, entry.icon, entry.create) != nullptr;
}

bool CUiRegistry::Run(const UiCommandStruct& command) const {
    // The enabled test comes before the right check, so a disabled command is refused without a
    // message.
    if (!command.run || (command.enabled && !command.enabled()) || !Allowed(command.right))
        return false;
    command.run();
    // The frame re-evaluates its enabling rules, since the command may have changed the state they
    // read.
    if (m_host)
        m_host->UpdateCommands();
    return true;
}

bool CUiRegistry::RunNoteCommand(const NoteCommandStruct& command, const QString& noteId) const {
    if (!command.run)
        return false;
    // An empty note id stops before the right check, with a prompt to select a note.
    if (noteId.isEmpty()) {
        Prompt().Message(QStringLiteral("请先选择一张票据。"));
        return false;
    }
    if (!Allowed(command.right))
        return false;
    command.run(noteId);
    return true;
}

QWidget* OpenPage(const QString& key, const QString& title, const QString& icon,
                  const std::function<QWidget*()>& create) {
    // Without a host, CREATE is never called and nullptr comes back.
    IPageHost* host = CUiRegistry::Instance().Host();
    return host ? host->OpenPage(key, title, icon, create) : nullptr;
}
