#pragma once
// The id of one write as the person means it, so that the backend, the offline twin and every replay see one
// action however often it is sent:
// - made once, and sent in the online body as in the queued payload;
// - kept while the same write is tried again after a failure (an unreadable answer, an error answer), with
//   its body unchanged: a retry with another amount is another action, with a new id;
// - forgotten once the write is done (answered or kept locally), so that the next one, even with the same
//   body, is another action.
//
//   co_return co_await conIdDeAccion(m_ids->movimiento, cuerpo, [&](QString id) {
//       return primeroEnLinea([&] { return m_api.registrarMovimiento(id, ...); },
//                             [&] { return registrarMovimientoOffline(id, ...); }, Operacion::escritura);
//   });
//
// Copies share what they hold, so a repository copied by value keeps one memory per kind of write.
#include "core/json/json.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class IdDeAccion {
public:
    // The id for a write of `cuerpo`: the one kept from a failed attempt with the same body, else a new
    // random UUID (which is kept until hecha).
    QString para(const Json& cuerpo) const {
        if (!*m_estado || (*m_estado)->cuerpo != cuerpo)
            *m_estado = Estado{cuerpo, QUuid::createUuid().toString(QUuid::WithoutBraces)};
        return (*m_estado)->id;
    }
    // The write of `id` was done; a later one of another body may have taken its place already.
    void hecha(const QString& id) const {
        if (*m_estado && (*m_estado)->id == id) m_estado->reset();
    }

private:
    struct Estado {
        Json cuerpo;
        QString id;
    };
    std::shared_ptr<std::optional<Estado>> m_estado = std::make_shared<std::optional<Estado>>();
};

// Runs `hacer(id)` with the id of `cuerpo` (see IdDeAccion) and forgets it once the task succeeds; a failure
// keeps it for the retry.
template <typename Hacer>
auto conIdDeAccion(IdDeAccion ids, Json cuerpo, Hacer hacer) -> std::invoke_result_t<Hacer&, QString> {
    const QString id = ids.para(cuerpo);
    auto tarea = hacer(id);
    auto resultado = co_await std::move(tarea);
    ids.hecha(id);
    co_return resultado;
}
