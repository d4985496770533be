#pragma once
// The electronic voucher of one sale, as the backend keeps it after asking ARCA for it: inside each sale
// under "comprobante_arca" and as the answer of invoicing a sale. Amounts in cents.
#include "core/json/json_fwd.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// ARCA's environment: "homologacion" (test, no fiscal validity) or "produccion". Anything but
// "produccion", none included, counts as test.
struct AmbienteArca {
    static inline const QString kHomologacion = QStringLiteral("homologacion");
    static inline const QString kProduccion = QStringLiteral("produccion");

    static bool esPrueba(const QString& ambiente) { return ambiente != kProduccion; }
    static bool esPrueba(const std::optional<QString>& ambiente) { return !ambiente || *ambiente != kProduccion; }
};

// What ARCA answered for a voucher. Kept as text: a value the app does not know is shown as pending.
struct EstadoComprobanteArca {
    static inline const QString kPendiente = QStringLiteral("pendiente");
    static inline const QString kAutorizado = QStringLiteral("autorizado");
    static inline const QString kRechazado = QStringLiteral("rechazado");
};

// One VAT rate of the voucher: the rate in percent, the taxed base and the tax, both in cents.
struct IvaDetalleArca {
    double alicuota = 0;
    qint64 base = 0;
    qint64 importe = 0;

    static IvaDetalleArca fromJson(const Json& json);

    friend bool operator==(const IvaDetalleArca&, const IvaDetalleArca&) = default;
};

struct ComprobanteArcaModel {
    QString id;
    QString estado = EstadoComprobanteArca::kPendiente;
    QString letra;
    qint64 tipo = 0;
    QString nombreTipo;
    qint64 puntoVenta = 0;
    std::optional<qint64> numero;
    std::optional<QString> numeroCompleto;
    qint64 importeTotal = 0;
    qint64 importeNeto = 0;
    qint64 importeIva = 0;
    qint64 docTipo = kDocTipoSinIdentificar;
    QString docNro = QStringLiteral("0");
    qint64 condicionIvaReceptor = kCondicionIvaConsumidorFinal;
    QString ambiente = AmbienteArca::kHomologacion;
    std::optional<QDate> fecha;
    std::optional<QString> cae;
    std::optional<QDate> caeVence;
    std::optional<QString> qrUrl;
    std::optional<QString> error;
    QList<IvaDetalleArca> ivaDetalle;

    static constexpr qint64 kDocTipoSinIdentificar = 99;
    static constexpr qint64 kCondicionIvaConsumidorFinal = 5;

    // Strict: "id", "letra", "tipo", "punto_venta", "importe_total" and "importe_neto" required; the rest
    // fall back to their defaults when absent or null. "doc_nro" is kept as text whatever its JSON type (a
    // number as its decimal text). "fecha" and "cae_vence" are the year-month-day of their first ten characters;
    // a shorter text, or ten characters that are no date, give none. Throws FormatoInvalido.
    static ComprobanteArcaModel fromJson(const Json& json);

    bool autorizado() const { return estado == EstadoComprobanteArca::kAutorizado; }
    bool rechazado() const { return estado == EstadoComprobanteArca::kRechazado; }
    bool pendiente() const { return estado == EstadoComprobanteArca::kPendiente; }
    bool esPrueba() const { return AmbienteArca::esPrueba(ambiente); }

    friend bool operator==(const ComprobanteArcaModel&, const ComprobanteArcaModel&) = default;
};
