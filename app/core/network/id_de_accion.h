#pragma once
// The id of one write as the person means it, so that the backend, the offline twin and every replay see one
// action however often it is sent:
// - made once, and sent in the online body as in the queued payload;
// - kept while the same write is tried again after a failure (an unreadable answer, an error answer), with
//   its values unchanged: a retry with another amount is another action, with a new id;
// - forgotten once the write is done (answered or kept locally), so that the next one, even with the same
//   values, is another action;
// - forgotten too once the person has seen the record read again after the failed attempt (olvidarSi): what
//   they do then is a new action, never a late retry of the old one.
//
// The memory belongs to what the person acts through: a form keeps one for its save (a new form is a new
// action), a page that shows the record it writes keeps one until it has shown that record read again
// (AccionEnPagina below), and the repository only applies it:
//
//   co_return co_await conIdDeAccion(accion, std::tuple(tipo, monto, nota, deviceId), [&](QString id) {
//       return primeroEnLinea([&] { return m_api.registrarMovimiento(id, ...); },
//                             [&] { return registrarMovimientoOffline(id, ...); }, Operacion::escritura);
//   });
//
// Copies share what they hold, so the request a page sends keeps working on the page's memory.
#include "core/network/validation_errors.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUuid>

#include <any>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class IdDeAccion {
public:
    // The attempt kept at one moment: its id and how many times it had been sent.
    struct Marca {
        QString id;
        int envios = 0;
        bool operator==(const Marca&) const = default;
    };

    // The id for a write of `valores` (anything comparable with ==: a JSON body, a tuple of the arguments): the
    // one kept from a failed attempt with the same values, else a new random UUID (kept until it is done).
    template <typename Valores>
    QString para(const Valores& valores) const {
        if (!*m_estado || !iguales((*m_estado)->valores, valores))
            *m_estado = Estado{std::any(valores), QUuid::createUuid().toString(QUuid::WithoutBraces)};
        ++(*m_estado)->envios;
        return (*m_estado)->id;
    }
    // The write of `id` was done; a later one of other values may have taken its place already.
    void hecha(const QString& id) const {
        if (*m_estado && (*m_estado)->id == id) m_estado->reset();
    }
    // The send of `id` for `valores` failed; `incierta` when it may have been applied all the same. Kept for the
    // retry, also when the page forgot it while this send was under way (it had not seen its outcome).
    template <typename Valores>
    void fallida(const QString& id, const Valores& valores, bool incierta) const {
        if (!*m_estado) *m_estado = Estado{std::any(valores), id, 1};
        if ((*m_estado)->id == id) (*m_estado)->incierta = (*m_estado)->incierta || incierta;
    }
    // Whether an earlier send of `id` failed without telling whether it was applied.
    bool inciertaAntes(const QString& id) const { return *m_estado && (*m_estado)->id == id && (*m_estado)->incierta; }

    // The attempt kept now, if any.
    std::optional<Marca> marca() const {
        if (!*m_estado) return std::nullopt;
        return Marca{(*m_estado)->id, (*m_estado)->envios};
    }
    // Forgets the attempt of `marca` when nothing was sent since: the person has seen the record as it stands
    // after it, so the same values again are another action.
    void olvidarSi(const std::optional<Marca>& m) const {
        if (m && marca() == m) m_estado->reset();
    }

private:
    struct Estado {
        std::any valores;
        QString id;
        int envios = 0;
        bool incierta = false;
    };
    template <typename Valores>
    static bool iguales(const std::any& guardados, const Valores& valores) {
        const Valores* v = std::any_cast<Valores>(&guardados);
        return v && *v == valores;
    }
    std::shared_ptr<std::optional<Estado>> m_estado = std::make_shared<std::optional<Estado>>();
};

// Runs `hacer(id)` with the id of `valores` (see IdDeAccion) and forgets it once the task succeeds; a failure
// keeps it for the retry, and tells whether the write may have been applied (esEscrituraIncierta).
template <typename Valores, typename Hacer>
auto conIdDeAccion(IdDeAccion ids, Valores valores, Hacer hacer) -> std::invoke_result_t<Hacer&, QString> {
    const QString id = ids.para(valores);
    std::exception_ptr fallo;
    try {
        if constexpr (std::is_same_v<std::invoke_result_t<Hacer&, QString>, QCoro::Task<void>>) {
            co_await hacer(id);
            ids.hecha(id);
            co_return;
        } else {
            auto resultado = co_await hacer(id);
            ids.hecha(id);
            co_return resultado;
        }
    } catch (...) {
        fallo = std::current_exception();
    }
    ids.fallida(id, valores, esEscrituraIncierta(fallo));
    std::rethrow_exception(fallo);
}

// The person's action on a page that shows the record it writes (a customer's account and its payments, an
// article's movements and its adjustments): an attempt whose outcome is unknown keeps its id for the retry until
// the page has shown the record read again after it; from then on the same values are another action. While that
// read fails, the id stays, so the next attempt with the same values is still the retry.
class AccionEnPagina {
public:
    const IdDeAccion& ids() const { return m_ids; }

    // After a failed send: when it may have been applied, the page waits for the record read again.
    void trasFallo(const std::exception_ptr& fallo) {
        if (!esEscrituraIncierta(fallo)) return;
        m_porReleer = m_ids.marca();
        m_avisado = false;
    }
    // The record as the page shows it once its load ended: `leido` when it was read, else its read failed. A read
    // forgets the attempt waited for; a failed one keeps it, and is true the first time (the page says it could
    // not read the record).
    bool mostrado(bool leido) {
        if (!m_porReleer) return false;
        if (leido) {
            m_ids.olvidarSi(m_porReleer);
            m_porReleer.reset();
            return false;
        }
        return !std::exchange(m_avisado, true);
    }

private:
    IdDeAccion m_ids;
    std::optional<IdDeAccion::Marca> m_porReleer;
    bool m_avisado = false;
};
