#pragma once
// Pictures at network addresses (avatars, business logos): each address is fetched once and kept for the
// life of the container, which is the window's; a fetch that fails is not tried again, so a broken
// address costs one request, not one per repaint or per page.
//
//   auto& imagenes = m_ref.read(imagenesDeRedProvider);
//   connect(&imagenes, &ImagenesDeRed::terminada, this, [this](const QString& d) { if (d == m_direccion) update(); });
//   imagenes.pedir(m_direccion);
//   const QImage img = imagenes.imagen(m_direccion);    // null until it has arrived, and for good after a failure
#include "core/platform/timers.h"
#include "core/state/state.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

// The address of a picture as the backend sent it, when it is one to fetch: http or https with a host. None
// for anything else (a local file, a resource, data, another scheme), which is never fetched.
std::optional<QUrl> direccionDeImagen(const QString& direccion);

// Brings the bytes at an address; tests put a fake in its place so that none touches the network.
class DescargaDeImagenes {
public:
    virtual ~DescargaDeImagenes() = default;
    // The body of a 2xx answer; throws on any other outcome.
    virtual QCoro::Task<QByteArray> descargar(QUrl direccion) = 0;
};

// Over its own QNetworkAccessManager, without the session's token (the picture may sit on any host).
class DescargaPorRed : public DescargaDeImagenes {
public:
    static constexpr qint64 kMaximoBytes = 8 * 1024 * 1024;
    static constexpr int kEsperaMs = 15000;

    // `recepcion`: the longest wait for data; `conexion`: the longest wait for the answer's headers (0: no
    // limit of its own).
    explicit DescargaPorRed(std::chrono::milliseconds recepcion = std::chrono::milliseconds(kEsperaMs),
                            std::chrono::milliseconds conexion = {},
                            TimerSource& timers = SystemTimerSource::instance());
    ~DescargaPorRed() override;
    QCoro::Task<QByteArray> descargar(QUrl direccion) override;

private:
    struct Red;
    std::unique_ptr<Red> m_red;
};

class ImagenesDeRed : public QObject {
    Q_OBJECT
public:
    enum class Estado { sinPedir, cargando, lista, fallida };

    explicit ImagenesDeRed(std::shared_ptr<DescargaDeImagenes> descarga, QObject* parent = nullptr);

    // Starts the one fetch of `direccion` unless it was asked for before. Only http and https addresses
    // are fetched; anything else fails at once.
    void pedir(const QString& direccion);

    Estado estado(const QString& direccion) const;
    // The decoded picture once it has arrived; null otherwise.
    QImage imagen(const QString& direccion) const;

signals:
    // The fetch of `direccion` ended, with a picture or without one.
    void terminada(const QString& direccion);

private:
    void terminar(const QString& direccion, QImage imagen);

    std::shared_ptr<DescargaDeImagenes> m_descarga;
    QHash<QString, Estado> m_estados;
    QHash<QString, QImage> m_imagenes;
};

inline const auto imagenesDeRedProvider =
    Provider<ImagenesDeRed>([](Ref&) {
        return std::make_shared<ImagenesDeRed>(std::make_shared<DescargaPorRed>());
    }).named(QStringLiteral("imagenesDeRed"));
