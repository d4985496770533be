/*
 * Keeps the code/label tables and finds labels in them by a linear search. Each table is a static
 * inside its function, built on the first call and then returned by reference, so all callers
 * share one list. The label functions reach their table through those same functions, so a row
 * added there is offered and translated alike.
 */
#include "core/formato/opciones.h"

namespace {
QString etiquetaEn(const QList<CodigoYEtiqueta>& tabla, const QString& codigo) {
    for (const auto& opcion : tabla)
        if (opcion.codigo == codigo) return opcion.etiqueta;
    // The comparison is exact, case included: "Efectivo" matches no code and comes back as it is.
    return codigo;
}
}  // namespace

const QList<CodigoYEtiqueta>& formasDePago() {
    static const QList<CodigoYEtiqueta> tabla{
        {QStringLiteral("efectivo"), QStringLiteral("Efectivo")},
        {QStringLiteral("tarjeta"), QStringLiteral("Tarjeta")},
        {QStringLiteral("transferencia"), QStringLiteral("Transferencia")},
        {QStringLiteral("mercado_pago"), QStringLiteral("Mercado Pago")},
        {QStringLiteral("cuenta_corriente"), QStringLiteral("Cuenta corriente")},
    };
    return tabla;
}

QString etiquetaFormaPago(const QString& codigo) { return etiquetaEn(formasDePago(), codigo); }

const QList<CodigoYEtiqueta>& condicionesIvaCliente() {
    static const QList<CodigoYEtiqueta> tabla{
        {QStringLiteral("consumidor_final"), QStringLiteral("Consumidor Final")},
        {QStringLiteral("responsable_inscripto"), QStringLiteral("Responsable Inscripto")},
        {QStringLiteral("monotributista"), QStringLiteral("Monotributista")},
        {QStringLiteral("exento"), QStringLiteral("Exento")},
    };
    return tabla;
}

QString etiquetaCondicionIva(const QString& codigo) { return etiquetaEn(condicionesIvaCliente(), codigo); }
