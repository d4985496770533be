#pragma once
// The answer of GET "/sync/pull" read into rows for the six local entity tables. The whole answer is checked before
// anything is written: a "server_time" that is missing or not text, or an answer of another shape, fails here.
// A malformed entry fails only its own list (kept as the list's failure, raised when that list's turn comes).
//
// Runs on any thread (the pull runs it off the UI thread, see LecturaDelPull). The answer is never built whole in
// memory: each entry is built as a small JSON object, turned into its row and dropped, so a large catalogue costs its
// rows only.
// Outside JSON nesting deeper than kProfundidadMaximaJson is refused, as parsearJsonExterno does.
#include "core/json/json.h"
#include "core/offline/local_articulos.h"
#include "core/offline/sql_table_info.h"
#include "core/offline/sql_value.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One pulled list, ready for its table.
struct ListaDelPull {
    QString nombre;  // the key under "changes", as "articulos"
    const SqlTableInfo* tabla = nullptr;
    bool conPendientes = true;             // rows of the table with pendiente_sync set are not overwritten
    QString sql;                           // INSERT OR REPLACE of the mapped columns (empty while there is no row)
    QList<QList<SqlValue>> filas;          // each row's values in column order; the id is the first
    std::optional<FormatoInvalido> fallo;  // the first malformed entry: nothing of the list is written

    const QString& idDe(const QList<SqlValue>& fila) const { return std::get<QString>(fila.front()); }
};

struct RespuestaDelPull {
    QString serverTime;                // exactly as received
    std::vector<ListaDelPull> listas;  // in the order they are applied
};

// The lists in the order they are applied: "articulos", "clientes", "cajas", "caja_movimientos", "ventas",
// "venta_items".
RespuestaDelPull leerRespuestaDelPull(const QByteArray& cuerpo);

// What the answer as a whole says, read without building its entries: throws exactly what leerRespuestaDelPull
// throws for the whole answer, and costs the parser's own pass only.
struct FormaDelPull {
    QString serverTime;
    // "changes" and each of the six lists appear once at most: each list is then final as soon as its array closes.
    bool listasUnicas = true;
};
FormaDelPull leerFormaDelPull(const QByteArray& cuerpo);

// The answer read on two threads of the pool while its lists are written: one reads the shape of the whole answer
// (nothing may be written before it is known to be good), the other the lists in order, each handed over as soon as
// it is final. Destroying it abandons the reading still running; the rows not written go on the pool.
class LecturaDelPull {
public:
    explicit LecturaDelPull(QByteArray cuerpo);
    ~LecturaDelPull();
    LecturaDelPull(const LecturaDelPull&) = delete;
    LecturaDelPull& operator=(const LecturaDelPull&) = delete;

    // Fails with what fails the whole answer.
    QFuture<FormaDelPull> forma() const;
    // Finished once list `indice` is final for an answer of that shape: at the close of its array when the lists are
    // unique, else when the whole answer was read. Fails with what stopped the reading before.
    QFuture<void> lista(std::size_t indice, const FormaDelPull& forma) const;
    // The lists being read (serverTime is not filled in). A list may be touched only once lista() finished for it.
    std::shared_ptr<RespuestaDelPull> respuesta() const;
    // Lets go of the rows of a list that was written, from any thread: while the reading runs they are freed by it.
    std::function<void(std::size_t)> soltador() const;

private:
    struct Estado;
    std::shared_ptr<Estado> m_estado;
};

// A pulled article as its row: the keys of the answer mapped to the columns, the defaults of the mapping applied
// (stock_actual and pendiente_sync are left to the table's defaults). Throws FormatoInvalido.
LocalArticulosCompanion companionArticuloFromServerJson(const Json& articulo);
