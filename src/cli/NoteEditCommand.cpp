/*
 * Runs the note designer's edit and localization flows against one note template from the command
 * line. RunNoteEditCommandWith installs an answering prompt, splits the words into ordered edits
 * and the words for the session, checks the note-modify right, and then calls edit or local. edit
 * opens a CNoteDesignDoc and passes each edit to apply, which routes it to setTemplate or setPart.
 * It then saves, or on a dry run only prints the differences. Every refusal goes through the
 * installed prompt, so the answering prompt is set before any of this runs and the console prompt
 * is put back afterwards.
 */
#include "cli/NoteEditCommand.h"

#include "account/ACLInfo.h"
#include "app/AppState.h"
#include "billform/BillPropertyTable.h"
#include "cli/CliArgs.h"
#include "cli/RegisterCliSession.h"
#include "db/AdoConnection.h"
#include "note/NoteDesignDoc.h"
#include "note/NoteModifyTraceInfo.h"

#include <QTextStream>
#include <cstdio>

namespace {
enum Exit { Done = 0, Failed = 1, Usage = 2, Refused = 3 };

int usage() {
    std::fprintf(
        stderr,
        "usage: pavlin-cli note edit --account ID NOTEID [--rename OLD=NEW]... [--set PART:KEY=VALUE]...\n"
        "           [--delete PART]... [--size-cm W,H] [--move-cm LEFT,UP] [--yes] [--answers y,n,...] "
        "[--dry-run]\n"
        "       pavlin-cli note local --account ID NOTEID on|off|list\n"
        "  (--user NAME --password-stdin acts as that user; KEY is a property key or caption, an empty\n"
        "   PART the template; positions and sizes in centimetres)\n");
    return Usage;
}

// Shows TEXT as an error through whichever prompt is installed and yields Refused. Helpers that
// return bool compare this with Done, which always gives false.
int refuse(const QString& text) {
    Prompt().Message(text, IPrompt::DefaultCaption(), PromptIcon::Error);
    return Refused;
}

// One edit of the command line, in the order given.
struct EditStruct {
    QString option;
    QString value;
};

// Looks the property up by key first, then by matching the caption of each property of the part
// type, so either form works on the command line. Returns nullptr when neither matches.
const BillPropertyDef* findDef(int type, const QString& keyOrCaption) {
    if (const BillPropertyDef* d = CBillPropertyTable::Find(type, keyOrCaption))
        return d;
    for (const BillPropertyDef& d : CBillPropertyTable::Properties(type))
        if (d.caption == keyOrCaption)
            return &d;
    return nullptr;
}

// The typed text as a value of the property's kind; invalid when it is not one.
QVariant valueOf(const BillPropertyDef& d, const QString& text) {
    // The trimmed text is used for parsing, but text lists and the default case keep the text as
    // typed, spaces included.
    const QString t = text.trimmed();
    switch (d.kind) {
    case BillPropertyDef::Bool:
        if (t == "1" || t.compare("true", Qt::CaseInsensitive) == 0 || t == "是")
            return true;
        if (t == "0" || t.compare("false", Qt::CaseInsensitive) == 0 || t == "否")
            return false;
        return {};
    case BillPropertyDef::Int: {
        bool ok = false;
        const int v = t.toInt(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case BillPropertyDef::Double: {
        bool ok = false;
        const double v = t.toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case BillPropertyDef::Choice: {
        // A choice matches by its caption or by its numeric code as text, so "2" and the caption
        // of code 2 give the same value.
        for (const auto& [code, caption] : d.choices)
            if (caption == t || QString::number(code) == t)
                return code;
        return {};
    }
    case BillPropertyDef::Color:
        return QColor::isValidColorName(t) ? QVariant(QColor::fromString(t)) : QVariant();
    case BillPropertyDef::TextList:
        // For example "a;;b" gives the list a, b, because empty pieces are dropped.
        return text.split(';', Qt::SkipEmptyParts);
    // Byte properties always come out invalid, so setPart refuses them.
    case BillPropertyDef::Bytes:
        return {};
    default:
        return text;
    }
}

// Maps a key to a position field: 0 left, 1 top, 2 width, 3 height. The key may be the English
// name or the document's caption for that index; any other key gives -1.
int positionField(const QString& key) {
    static const QStringList keys = {"left", "top", "width", "height"};
    for (int f = 0; f < 4; ++f)
        if (key == keys[f] || key == CNoteDesignDoc::PositionCaption(f))
            return f;
    return -1;
}

// Handles --set with an empty part name, which sets the name, size, back colour or back picture of
// the template itself, by Chinese or English key. Unknown keys and invalid colours are refused
// with a message and yield false.
bool setTemplate(CNoteDesignDoc& doc, const QString& key, const QString& value) {
    if (key == "名称" || key == "billName") {
        doc.SetBillName(value);
        return true;
    }
    if (key == "宽度" || key == "width")
        return doc.SetBillSize(CNoteDesignDoc::Width, value);
    if (key == "高度" || key == "height")
        return doc.SetBillSize(CNoteDesignDoc::Height, value);
    if (key == "背景色" || key == "backColor")
        return QColor::isValidColorName(value) ? doc.ApplyBackColor(QColor::fromString(value))
                                               : refuse("不是有效的颜色：" + value) == Done;
    if (key == "背景图" || key == "backImage")
        return doc.ApplyBackPicture(value);
    return refuse("没有这个票据属性：" + key) == Done;
}

// Tries a rename first, then a position field, then the part type's property table. imagePath uses
// its own setter so that its failure text comes from the form. Every other property is converted
// by valueOf and set on a selection holding only this part.
bool setPart(CNoteDesignDoc& doc, int part, const QString& key, const QString& value) {
    if (key == "名称" || key == "name")
        return doc.RenamePart(part, value);
    if (const int field = positionField(key); field >= 0)
        return doc.SetPosition(part, field, value);
    CFormex& f = doc.Formex();
    const BillPropertyDef* def = findDef(f.GetPartType(part), key);
    if (!def)
        return refuse(QStringLiteral("部件“%1”没有属性 %2").arg(f.GetPartName(part), key)) == Done;
    if (def->key == "imagePath") {
        if (f.SetPartImagePath(part, value))
            return true;
        return refuse(f.LastError()) == Done;
    }
    const QVariant v = valueOf(*def, value);
    if (!v.isValid())
        return refuse(QStringLiteral("“%1”不是%2的有效值").arg(value, def->caption)) == Done;
    return doc.SetProperty({part}, def->key, v);
}

// On a result of zero or less the refusal has already been shown, so callers only test part > 0.
int partOf(CNoteDesignDoc& doc, const QString& name) {
    const int part = doc.Formex().FindPartByName(name);
    if (part <= 0)
        refuse(QStringLiteral("没有部件“%1”").arg(name));
    return part;
}

// Returns false to stop the whole run; any message for that failure has already been shown.
bool apply(CNoteDesignDoc& doc, const EditStruct& e) {
    CFormex& f = doc.Formex();
    if (e.option == "--delete") {
        const int part = partOf(doc, e.value);
        if (part <= 0)
            return false;
        f.SetSelection({part});
        // The part is made the selection before ConfirmDelete runs, and DeletePart runs only when
        // the confirmation succeeds.
        return doc.ConfirmDelete() && f.DeletePart(part);
    }
    if (e.option == "--rename") {
        // For "Total=Sum", eq is 5 and the part named Total is renamed to Sum. With no '=' or an
        // empty old name, part stays 0 and the edit fails without a message.
        const int eq = e.value.indexOf('=');
        const int part = eq > 0 ? partOf(doc, e.value.left(eq)) : 0;
        return part > 0 && doc.RenamePart(part, e.value.mid(eq + 1));
    }
    if (e.option == "--set") {
        // For "Amount:fontSize=12", colon is 6, the key is "fontSize" after trimming, and the
        // value is "12". ":width=20" has an empty part name and so goes to the template.
        const int colon = e.value.indexOf(':'), eq = e.value.indexOf('=', colon + 1);
        const QString name = e.value.left(colon), key = e.value.mid(colon + 1, eq - colon - 1).trimmed();
        const QString value = e.value.mid(eq + 1);
        if (name.isEmpty())
            return setTemplate(doc, key, value);
        const int part = partOf(doc, name);
        return part > 0 && setPart(doc, part, key, value);
    }
    // Only the size and move options reach this point. "3.5,2" gives "3.5" and "2", and a missing
    // half arrives as an empty string.
    const QStringList pair = e.value.split(',');
    if (e.option == "--size-cm")
        return doc.ApplyNoteSize(pair.value(0), pair.value(1));
    return doc.ApplyNoteMove(pair.value(0), pair.value(1)); // --move-cm
}

// Edits run in command-line order on one open document. The first failing edit stops the run with
// Refused, and nothing is saved.
int edit(const QString& noteId, const QList<EditStruct>& edits, bool dryRun, QTextStream& out) {
    CNoteDesignDoc doc(&AccountConnection());
    if (!doc.Open(noteId))
        return Failed;
    // The part list is captured before any edit so that a dry run can print what would change.
    const CNoteModifyTraceInfo::PartList saved = CNoteInfo::PartListOf(doc.Formex());
    for (const EditStruct& e : edits)
        if (!apply(doc, e))
            return Refused;
    QStringList lines;
    // SaveProblem is checked on dry runs too, so a dry run refuses whenever a real save would be
    // refused for this reason.
    if (const QString problem = doc.SaveProblem(); !problem.isEmpty())
        return refuse(problem);
    if (dryRun)
        lines = CNoteModifyTraceInfo::Lines(
            CNoteModifyTraceInfo::Compare(saved, CNoteInfo::PartListOf(doc.Formex())));
    else if (!doc.Save(&lines))
        return Failed;
    for (const QString& line : lines)
        out << line << '\n';
    return Done;
}

// list reads the copies without opening the note. on and off open the note and refuse when
// localization is already in the requested state.
int local(const QString& noteId, const QString& action, QTextStream& out) {
    CNoteDesignDoc doc(&AccountConnection());
    if (action == "list") {
        const auto copies = doc.Notes().NoteCopies(noteId);
        if (copies.isEmpty())
            return refuse("没有票据 " + noteId);
        for (const auto& c : copies)
            out << (c.hostName.isEmpty() ? QStringLiteral("服务器模板") : c.hostName) << '\t'
                << c.lastUpdateDate.toString("yyyy-MM-dd HH:mm:ss") << '\t' << c.lastUpdateName << '\n';
        return Done;
    }
    if (!doc.Open(noteId))
        return Failed;
    if (action == "on")
        return doc.IsLocalized() ? refuse("本站点已启用本地化。") : doc.EnableLocal() ? Done : Failed;
    return !doc.IsLocalized() ? refuse("本站点没有启用本地化。") : doc.DisableLocal() ? Done : Failed;
}
} // namespace

// The --yes, --answers and --dry-run words are removed before the session sees the list. The
// session lives in its own block so that it is destroyed before the console prompt is restored.
int RunNoteEditCommandWith(const QString& kind, const QStringList& arguments, QTextStream& out) {
    QStringList args = arguments;
    QString answers;
    const bool yes = CliArgs::TakeFlag(args, "--yes");
    CliArgs::TakeOption(args, "--answers", answers);
    const bool dryRun = CliArgs::TakeFlag(args, "--dry-run");
    IPrompt& console = Prompt();
    // With no --answers the prompt gets an empty list rather than one empty answer.
    CRegisterCliPrompt prompt(console, answers.isEmpty() ? QStringList() : answers.split(','), yes);
    SetPrompt(&prompt);
    int code = Usage;
    {
        CRegisterCliSession session;
        bool badUsage = false;
        QList<EditStruct> edits;
        static const QStringList options = {"--rename", "--set", "--delete", "--size-cm", "--move-cm"};
        QStringList rest;
        // An edit option takes the next word as its value. For "--account 5 42 --set A:left=1",
        // edits holds one --set and rest holds --account, 5 and 42. A trailing edit option with no
        // value, or any other unknown option, leads to the usage text.
        for (int i = 0; i < args.size(); ++i) {
            if (options.contains(args[i]) && i + 1 < args.size())
                edits.append({args[i], args[++i]});
            else if (args[i].startsWith("--") && args[i] != "--account" && args[i] != "--user" &&
                     args[i] != "--password-stdin")
                badUsage = true;
            else
                rest << args[i];
        }
        // rest is read after Open, so its first word is taken as the note id and, for local, its
        // second as the action.
        if (!badUsage && session.Open(rest, badUsage)) {
            const QString noteId = rest.value(0);
            if (kind == "edit" ? rest.size() != 1
                               : rest.size() != 2 || !QStringList{"on", "off", "list"}.contains(rest[1]))
                code = Usage;
            else if (!HasRight("NOTE", "NOTEMODIFY", noteId))
                code = refuse("您没有编辑票据模板的权限。");
            else
                code = kind == "edit" ? edit(noteId, edits, dryRun, out) : local(noteId, rest[1], out);
        } else if (!badUsage) {
            code = Failed;
        }
    }
    SetPrompt(&console);
    // The usage text is printed once, after the console prompt is back.
    return code == Usage ? usage() : code;
}
