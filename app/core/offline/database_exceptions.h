#pragma once
// Failures of the local database. Every one is a DatabaseException, so callers can treat them alike.
#include <QList>
#include <QString>

#include <stdexcept>

class DatabaseException : public std::runtime_error {
public:
    explicit DatabaseException(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// SQLite refused a statement or could not open the file. Its text is what a person is told (by SQLite's code);
// detail() keeps SQLite's own message, the context and the code for the log.
class SqliteException : public DatabaseException {
public:
    SqliteException(int extendedCode, const QString& sqliteMessage, const QString& context = {});

    int code() const { return m_extendedCode & 0xff; }
    int extendedCode() const { return m_extendedCode; }
    QString sqliteMessage() const { return m_sqliteMessage; }
    // "<context>: <SQLite's message> (SQLite <extended code>)".
    QString detail() const;
    bool isConstraint() const;
    // SQLite finds the file corrupt, or no database at all.
    bool isDamagedFile() const;

private:
    int m_extendedCode;
    QString m_sqliteMessage;
    QString m_context;
};

// A read stopped by its caller before its end (a search that a newer one replaced): it gave nothing. Nobody is
// meant to show it; the text is for a log.
class StoppedException : public DatabaseException {
public:
    StoppedException();
};

// What a person is told of a SQLite failure, by its code (primary or extended).
QString textoDeErrorSqlite(int code);

// A value set failed the integrity check: nothing ran. Names each failing column and why.
class InvalidDataException : public DatabaseException {
public:
    enum class Reason { Missing, Null };
    struct Failure {
        QString column;  // SQL name
        Reason reason;
        bool operator==(const Failure&) const = default;
    };

    InvalidDataException(const QString& table, QList<Failure> failures);

    const QString& table() const { return m_table; }
    const QList<Failure>& failures() const { return m_failures; }

private:
    QString m_table;
    QList<Failure> m_failures;
};
