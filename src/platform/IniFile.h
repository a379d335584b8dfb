#pragma once

#include <QList>
#include <QPair>
#include <QString>

// A profile (INI) file as the program's configuration files use it: sections and keys found without regard
// to letter case, values taken as written (no quoting or escapes), UTF-8. Order and comments are kept on
// save.
class CIniFile {
public:
    explicit CIniFile(const QString& path);

    bool Exists() const;
    bool Load();
    // Writes the file; OWNERONLY makes it readable by its owner only (files that hold a password).
    bool Save(bool ownerOnly = false) const;

    QString GetString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    int GetInt(const QString& section, const QString& key, int defaultValue = 0) const;
    bool HasKey(const QString& section, const QString& key) const;
    void SetString(const QString& section, const QString& key, const QString& value);
    void SetInt(const QString& section, const QString& key, int value);
    QStringList Sections() const;
    QStringList Keys(const QString& section) const;
    QString Path() const { return m_path; }

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> entries; // key, value ("" key for a kept comment or blank line)
    };
    Section* FindSection(const QString& name);
    const Section* FindSection(const QString& name) const;

    QString m_path;
    QList<Section> m_sections;
};
