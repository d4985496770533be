#pragma once
// The business's full ARCA configuration, as the set-up screen edits it (GET "/arca/configuracion", and
// the answers of saving it and of uploading a certificate), and the values that saving it sends.
#include "core/json/json_fwd.h"
#include "models/comprobante_arca_model.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct ArcaConfiguracionModel {
    static constexpr qint64 kConceptoProductos = 1;

    QString cuit;
    QString razonSocial;
    QString condicionIva;  // "monotributista", "responsable_inscripto" or "exento"
    qint64 puntoVenta = 0;
    qint64 concepto = kConceptoProductos;  // 1 products, 2 services, 3 both
    QString ambiente = AmbienteArca::kHomologacion;
    bool activo = false;
    bool tieneClave = false;
    bool tieneCertificado = false;
    std::optional<QString> inicioActividades;          // year-month-day: the first ten characters sent
    std::optional<QString> inicioActividadesRecibido;  // the same text whole, as sent: saved back unchanged
    std::optional<QString> ingresosBrutos;
    std::optional<QString> domicilio;
    std::optional<QDateTime> certificadoVence;  // in the machine's local time

    // Strict: "cuit", "razon_social", "condicion_iva" and "punto_venta" required; the rest fall back to their
    // defaults when absent or null. A "certificado_vence" text that is no ISO-8601 date-time gives none.
    // Throws FormatoInvalido.
    static ArcaConfiguracionModel fromJson(const Json& json);

    bool esPrueba() const { return AmbienteArca::esPrueba(ambiente); }

    friend bool operator==(const ArcaConfiguracionModel&, const ArcaConfiguracionModel&) = default;
};

// What saving the configuration sends. Switching invoicing on or off is the same call with `activo` set.
struct ArcaConfiguracionValores {
    QString cuit;
    QString razonSocial;
    QString condicionIva;
    qint64 puntoVenta = 0;
    qint64 concepto = ArcaConfiguracionModel::kConceptoProductos;
    QString ambiente = AmbienteArca::kHomologacion;
    std::optional<QString> domicilio;
    std::optional<QString> ingresosBrutos;
    std::optional<QString> inicioActividades;  // year-month-day
    std::optional<bool> activo;

    // The values of the set-up form as typed: the CUIT's digits only, texts trimmed (an empty one is none),
    // the point of sale read as a decimal integer (0 when it is not one), the start of activities from
    // day/month/year (none when it is not one).
    static ArcaConfiguracionValores desdeFormulario(const QString& cuit, const QString& razonSocial,
                                                    QString condicionIva, const QString& puntoVenta, qint64 concepto,
                                                    QString ambiente, const QString& domicilio,
                                                    const QString& ingresosBrutos, const QString& inicioActividades,
                                                    std::optional<bool> activo = std::nullopt);

    // "d/m/yyyy" (one or two digits of day and month, as typed, without a range test) as "yyyy-mm-dd";
    // none for any other text.
    static std::optional<QString> fechaIso(const QString& diaMesAnio);

    // The body, keys in this order: "cuit", "razon_social", "condicion_iva", "punto_venta", "concepto",
    // "ambiente", "domicilio", "ingresos_brutos", "inicio_actividades" (each of the last three null when
    // none), and "activo" only when set.
    Json toJson() const;

    friend bool operator==(const ArcaConfiguracionValores&, const ArcaConfiguracionValores&) = default;
};
