#pragma once
// The newest published version of the application (GET "/app-version") and the update state it gives
// this installation.
#include "core/json/json_fwd.h"
#include "morvantel/build_config.h"

#include <QString>

#include <optional>

// This build's number (the MORVANTEL_BUILD_NUMBER build setting): what the update check compares with.
inline constexpr qint64 kBuildDeLaAplicacion = MORVANTEL_BUILD_NUMBER;

struct InfoVersion {
    QString version;
    qint64 ultimaBuild = 0;
    std::optional<qint64> minimaBuild;  // older builds may no longer be used
    QString urlDescarga;                // https with a host
    std::optional<QString> notas;       // trimmed, never empty

    // None unless the body is an object with "version" text, "ultima_build" an integer, "url_descarga" text
    // that is an https address with a host, and "minima_build" absent, null or an integer. "notas" is kept
    // only when it is text that is not blank. Never throws.
    static std::optional<InfoVersion> desdeJson(const Json& json);

    friend bool operator==(const InfoVersion&, const InfoVersion&) = default;
};

enum class EstadoActualizacion {
    alDia,        // up to date, also when nothing is known
    disponible,   // a newer build can be installed
    obligatoria,  // this build may no longer be used
};

// The state of a build given the last version information: a minimum above the build forces the update,
// otherwise a latest build above it offers one.
EstadoActualizacion estadoActualizacion(const std::optional<InfoVersion>& info, qint64 build = kBuildDeLaAplicacion);
