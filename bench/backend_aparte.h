#pragma once
// The fake backend of the tests (tests/support) on a thread of its own, so that its building and sending of large
// answers does not count as the stall of the UI thread the benchmark measures.
#include "support/fake_backend.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

namespace bench {

class BackendAparte {
public:
    // `rutas` scripts the backend, on its thread.
    explicit BackendAparte(const std::function<void(testing_support::FakeBackend&)>& rutas) {
        m_hilo.start();
        m_contexto.moveToThread(&m_hilo);
        QMetaObject::invokeMethod(
            &m_contexto,
            [this, &rutas] {
                m_backend = std::make_unique<testing_support::FakeBackend>();
                rutas(*m_backend);
                m_url = m_backend->baseUrl();
            },
            Qt::BlockingQueuedConnection);
    }
    ~BackendAparte() {
        QMetaObject::invokeMethod(
            &m_contexto, [this] { m_backend.reset(); }, Qt::BlockingQueuedConnection);
        m_hilo.quit();
        m_hilo.wait();
    }
    BackendAparte(const BackendAparte&) = delete;
    BackendAparte& operator=(const BackendAparte&) = delete;

    QString url() const { return m_url; }

private:
    QThread m_hilo;
    QObject m_contexto;
    std::unique_ptr<testing_support::FakeBackend> m_backend;
    QString m_url;
};

}  // namespace bench
