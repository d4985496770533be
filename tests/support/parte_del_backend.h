#pragma once
// A part of a fake backend with state of its own (a customer's account, the clinic's records), which a test
// declares after the application it serves. Its routes reach it only while it lives: the application's last
// requests can still come in while it is torn down, after the part is gone.
#include "support/fake_backend.h"

#include <memory>
#include <utility>

namespace testing_support {

template <typename Servidor>
class ParteDelBackend {
protected:
    explicit ParteDelBackend(Servidor& servidor) : m_servidor(servidor) {}

    // The backend the part serves, for what it reads of the rest (the clock, the records of other parts).
    Servidor& servidor() const { return m_servidor; }

    void on(const QByteArray& metodo, const QString& ruta, FakeBackend::Handler handler) {
        m_servidor.on(metodo, ruta, mientrasViva(std::move(handler)));
    }
    void onPrefix(const QByteArray& metodo, const QString& prefijo, FakeBackend::Handler handler) {
        m_servidor.onPrefix(metodo, prefijo, mientrasViva(std::move(handler)));
    }
    void onMatch(FakeBackend::Predicate coincide, FakeBackend::Handler handler) {
        m_servidor.onMatch(std::move(coincide), mientrasViva(std::move(handler)));
    }

private:
    FakeBackend::Handler mientrasViva(FakeBackend::Handler handler) const {
        return [vida = std::weak_ptr<const int>(m_vida), handler = std::move(handler)](const FakeRequest& pedido) {
            if (vida.expired()) return FakeResponse::json(503, Json{{"message", "Servicio no disponible"}});
            return handler(pedido);
        };
    }

    Servidor& m_servidor;
    std::shared_ptr<const int> m_vida = std::make_shared<const int>(0);
};

}  // namespace testing_support
