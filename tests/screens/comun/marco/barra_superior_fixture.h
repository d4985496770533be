#pragma once
// The top bar's controls over a container whose clock, timers, sync state, pending count and network
// pictures are all fakes: nothing here touches the network or the local database.
#include "controllers/sync_controller.h"
#include "support/imagen_de_prueba.h"
#include "core/platform/fakes/fake_clock.h"
#include "core/platform/fakes/fake_timers.h"
#include "core/state/state.h"
#include "core/widgets/imagen_de_red.h"
#include "core/widgets/ui_fixture.h"
#include "models/user_model.h"
#include "providers/base/plataforma_providers.h"
#include "providers/sync_providers.h"

#include <QBuffer>
#include <QCoro/QCoroSignal>
#include <QImage>
#include <QObject>

#include <memory>
#include <optional>
#include <stdexcept>

namespace barra_test {

using namespace std::chrono_literals;

// A sync controller that starts no cycle: its state is what the test sets.
class SyncFijo : public SyncController {
public:
    SyncState build(Ref&) override { return {}; }
};

// Pictures by address: the bytes of a small PNG, or a failure; held back until soltar() when asked.
class DescargaFalsa : public QObject, public DescargaDeImagenes {
    Q_OBJECT
public:
    QCoro::Task<QByteArray> descargar(QUrl direccion) override {
        pedidas << direccion.toString();
        if (retener) co_await qCoro(this, &DescargaFalsa::soltada);
        if (fallidas.contains(direccion.toString())) throw std::runtime_error("404");
        co_return png();
    }
    void soltar() { emit soltada(); }

    static QByteArray png() { return testing_support::pngLiso(QSize(8, 8), Qt::red, QImage::Format_ARGB32); }

    QStringList pedidas;
    QStringList fallidas;
    bool retener = false;

signals:
    void soltada();
};

class BarraTest : public ui_test::UiTest {
protected:
    // Sunday 5 January 2025, 23:30:00 in Argentina.
    std::shared_ptr<FakeClock> reloj = std::make_shared<FakeClock>(QDateTime(QDate(2025, 1, 6), QTime(2, 30), Qt::UTC));
    std::shared_ptr<FakeTimerSource> tics = std::make_shared<FakeTimerSource>(reloj.get());
    std::shared_ptr<DescargaFalsa> descarga = std::make_shared<DescargaFalsa>();
    // The pending count's sink, once the indicator has first watched it.
    std::shared_ptr<std::optional<StreamSink<qint64>>> pendientes =
        std::make_shared<std::optional<StreamSink<qint64>>>();

    ScopedContainer c{ProviderContainerOptions{.retries = false},
                      {relojProvider.overrideWithValue(std::shared_ptr<Clock>(reloj)),
                       temporizadoresProvider.overrideWithValue(std::shared_ptr<TimerSource>(tics)),
                       syncControllerProvider.overrideWith([] { return std::make_shared<SyncFijo>(); }),
                       operacionesPendientesCountProvider.overrideWith(
                           [p = pendientes](Ref&, StreamSink<qint64> sink) { p->emplace(std::move(sink)); }),
                       imagenesDeRedProvider.overrideWithValue(std::make_shared<ImagenesDeRed>(
                           std::shared_ptr<DescargaDeImagenes>(descarga, descarga.get())))}};

    void ponerSync(SyncState s) { c->read(syncControllerProvider.notifier()).setState(std::move(s)); }

    static UserModel usuario(const char* nombre, QStringList rolesMostrados, std::optional<QString> negocio,
                             std::optional<QString> logo = std::nullopt, std::optional<QString> avatar = std::nullopt) {
        UserModel u;
        u.id = QStringLiteral("u-1");
        u.name = QString::fromUtf8(nombre);
        u.email = QStringLiteral("ana@ejemplo.com");
        u.roleNames = std::move(rolesMostrados);
        u.nombreComercio = std::move(negocio);
        u.logoUrl = std::move(logo);
        u.avatarUrl = std::move(avatar);
        return u;
    }
};

}  // namespace barra_test
