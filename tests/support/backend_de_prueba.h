#pragma once
// A small backend with memory over FakeBackend, for tests of the whole application: it registers a business,
// signs users in and out, keeps the cash register open on each device, takes sales and customers, answers the
// notices, the sales statistics, the update check and the sync pull, and writes down every accepted write in the
// order it came (the replay of the offline queue included), so a test can sell, lose the connection and sync, and
// then check what reached it.
//
// A sale keeps the "cliente_id" it was sent (null without one); the customers' and suppliers' accounts are
// support/backend_cuentas.h's.
//
// A sale, a customer, a register opening or a movement whose "id" the backend already holds is not taken again:
// the record it made is answered (200). A closing is not kept that way: a second one is refused (422 "No hay una
// caja abierta en este dispositivo."), as the real backend does.
//
// Requests other than the registration, the sign-in and the update check need the bearer token of a signed-in
// session (401 otherwise), as the real backend does. setAlcanzable(false) leaves every request without an answer
// (the connection is closed without a byte), the application's "no answer"; setAlcanzable(true) answers again.
//
// perderRespuestaDe(ruta) loses the answer of the next request to that path: the backend handles it (its
// records change, the write is written down) and then closes the connection without a byte.
// volverIlegibleLaRespuestaDe(ruta) handles the next request to that path the same and answers it 200 with a JSON
// body cut short, an answer that cannot be read.
//
// Routes a test adds through on() take precedence over these and go quiet with them when unreachable.
#include "core/json/json.h"
#include "support/fake_backend.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace testing_support {

class BackendDePrueba {
public:
    // One write the backend accepted, as it came.
    struct Operacion {
        QByteArray metodo;
        QString ruta;
        Json cuerpo;
    };
    // A user who can sign in.
    struct Cuenta {
        QString email;
        QString password;
        Json usuario;  // what "/me" and the sign-in answer under "user"
    };

    explicit BackendDePrueba(FakeBackend& servidor);

    FakeBackend& servidor() { return m_servidor; }
    QString baseUrl() const { return m_servidor.baseUrl(); }

    // The account every test starts with: kEmail / kPassword, owner of "Veterinaria del Sol".
    static inline const QString kEmail = QStringLiteral("ana.gomez@veterinariadelsol.com.ar");
    static inline const QString kPassword = QStringLiteral("Mostrador-2025");
    Cuenta& cuenta() { return m_cuenta; }

    // Tokens handed out and not signed out, the newest last.
    const QList<QString>& tokensVigentes() const { return m_tokens; }
    // Makes every token invalid at once (the session expired on the backend).
    void revocarTokens() { m_tokens.clear(); }

    // The catalogue the sale prices come from and the pull hands out (the article's answer form).
    void agregarArticulo(const QString& id, const QString& descripcion, qint64 precioVenta,
                         std::optional<QString> codigoBarras = std::nullopt);
    const Json& articulos() const { return m_articulos; }
    // Answers the catalogue search ("GET /articulos", its "search" in the description or the barcode) from these
    // articles, in one page. Only when asked: tests script their own.
    void servirBusquedaDeArticulos();

    // The register open on `deviceId`, none when it has none.
    std::optional<Json> cajaAbierta(const QString& deviceId) const;
    // Every register (open or closed) and every cash movement, oldest first.
    const Json& cajas() const { return m_cajas; }
    const Json& movimientos() const { return m_movimientos; }
    // The sales taken, oldest first.
    const Json& ventas() const { return m_ventas; }
    // The customers created, oldest first (the answer form of "/clientes").
    const Json& clientes() const { return m_clientes; }
    // A customer the backend holds from the start, with an account limit in cents when given.
    void agregarCliente(const QString& id, const QString& nombre, std::optional<qint64> limite = std::nullopt);
    // The notices of "/notificaciones" (each {"tipo", "titulo", ...}).
    Json& notificaciones() { return m_notificaciones; }

    // Every accepted write, oldest first; and those to one path.
    const QList<Operacion>& operaciones() const { return m_operaciones; }
    QList<Operacion> operacionesA(const QString& ruta) const;

    // Whether requests get an answer; requests left without one are counted.
    void setAlcanzable(bool alcanzable) { m_alcanzable = alcanzable; }
    bool alcanzable() const { return m_alcanzable; }
    int sinRespuesta() const { return m_sinRespuesta; }

    // The next request to `ruta` is handled and then left without an answer; the answers so lost are counted.
    void perderRespuestaDe(const QString& ruta) { ++m_porPerder[ruta]; }
    int respuestasPerdidas() const { return m_respuestasPerdidas; }
    // The next request to `ruta` is handled and then answered 200 with a body that cannot be read.
    void volverIlegibleLaRespuestaDe(const QString& ruta) { ++m_porVolverIlegible[ruta]; }

    // The backend's clock (the records' times and the pull's "server_time"). Default: the machine's.
    std::function<QDateTime()> ahora = [] { return QDateTime::currentDateTimeUtc(); };

    // Adds a route above the stateful ones; it goes quiet too while the backend is unreachable.
    void on(const QByteArray& metodo, const QString& ruta, FakeBackend::Handler handler);
    // The same for every path that starts with `prefijo`.
    void onPrefix(const QByteArray& metodo, const QString& prefijo, FakeBackend::Handler handler);

private:
    using Manejador = std::function<FakeResponse(const FakeRequest&)>;
    // `manejador` answers only while reachable and, with `conSesion`, only to a signed-in session.
    void ruta(const QByteArray& metodo, const QString& ruta, bool conSesion, Manejador manejador);
    FakeResponse responder(const FakeRequest& pedido, bool conSesion, const Manejador& manejador);
    bool conSesionValida(const FakeRequest& pedido) const;
    void anotar(const FakeRequest& pedido);
    QString momento() const;

    FakeResponse ingresar(const FakeRequest& pedido);
    FakeResponse registrar(const FakeRequest& pedido);
    FakeResponse salir(const FakeRequest& pedido);
    FakeResponse cajaActual(const FakeRequest& pedido) const;
    FakeResponse abrirCaja(const FakeRequest& pedido);
    FakeResponse movimiento(const FakeRequest& pedido);
    FakeResponse cerrarCaja(const FakeRequest& pedido);
    FakeResponse crearVenta(const FakeRequest& pedido);
    FakeResponse crearCliente(const FakeRequest& pedido);
    FakeResponse buscarClientes(const FakeRequest& pedido) const;
    FakeResponse buscarArticulos(const FakeRequest& pedido) const;
    FakeResponse estadisticas() const;
    FakeResponse pull() const;

    // The index in m_cajas of the register open on `deviceId`.
    std::optional<qsizetype> indiceDeCajaAbierta(const QString& deviceId) const;
    Json conResumen(const Json& caja) const;

    FakeBackend& m_servidor;
    Cuenta m_cuenta;
    QList<QString> m_tokens;
    int m_emitidos = 0;
    Json m_articulos = Json::array();
    Json m_cajas = Json::array();        // every register, open or closed
    Json m_movimientos = Json::array();  // cash movements of every register
    Json m_ventas = Json::array();
    Json m_clientes = Json::array();
    Json m_notificaciones = Json::array();
    QList<Operacion> m_operaciones;
    bool m_alcanzable = true;
    int m_sinRespuesta = 0;
    QHash<QString, int> m_porPerder;          // path -> answers still to lose
    QHash<QString, int> m_porVolverIlegible;  // path -> answers still to make unreadable
    int m_respuestasPerdidas = 0;
};

}  // namespace testing_support
