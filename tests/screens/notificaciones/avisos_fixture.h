#pragma once
// The notices, the low-stock report and the platform facades behind the bell and the two pages, all
// scripted by the test, in the window of ventana_fixture.h so that pages are pushed and snack bars shown; a page
// opens and a tap lands once the providers have settled.
#include "core/platform/fakes/fake_app_lifecycle.h"
#include "core/platform/fakes/fake_file_dialogs.h"
#include "core/platform/fakes/fake_timers.h"
#include "core/state/state.h"
#include "providers/base/plataforma_providers.h"
#include "providers/notificaciones_providers.h"
#include "screens/comun/ventana_fixture.h"

#include "support/async_test.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace avisos_test {

using testing_support::esperarHasta;
using testing_support::procesarEventos;

// What the two providers answer, and how often they were built. (Each answer is a copy: QCoro moves out of
// an lvalue given to co_return.)
struct Fuente {
    NotificacionesModel avisos;
    std::optional<QString> falloDeAvisos;
    FaltantesModel informe;
    std::optional<QString> falloDelInforme;
    int lecturasDeAvisos = 0;
    int lecturasDelInforme = 0;
};

inline QCoro::Task<NotificacionesModel> servirAvisos(std::shared_ptr<Fuente> f) {
    ++f->lecturasDeAvisos;
    if (f->falloDeAvisos) throw std::runtime_error(f->falloDeAvisos->toStdString());
    co_return NotificacionesModel(f->avisos);
}

inline QCoro::Task<FaltantesModel> servirInforme(std::shared_ptr<Fuente> f) {
    ++f->lecturasDelInforme;
    if (f->falloDelInforme) throw std::runtime_error(f->falloDelInforme->toStdString());
    co_return FaltantesModel(f->informe);
}

inline NotificacionModel aviso(const char* tipo, const char* nivel = "aviso", const char* detalle = "") {
    NotificacionModel n;
    n.tipo = QString::fromUtf8(tipo);
    n.nivel = QString::fromUtf8(nivel);
    n.titulo = QStringLiteral("Aviso de ") + n.tipo;
    n.detalle = QString::fromUtf8(detalle);
    return n;
}

inline FaltanteModel faltante(const char* id, qint64 stock, qint64 minimo, qint64 faltan,
                              std::optional<QString> marca = {}) {
    FaltanteModel f;
    f.id = QString::fromUtf8(id);
    f.descripcion = QStringLiteral("Artículo ") + f.id;
    f.marca = std::move(marca);
    f.stockActual = stock;
    f.stockMinimo = minimo;
    f.faltan = faltan;
    return f;
}

class AvisosTest : public ventana_test::VentanaTest<5> {
protected:
    std::shared_ptr<Fuente> fuente = std::make_shared<Fuente>();
    std::shared_ptr<FakeTimerSource> timers = std::make_shared<FakeTimerSource>();
    std::shared_ptr<FakeAppLifecycle> ciclo = std::make_shared<FakeAppLifecycle>();
    std::shared_ptr<FakeFileDialogs> dialogos = std::make_shared<FakeFileDialogs>();
    ScopedContainer c{ProviderContainerOptions{.retries = false},
                      {notificacionesProvider.overrideWith([f = fuente](Ref&) { return servirAvisos(f); }),
                       faltantesProvider.overrideWith([f = fuente](Ref&) { return servirInforme(f); }),
                       temporizadoresProvider.overrideWithValue(std::shared_ptr<TimerSource>(timers)),
                       cicloDeVidaProvider.overrideWithValue(std::shared_ptr<AppLifecycle>(ciclo)),
                       dialogosDeArchivoProvider.overrideWithValue(std::shared_ptr<FileDialogs>(dialogos))}};
};

}  // namespace avisos_test
