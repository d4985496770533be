// The Point charge dialog at each of its stages and the phone-pairing dialog (QR code, already paired, with a
// scan log), over a backend of fixed answers and timers that move only when an entry moves them.
#include "contenedor_de_entrada.h"
#include "gallery.h"
#include "respuestas_fijas.h"

#include "controllers/cart_controller.h"
#include "core/navigation/app_shell.h"
#include "core/platform/fakes/fake_audio_player.h"
#include "core/platform/fakes/fake_timers.h"
#include "core/realtime/reverb_client.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/plataforma_providers.h"
#include "providers/base/realtime_providers.h"
#include "screens/pos/pairing_dialog.h"
#include "screens/pos/point_charge_dialog.h"
#include "sesion/auth_providers.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <memory>

namespace {

using namespace std::chrono_literals;

const QString kDevices = QStringLiteral("/tenant/mercadopago/devices");
const QString kIntent = QStringLiteral("/tenant/mercadopago/payment-intent");
// The last part of the path is the payment_intent_id that cobroEnCurso returns from the POST to
// kIntent. The two must change together, or the reads and the cancellation would go to a path that
// has no answer set.
const QString kEstado = QStringLiteral("/tenant/mercadopago/payment-intent/4f1c2e7a-pi");

// The point of sale behind the dialogs.
QWidget* paginaDeVenta() {
    auto* p = new QWidget;
    auto* col = new QVBoxLayout(p);
    col->setContentsMargins(24, 24, 24, 24);
    auto* t = new QLabel(QStringLiteral("Nueva Venta"));
    t->setFont(AppFonts::font(22, 700));
    AppTheme::aplicarRol(t, AppTheme::Rol::titulo);
    col->addWidget(t);
    for (const char* linea : {"Alimento balanceado adulto 15 kg — 1 x $ 48.900",
                              "Pipeta antipulgas 10-20 kg — 2 x $ 7.450", "Collar isabelino N° 3 — 1 x $ 5.200"})
        col->addWidget(new QLabel(QString::fromUtf8(linea)));
    col->addStretch(1);
    // Matches the lines above, 48.900 + 2 x 7.450 + 5.200 = 69.000, and the 6900000 that
    // abrirPoint charges, which is the same amount in hundredths. Nothing computes it, so change
    // all of them together.
    auto* total = new QLabel(QStringLiteral("Total: $ 69.000"));
    total->setFont(AppFonts::font(20, 700));
    col->addWidget(total);
    return p;
}

// `integradas` go under "devices" in PDV mode and `otras` under "otros_dispositivos" in STANDALONE
// mode. Both keys are present even when a list is empty, so terminales({}) answers with two empty
// arrays.
Json terminales(std::initializer_list<const char*> integradas, std::initializer_list<const char*> otras = {}) {
    Json d = Json::array(), o = Json::array();
    for (const char* id : integradas) d.push_back(Json{{"id", id}, {"operating_mode", "PDV"}});
    for (const char* id : otras) o.push_back(Json{{"id", id}, {"operating_mode", "STANDALONE"}});
    return Json{{"devices", d}, {"otros_dispositivos", o}};
}

// `timers` is the same source that the provider override hands to the dialogs, so advancing it
// here moves their clocks.
struct Fixture {
    gallery::RespuestasFijas* backend;
    std::shared_ptr<FakeTimerSource> timers;
};

// Puts the API client and the fake timers in place, then adds the entry's own overrides. Callers
// set the answers on the returned backend before they open a dialog, so the first request already
// finds its answer.
Fixture fixture(QWidget* ventana, std::vector<Override> extra = {}) {
    Fixture f{new gallery::RespuestasFijas(ventana), std::make_shared<FakeTimerSource>()};
    std::vector<Override> o = {
        apiClientProvider.overrideWith([url = f.backend->baseUrl()](Ref&) { return std::make_unique<ApiClient>(url); }),
        temporizadoresProvider.overrideWith([t = f.timers](Ref&) { return std::shared_ptr<TimerSource>(t); })};
    for (Override& x : extra) o.push_back(std::move(x));
    new gallery::ContenedorDeEntrada(ventana, std::move(o));
    return f;
}

// ------------------------------------------------------------------------------------------------- Point

QPointer<PointChargeDialog> abrirPoint(QWidget* ventana) {
    // The amount is in hundredths: 6900000 is the $ 69.000 of the page.
    auto* d = new PointChargeDialog(6900000);
    (void)DialogHost::of(ventana)->mostrar(d);
    // Returned as a QPointer because the readiness functions use it much later, when the dialog
    // may already have been destroyed; it then reads as null instead of dangling.
    return d;
}

// One terminal whose intent is created; `estado` answers its status reads (none: they never answer).
Fixture cobroEnCurso(QWidget* ventana, std::optional<const char*> estado) {
    Fixture f = fixture(ventana);
    f.backend->responder("GET", kDevices, terminales({"PAX_A910__SMARTPOS1495357742"}));
    f.backend->responder("POST", kIntent, Json{{"payment_intent_id", "4f1c2e7a-pi"}});
    // Answers the cancellation of the intent, which point-cobro-abierto sets off by pressing the
    // cancel button.
    f.backend->responder("DELETE", kEstado, Json::object());
    if (estado)
        f.backend->responder("GET", kEstado, Json{{"status", *estado}});
    else
        f.backend->colgar("GET", kEstado);
    return f;
}

// The qualified call inside matters: it reaches the gallery's own function, not this helper of the
// same name. Without `listo` the entry is registered with an empty readiness function.
void registrar(const char* nombre, std::function<QWidget*(QWidget*)> construir,
               std::function<bool(QWidget*)> listo = {}) {
    gallery::registrar(gallery::GalleryEntry{QString::fromLatin1(nombre), std::move(construir), std::move(listo)});
}

// The dialog's stage reached, moving its timers while it waits.
bool alcanzar(const QPointer<PointChargeDialog>& d, PointChargeDialog::Etapa etapa, FakeTimerSource& timers,
              const std::function<void()>& mientrasEspera = {}) {
    // With the dialog gone there is no stage left to wait for, so the entry counts as ready rather
    // than waiting without end.
    if (!d) return true;
    if (d->etapa() == etapa) return true;
    auto* cancelar = d->findChild<QPushButton*>(QStringLiteral("cancelar"));
    // Takes a step only while the dialog awaits the payment, can be cancelled and has no status
    // read under way. Otherwise it just answers false, so one read finishes before the clock moves
    // again.
    if (d->etapa() == PointChargeDialog::Etapa::esperandoPago && cancelar && cancelar->isEnabled() &&
        !d->consultando()) {
        // `mientrasEspera` replaces the advance of the clock, it is not added to it. It runs only
        // once the cancel button is known to exist and to be enabled, so it may use the button
        // without checking. By default each call moves the fake time by 2 s.
        if (mientrasEspera)
            mientrasEspera();
        else
            timers.avanzar(2s);
    }
    return false;
}

// Its constructor runs when the constant at the end is initialised, before main(), and only
// registers. The builders and readiness functions it stores run later, so whatever they share has
// to be captured by value or held in a shared pointer.
struct EntradasPoint {
    EntradasPoint() {
        using Etapa = PointChargeDialog::Etapa;
        // The terminals request is left hanging, which keeps the dialog in its loading stage.
        registrar("point-cargando", [](QWidget* v) {
            Fixture f = fixture(v);
            f.backend->colgar("GET", kDevices);
            abrirPoint(v);
            return paginaDeVenta();
        });
        // With several integrated terminals there is a choice to make, so the dialog stops to ask
        // for one.
        registrar("point-eligiendo", [](QWidget* v) {
            Fixture f = fixture(v);
            f.backend->responder("GET", kDevices,
                                 terminales({"PAX_A910__SMARTPOS1495357742", "PAX_A910__SMARTPOS1495361020",
                                             "NEWLAND_N950__N950NCB801293"}));
            abrirPoint(v);
            return paginaDeVenta();
        });
        // The only terminal is a STANDALONE one, so there is none to charge with until its mode is
        // changed.
        registrar("point-activar-modo", [](QWidget* v) {
            Fixture f = fixture(v);
            f.backend->responder("GET", kDevices, terminales({}, {"PAX_A910__SMARTPOS1495357742"}));
            abrirPoint(v);
            return paginaDeVenta();
        });
        // The capture waits for the activation under way: the button is pressed once the terminals have loaded and
        // it shows, however long that takes on a busy machine.
        auto activando = std::make_shared<QPointer<PointChargeDialog>>();
        // The builder and the readiness function are separate lambdas that share one slot: the
        // builder fills it with the dialog and the other reads it on each call.
        registrar(
            "point-activando",
            [activando](QWidget* v) {
                Fixture f = fixture(v);
                f.backend->responder("GET", kDevices, terminales({}, {"PAX_A910__SMARTPOS1495357742"}));
                // The activation never gets its answer, so the button stays disabled and the state
                // lasts long enough to be captured.
                f.backend->colgar("POST", kDevices + QStringLiteral("/PAX_A910__SMARTPOS1495357742/modo-integrado"));
                *activando = abrirPoint(v);
                return paginaDeVenta();
            },
            [activando](QWidget*) {
                const QPointer<PointChargeDialog>& d = *activando;
                if (!d) return true;
                // Works over several calls: false until the button shows, then a click and false
                // again, and true once a later call finds the button disabled by the activation
                // under way.
                auto* b = d->findChild<QPushButton*>(QStringLiteral("activarModoIntegrado"));
                if (!b || !b->isVisible()) return false;
                if (!b->isEnabled()) return true;  // "Activando…"
                b->click();
                return false;
            });
        // The three entries differ only in the status the backend gives and in what their
        // readiness waits for. Both are chosen by comparing the name, so a renamed entry has to be
        // renamed in the comparisons too.
        for (const char* nombre : {"point-esperando", "point-aprobado", "point-cobro-abierto"}) {
            const QString n = QString::fromLatin1(nombre);
            // A pointer to a pointer, because the timer source does not exist yet at registration:
            // the builder creates it with the fixture and stores it here for the readiness
            // function. Each turn of the loop makes its own pair of slots, so entries never see
            // each other's dialog.
            auto timers = std::make_shared<std::shared_ptr<FakeTimerSource>>();
            auto dialogo = std::make_shared<QPointer<PointChargeDialog>>();
            registrar(
                nombre,
                [n, timers, dialogo](QWidget* v) {
                    const bool aprueba = n == QStringLiteral("point-aprobado");
                    // No status at all for point-esperando, whose reads hang; FINISHED for
                    // point-aprobado; OPEN for point-cobro-abierto.
                    Fixture f = cobroEnCurso(v, n == QStringLiteral("point-esperando")
                                                    ? std::nullopt
                                                    : std::optional<const char*>(aprueba ? "FINISHED" : "OPEN"));
                    *timers = f.timers;
                    *dialogo = abrirPoint(v);
                    return paginaDeVenta();
                },
                [n, timers, dialogo](QWidget*) {
                    auto& d = *dialogo;
                    // Nothing has to move here: the entry is ready as soon as the payment can be
                    // cancelled.
                    if (n == QStringLiteral("point-esperando"))
                        return !d || d->findChild<QPushButton*>(QStringLiteral("cancelar"))->isEnabled();
                    // Advances the clock in steps of 2 s until a status read brings FINISHED and
                    // the dialog reaches the approved stage.
                    if (n == QStringLiteral("point-aprobado")) return alcanzar(d, Etapa::aprobado, **timers);
                    // Presses cancel instead of moving the clock. The status stays OPEN after the
                    // cancellation, and the stage waited for is the error one.
                    return alcanzar(d, Etapa::error, **timers,
                                    [d] { d->findChild<QPushButton*>(QStringLiteral("cancelar"))->click(); });
                });
        }
        registrar("point-sin-terminales", [](QWidget* v) {
            Fixture f = fixture(v);
            f.backend->responder("GET", kDevices, terminales({}));
            abrirPoint(v);
            return paginaDeVenta();
        });
    }
} const entradasPoint;

// -------------------------------------------------------------------------------------------- Pairing

// The secure store of the entry, in memory.
class AlmacenEnMemoria final : public secure_store::SecureStore {
public:
    // Public so that emparejar can fill it before the dialog opens, without going through the
    // asynchronous write.
    QHash<QString, QString> valores;
    QCoro::Task<std::optional<QString>> read(QString key) override {
        // A key that was never stored gives nullopt, which is not the same as a stored empty
        // value.
        co_return valores.contains(key) ? std::optional<QString>(valores.value(key)) : std::nullopt;
    }
    QCoro::Task<void> write(QString key, QString value) override {
        valores.insert(key, value);
        co_return;
    }
    QCoro::Task<void> remove(QString key) override {
        valores.remove(key);
        co_return;
    }
};

class SinMaquina final : public secure_store::MachineIdSource {
public:
    QString machineId() override { return {}; }
};

// Delivers the phone's scans instead of connecting anywhere, one at a time as a person scans: the next once the
// dialog has written the line of the one before. Each code's line comes with its own answer, read on the answers'
// worker: codes sent at once could be written in another order on each run.
class ReverbDeMuestra final : public ReverbClient {
public:
    ReverbDeMuestra(TimerSource& timers, QStringList codigos)
        : ReverbClient(RealtimeConfig(), timers), m_codigos(std::move(codigos)) {}
    // The session arguments are ignored. The first code is delivered before this task completes,
    // and the rest follow from the timer in esperarLinea.
    QCoro::Task<void> conectarASesion(OnCodigo onCodigo, QString, QString) override {
        entregar(std::move(onCodigo), 0);
        co_return;
    }
    QCoro::Task<void> desconectar() override {
        // Destroying the context drops the pending single shot, and the null checks in entregar
        // and esperarLinea stop the chain. It is not created again, so connecting this same client
        // a second time would deliver nothing.
        m_contexto.reset();
        co_return;
    }

private:
    // The client has no pointer to the dialog, so it looks for one among the application's windows
    // and takes the first it finds. With none open the count is 0 and the wait goes on.
    static int lineasEscritas() {
        for (QWidget* w : QApplication::topLevelWidgets())
            for (auto* d : w->findChildren<PairingDialog*>()) return int(d->registro().size());
        return 0;
    }
    // `i` is the index of the code to deliver. Once code i is out, i + 1 lines are expected before
    // the next: after the first code the wait is for one line, after the second for two.
    void entregar(OnCodigo onCodigo, int i) {
        if (i >= m_codigos.size() || !m_contexto) return;
        onCodigo(m_codigos.at(i));
        esperarLinea(std::move(onCodigo), i + 1);
    }
    void esperarLinea(OnCodigo onCodigo, int siguiente) {
        // After the last code nothing is left to deliver, so no timer is started: with four codes,
        // the chain ends when `siguiente` reaches 4.
        if (siguiente >= m_codigos.size() || !m_contexto) return;
        // Looks again every millisecond through the event loop, which leaves the dialog free to
        // write its line. The lambda uses `this`, and its context belongs to this client, so
        // destroying the client cancels the call too. It is mutable so that the callback can be
        // moved on to the next step.
        QTimer::singleShot(1, m_contexto.get(), [this, onCodigo = std::move(onCodigo), siguiente]() mutable {
            if (lineasEscritas() >= siguiente)
                entregar(std::move(onCodigo), siguiente);
            else
                esperarLinea(std::move(onCodigo), siguiente);
        });
    }
    QStringList m_codigos;
    std::unique_ptr<QObject> m_contexto = std::make_unique<QObject>();
};

// `guardada` starts with a session already in the secure store, `conToken` decides whether the
// user's token is there, and `codigos` are the scans to deliver. All of it is stored before the
// dialog is created, so the dialog finds it on opening.
void emparejar(QWidget* ventana, bool guardada, QStringList codigos, bool conToken = true) {
    auto almacen = std::make_shared<AlmacenEnMemoria>();
    if (conToken) almacen->valores.insert(SecureStorageService::kAuthToken, QStringLiteral("tok-usuario"));
    if (guardada) {
        almacen->valores.insert(SecureStorageService::kSesionPosId, QStringLiteral("s-12"));
        almacen->valores.insert(SecureStorageService::kSesionPosPairingToken, QStringLiteral("k3J9xQ2mWv7PzL4t"));
    }
    Fixture f = fixture(
        ventana,
        {secureStorageServiceProvider.overrideWithValue(SecureStorageService(almacen, std::make_shared<SinMaquina>())),
         cartProvider.overrideWith([] { return std::make_shared<CartNotifier>(std::make_shared<FakeAudioPlayer>()); }),
         fabricaDeReverbClientProvider.overrideWithValue(FabricaDeReverbClient(
             [codigos](TimerSource& t) { return std::make_unique<ReverbDeMuestra>(t, codigos); }))});
    // Both session answers are set whatever `guardada` says, and both give s-12, the same id as
    // the stored session.
    f.backend->responder("POST", QStringLiteral("/sesiones-pos"),
                         Json{{"id", "s-12"}, {"pairing_token", "k3J9xQ2mWv7PzL4tR8sYb5nE1cH6dF0a"}}, 201);
    f.backend->responder("POST", QStringLiteral("/sesiones-pos/parear"), Json{{"id", "s-12"}});
    Json articulo = Json::object();
    articulo["id"] = "a-1";
    articulo["descripcion"] = "Alimento balanceado adulto 15 kg";
    articulo["precio_costo"] = 3200000;
    articulo["precio_venta"] = 4890000;
    // Only this code and the pipette's below are given an article. The entries also scan
    // 7791234000017 and 0000, which have none, so their logs mix both kinds of line.
    f.backend->responder("GET", QStringLiteral("/articulos/buscar-codigo/7790001234567"),
                         Json{{"origen", "comercio"}, {"articulo", articulo}});
    // A copy of the first article, so it keeps its origin data and prices; only the id and the
    // description change.
    Json pipeta = articulo;
    pipeta["id"] = "a-2";
    pipeta["descripcion"] = "Pipeta antipulgas 10-20 kg";
    f.backend->responder("GET", QStringLiteral("/articulos/buscar-codigo/7798765432109"),
                         Json{{"origen", "comercio"}, {"articulo", pipeta}});
    (void)DialogHost::of(ventana)->mostrar(new PairingDialog);
}

bool conRegistro(QWidget* ventana, int lineas) {
    auto* host = DialogHost::of(ventana);
    // The dialog has to be the topmost one of the window. While there is no host, or something
    // else is on top, the answer is false and the entry keeps waiting.
    auto* d = host ? qobject_cast<PairingDialog*>(host->superior()) : nullptr;
    return d && d->registro().size() >= lineas;
}

struct EntradasEmparejar {
    EntradasEmparejar() {
        registrar("emparejar-qr", [](QWidget* v) {
            emparejar(v, false, {});
            return paginaDeVenta();
        });
        registrar("emparejar-ya-emparejado", [](QWidget* v) {
            emparejar(v, true, {});
            return paginaDeVenta();
        });
        // Here the slot keeps the window, not the dialog, because emparejar returns nothing;
        // conRegistro finds the dialog through the window. If the window is destroyed the entry
        // counts as ready.
        auto ventana = std::make_shared<QPointer<QWidget>>();
        registrar(
            "emparejar-con-registro",
            [ventana](QWidget* v) {
                *ventana = v;
                // The first code comes again at the end, and the readiness function waits for four
                // lines, the repeated scan included. Adding or removing a code means changing that
                // number.
                emparejar(v, true,
                          {QStringLiteral("7790001234567"), QStringLiteral("7798765432109"),
                           QStringLiteral("7791234000017"), QStringLiteral("7790001234567")});
                return paginaDeVenta();
            },
            [ventana](QWidget*) { return !*ventana || conRegistro(*ventana, 4); });
        auto ventanaQr = std::make_shared<QPointer<QWidget>>();
        registrar(
            "emparejar-qr-con-registro",
            [ventanaQr](QWidget* v) {
                *ventanaQr = v;
                emparejar(v, false, {QStringLiteral("7790001234567"), QStringLiteral("0000")});
                return paginaDeVenta();
            },
            [ventanaQr](QWidget*) { return !*ventanaQr || conRegistro(*ventanaQr, 2); });
        // The only entry without the user's token in the store, which is what brings up the error.
        registrar("emparejar-error", [](QWidget* v) {
            emparejar(v, false, {}, false);
            return paginaDeVenta();
        });
    }
} const entradasEmparejar;

}  // namespace
