/*
 * Holds one note template open for editing. Open writes the stored template to a per-note working
 * file, loads it into a CFormex and marks the saved state in m_trace. The editing commands check
 * their input, refuse through an error prompt, and only then open a Step, so each accepted change
 * becomes one undo step of the window. Save checks formulas and lets m_trace write back;
 * ModifiedChanged, Saved and Reloaded tell the window what happened.
 */
#include "note/NoteDesignDoc.h"

#include "billform/BillPropertyTable.h"
#include "db/AdoConnection.h"
#include "note/NoteMeasure.h"
#include "note/NoteSaveFlow.h"
#include "platform/AppPaths.h"
#include "platform/Prompt.h"

#include <QCryptographicHash>
#include <QFile>

// Brackets the changes of one command into one undo step of the window's history.
class CNoteDesignDoc::Step {
public:
    // Calls the begin hook here and the end hook when the Step leaves scope, so every change made
    // while it lives, on any return path, forms one step; with no hooks set it does nothing.
    explicit Step(const CNoteDesignDoc& doc) : m_doc(doc) {
        if (m_doc.m_begin)
            m_doc.m_begin();
    }
    ~Step() {
        if (m_doc.m_end)
            m_doc.m_end();
    }

private:
    const CNoteDesignDoc& m_doc;
};

CNoteDesignDoc::CNoteDesignDoc(CAdoConnection* connection, QObject* parent)
    : QObject(parent), m_notes(connection) {}

CNoteDesignDoc::~CNoteDesignDoc() {
    // The working file is removed only if Open got as far as naming one.
    if (!m_workingFile.isEmpty())
        QFile::remove(m_workingFile);
}

// Always false, so callers can refuse and return in one statement.
bool CNoteDesignDoc::Refuse(const QString& text, const QString& caption) {
    Prompt().Message(text, caption, PromptIcon::Error);
    return false;
}

bool CNoteDesignDoc::Open(const QString& noteId) {
    m_noteId = noteId;
    // One working file per open note, in the user's private folder.
    const QByteArray hash =
        QCryptographicHash::hash(noteId.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    // The first 12 hex digits of the note ID's SHA-1 name the file, so reopening a note reuses its
    // file name.
    m_workingFile = CAppPaths::PrivateTempFile("~design-" + QString::fromLatin1(hash) + ".che");
    if (m_workingFile.isEmpty() || !m_notes.WriteTemplateToFile(noteId, true, m_workingFile))
        return Refuse("无法写入临时模板文件。");
    if (!Load())
        return false;
    m_localized = CNoteSaveFlow(m_notes).IsLocalized(noteId);
    return true;
}

bool CNoteDesignDoc::Load() {
    if (!m_formex.LoadFromFile(m_workingFile))
        return Refuse(m_formex.LastError());
    // Loading resets the tool to selection, the saved mark, the multi-part lock state and the
    // modified flag.
    m_formex.SetToolMode(CFormex::ToolSelect);
    m_trace.SetSaved(m_formex);
    m_lockState = false;
    SetModified(false);
    return true;
}

void CNoteDesignDoc::SetModified(bool modified) {
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit ModifiedChanged(modified);
}

void CNoteDesignDoc::SetStepBracket(std::function<void()> begin, std::function<void()> end) {
    m_begin = std::move(begin);
    m_end = std::move(end);
}

QString CNoteDesignDoc::SaveProblem() {
    // Runs Save's checks without prompting or writing; EndEdit first makes an open in-place edit
    // count. An empty result means nothing was found.
    m_formex.EndEdit();
    QString error;
    if (!m_formex.CheckFormulas(&error))
        return error;
    if (const int part = CNoteSaveFlow::IncompleteSubTablePart(m_formex))
        return QStringLiteral("部件“%1”的主子表属性没有填写完整").arg(m_formex.GetPartName(part));
    return {};
}

bool CNoteDesignDoc::Save(QStringList* lines) {
    m_formex.EndEdit();
    QString error;
    if (!m_formex.CheckFormulas(&error))
        return Refuse(error, kCaption);
    if (!m_trace.Save(m_notes, m_formex, m_workingFile, lines)) {
        // The sub-table refusal has shown its own message already.
        if (!m_trace.ErrorText().isEmpty() || CNoteSaveFlow::IncompleteSubTablePart(m_formex) == 0)
            Refuse("保存票据模板失败。" +
                       (m_trace.ErrorText().isEmpty() ? QString() : "\n" + m_trace.ErrorText()),
                   kCaption);
        return false;
    }
    SetModified(false);
    emit Saved();
    return true;
}

bool CNoteDesignDoc::QueryClose() {
    if (!m_modified)
        return true;
    const QString text = QStringLiteral("是否保存对 \"%1\" 的修改？").arg(m_formex.BillName());
    // Yes answers with Save's result, so a failed save keeps the window open; Cancel or a
    // dismissed prompt answers false.
    switch (Prompt().Question(text, PromptButtons::YesNoCancel, kCaption)) {
    case PromptAnswer::Yes:
        return Save();
    case PromptAnswer::No:
        return true;
    default:
        return false;
    }
}

bool CNoteDesignDoc::EnableLocal() {
    if (m_localized)
        return false;
    // The copy is made from the working file: what is on screen becomes this workstation's template.
    if (!m_formex.SaveToFile(m_workingFile))
        return Refuse(m_formex.LastError());
    if (!CNoteSaveFlow(m_notes).EnableLocal(m_noteId, m_formex.BillName(), m_workingFile))
        return Refuse("启用本地化失败。\n" + m_notes.Connection().ErrorText());
    m_localized = true;
    return true;
}

bool CNoteDesignDoc::DisableLocal() {
    if (!m_localized)
        return false;
    // Dropping the local copy reloads the shared template: unsaved work would vanish without a word.
    if (!QueryClose())
        return false;
    // Past QueryClose, the changes are either saved or given up by the user.
    if (!CNoteSaveFlow(m_notes).DisableLocal(m_noteId, m_workingFile))
        return Refuse("停用本地化失败。\n" + m_notes.Connection().ErrorText());
    m_localized = false;
    // Load re-reads the working file and clears the modified flag; Reloaded is emitted only when
    // it succeeds.
    if (!Load())
        return false;
    emit Reloaded();
    return true;
}

bool CNoteDesignDoc::ConfirmDelete() {
    // Only asks: an empty selection gives false without a prompt, a single part is named, and
    // several are counted.
    const QList<int>& selection = m_formex.Selection();
    if (selection.isEmpty())
        return false;
    const PromptAnswer answer =
        selection.size() == 1
            ? Prompt().Question(
                  QStringLiteral("确实要删除部件\"%1\"吗?").arg(m_formex.GetPartName(selection[0])),
                  PromptButtons::YesNo, "确认部件删除")
            : Prompt().Question(QStringLiteral("确实要删除这%1个部件吗?").arg(selection.size()),
                                PromptButtons::YesNo, "确认删除多个部件");
    return answer == PromptAnswer::Yes;
}

bool CNoteDesignDoc::ToggleLock() {
    const QList<int> selection = m_formex.Selection();
    if (selection.isEmpty())
        return false;
    Step step(*this);
    // One part flips its own lock, while several all take the opposite of m_lockState, which flips
    // on every call, one part included. Example: with the state false and three parts selected,
    // all three lock and the state becomes true.
    if (selection.size() == 1) {
        m_formex.SetPartLocked(selection[0], !m_formex.GetPartLocked(selection[0]));
    } else {
        const bool lock = !m_lockState;
        for (int part : selection)
            m_formex.SetPartLocked(part, lock);
    }
    m_lockState = !m_lockState;
    return true;
}

bool CNoteDesignDoc::RenamePart(int part, const QString& typed) {
    // Blanks around the name are dropped, and an unchanged name succeeds without an undo step.
    const QString name = typed.trimmed();
    if (name == m_formex.GetPartName(part))
        return true;
    if (const QString problem = m_formex.PartNameProblem(part, name); !problem.isEmpty())
        return Refuse(problem, "重命名");
    Step step(*this);
    return m_formex.SetPartName(part, name);
}

bool CNoteDesignDoc::MustDiffer(const QString& key) {
    return CBillPropertyTable::IsUnique(key);
}

bool CNoteDesignDoc::SetProperty(const QList<int>& parts, const QString& key, const QVariant& value) {
    if (parts.isEmpty())
        return false;
    // A Tab order of 0 means "not in the Tab order" and may repeat.
    if (MustDiffer(key) && value.toInt() != 0) {
        // Several parts may never share one unique value, and a single part is refused when any
        // other part already holds it.
        if (parts.size() > 1 || [&] {
                for (int other : m_formex.PartIds())
                    if (other != parts[0] && m_formex.GetPartProperty(other, key) == value)
                        return true;
                return false;
            }()) {
            const BillPropertyDef* def = CBillPropertyTable::Find(m_formex.GetPartType(parts[0]), key);
            return Refuse(QStringLiteral("部件“%1”的%2不能与其他部件重复")
                              .arg(m_formex.GetPartName(parts[0]), def ? def->caption : key));
        }
    }
    // All or none of the parts change; put back value by value, so the window keeps its rows.
    QList<QPair<int, QVariant>> changed;
    bool ok = true;
    {
        // On the first failed set, the values already changed are put back newest first, still
        // inside the same step, and the error is shown; the parts after it are never touched.
        Step step(*this);
        for (int part : parts) {
            const QVariant old = m_formex.GetPartProperty(part, key);
            if (!m_formex.SetPartProperty(part, key, value)) {
                ok = false;
                break;
            }
            changed.append({part, old});
        }
        if (!ok) {
            const QString problem = m_formex.LastError();
            for (auto it = changed.crbegin(); it != changed.crend(); ++it)
                m_formex.SetPartProperty(it->first, key, it->second);
            Refuse(problem.isEmpty() ? QStringLiteral("属性值无效。") : problem);
        }
    }
    return ok;
}

QString CNoteDesignDoc::PositionCaption(int field) {
    static const char* captions[] = {"左边距", "上边距", "宽度", "高度"};
    // Fields 0..3 are left, top, width and height; any other gives an empty text.
    return field >= 0 && field < 4 ? QString::fromUtf8(captions[field]) : QString();
}

QString CNoteDesignDoc::Position(int part, int field) const {
    int l = 0, t = 0, r = 0, b = 0;
    if (!m_formex.GetPartRect(part, 0, &l, &t, &r, &b))
        return {};
    // Width and height are absolute spans, so a line drawn leftward or upward still shows a
    // positive size.
    const int values[] = {l, t, std::abs(r - l), std::abs(b - t)};
    return field >= 0 && field < 4 ? CNoteMeasure::Centimetres(values[field]) : QString();
}

bool CNoteDesignDoc::SetPosition(int part, int field, const QString& text) {
    int v = 0;
    // Left and top take any value Tenths accepts; width and height must be above 0.
    if (!CNoteMeasure::Tenths(text, &v) || ((field == Width || field == Height) && v <= 0))
        return Refuse("不是有效的度量单位！");
    int l = 0, t = 0, r = 0, b = 0;
    if (!m_formex.GetPartRect(part, 0, &l, &t, &r, &b))
        return false;
    // A line keeps its direction: the far corner follows its sign.
    const int dx = r >= l ? 1 : -1, dy = b >= t ? 1 : -1;
    // Moving keeps the size: l=100, r=300 with a new left of 150 gives l=150, r=350. A width
    // change moves only the far corner along its sign: l=300, r=100 with width 50 gives r=250.
    switch (field) {
    case Left:
        r = v + (r - l), l = v;
        break;
    case Top:
        b = v + (b - t), t = v;
        break;
    case Width:
        r = l + dx * v;
        break;
    case Height:
        b = t + dy * v;
        break;
    default:
        return false;
    }
    // The step opens only after the input and the rectangle were read, so the refusals above leave
    // no undo step.
    Step step(*this);
    if (!m_formex.SetPartRect(part, 0, l, t, r, b))
        return Refuse(m_formex.LastError().isEmpty() ? QStringLiteral("不是有效的度量单位！")
                                                     : m_formex.LastError());
    return true;
}

void CNoteDesignDoc::SetBillName(const QString& name) {
    if (name == m_formex.BillName())
        return;
    Step step(*this);
    m_formex.SetBillName(name);
}

bool CNoteDesignDoc::SetBillSize(int field, const QString& text) {
    int v = 0;
    if (!CNoteMeasure::Tenths(text, &v) || v <= 0)
        return Refuse("不是有效的度量单位！");
    Step step(*this);
    if (field == Width)
        m_formex.SetBillWidth(v);
    else
        m_formex.SetBillHeight(v);
    return true;
}

QString CNoteDesignDoc::WholeCentimetres(int tenths) {
    // Integer division truncates to whole centimetres: 2250 gives "22".
    return QString::number(tenths / 100);
}

bool CNoteDesignDoc::ApplyNoteSize(const QString& width, const QString& height) {
    int w = 0, h = 0;
    // Both sizes are checked before any change, so a bad height leaves the width untouched;
    // 100..10000 units is 1..100 cm.
    for (const auto& [text, out] : {std::pair{&width, &w}, std::pair{&height, &h}}) {
        if (!CNoteMeasure::Tenths(*text, out))
            return Refuse("不是有效的度量单位。", kCaption);
        if (*out < 100 || *out > 10000)
            return Refuse("请输入一个在1和100厘米之间的一个数字", kCaption);
    }
    Step step(*this);
    m_formex.SetBillWidth(w);
    m_formex.SetBillHeight(h);
    return true;
}

bool CNoteDesignDoc::ApplyNoteMove(const QString& left, const QString& up) {
    int l = 0, u = 0;
    // Both offsets must parse before anything moves, and a zero move succeeds without a step.
    if (!CNoteMeasure::Scaled(left, 40, &l, true) || !CNoteMeasure::Scaled(up, 40, &u, true))
        return Refuse("不是有效的度量单位！");
    if (l == 0 && u == 0)
        return true;
    Step step(*this);
    if (!m_formex.MoveBill(l, u))
        return Refuse(m_formex.LastError());
    return true;
}

bool CNoteDesignDoc::ApplyBackColor(const QColor& color) {
    if (!color.isValid())
        return false;
    Step step(*this);
    m_formex.SetBackPicture({});
    m_formex.SetBackColor(color);
    return true;
}

bool CNoteDesignDoc::ApplyBackPicture(const QString& path) {
    // Checked before the step opens, so a refused picture leaves no empty undo step behind.
    CFormex probe;
    if (path.trimmed().isEmpty() || !probe.SetBackPicture(path))
        return Refuse(probe.LastError().isEmpty() ? QStringLiteral("无法读取图片。") : probe.LastError(),
                      kCaption);
    // Once the scratch probe has accepted the picture, it is loaded again into the edited
    // template.
    Step step(*this);
    return m_formex.SetBackPicture(path);
}
