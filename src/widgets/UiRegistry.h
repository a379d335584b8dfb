#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;
class IPageHost;

// What subsystems plug into the main frame, registered from their Install…UI() at start-up; the frame builds
// its navigation panel, menus and tool bar from it and includes no subsystem. Use:
//
//   CUiRegistry& ui = CUiRegistry::Instance();
//   ui.AddNavigation({.id = "note.library", .group = "票据", .caption = "票据库", .icon = "folder-documents",
//                     .create = [] { return new CPageNotePrint; }});
//   ui.AddCommand({.id = "setup.users", .menu = "系统设置", .caption = "用户管理", .icon = "system-users",
//                  .right = {"SETUP", "SETUPUSERINFO", "您没有用户管理的权限。"}, .run = [] { … }});
//   ui.AddNoteCommand({.id = "note.print", .caption = "打印", .isDefault = true,
//                      .run = [](const QString& noteId) { … }});
//   OpenPage("print:" + noteId, noteName, "document-print", [=] { return new CPrintWindow(noteId); });
//
// Ids are stable and unique: registering an id again replaces the earlier entry. A page is keyed by an
// identity, not by its title (two notes may share a name); opening a key that is open brings its tab forward.
// A right, when given, is checked before the entry opens or the command runs; a refusal shows its text.

enum class UiScope { AccountSet, SystemManagement, Everywhere };

struct UiRightStruct {
    QString module{};   // "NOTE", "SETUP", … (empty: no check)
    QString function{}; // the function key
    QString refusal{};  // shown when the right is missing
};

struct NavEntryStruct {
    QString id{};                       // also the key of the page it opens
    QString group{};                    // one of CUiRegistry::NavigationGroups()
    QString caption{};                  // navigation text and tab title
    QString icon{};                     // icon-theme name
    std::function<QWidget*()> create{}; // the page, opened as a tab keyed by the id
    std::function<void()> run{};        // or, for an entry that opens a dialog, what it runs
    UiRightStruct right{};
    UiScope scope = UiScope::AccountSet;
    int order = 0; // within the group, lower first, then in order of registration
};

struct UiCommandStruct {
    QString id{};
    QString menu{}; // one of CUiRegistry::Menus(); empty: tool bar only
    QString caption{};
    QString icon{};
    std::function<void()> run{};
    UiRightStruct right{};
    QKeySequence shortcut{};
    QString statusTip{};
    std::function<bool()>
        enabled{}; // empty: always enabled; asked whenever the frame's state may have changed
    UiScope scope = UiScope::AccountSet;
    bool inToolBar = false;
    bool separatorBefore = false;
    int order = 0;
};

// A command of the note library page on the selected note (open, print, query, design, batch print, …).
struct NoteCommandStruct {
    QString id{};
    QString caption{};
    QString icon{};
    std::function<void(const QString& noteId)> run{};
    UiRightStruct right{};
    bool isDefault = false; // run by a double-click on a note (the last registered default wins)
    int order = 0;
};

class CUiRegistry {
public:
    static CUiRegistry& Instance();

    void AddNavigation(const NavEntryStruct& entry);
    void AddCommand(const UiCommandStruct& command);
    void AddNoteCommand(const NoteCommandStruct& command);
    // Forgets everything (between tests).
    void Clear();

    // In display order; SCOPE filters by where the program runs (account set or system management).
    std::vector<NavEntryStruct> Navigation(UiScope scope) const;
    std::vector<UiCommandStruct> Commands(UiScope scope) const;
    std::vector<NoteCommandStruct> NoteCommands() const;
    const NoteCommandStruct* DefaultNoteCommand() const;

    // The navigation groups and menus in the order the frame shows them.
    static QStringList NavigationGroups();
    static QStringList Menus();

    // The right check alone, without a message.
    bool Permits(const UiRightStruct& right) const;
    // Right check and refusal, then the action. False when refused or when there is nothing to run.
    bool Allowed(const UiRightStruct& right) const;
    bool Open(const NavEntryStruct& entry) const;
    bool Run(const UiCommandStruct& command) const;
    bool RunNoteCommand(const NoteCommandStruct& command, const QString& noteId) const;

    // Set by the frame (pages open there) and by start-up (the user's rights). Without a check, every guarded
    // entry is refused.
    void SetHost(IPageHost* host) { m_host = host; }
    IPageHost* Host() const { return m_host; }
    using RightCheck = std::function<bool(const QString& module, const QString& function)>;
    void SetRightCheck(RightCheck check) { m_rightCheck = std::move(check); }

private:
    CUiRegistry() = default;
    std::vector<NavEntryStruct> m_navigation;
    std::vector<UiCommandStruct> m_commands;
    std::vector<NoteCommandStruct> m_noteCommands;
    IPageHost* m_host = nullptr;
    RightCheck m_rightCheck;
};

// Opens a page in the frame as a tab keyed by KEY, or brings the open one forward (CREATE is not called
// then). Returns the page, or nullptr without a frame.
QWidget* OpenPage(const QString& key, const QString& title, const QString& icon,
                  const std::function<QWidget*()>& create);
