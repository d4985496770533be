/*
 * Plays the attachments part of the test backend: one route lists and receives the files of a pet,
 * the other serves or deletes a single file by its id. An upload is cut into parts by
 * partesMultipart(), checked in subir() and stored by agregar(). The JSON records, grouped by pet,
 * and the bytes, keyed by attachment id, sit in two maps that have to change together.
 */
#include "support/backend_adjuntos.h"

#include <QRegularExpression>

namespace testing_support {

namespace {

// Both prefixes end in a slash, so cutting one off a path leaves the id at the front.
const QString kMascotas = QStringLiteral("/veterinaria/mascotas/");
const QString kAdjuntos = QStringLiteral("/veterinaria/adjuntos/");

// The value of `parametro="..."` in a header line, as sent (no unescaping).
std::optional<QString> parametro(const QByteArray& linea, const QByteArray& nombre) {
    // The name must follow the start of the line or a semicolon, so "name" does not match inside
    // "filename": in `form-data; name="archivo"; filename="a.pdf"` it gives "archivo". An absent
    // parameter gives nullopt, while `filename=""` gives an empty string.
    const QRegularExpression re(QStringLiteral("(?:^|;)\\s*%1=\"([^\"]*)\"").arg(QString::fromLatin1(nombre)));
    const auto m = re.match(QString::fromUtf8(linea));
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1);
}

}  // namespace

QList<ParteMultipart> partesMultipart(const FakeRequest& pedido) {
    const QByteArray tipo = pedido.header("Content-Type");
    const int i = tipo.indexOf("boundary=");
    if (!tipo.startsWith("multipart/form-data") || i < 0) return {};
    // Nine is the length of "boundary=": `boundary=abc` gives the delimiter "--abc".
    const QByteArray limite = "--" + tipo.mid(i + 9);
    QList<ParteMultipart> partes;
    qsizetype desde = pedido.body.indexOf(limite);
    while (desde >= 0) {
        const qsizetype inicio = desde + limite.size();
        if (pedido.body.mid(inicio, 2) == "--") break;  // the closing boundary
        // The line break before a delimiter belongs to the delimiter, so it is searched for along
        // with it and stays out of the file's bytes.
        const qsizetype siguiente = pedido.body.indexOf("\r\n" + limite, inicio);
        if (siguiente < 0) break;
        // Skips the line break after the delimiter. In "--abc\r\nH\r\n\r\nxy\r\n--abc--", inicio
        // is 5 and siguiente 14, so the part is the 7 bytes from 7 on: header "H", content "xy".
        const QByteArray parte = pedido.body.mid(inicio + 2, siguiente - inicio - 2);
        const qsizetype cabeza = parte.indexOf("\r\n\r\n");
        // A part with no blank line after its headers ends the reading; the parts before it are
        // still returned.
        if (cabeza < 0) break;
        ParteMultipart p;
        for (const QByteArray& linea : parte.left(cabeza).split('\n')) {
            const QByteArray l = linea.endsWith('\r') ? linea.chopped(1) : linea;
            p.cabeceras << l;
            if (l.toLower().startsWith("content-disposition:")) p.disposicion = l;
        }
        p.nombre = parametro(p.disposicion, "name").value_or(QString());
        // Stays optional, unlike the name: its absence is what tells a plain field from a file.
        p.archivo = parametro(p.disposicion, "filename");
        p.bytes = parte.mid(cabeza + 4);
        partes << p;
        // Steps over the line break onto the next delimiter, the position each round starts from.
        desde = siguiente + 2;
    }
    return partes;
}

std::optional<ParteMultipart> parteLlamada(const QList<ParteMultipart>& partes, const QString& nombre) {
    for (const ParteMultipart& p : partes)
        if (p.nombre == nombre) return p;
    return std::nullopt;
}

BackendDeAdjuntos::BackendDeAdjuntos(FakeBackend& servidor) : ParteDelBackend(servidor) {
    onMatch(
        [](const FakeRequest& r) {
            return r.path.startsWith(kMascotas) && r.path.endsWith(QStringLiteral("/adjuntos"));
        },
        [this](const FakeRequest& r) {
            // "/veterinaria/mascotas/7/adjuntos" becomes "7/adjuntos" and then "7".
            const QString mascotaId = r.path.mid(kMascotas.size()).chopped(QStringLiteral("/adjuntos").size());
            if (r.method == "GET") return FakeResponse::json(200, deLaMascota(mascotaId));
            if (r.method == "POST") return subir(mascotaId, r);
            return FakeResponse::json(405, Json{{"message", "Método no permitido."}});
        });
    onPrefix("", kAdjuntos, [this](const FakeRequest& r) {
        const QString id = r.path.mid(kAdjuntos.size());
        // The path names only the attachment, so every pet's list is searched. A method other than
        // GET or DELETE falls through to the 404, even for an id that exists.
        for (auto it = m_porMascota.begin(); it != m_porMascota.end(); ++it) {
            Json& lista = it.value();
            for (auto a = lista.begin(); a != lista.end(); ++a) {
                if (QString::fromStdString((*a)["id"].get<std::string>()) != id) continue;
                if (r.method == "GET")
                    return FakeResponse::bytes(200, m_bytes.value(id),
                                               QByteArray::fromStdString((*a)["mime"].get<std::string>()));
                if (r.method == "DELETE") {
                    // Erasing invalidates the loop's iterators, which is why the handler returns
                    // without another step.
                    lista.erase(a);
                    m_bytes.remove(id);
                    return FakeResponse::json(200, Json{{"message", "Adjunto eliminado."}});
                }
            }
        }
        return FakeResponse::json(404, Json{{"message", "No encontrado."}});
    });
}

Json BackendDeAdjuntos::adjunto(const QString& id, const QString& nombre, const QString& mime,
                                std::optional<QString> descripcion, std::optional<QString> consultaId) {
    Json a = Json::object();
    a["id"] = id.toStdString();
    a["nombre_original"] = nombre.toStdString();
    a["mime"] = mime.toStdString();
    // Size and creation time are constants, whatever bytes are stored with the record.
    a["tamano"] = 2048;
    a["created_at"] = "2025-03-06T17:30:00.000000Z";
    a["descripcion"] = descripcion ? Json(descripcion->toStdString()) : Json(nullptr);
    a["consulta_id"] = consultaId ? Json(consultaId->toStdString()) : Json(nullptr);
    return a;
}

void BackendDeAdjuntos::agregar(const QString& mascotaId, Json adjunto, QByteArray bytes) {
    // Read before the record is moved into the list. The bytes are keyed by this id alone, so it
    // must be unique across pets.
    const QString id = QString::fromStdString(adjunto["id"].get<std::string>());
    if (!m_porMascota.contains(mascotaId)) m_porMascota.insert(mascotaId, Json::array());
    m_porMascota[mascotaId].push_back(std::move(adjunto));
    m_bytes.insert(id, std::move(bytes));
}

Json BackendDeAdjuntos::deLaMascota(const QString& mascotaId) const {
    // A pet with no attachments gives an empty array, not null.
    return m_porMascota.value(mascotaId, Json::array());
}

// Counts from the uploads already received: after two, n = 1 stores the answer under 3, and
// subir() finds it when its counter reaches 3.
void BackendDeAdjuntos::rechazarSubida(int n, FakeResponse respuesta) { m_rechazos.insert(m_subidas + n, respuesta); }

FakeResponse BackendDeAdjuntos::subir(const QString& mascotaId, const FakeRequest& pedido) {
    // Counted before any check, so refused and invalid uploads also use up a number.
    ++m_subidas;
    if (m_rechazos.contains(m_subidas)) return m_rechazos.value(m_subidas);
    const QList<ParteMultipart> partes = partesMultipart(pedido);
    const auto archivo = parteLlamada(partes, QStringLiteral("archivo"));
    // A part called "archivo" is not enough: without a filename it is a plain field and gets the
    // 422 too.
    if (!archivo || !archivo->archivo)
        return FakeResponse::json(422, Json{{"message", "El archivo es obligatorio."},
                                            {"errors", {{"archivo", Json::array({"El archivo es obligatorio."})}}}});
    const auto descripcion = parteLlamada(partes, QStringLiteral("descripcion"));
    const auto consulta = parteLlamada(partes, QStringLiteral("consulta_id"));
    const QString id = QStringLiteral("adj-%1").arg(m_siguienteId++);
    // The type comes from the extension, not from the content: "a.PDF" is a PDF, and anything
    // unknown stays a JPEG.
    QString mime = QStringLiteral("image/jpeg");
    if (archivo->archivo->endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        mime = QStringLiteral("application/pdf");
    else if (archivo->archivo->endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        mime = QStringLiteral("image/png");
    // A field that was not sent becomes null; one sent empty stays an empty string.
    Json nuevo = adjunto(id, *archivo->archivo, mime,
                         descripcion ? std::optional(QString::fromUtf8(descripcion->bytes)) : std::nullopt,
                         consulta ? std::optional(QString::fromUtf8(consulta->bytes)) : std::nullopt);
    // The list gets a copy, so `nuevo` is still whole for the answer.
    agregar(mascotaId, nuevo, archivo->bytes);
    return FakeResponse::json(201, nuevo);
}

}  // namespace testing_support
