#pragma once
// The operations a damaged file's queue held, as its local records still tell them: each local row still marked
// pending (made or changed offline, never accepted by the backend) was written by an offline twin together with the
// operation that sends it. When the queue's own rows cannot be read, that operation is made again from the record,
// as its twin queued it and under the record's own id, so that one the backend had already taken is taken as the
// same write: a sale with every one of its lines, a customer, a register's opening, movements and closing.
#include "core/json/json.h"
#include "core/offline/sql_value.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class SqliteConnection;

// The rows of `tabla` that `donde` (SQL, may be empty) takes, each as its rowid and then `columnas`, in rowid order,
// as far as SQLite reads them: a damaged page stops a walk, and the rows past it are walked to from the other end.
QList<QList<SqlValue>> filasLegibles(SqliteConnection& c, const QString& tabla, const QStringList& columnas,
                                     const QString& donde = {});

// What tells one queued operation from another of the queue: its type and the id of its local row.
QString claveDeOperacion(const QString& tipoOperacion, const QString& entidadLocalId);

struct OperacionRehecha {
    QString tipoOperacion;
    QString entidadLocalId;
    Json payload;
    QDateTime ocurridaEn;
    // Its send may have been applied already and the backend does not tell a repeat of its kind by its id (a closing,
    // whose action id is not kept either): recorded as sent once without an answer.
    bool quizaAplicada = false;
};

struct OperacionesRehechas {
    // In the order they were made: the customers first (a sale may name one), then by time, a register's opening
    // before its movements and sales, its closing last.
    QList<OperacionRehecha> operaciones;
    // Pending records that could not be read whole (a sale without all its lines, a row SQLite cannot read).
    int incompletas = 0;
};

// Over the kept file, opened read-only. `hechas` holds the claveDeOperacion of the operations whose queue rows
// were read: those are not made again. `ahora` dates a customer, whose record keeps no time. Never throws.
OperacionesRehechas rehacerOperaciones(SqliteConnection& apartado, const QSet<QString>& hechas, const QDateTime& ahora);
