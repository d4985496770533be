#pragma once
// The attachments of pets on a FakeBackend, with memory: the list of a pet, an upload (a multipart form read
// part by part), the download of the bytes and the deletion, as the clinic's backend answers them. And a reader
// of multipart bodies, so a test checks each part as the backend would see it.
//
//   BackendDeAdjuntos adjuntos(backend);
//   adjuntos.agregar("m-1", adjuntos.adjunto("a-1", "placa.png", "image/png"), bytesDeLaFoto);
//   ... the screen uploads ...
//   const auto partes = partesMultipart(backend.requestsTo("POST", "/veterinaria/mascotas/m-1/adjuntos").last());
#include "core/json/json.h"
#include "support/fake_backend.h"
#include "support/parte_del_backend.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace testing_support {

// One part of a "multipart/form-data" body.
struct ParteMultipart {
    QByteArray disposicion;          // the Content-Disposition line as sent, without the line break
    QList<QByteArray> cabeceras;     // every header line of the part, in order
    QString nombre;                  // its "name" parameter
    std::optional<QString> archivo;  // its "filename" parameter, when it has one
    QByteArray bytes;                // its content
};

// The parts of `pedido`'s body in order; none when it is not a multipart form with a boundary.
QList<ParteMultipart> partesMultipart(const FakeRequest& pedido);
// The first part named `nombre`.
std::optional<ParteMultipart> parteLlamada(const QList<ParteMultipart>& partes, const QString& nombre);

class BackendDeAdjuntos : ParteDelBackend<FakeBackend> {
public:
    // Registers its routes under "/veterinaria" on `servidor` (a test's own routes added later take precedence).
    explicit BackendDeAdjuntos(FakeBackend& servidor);

    // An attachment in the backend's answer form, created on 6 March 2025 at 14:30 Argentina time.
    static Json adjunto(const QString& id, const QString& nombre, const QString& mime,
                        std::optional<QString> descripcion = std::nullopt,
                        std::optional<QString> consultaId = std::nullopt);
    void agregar(const QString& mascotaId, Json adjunto, QByteArray bytes = {});

    // The attachments of `mascotaId`, in the answer form, oldest first.
    Json deLaMascota(const QString& mascotaId) const;
    // The bytes stored under an attachment's id.
    QByteArray bytesDe(const QString& id) const { return m_bytes.value(id); }

    // The upload number `n` (1 the first from now on) is answered with `respuesta` and not stored.
    void rechazarSubida(int n, FakeResponse respuesta);

private:
    FakeResponse subir(const QString& mascotaId, const FakeRequest& pedido);

    QHash<QString, Json> m_porMascota;
    QHash<QString, QByteArray> m_bytes;
    QHash<int, FakeResponse> m_rechazos;
    int m_subidas = 0;
    int m_siguienteId = 100;
};

}  // namespace testing_support
