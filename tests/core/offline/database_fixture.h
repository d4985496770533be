#pragma once
// A temporary Documents folder, databases over it, and a raw connection to build and inspect files.
#include "core/offline/app_database.h"
#include "core/offline/sqlite_connection.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace offline_test {

// Straight to the file, on the test's thread, through the same loader.
class RawFile {
public:
    explicit RawFile(const QString& path) : m_connection(SqliteApi::load()) { m_connection.open(path); }

    void exec(const QString& sql, const QList<SqlValue>& args = {}) { m_connection.execute(sql, args); }
    QList<SqlRow> select(const QString& sql, const QList<SqlValue>& args = {}) {
        return m_connection.select(sql, args);
    }
    SqlValue scalar(const QString& sql, const QList<SqlValue>& args = {}) {
        const auto rows = select(sql, args);
        return rows.isEmpty() ? SqlValue{} : rows.first().value(0);
    }
    int version() { return m_connection.userVersion(); }
    void setVersion(int v) { m_connection.setUserVersion(v); }
    // User tables in the order they were created; the articles' search index and its own tables, outside the
    // versioned schema, are left out.
    QStringList tables() {
        QStringList out;
        for (const auto& row :
             select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                   "AND name NOT LIKE 'local_articulos_busqueda%' ORDER BY rowid"))) {
            out << fromSqlValue<QString>(row.value(0));
        }
        return out;
    }
    qint64 count(const QString& table) {
        return fromSqlValue<qint64>(scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)));
    }

private:
    SqliteConnection m_connection;
};

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString folder() const { return m_dir.filePath(QStringLiteral("Documentos")); }
    QString path() const { return QDir(folder()).filePath(QStringLiteral("quelvora.sqlite")); }
    bool fileExists() const { return QFileInfo::exists(path()); }

    std::unique_ptr<AppDatabase> open() {
        return std::make_unique<AppDatabase>(DatabaseConnection::inFolder(folder()));
    }
    // Lets the database reach the file: one statement that every schema has.
    static void touch(AppDatabase& db) { testing_support::esperar(db.customSelect(QStringLiteral("SELECT 1"))); }
    RawFile raw() {
        QDir().mkpath(folder());
        return RawFile(path());
    }

    QTemporaryDir m_dir;
};

}  // namespace offline_test
