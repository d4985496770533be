/*
 * Builds the texts of the database failures. A SQLite failure carries two: the exception's message
 * is a sentence for a person, chosen by the result code, while detail() joins SQLite's own
 * message, the context and the full code. The yes/no questions about a failure compare its primary
 * code, so extended variants answer alike.
 */
#include "core/offline/database_exceptions.h"

#include "core/offline/sqlite_api.h"

#include <QStringList>

// toStdString gives UTF-8, which message() decodes back, so accented letters survive the trip
// through what().
DatabaseException::DatabaseException(const QString& message) : std::runtime_error(message.toStdString()) {}

StoppedException::StoppedException() : DatabaseException(QStringLiteral("La lectura se detuvo antes de terminar")) {}

namespace {
QString invalidText(const QString& table, const QList<InvalidDataException::Failure>& failures) {
    QStringList parts;
    // A missing nombre and a null id in clientes give "Datos inválidos para clientes: nombre:
    // falta el valor, id: no admite nulo".
    for (const auto& f : failures) {
        parts << f.column + (f.reason == InvalidDataException::Reason::Missing ? QStringLiteral(": falta el valor")
                                                                               : QStringLiteral(": no admite nulo"));
    }
    return QStringLiteral("Datos inválidos para %1: %2").arg(table, parts.join(QStringLiteral(", ")));
}
}  // namespace

QString textoDeErrorSqlite(int code) {
    // The low byte of an extended code is its primary code: 2067 (a unique constraint) & 0xff =
    // 19, the constraint code.
    switch (code & 0xff) {
    case sqlite::kCorrupt:
    case sqlite::kNotADb:
        return QStringLiteral("El archivo de la base de datos local está dañado.");
    case sqlite::kReadOnly:
        return QStringLiteral("La base de datos local es de solo lectura: no se guardó el cambio.");
    case sqlite::kFull:
        return QStringLiteral("No queda espacio en el disco: no se guardó el cambio en la base de datos local.");
    case sqlite::kCantOpen:
        return QStringLiteral("No se pudo abrir el archivo de la base de datos local.");
    case sqlite::kIoErr:
        return QStringLiteral("No se pudo leer o escribir el archivo de la base de datos local.");
    case sqlite::kPerm:
    case sqlite::kAuth:
        return QStringLiteral("No hay permiso para usar la base de datos local.");
    case sqlite::kBusy:
    case sqlite::kLocked:
        return QStringLiteral("La base de datos local está ocupada por otro programa. Probá de nuevo en un momento.");
    case sqlite::kNoMem:
        return QStringLiteral("No hay memoria suficiente para la base de datos local.");
    case sqlite::kAbort:
    case sqlite::kInterrupt:
        return QStringLiteral("Se interrumpió la operación en la base de datos local.");
    case sqlite::kConstraint:
        return QStringLiteral("La base de datos local rechazó un dato repetido o inválido.");
    default:
        return QStringLiteral("Falló la base de datos local.");
    }
}

SqliteException::SqliteException(int extendedCode, const QString& sqliteMessage, const QString& context)
    : DatabaseException(textoDeErrorSqlite(extendedCode)),
      m_extendedCode(extendedCode),
      m_sqliteMessage(sqliteMessage),
      m_context(context) {}

QString SqliteException::detail() const {
    QString text = m_sqliteMessage;
    // With context "abrir", message "disk I/O error" and code 10 the result is "abrir: disk I/O
    // error (SQLite 10)"; without context it starts at the message.
    if (!m_context.isEmpty()) text = m_context + QStringLiteral(": ") + text;
    return text + QStringLiteral(" (SQLite %1)").arg(m_extendedCode);
}

bool SqliteException::isConstraint() const { return code() == sqlite::kConstraint; }

bool SqliteException::isDamagedFile() const { return code() == sqlite::kCorrupt || code() == sqlite::kNotADb; }

// The base class is initialised first, so invalidText reads the list before it is moved into
// m_failures.
InvalidDataException::InvalidDataException(const QString& table, QList<Failure> failures)
    : DatabaseException(invalidText(table, failures)), m_table(table), m_failures(std::move(failures)) {}
