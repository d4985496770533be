#pragma once
// A one-shot result that one coroutine awaits: the page stack and the dialog host hand results back
// through it. The waiter is resumed from the event loop, never inside completar(), so the code that
// closes a page or a dialog finishes before the awaiting code runs on.
#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

template <typename T>
class ResultadoPendiente {
public:
    ResultadoPendiente() : m_estado(std::make_shared<Estado>()) {}

    // The first call wins; later calls are ignored and answer false.
    bool completar(T valor) const {
        if (m_estado->valor) return false;
        m_estado->valor.emplace(std::move(valor));
        if (m_estado->espera) {
            auto reanudar = [e = m_estado] {
                if (auto h = std::exchange(e->espera, nullptr)) h.resume();
            };
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, std::move(reanudar), Qt::QueuedConnection);
            else
                reanudar();
        }
        return true;
    }

    bool completado() const { return m_estado->valor.has_value(); }

    bool await_ready() const noexcept { return completado(); }
    void await_suspend(std::coroutine_handle<> h) const noexcept { m_estado->espera = h; }
    T await_resume() const { return *m_estado->valor; }

private:
    struct Estado {
        std::optional<T> valor;
        std::coroutine_handle<> espera;
    };
    std::shared_ptr<Estado> m_estado;
};
