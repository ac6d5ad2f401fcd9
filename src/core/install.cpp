/*
 * Sets up a program folder and builds its database from an SQL script compiled into the program.
 * The script is split into single statements, which run one by one inside one transaction on a
 * connection of their own. A failure at any step returns false, and a database file left
 * half-built is removed. The error pointer may be null.
 */
#include "core/install.h"

#include "core/settings_file.h"
#include "core/sqlite_library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

// Stays outside the unnamed namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initSchemaResource()
{
    Q_INIT_RESOURCE(db);
}

// One pass that tracks whether it is inside a quoted literal. "A; -- x;y" followed by a line "B"
// gives "A" and "B": the ";" in the comment ends nothing. Blank statements are skipped, and the
// last one needs no ";".
QStringList sqlScriptStatements(const QString &script)
{
    QStringList statements;
    QString current;
    QChar quote; // the quote of the literal being read, null outside one
    for (int i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        if (!quote.isNull()) {
            // A doubled quote as in 'it''s' closes the literal and reopens it at the next
            // character, so the state is right again without a special case.
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('-') && script.mid(i, 2) == QLatin1String("--")) {
            while (i < script.size() && script.at(i) != QLatin1Char('\n'))
                ++i;
            // The line break stands in for the comment, so that words on both sides of it do not
            // run together.
            current += QLatin1Char('\n');
            continue;
        } else if (c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                statements.append(current.trimmed());
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

namespace {
QStringList schemaStatements(QString *error)
{
    initSchemaResource();
    QFile f(QStringLiteral(":/db/schema.sql"));
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("schema not found");
        return {};
    }
    return sqlScriptStatements(QString::fromUtf8(f.readAll()));
}
} // namespace

bool createDatabaseFromSchema(const QString &file, QString *error)
{
    // Must come before anything else: the failure path below removes the file, and an existing
    // database must not get that far.
    if (QFileInfo::exists(file)) {
        if (error)
            *error = QStringLiteral("already exists: ") + file;
        return false;
    }
    const QStringList statements = schemaStatements(error);
    if (statements.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(file).absolutePath());

    static std::atomic<int> serial{0};
    // Qt keeps connections by name, so each call takes a fresh number.
    const QString connection = QStringLiteral("velmo_install_%1").arg(serial++);
    bool ok = true;
    {
        QSqlDatabase db = addSqliteConnection(connection);
        db.setDatabaseName(file);
        if (!db.open()) {
            ok = false;
            if (error)
                *error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            // SQLite's schema changes are transactional, so the tables appear together at COMMIT
            // or not at all.
            ok = q.exec(QStringLiteral("BEGIN"));
            for (const QString &s : statements) {
                if (!ok)
                    break;
                if (!q.exec(s)) {
                    ok = false;
                    if (error)
                        *error = q.lastError().text() + QStringLiteral(": ") + s;
                }
            }
            if (ok)
                ok = q.exec(QStringLiteral("COMMIT"));
            db.close();
        }
    }
    // Comes after the block above, since the QSqlDatabase and QSqlQuery objects must be gone
    // before Qt can drop the connection.
    QSqlDatabase::removeDatabase(connection);
    if (!ok)
        QFile::remove(file);
    return ok;
}

// Can be run again on an installed folder: mkpath succeeds for a folder that exists, and a present
// database ends the work with true.
bool installProgramFolder(const QString &programDir, QString *error)
{
    QDir dir(programDir);
    for (const char *folder : {"DB", "Log", "Export", "Import"}) {
        if (!dir.mkpath(QLatin1String(folder))) {
            if (error)
                *error = QStringLiteral("cannot create ") + dir.filePath(QLatin1String(folder));
            return false;
        }
    }
    // The settings file first: the quote hosts are set in it by hand, before
    // the first start.
    if (!installIniSettings(programDir, error))
        return false;
    const QString file = dir.filePath(QStringLiteral("DB/velmo.db"));
    if (QFileInfo::exists(file))
        return true;
    return createDatabaseFromSchema(file, error);
}
