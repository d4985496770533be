/*
 * Carries the ARCA set-up between its three shapes: the backend's JSON becomes a model, the typed
 * form becomes values, and those values become the body to send. Reading JSON throws on a value of
 * the wrong type, but reading the form does not refuse anything: what it cannot understand turns
 * into an empty CUIT, 0 or none. Whoever needs to reject bad input therefore has to look at the
 * values before calling toJson.
 */
#include "models/arca_configuracion_model.h"

#include "core/json/fecha_iso.h"
#include "core/json/lectura.h"

#include <QRegularExpression>

namespace {

// Blank and empty texts both end as none, so toJson writes null for them instead of "" or a run of
// spaces.
std::optional<QString> textoNoVacio(const QString& texto) {
    const QString recortado = texto.trimmed();
    if (recortado.isEmpty()) return std::nullopt;
    return recortado;
}

}  // namespace

ArcaConfiguracionModel ArcaConfiguracionModel::fromJson(const Json& json) {
    leer::objeto(json);
    ArcaConfiguracionModel c;
    c.cuit = leer::texto(json, "cuit");
    c.razonSocial = leer::texto(json, "razon_social");
    c.condicionIva = leer::texto(json, "condicion_iva");
    c.puntoVenta = leer::entero(json, "punto_venta");
    c.concepto = leer::entero(json, "concepto", kConceptoProductos);
    c.ambiente = leer::texto(json, "ambiente", AmbienteArca::kHomologacion);
    c.activo = leer::booleano(json, "activo", false);
    c.tieneClave = leer::booleano(json, "tiene_clave", false);
    c.tieneCertificado = leer::booleano(json, "tiene_certificado", false);
    // The two fields are set together or not at all: "2020-03-01T00:00:00Z" gives "2020-03-01" in
    // the first and the whole text in the second. A text shorter than ten characters is kept whole
    // in both.
    if (const auto inicio = leer::textoOpcional(json, "inicio_actividades")) {
        c.inicioActividades = inicio->left(10);
        c.inicioActividadesRecibido = *inicio;
    }
    c.ingresosBrutos = leer::textoOpcional(json, "ingresos_brutos");
    c.domicilio = leer::textoOpcional(json, "domicilio");
    if (const auto vence = leer::textoOpcional(json, "certificado_vence")) {
        if (const auto momento = parsearFechaIso(*vence)) c.certificadoVence = momento->toLocalTime();
    }
    return c;
}

ArcaConfiguracionValores ArcaConfiguracionValores::desdeFormulario(
    const QString& cuit, const QString& razonSocial, QString condicionIva, const QString& puntoVenta, qint64 concepto,
    QString ambiente, const QString& domicilio, const QString& ingresosBrutos, const QString& inicioActividades,
    std::optional<bool> activo) {
    ArcaConfiguracionValores v;
    // Comparing with '0' and '9' keeps ASCII digits only, where QChar::isDigit would let digits of
    // other scripts through. "20-12345678-9" becomes "20123456789"; the length is not tested.
    for (const QChar c : cuit) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) v.cuit += c;
    }
    v.razonSocial = razonSocial.trimmed();
    v.condicionIva = std::move(condicionIva);
    bool esNumero = false;
    // Base 10 is fixed so that leading zeros are harmless: "0010" gives 10, not an octal 8. A
    // number too large for 64 bits counts as no number and gives 0.
    const qint64 punto = puntoVenta.trimmed().toLongLong(&esNumero, 10);
    v.puntoVenta = esNumero ? punto : 0;
    v.concepto = concepto;
    v.ambiente = std::move(ambiente);
    v.domicilio = textoNoVacio(domicilio);
    v.ingresosBrutos = textoNoVacio(ingresosBrutos);
    v.inicioActividades = fechaIso(inicioActividades);
    v.activo = activo;
    return v;
}

std::optional<QString> ArcaConfiguracionValores::fechaIso(const QString& diaMesAnio) {
    // The year needs four digits, so "5/3/21" gives none, while "5/3/2021" is padded and turned
    // round to "2021-03-05".
    static const QRegularExpression patron(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$"));
    const QRegularExpressionMatch m = patron.match(diaMesAnio.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QChar cero = QLatin1Char('0');
    return m.captured(3) + QLatin1Char('-') + m.captured(2).rightJustified(2, cero) + QLatin1Char('-') +
           m.captured(1).rightJustified(2, cero);
}

Json ArcaConfiguracionValores::toJson() const {
    const auto oNulo = [](const std::optional<QString>& t) { return t ? Json(*t) : Json(nullptr); };
    Json json{{"cuit", cuit},
              {"razon_social", razonSocial},
              {"condicion_iva", condicionIva},
              {"punto_venta", puntoVenta},
              {"concepto", concepto},
              {"ambiente", ambiente},
              {"domicilio", oNulo(domicilio)},
              {"ingresos_brutos", oNulo(ingresosBrutos)},
              {"inicio_actividades", oNulo(inicioActividades)}};
    if (activo) json["activo"] = *activo;
    return json;
}
