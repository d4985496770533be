#include "core/offline/database_exceptions.h"

#include "core/offline/sqlite_api.h"

#include <QStringList>

DatabaseException::DatabaseException(const QString& message) : std::runtime_error(message.toStdString()) {}

namespace {
QString sqliteText(int extendedCode, const QString& sqliteMessage, const QString& context) {
    QString text = sqliteMessage;
    if (!context.isEmpty()) text = context + QStringLiteral(": ") + text;
    return text + QStringLiteral(" (SQLite %1)").arg(extendedCode);
}

QString invalidText(const QString& table, const QList<InvalidDataException::Failure>& failures) {
    QStringList parts;
    for (const auto& f : failures) {
        parts << f.column + (f.reason == InvalidDataException::Reason::Missing ? QStringLiteral(": falta el valor")
                                                                               : QStringLiteral(": no admite nulo"));
    }
    return QStringLiteral("Datos inválidos para %1: %2").arg(table, parts.join(QStringLiteral(", ")));
}
}  // namespace

SqliteException::SqliteException(int extendedCode, const QString& sqliteMessage, const QString& context)
    : DatabaseException(sqliteText(extendedCode, sqliteMessage, context)),
      m_extendedCode(extendedCode),
      m_sqliteMessage(sqliteMessage) {}

bool SqliteException::isConstraint() const { return code() == sqlite::kConstraint; }

InvalidDataException::InvalidDataException(const QString& table, QList<Failure> failures)
    : DatabaseException(invalidText(table, failures)), m_table(table), m_failures(std::move(failures)) {}
