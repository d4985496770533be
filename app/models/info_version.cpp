/*
 * Reads the published version data and decides from it whether a build is current, can be updated
 * or must be. Unusable data becomes nullopt, which estadoActualizacion treats as up to date, so a
 * bad answer never blocks the application.
 */
#include "models/info_version.h"

#include "core/json/lectura.h"

#include <QUrl>

std::optional<InfoVersion> InfoVersion::desdeJson(const Json& json) {
    InfoVersion info;
    try {
        leer::objeto(json);
        info.version = leer::texto(json, "version");
        info.ultimaBuild = leer::entero(json, "ultima_build");
        info.urlDescarga = leer::texto(json, "url_descarga");
        info.minimaBuild = leer::enteroOpcional(json, "minima_build");
    } catch (const FormatoInvalido&) {
        return std::nullopt;
    }
    // The address is opened in the browser: only an https page of a named host.
    const QUrl direccion(info.urlDescarga, QUrl::StrictMode);
    if (!direccion.isValid() || direccion.scheme() != QLatin1String("https") || direccion.host().isEmpty())
        return std::nullopt;
    // The notes are optional: another JSON type is skipped here rather than rejecting the whole
    // answer.
    if (const Json* notas = leer::detalle::buscar(json, "notas"); notas && notas->is_string()) {
        const QString recortadas = leer::texto(*notas).trimmed();
        if (!recortadas.isEmpty()) info.notas = recortadas;
    }
    return info;
}

// The minimum is tested first because it outranks the offer. With build 10 and latest 15, a
// minimum of 12 forces the update, while a minimum of 10 only offers it.
EstadoActualizacion estadoActualizacion(const std::optional<InfoVersion>& info, qint64 build) {
    if (!info) return EstadoActualizacion::alDia;
    if (info->minimaBuild && *info->minimaBuild > build) return EstadoActualizacion::obligatoria;
    if (info->ultimaBuild > build) return EstadoActualizacion::disponible;
    return EstadoActualizacion::alDia;
}
