#include "services/deep_link_service.h"

#include "core/json/json.h"
#include "core/json/lectura.h"
#include "morvantel/build_config.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHostAddress>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace {

const QString kMensajeNoAutorizado =
    QStringLiteral("No encontramos un negocio con esa cuenta de Google. Registrá tu negocio primero.");
const QString kMensajeFallo = QStringLiteral("Google no pudo confirmar tu cuenta. Probá de nuevo.");
const QString kMensajeVencido = QStringLiteral("El ingreso con Google venció. Probá de nuevo.");
const QString kMensajeInesperado = QStringLiteral("Ocurrió un error inesperado. Probá de nuevo.");

QString mensajeDelCodigo(const std::optional<QString>& codigo) {
    if (codigo == QStringLiteral("not_authorized")) return kMensajeNoAutorizado;
    if (codigo == QStringLiteral("auth_failed")) return kMensajeFallo;
    if (codigo == QStringLiteral("invalid_state")) return kMensajeVencido;
    return kMensajeInesperado;
}

struct Instalacion {
    const void* owner;
    DeepLinkService::Callbacks callbacks;
};

struct Estado {
    // One per loopback address held, on the same port, sharing everything below.
    std::vector<QPointer<QTcpServer>> servidores;
    quint16 puerto = 0;
    DeepLinkOptions opciones;
    std::optional<QByteArray> intento;
    std::vector<Instalacion> instalaciones;  // the newest last
    quint64 generacion = 0;                  // bumped by reset(): queued dispatches of before are dropped
};

Estado& estado() {
    static Estado e;
    return e;
}

// ---- The request head ----

bool esTchar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool esToken(QByteArrayView texto) {
    if (texto.isEmpty()) return false;
    for (char c : texto)
        if (!esTchar(c)) return false;
    return true;
}

bool esVersionHttp(QByteArrayView v) {
    return v.size() == 8 && v.startsWith("HTTP/") && v[5] >= '0' && v[5] <= '9' && v[6] == '.' && v[7] >= '0' &&
           v[7] <= '9';
}

// The raw query of a well-formed head (empty when the target has none), or none when the head is not
// an HTTP/1.x request. Header values are not used; header lines only have to be well formed.
std::optional<QByteArray> consultaDeLaCabecera(const QByteArray& cabecera) {
    QList<QByteArray> lineas = cabecera.split('\n');
    for (QByteArray& linea : lineas)
        if (linea.endsWith('\r')) linea.chop(1);
    while (!lineas.isEmpty() && lineas.constLast().isEmpty()) lineas.removeLast();
    if (lineas.isEmpty()) return std::nullopt;

    const QList<QByteArray> partes = lineas.constFirst().split(' ');
    if (partes.size() != 3 || !esToken(partes[0]) || !esVersionHttp(partes[2])) return std::nullopt;
    const QByteArray& destino = partes[1];
    if (destino.isEmpty()) return std::nullopt;
    for (char c : destino)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) return std::nullopt;
    const QByteArray minusculas = destino.toLower();
    if (!destino.startsWith('/') && destino != "*" && !minusculas.startsWith("http://") &&
        !minusculas.startsWith("https://"))
        return std::nullopt;

    for (qsizetype i = 1; i < lineas.size(); ++i) {
        const QByteArray& linea = lineas[i];
        const qsizetype dosPuntos = linea.indexOf(':');
        if (dosPuntos <= 0 || !esToken(QByteArrayView(linea).first(dosPuntos))) return std::nullopt;
    }

    const qsizetype pregunta = destino.indexOf('?');
    if (pregunta < 0) return QByteArray();
    QByteArray consulta = destino.mid(pregunta + 1);
    const qsizetype almohadilla = consulta.indexOf('#');
    if (almohadilla >= 0) consulta.truncate(almohadilla);
    return consulta;
}

// Form decoding: "+" is a space, then %XX; the bytes are read as UTF-8.
QString decodificar(QByteArray parte) {
    parte.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(parte));
}

// The values of the keys the listener reads; the first occurrence of a key counts.
struct Consulta {
    std::optional<QString> state;
    std::optional<QString> token;
    std::optional<QString> error;
    std::optional<QString> requiresTenantSelection;
    std::optional<QString> ticket;
    std::optional<QString> tenants;
};

Consulta leerConsulta(const QByteArray& consulta) {
    Consulta c;
    const std::array<std::pair<const char*, std::optional<QString>*>, 6> claves{{
        {"state", &c.state},
        {"token", &c.token},
        {"error", &c.error},
        {"requires_tenant_selection", &c.requiresTenantSelection},
        {"ticket", &c.ticket},
        {"tenants", &c.tenants},
    }};
    for (const QByteArray& par : consulta.split('&')) {
        if (par.isEmpty()) continue;
        const qsizetype igual = par.indexOf('=');
        const QString clave = decodificar(igual < 0 ? par : par.left(igual));
        for (const auto& [nombre, destino] : claves) {
            if (clave != QLatin1String(nombre) || destino->has_value()) continue;
            *destino = igual < 0 ? QString() : decodificar(par.mid(igual + 1));
        }
    }
    return c;
}

bool igualesEnTiempoConstante(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diferencia = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diferencia |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diferencia == 0;
}

// Base64 (RFC 4648) of the UTF-8 text of a JSON list of businesses. Base64 holds no spaces, so a space
// is a "+" that reached us unencoded and form decoding turned into a space.
std::optional<QList<TenantOption>> decodificarTenants(QString valor) {
    valor.replace(QLatin1Char(' '), QLatin1Char('+'));
    const auto base64 = QByteArray::fromBase64Encoding(valor.toUtf8(), QByteArray::AbortOnBase64DecodingErrors);
    if (!base64) return std::nullopt;
    try {
        // The parser refuses text that is not valid UTF-8.
        const Json lista = parsearJsonExterno(base64.decoded);
        QList<TenantOption> tenants = leer::lista(lista, &TenantOption::fromJson);
        if (tenants.isEmpty()) return std::nullopt;
        return tenants;
    } catch (const FormatoInvalido&) {
    } catch (const nlohmann::json::exception&) {
    }
    return std::nullopt;
}

// ---- What an accepted answer leads to ----

struct Despacho {
    enum class Tipo { Ninguno, Eleccion, Token, Error };
    Tipo tipo = Tipo::Ninguno;
    QString texto;  // the token, the ticket or the message
    QList<TenantOption> tenants;
};

struct Respuesta {
    bool exito = false;
    QString mensaje;  // of the error page
    Despacho despacho;
};

Respuesta rechazo(const QString& mensaje) { return {false, mensaje, {}}; }

Respuesta atenderSolicitud(const QByteArray& consultaCruda) {
    Estado& e = estado();
    const Consulta c = leerConsulta(consultaCruda);
    if (!e.intento || !c.state || !igualesEnTiempoConstante(c.state->toUtf8(), *e.intento))
        return rechazo(kMensajeVencido);
    e.intento.reset();

    // First match only.
    if (c.requiresTenantSelection == QStringLiteral("1") && c.ticket && c.tenants) {
        auto tenants = decodificarTenants(*c.tenants);
        // A choice that cannot be offered is a failed sign-in, never "Listo".
        if (!tenants) return rechazo(kMensajeInesperado);
        return {true, {}, {Despacho::Tipo::Eleccion, *c.ticket, std::move(*tenants)}};
    }
    if (c.token) return {true, {}, {Despacho::Tipo::Token, *c.token, {}}};
    if (c.error) {
        const QString mensaje = mensajeDelCodigo(c.error);
        return {false, mensaje, {Despacho::Tipo::Error, mensaje, {}}};
    }
    return rechazo(kMensajeInesperado);
}

void despachar(const Despacho& d) {
    Estado& e = estado();
    if (d.tipo == Despacho::Tipo::Ninguno || e.instalaciones.empty()) return;
    // A copy: a callback may install or clear callbacks while it runs.
    const DeepLinkService::Callbacks activos = e.instalaciones.back().callbacks;
    try {
        switch (d.tipo) {
        case Despacho::Tipo::Eleccion:
            if (activos.onTenantSelection) activos.onTenantSelection(d.texto, d.tenants);
            break;
        case Despacho::Tipo::Token:
            if (activos.onToken) activos.onToken(d.texto);
            break;
        case Despacho::Tipo::Error:
            if (activos.onError) activos.onError(d.texto);
            break;
        case Despacho::Tipo::Ninguno:
            break;
        }
    } catch (...) {
        // Its text could carry what the callback received.
        qWarning("DeepLinkService: falló la respuesta del ingreso con Google");
    }
}

// ---- The reply ----

QByteArray pagina(bool exito, const QString& mensaje) {
    const QString titulo = exito ? QStringLiteral("Listo") : QStringLiteral("No se pudo ingresar");
    const QString texto = exito ? QStringLiteral("Podés cerrar esta ventana y volver a la app.") : mensaje;
    const QString html =
        QStringLiteral(
            "<!DOCTYPE html>\n"
            "<html lang=\"es\">\n"
            "<head>\n"
            "<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<title>%1</title>\n"
            "<style>\n"
            "html, body { height: 100%; margin: 0; }\n"
            "body { display: flex; flex-direction: column; align-items: center; justify-content: center;"
            " gap: 12px; padding: 0 24px; box-sizing: border-box; background: #141A33; color: #FFFFFF;"
            " font-family: sans-serif; text-align: center; }\n"
            "h1, p { margin: 0; }\n"
            "</style>\n"
            "</head>\n"
            "<body>\n"
            "<h1>%2</h1>\n"
            "<p>%3</p>\n"
            "</body>\n"
            "</html>\n")
            .arg(QStringLiteral(MORVANTEL_PRODUCT_NAME).toHtmlEscaped(), titulo.toHtmlEscaped(), texto.toHtmlEscaped());
    const QByteArray cuerpo = html.toUtf8();
    return QByteArrayLiteral(
               "HTTP/1.1 200 OK\r\n"
               "Content-Type: text/html; charset=utf-8\r\n"
               "Content-Length: ") +
           QByteArray::number(cuerpo.size()) +
           QByteArrayLiteral(
               "\r\n"
               "Cache-Control: no-store\r\n"
               "Referrer-Policy: no-referrer\r\n"
               "Content-Security-Policy: default-src 'none'; style-src 'unsafe-inline'\r\n"
               "X-Content-Type-Options: nosniff\r\n"
               "Connection: close\r\n"
               "\r\n") +
           cuerpo;
}

// ---- One connection ----

// Where the head ends (just after its blank line) within the first `limite` bytes, or -1.
qsizetype finDeCabecera(const QByteArray& datos, qsizetype limite) {
    const QByteArrayView vista = QByteArrayView(datos).first(std::min(datos.size(), limite));
    qsizetype fin = -1;
    const qsizetype crlf = vista.indexOf("\r\n\r\n");
    if (crlf >= 0) fin = crlf + 4;
    const qsizetype lf = vista.indexOf("\n\n");
    if (lf >= 0 && (fin < 0 || lf + 2 < fin)) fin = lf + 2;
    return fin;
}

// The time a connection has left, owned by its socket: it goes, and stops, with the socket.
class Plazo : public QObject {
public:
    Plazo(QTcpSocket* socket, TimerSource& timers, std::chrono::milliseconds limite)
        : QObject(socket), m_socket(socket), m_timers(timers), m_limite(limite) {}

    // (Re)starts the whole limit; when it runs out the connection is dropped unanswered.
    void empezar() {
        m_timer = m_timers.singleShot(m_limite, [socket = m_socket] {
            socket->abort();
            socket->deleteLater();
        });
    }

private:
    QTcpSocket* m_socket;
    TimerSource& m_timers;
    std::chrono::milliseconds m_limite;
    TimerHandle m_timer;
};

void responder(QTcpSocket* socket, Plazo* plazo, const QByteArray& respuesta) {
    socket->write(respuesta);
    socket->flush();
    socket->disconnectFromHost();
    // A peer that does not take the reply is dropped after the same delay.
    plazo->empezar();
}

void atender(QTcpSocket* socket, const DeepLinkOptions& opciones) {
    socket->setReadBufferSize(opciones.maxHeadBytes + 1);
    TimerSource& timers = opciones.timers ? *opciones.timers : SystemTimerSource::instance();
    auto* plazo = new Plazo(socket, timers, opciones.headTimeout);
    auto recibido = std::make_shared<QByteArray>();
    auto respondida = std::make_shared<bool>(false);
    const qsizetype limite = opciones.maxHeadBytes;

    QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    QObject::connect(socket, &QIODevice::readyRead, socket, [socket, plazo, recibido, respondida, limite] {
        if (*respondida) {
            socket->readAll();  // bodies and anything after the head are not read
            return;
        }
        recibido->append(socket->read(limite + 1 - recibido->size()));
        const qsizetype fin = finDeCabecera(*recibido, limite);
        if (fin < 0) {
            if (recibido->size() > limite) {
                *respondida = true;
                responder(socket, plazo, pagina(false, kMensajeInesperado));
            }
            return;
        }
        *respondida = true;
        const std::optional<QByteArray> consulta = consultaDeLaCabecera(recibido->left(fin));
        recibido->clear();
        if (!consulta) {
            responder(socket, plazo, pagina(false, kMensajeInesperado));
            return;
        }
        Respuesta r = atenderSolicitud(*consulta);
        responder(socket, plazo, pagina(r.exito, r.mensaje));
        if (r.despacho.tipo == Despacho::Tipo::Ninguno) return;
        // After the reply, from the event loop: a callback never runs inside the socket's handler.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [d = std::move(r.despacho), generacion = estado().generacion] {
                if (generacion == estado().generacion) despachar(d);
            },
            Qt::QueuedConnection);
    });
    plazo->empezar();
}

// ---- The listeners ----

// The browser may send "localhost" to either loopback address, [::1] first: both are held, so that no
// other local program can take the one left free. Never a wildcard or another interface.
const std::array<QHostAddress, 2> kLoopbacks{QHostAddress(QHostAddress::LocalHost),
                                             QHostAddress(QHostAddress::LocalHostIPv6)};

QString direccionConPuerto(const QHostAddress& direccion, quint16 puerto) {
    const bool ipv6 = direccion.protocol() == QAbstractSocket::IPv6Protocol;
    return (ipv6 ? QStringLiteral("[%1]:%2") : QStringLiteral("%1:%2")).arg(direccion.toString()).arg(puerto);
}

void cerrarServidores() {
    Estado& e = estado();
    for (const QPointer<QTcpServer>& s : e.servidores) {
        if (!s) continue;
        s->close();
        delete s.data();
    }
    e.servidores.clear();
    e.puerto = 0;
}

// Connections being served now, on every address (sockets closed and waiting for deletion do not count).
qsizetype conexionesAbiertas() {
    qsizetype abiertas = 0;
    for (const QPointer<QTcpServer>& s : estado().servidores) {
        if (!s) continue;
        const auto hijos = s->findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly);
        abiertas += std::count_if(hijos.cbegin(), hijos.cend(),
                                  [](const QTcpSocket* h) { return h->state() != QAbstractSocket::UnconnectedState; });
    }
    return abiertas;
}

void servir(QTcpServer* s) {
    QObject::connect(s, &QTcpServer::newConnection, s, [s] {
        while (QTcpSocket* socket = s->nextPendingConnection()) {
            // The new socket is already a child of `s`, so it counts itself.
            if (conexionesAbiertas() > estado().opciones.maxConnections) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            atender(socket, estado().opciones);
        }
    });
}

void avisarFallo(const QHostAddress& direccion, quint16 puerto, const QString& texto) {
    qWarning().noquote() << QStringLiteral("DeepLinkService: no se pudo escuchar en %1 (%2)")
                                .arg(direccionConPuerto(direccion, puerto), texto);
}

// Every loopback address that can be held, on one port. With port 0 the first address picks the port
// and the other follows it; a pick already taken on the other address is made again a few times.
std::vector<std::unique_ptr<QTcpServer>> escucharEnLoopbacks(quint16 puerto) {
    constexpr int kElecciones = 8;
    for (int vez = 1;; ++vez) {
        std::vector<std::unique_ptr<QTcpServer>> servidores;
        std::vector<std::pair<QHostAddress, QString>> fallos;
        quint16 elegido = puerto;
        bool ocupadoEnLaOtra = false;
        for (const QHostAddress& direccion : kLoopbacks) {
            auto servidor = std::make_unique<QTcpServer>(QCoreApplication::instance());
            if (servidor->listen(direccion, elegido)) {
                elegido = servidor->serverPort();
                servidores.push_back(std::move(servidor));
            } else {
                ocupadoEnLaOtra |= !servidores.empty() && servidor->serverError() == QAbstractSocket::AddressInUseError;
                fallos.emplace_back(direccion, servidor->errorString());
            }
        }
        if (puerto == 0 && ocupadoEnLaOtra && vez < kElecciones) continue;
        for (const auto& [direccion, texto] : fallos) avisarFallo(direccion, elegido, texto);
        return servidores;
    }
}

}  // namespace

bool DeepLinkService::initialize(quint16 puerto, DeepLinkOptions opciones) {
    Estado& e = estado();
    if (isListening()) return true;
    if (!QCoreApplication::instance()) {
        qWarning("DeepLinkService: sin QCoreApplication no hay escucha del ingreso con Google");
        return false;
    }
    try {
        cerrarServidores();
        auto servidores = escucharEnLoopbacks(puerto);
        if (servidores.empty()) {
            qWarning("DeepLinkService: sin escucha; el ingreso con Google no va a completarse");
            return false;
        }
        e.opciones = opciones;
        e.puerto = servidores.front()->serverPort();
        for (auto& s : servidores) {
            servir(s.get());
            e.servidores.emplace_back(s.release());
        }
        return true;
    } catch (const std::exception& error) {
        cerrarServidores();
        qWarning("DeepLinkService: no se pudo iniciar la escucha: %s", error.what());
    } catch (...) {
        cerrarServidores();
        qWarning("DeepLinkService: no se pudo iniciar la escucha");
    }
    return false;
}

bool DeepLinkService::isListening() {
    const auto& servidores = estado().servidores;
    return std::any_of(servidores.cbegin(), servidores.cend(),
                       [](const QPointer<QTcpServer>& s) { return s && s->isListening(); });
}

quint16 DeepLinkService::port() { return isListening() ? estado().puerto : 0; }

QString DeepLinkService::startAttempt() {
    std::array<quint32, 8> aleatorio{};
    QRandomGenerator::system()->fillRange(aleatorio.data(), aleatorio.size());
    const QByteArray bytes(reinterpret_cast<const char*>(aleatorio.data()), static_cast<qsizetype>(sizeof(aleatorio)));
    const QByteArray valor = bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    estado().intento = valor;
    return QString::fromLatin1(valor);
}

bool DeepLinkService::attemptInProgress() { return estado().intento.has_value(); }

void DeepLinkService::instalarCallbacks(const void* owner, Callbacks callbacks) {
    limpiarCallbacks(owner);
    estado().instalaciones.push_back({owner, std::move(callbacks)});
}

void DeepLinkService::limpiarCallbacks(const void* owner) {
    auto& instalaciones = estado().instalaciones;
    std::erase_if(instalaciones, [owner](const Instalacion& i) { return i.owner == owner; });
}

bool DeepLinkService::hasCallbacks() { return !estado().instalaciones.empty(); }

void DeepLinkService::reset() {
    Estado& e = estado();
    cerrarServidores();
    e.intento.reset();
    e.instalaciones.clear();
    e.opciones = {};
    ++e.generacion;
}
