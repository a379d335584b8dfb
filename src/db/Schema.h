#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class CAdoConnection;
class CDbServer;

// The schema scripts of every folder, compiled in as ":/schema/<kind>_<NNN>_<name>.sql" with kind "sys"
// (system database) or "acct" (account-set template), applied in file-name order. Statements are separated
// by lines holding only ";" or by ";" at a line's end; placeholders are expanded by the dialect.
class CSchema {
public:
    enum Kind { System, Account };
    static QStringList Scripts(Kind kind);
    // The statements of KIND, expanded for CONNECTION's engine.
    static QStringList Statements(Kind kind, const CAdoConnection& connection);
    // The statements of one script text.
    static QStringList Split(const QString& script);
    // Creates every table of KIND in the open database (one transaction).
    static bool Apply(Kind kind, CAdoConnection& connection, QString* error = nullptr);
    // Creates the tables of KIND that the open database lacks, with their indexes and seed rows, in one
    // transaction; tables that exist are not touched. A database made by an earlier build of the program gets
    // the tables added since. A table kept under its legacy name (see LegacyName) is not missing. CREATED
    // receives the names of the tables made.
    static bool ApplyMissing(Kind kind, CAdoConnection& connection, QStringList* created = nullptr,
                             QString* error = nullptr);
    // Drops and recreates every view of KIND. PostgreSQL fixes the column list of "SELECT t.*" when a view is
    // made, so an upgrade step that adds a column to a table a view reads calls this after it.
    static bool RecreateViews(Kind kind, CAdoConnection& connection, QString* error = nullptr);
    // Creates TABLE of KIND with its indexes and seed rows when the open database lacks it (one transaction);
    // an existing table is left alone. For code that needs one table before start-up has completed the
    // schema.
    static bool ApplyTable(Kind kind, const QString& table, CAdoConnection& connection,
                           QString* error = nullptr);
    // The name older releases gave TABLE, read in its place while TABLE is absent; empty when none.
    static QString LegacyName(const QString& table);
    static bool HasLegacyTable(const QString& table, CAdoConnection& connection);
    // The table a schema statement belongs to (CREATE TABLE / CREATE INDEX … ON / INSERT INTO), or the view
    // it creates (CREATE VIEW); empty when the statement names none.
    static QString StatementTable(const QString& statement);
    // Fingerprint of the scripts of KIND; a template made from other scripts is rebuilt.
    static QString Signature(Kind kind);
    // Names of the two templates: "SysTmp" and "PavlinTmp".
    static QString TemplateName(Kind kind);
    // Makes sure the template of KIND exists on SERVER and matches the scripts and the seeds.
    static bool EnsureTemplate(Kind kind, CDbServer& server, QString* error = nullptr);

    // Rows a new database of KIND starts with that a script cannot hold (templates kept as files, for
    // instance). Subsystems register them at installation; they run after the scripts whenever the template
    // is built, and their names and fingerprints are part of its signature.
    struct SeedStruct {
        QString name;
        QByteArray fingerprint; // changes when what the seed writes changes
        std::function<bool(CAdoConnection& connection, QString& error)> run;
    };
    static void AddTemplateSeed(Kind kind, const SeedStruct& seed);
    static const QList<SeedStruct>& TemplateSeeds(Kind kind);
};
