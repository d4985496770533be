#pragma once
// A file attached to a pet's record (a study), possibly tied to one consultation. Read strictly: a missing
// required key or another JSON type throws FormatoInvalido.
#include "core/json/json_fwd.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct AdjuntoModel {
    QString id;
    QString nombreOriginal;  // the file's name when it was uploaded
    QString mime;
    QDateTime createdAt;  // in the zone it came with
    std::optional<QString> descripcion;
    std::optional<QString> consultaId;

    // "tamano" is read for its type (an integer or null) and not kept.
    static AdjuntoModel fromJson(const Json& json);

    // The uploaded name as a file name, for disk, a print job and an upload's header alike: its last segment
    // (after any "/" or backslash) made safe by core/formato/nombre_de_archivo.h; "estudio" when nothing is left.
    static QString nombreDeArchivoDe(const QString& original);
    QString nombreDeArchivo() const { return nombreDeArchivoDe(nombreOriginal); }
    bool esPdf() const { return mime == QStringLiteral("application/pdf"); }

    friend bool operator==(const AdjuntoModel&, const AdjuntoModel&) = default;
};
