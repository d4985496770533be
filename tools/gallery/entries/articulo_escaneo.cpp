// The phone scan of the article form: a phone paired earlier, waiting for its first code; and the same dialog
// after "Usar otro celular", with the QR code of the new session. Over a backend of fixed answers, an in-memory
// secure store and a realtime client that connects nowhere.
#include "contenedor_de_entrada.h"
#include "gallery.h"
#include "respuestas_fijas.h"

#include "core/platform/fakes/fake_timers.h"
#include "core/realtime/reverb_client.h"
#include "core/widgets/dialog_host.h"
#include "models/arca_estado.h"
#include "providers/arca_providers.h"
#include "providers/base/api_client_provider.h"
#include "providers/base/plataforma_providers.h"
#include "providers/base/realtime_providers.h"
#include "screens/articulos/articulo_form_screen.h"
#include "screens/articulos/remote_scan_dialog.h"

#include <QHash>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace {

// Keeps the stored values in a QHash, so what the entry seeds lasts only as long as this object.
// valores is public so that escanearSobreElFormulario can fill it directly, before a service reads
// from it.
class AlmacenDeEscaneo final : public secure_store::SecureStore {
public:
    QHash<QString, QString> valores;
    QCoro::Task<std::optional<QString>> read(QString key) override {
        // The contains test separates an absent key from one stored with an empty string; value()
        // alone would return an empty QString for both.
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

// Gives the storage service an empty machine id, the same on whichever computer the gallery runs.
class SinMaquinaDeEscaneo final : public secure_store::MachineIdSource {
public:
    QString machineId() override { return {}; }
};

// Connected at once, and no code ever arrives: the dialog waits.
class ReverbDeEscaneo final : public ReverbClient {
public:
    explicit ReverbDeEscaneo(TimerSource& timers) : ReverbClient(RealtimeConfig(), timers) {}
    // Returns without calling the OnCodigo it receives, which is why no scan follows. The
    // co_return makes this empty body a coroutine; without it there would be no Task to return.
    QCoro::Task<void> conectarASesion(OnCodigo, QString, QString) override { co_return; }
    QCoro::Task<void> desconectar() override { co_return; }
};

// The new-article form with the scan dialog over it; the device keeps the pairing of an earlier day.
void escanearSobreElFormulario(QWidget* ventana) {
    // The store is filled before the container and the dialog exist, so the earlier pairing is
    // already there at the first read.
    auto almacen = std::make_shared<AlmacenDeEscaneo>();
    almacen->valores.insert(SecureStorageService::kAuthToken, QStringLiteral("tok-usuario"));
    // The same id, s-12, comes back in the fixed answer to /sesiones-pos/parear below; change the
    // two together.
    almacen->valores.insert(SecureStorageService::kSesionPosId, QStringLiteral("s-12"));
    almacen->valores.insert(SecureStorageService::kSesionPosPairingToken, QStringLiteral("k3J9xQ2mWv7PzL4t"));
    auto* backend = new gallery::RespuestasFijas(ventana);
    backend->responder("POST", QStringLiteral("/sesiones-pos/parear"), Json{{"id", "s-12"}});
    // The new session differs from the stored one in both id (s-13) and token, so the second entry
    // ends on data that cannot be mistaken for the old pairing. 201 is the HTTP status for a
    // created resource.
    backend->responder("POST", QStringLiteral("/sesiones-pos"),
                       Json{{"id", "s-13"}, {"pairing_token", "Qm7Tz2Lp9Xv4Kd8Wn3Rs6Bh1Jc5Fy0Ae"}}, 201);
    ArcaEstado arca;
    arca.activo = true;
    arca.condicionIva = QStringLiteral("monotributista");
    // Nothing here advances these timers. The override's lambda holds a copy of the shared
    // pointer, which keeps them alive after this function returns.
    auto timers = std::make_shared<FakeTimerSource>();
    // The overrides go in before RemoteScanDialog is constructed below, so the dialog meets the
    // fixed answers and not the real services. The base URL is copied into the lambda, which
    // therefore does not need the backend pointer when the client is created later.
    new gallery::ContenedorDeEntrada(
        ventana,
        {apiClientProvider.overrideWith([url = backend->baseUrl()](Ref&) { return std::make_unique<ApiClient>(url); }),
         temporizadoresProvider.overrideWith([timers](Ref&) { return std::shared_ptr<TimerSource>(timers); }),
         secureStorageServiceProvider.overrideWithValue(
             SecureStorageService(almacen, std::make_shared<SinMaquinaDeEscaneo>())),
         fabricaDeReverbClientProvider.overrideWithValue(
             FabricaDeReverbClient([](TimerSource& t) { return std::make_unique<ReverbDeEscaneo>(t); })),
         arcaEstadoProvider.overrideWithValue(AsyncValue<ArcaEstado>::data(arca))});
    (void)DialogHost::of(ventana)->mostrar(new RemoteScanDialog);
}

// Finds the scan dialog through the window's host. The result is null when the window is gone,
// when it has no host, or when the topmost dialog is of another type; callers must handle that.
RemoteScanDialog* dialogoDeEscaneo(QWidget* ventana) {
    auto* host = ventana ? DialogHost::of(ventana) : nullptr;
    return host ? qobject_cast<RemoteScanDialog*>(host->superior()) : nullptr;
}

// Registers an entry together with a listo predicate, which tells when the view has reached the
// state to show. The name is read as Latin-1, so keep it to plain ASCII.
void registrarEscaneo(const char* nombre, std::function<QWidget*(QWidget*)> construir,
                      std::function<bool(QWidget*)> listo) {
    gallery::registrar(gallery::GalleryEntry{QString::fromLatin1(nombre), std::move(construir), std::move(listo)});
}

// The constructor does the registering, and it runs when the static instance at the end of the
// definition is initialised; no other call is needed.
struct EntradasDeEscaneo {
    EntradasDeEscaneo() {
        // Builder and predicate are separate lambdas that share this cell: the first writes the
        // window, the second reads it. QPointer turns null when the window is destroyed, so a late
        // call of the predicate finds no dialog instead of following a dangling pointer.
        auto ventana = std::make_shared<QPointer<QWidget>>();
        registrarEscaneo(
            "articulo-escaneo-emparejado",
            [ventana](QWidget* v) {
                *ventana = v;
                escanearSobreElFormulario(v);
                return new ArticuloFormScreen();
            },
            [ventana](QWidget*) {
                RemoteScanDialog* d = dialogoDeEscaneo(*ventana);
                // An absent dialog counts as ready; otherwise the entry would stay unready for
                // good once the dialog had gone.
                return !d || d->emparejado();
            });

        // "Usar otro celular" pressed once the paired view shows; ready when the new session's QR code is up.
        auto otraVentana = std::make_shared<QPointer<QWidget>>();
        // Remembers across calls of the predicate that the button was pressed. The builder resets
        // it, so building the entry again starts from the paired view.
        auto pulsado = std::make_shared<bool>(false);
        registrarEscaneo(
            "articulo-escaneo-reemparejado",
            [otraVentana, pulsado](QWidget* v) {
                *otraVentana = v;
                *pulsado = false;
                escanearSobreElFormulario(v);
                return new ArticuloFormScreen();
            },
            [otraVentana, pulsado](QWidget*) {
                RemoteScanDialog* d = dialogoDeEscaneo(*otraVentana);
                if (!d) return true;
                if (!*pulsado) {
                    // The press has to wait for the paired view. The calls then run: false while
                    // pairing, false on the call that presses, and true on a later one.
                    if (!d->emparejado()) return false;
                    *pulsado = true;
                    // The button is looked up by its object name, so renaming it in the dialog
                    // means changing this string too.
                    d->findChild<QPushButton*>(QStringLiteral("usarOtroCelular"))->click();
                    return false;
                }
                // The token shows that the new session has been answered; the second condition
                // rules out the paired view from before the press.
                return d->pairingToken().has_value() && !d->emparejado();
            });
    }
} const entradasDeEscaneo;

}  // namespace
