#pragma once
// A quote (presupuesto) as the backend answers it: its lines, the business header printed on it, the
// customer's answer through the public link, and the answer of asking for that link. Amounts in cents.
#include "core/json/json_fwd.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct PresupuestoItemModel {
    std::optional<QString> articuloId;  // none for a line without article
    QString articuloDescripcion;        // "descripcion" of "articulo"; "Artículo" when absent
    qint64 cantidad = 0;
    qint64 precioUnitario = 0;
    qint64 subtotal = 0;

    // Strict: "cantidad", "precio_unitario" and "subtotal" integers, required; "articulo_id" text or null;
    // "articulo" an object or null. Throws FormatoInvalido.
    static PresupuestoItemModel fromJson(const Json& json);

    bool operator==(const PresupuestoItemModel&) const = default;
};

// The business data printed at the top of the quote document.
struct ComercioPresupuesto {
    QString nombreComercio;  // empty when absent
    std::optional<QString> cuit;
    std::optional<QString> direccion;
    std::optional<QString> telefonoContacto;
    std::optional<QString> emailContacto;
    std::optional<QString> logoUrl;  // fetched by the quote document

    // Every key text or null ("condicion_iva" is read and not kept). Throws FormatoInvalido.
    static ComercioPresupuesto fromJson(const Json& json);

    bool operator==(const ComercioPresupuesto&) const = default;
};

// The public link of a quote and a ready WhatsApp address that carries the message for the customer.
struct EnlacePresupuesto {
    QString enlace;
    QString whatsapp;

    // Strict: "enlace", "texto" and "whatsapp" texts, all required ("texto" is not kept).
    static EnlacePresupuesto fromJson(const Json& json);

    bool operator==(const EnlacePresupuesto&) const = default;
};

struct PresupuestoModel {
    static inline const QString kEstadoVigente = QStringLiteral("vigente");
    static inline const QString kEstadoConvertido = QStringLiteral("convertido");
    static inline const QString kEstadoAnulado = QStringLiteral("anulado");
    static inline const QString kRespuestaAceptado = QStringLiteral("aceptado");
    static inline const QString kRespuestaRechazado = QStringLiteral("rechazado");

    QString id;
    qint64 numero = 0;  // shown after "Presupuesto #"
    qint64 total = 0;
    QString estado = kEstadoVigente;
    std::optional<QDateTime> createdAt;  // in the machine's local time
    std::optional<qint64> subtotal;
    std::optional<qint64> descuento;   // the discount amount
    std::optional<QString> clienteId;  // "cliente_id", else "id" of "cliente"
    std::optional<QString> clienteNombre;
    std::optional<QString> clienteTelefono;
    std::optional<QString> clienteDniCuit;
    std::optional<QString> clienteDireccion;
    std::optional<QString> vendedorNombre;  // "name" of "vendedor"
    std::optional<QString> motivoAnulacion;
    // None when the answer has no "items"; an empty list when it has [].
    std::optional<QList<PresupuestoItemModel>> items;
    // The calendar date written in the first ten characters of "valido_hasta", with no shift of zone.
    std::optional<QDate> validoHasta;
    bool vencido = false;  // the backend's flag
    std::optional<QString> observaciones;
    std::optional<QString> enlace;
    std::optional<QDateTime> vistoAt;  // local time; none while the customer has not opened the link
    std::optional<QString> respuesta;  // "aceptado", "rechazado" or none while unanswered
    std::optional<QDateTime> respondidoAt;
    std::optional<QString> respuestaComentario;
    std::optional<ComercioPresupuesto> comercio;
    // "venta_id": the sale it was turned into, once converted (what a conversion found already done shows).
    std::optional<QString> ventaId;

    // Strict on "id" (text), "numero" and "total" (integers), "cliente" (object or null) and the types of the
    // other keys; a date that does not parse reads as none, and a "comercio" that is not an object gives no
    // header. Throws FormatoInvalido.
    static PresupuestoModel fromJson(const Json& json);

    bool estaVigente() const { return estado == kEstadoVigente; }
    bool estaAnulado() const { return estado == kEstadoAnulado; }
    bool estaConvertido() const { return estado == kEstadoConvertido; }
    bool aceptado() const { return respuesta == kRespuestaAceptado; }
    bool rechazado() const { return respuesta == kRespuestaRechazado; }
    // Still open and the customer has not answered.
    bool editable() const { return estaVigente() && !respuesta; }
    // A converted or voided quote never shows the answer; an answered one never shows "Vencido".
    QString etiquetaEstado() const;

    bool operator==(const PresupuestoModel&) const = default;
};
