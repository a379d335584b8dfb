/*
 * Reads a profile file into an ordered list of sections, each an ordered list of key/value pairs,
 * edits it in memory and writes it back whole. A new object holds no sections until Load runs, so
 * getters return their defaults and SetString builds a file from nothing. Lines that are not keys
 * stay as entries with an empty key, so Save writes them back where they stood while every lookup
 * skips them. Lookups of sections and keys ignore letter case and stop at the first match.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

CIniFile::CIniFile(const QString& path) : m_path(path) {}

bool CIniFile::Exists() const {
    return QFile::exists(m_path);
}

bool CIniFile::Load() {
    m_sections.clear();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // An unnamed section comes first and takes the lines before any header; Save leaves it out
    // while it stays empty.
    m_sections.append({QString(), {}});
    const QString text = QString::fromUtf8(file.readAll());
    // The text is split on '\n' and a trailing '\r' is chopped, so "[A]\r\nx=1" and "[A]\nx=1"
    // both give section "A" with the entry ("x", "1").
    for (QString line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // The name is the trimmed text between the brackets, so "[ Net ]" names "Net". A repeated
        // header becomes a second section, but FindSection only ever returns the first one.
        if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
            m_sections.append({trimmed.mid(1, trimmed.size() - 2).trimmed(), {}});
            continue;
        }
        const int eq = line.indexOf('=');
        // Non-blank lines with no '=', with '=' as their first character, or starting with ';' are
        // kept word for word under an empty key.
        if (eq <= 0 || trimmed.startsWith(';')) {
            if (!trimmed.isEmpty())
                m_sections.last().entries.append({QString(), line});
            continue;
        }
        // The split is at the first '=', and both sides are trimmed: "a = b=c" gives the key "a"
        // and the value "b=c".
        m_sections.last().entries.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return true;
}

bool CIniFile::Save(bool ownerOnly) const {
    // QSaveFile writes to a temporary file and replaces the file only at commit(), so a failed
    // save leaves the old content in place.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (ownerOnly)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString out;
    for (const Section& section : m_sections) {
        // This skips the leading unnamed section when it has nothing in it, so a file without a
        // preamble does not start with an empty line.
        if (section.name.isEmpty() && section.entries.isEmpty())
            continue;
        if (!section.name.isEmpty())
            out += '[' + section.name + "]\n";
        for (const auto& [key, value] : section.entries)
            out += key.isEmpty() ? value + '\n' : key + '=' + value + '\n';
    }
    file.write(out.toUtf8());
    return file.commit();
}

const CIniFile::Section* CIniFile::FindSection(const QString& name) const {
    for (const Section& s : m_sections) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

CIniFile::Section* CIniFile::FindSection(const QString& name) {
    // The non-const overload reuses the const search. The const_cast only undoes the const added
    // by std::as_const, because *this is not const here.
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

QString CIniFile::GetString(const QString& section, const QString& key, const QString& defaultValue) const {
    if (const Section* s = FindSection(section)) {
        for (const auto& [k, v] : s->entries) {
            if (!k.isEmpty() && k.compare(key, Qt::CaseInsensitive) == 0)
                return v;
        }
    }
    return defaultValue;
}

int CIniFile::GetInt(const QString& section, const QString& key, int defaultValue) const {
    // HasKey is checked first, so that a key which is present but not numeric gives 0 rather than
    // DEFAULTVALUE.
    if (!HasKey(section, key))
        return defaultValue;
    // Like the platform's profile reader: the leading number counts, anything else is 0.
    const QString v = GetString(section, key).trimmed();
    // Only an optional sign and the digits after it are parsed. For example, "12abc" gives 12, "-7
    // x" gives -7, and "abc" or a bare "+" gives 0.
    int end = 0;
    if (end < v.size() && (v[end] == '-' || v[end] == '+'))
        ++end;
    while (end < v.size() && v[end].isDigit())
        ++end;
    return v.left(end).toInt();
}

bool CIniFile::HasKey(const QString& section, const QString& key) const {
    if (const Section* s = FindSection(section)) {
        for (const auto& entry : s->entries) {
            if (!entry.first.isEmpty() && entry.first.compare(key, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

void CIniFile::SetString(const QString& section, const QString& key, const QString& value) {
    Section* s = FindSection(section);
    // A section that is missing is appended at the end under the spelling passed in.
    if (!s) {
        m_sections.append({section, {}});
        s = &m_sections.last();
    }
    for (auto& entry : s->entries) {
        // An existing key keeps its position and its original spelling; only its value changes. A
        // new key is appended at the end of its section.
        if (!entry.first.isEmpty() && entry.first.compare(key, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    }
    s->entries.append({key, value});
}

void CIniFile::SetInt(const QString& section, const QString& key, int value) {
    SetString(section, key, QString::number(value));
}

QStringList CIniFile::Sections() const {
    QStringList out;
    // The unnamed leading section is left out, and a repeated header appears as many times as it
    // was written.
    for (const Section& s : m_sections) {
        if (!s.name.isEmpty())
            out << s.name;
    }
    return out;
}

QStringList CIniFile::Keys(const QString& section) const {
    QStringList out;
    if (const Section* s = FindSection(section)) {
        for (const auto& entry : s->entries) {
            // Kept comment lines have empty keys and are left out, so the list holds the real keys
            // in file order.
            if (!entry.first.isEmpty())
                out << entry.first;
        }
    }
    return out;
}
