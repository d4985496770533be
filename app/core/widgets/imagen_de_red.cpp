#include "core/widgets/imagen_de_red.h"

#include "core/async/lanzar.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <stdexcept>

std::optional<QUrl> direccionDeImagen(const QString& direccion) {
    const QUrl url(direccion, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (esquema != QLatin1String("https") && esquema != QLatin1String("http")))
        return std::nullopt;
    return url;
}

struct DescargaPorRed::Red {
    Red(std::chrono::milliseconds r, std::chrono::milliseconds c, TimerSource& t)
        : recepcion(r), conexion(c), timers(t) {}
    QNetworkAccessManager nam;
    std::chrono::milliseconds recepcion;
    std::chrono::milliseconds conexion;
    TimerSource& timers;
};

DescargaPorRed::DescargaPorRed(std::chrono::milliseconds recepcion, std::chrono::milliseconds conexion,
                               TimerSource& timers)
    : m_red(std::make_unique<Red>(recepcion, conexion, timers)) {}
DescargaPorRed::~DescargaPorRed() = default;

QCoro::Task<QByteArray> DescargaPorRed::descargar(QUrl direccion) {
    QNetworkRequest pedido(direccion);
    pedido.setTransferTimeout(int(m_red->recepcion.count()));
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> respuesta(m_red->nam.get(pedido),
                                                                       [](QNetworkReply* r) { r->deleteLater(); });
    QNetworkReply* r = respuesta.get();
    // A picture larger than any avatar or logo is not held in memory.
    QObject::connect(r, &QNetworkReply::downloadProgress, r, [r](qint64 recibidos, qint64 total) {
        if (recibidos > kMaximoBytes || total > kMaximoBytes) r->abort();
    });
    // A server that takes the connection and never answers is given up once the headers are late.
    auto limite = std::make_shared<TimerHandle>();
    if (m_red->conexion.count() > 0) {
        *limite = m_red->timers.singleShot(m_red->conexion, [r] { r->abort(); });
        QObject::connect(r, &QNetworkReply::metaDataChanged, r, [limite] { limite->cancel(); });
    }
    co_await qCoro(r).waitForFinished();
    limite->cancel();
    const int estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (r->error() != QNetworkReply::NoError || estado < 200 || estado > 299)
        throw std::runtime_error("la imagen no se pudo descargar");
    co_return r->readAll();
}

ImagenesDeRed::ImagenesDeRed(std::shared_ptr<DescargaDeImagenes> descarga, QObject* parent)
    : QObject(parent), m_descarga(std::move(descarga)) {}

ImagenesDeRed::Estado ImagenesDeRed::estado(const QString& direccion) const {
    return m_estados.value(direccion, Estado::sinPedir);
}

QImage ImagenesDeRed::imagen(const QString& direccion) const { return m_imagenes.value(direccion); }

void ImagenesDeRed::pedir(const QString& direccion) {
    if (m_estados.contains(direccion)) return;
    m_estados.insert(direccion, Estado::cargando);
    // The address comes from the backend: only web addresses, never a local file or another scheme.
    const std::optional<QUrl> web = direccionDeImagen(direccion);
    if (!web) {
        terminar(direccion, {});
        return;
    }
    const QUrl url = *web;
    // The task keeps the downloader alive until it ends; it touches this object only while it exists.
    auto tarea = [](std::shared_ptr<DescargaDeImagenes> descarga, QUrl url, QPointer<ImagenesDeRed> yo,
                    QString direccion) -> QCoro::Task<void> {
        QImage imagen;
        try {
            const QByteArray bytes = co_await descarga->descargar(url);
            imagen = QImage::fromData(bytes);
        } catch (...) {
            // A picture that cannot be had is not an error of the page: the avatar keeps its initials.
        }
        if (yo) yo->terminar(direccion, std::move(imagen));
    };
    lanzar(tarea(m_descarga, url, QPointer<ImagenesDeRed>(this), direccion), QStringLiteral("ImagenesDeRed"));
}

void ImagenesDeRed::terminar(const QString& direccion, QImage imagen) {
    if (imagen.isNull()) {
        m_estados.insert(direccion, Estado::fallida);
    } else {
        m_estados.insert(direccion, Estado::lista);
        m_imagenes.insert(direccion, std::move(imagen));
    }
    emit terminada(direccion);
}
