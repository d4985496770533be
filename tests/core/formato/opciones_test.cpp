/*
 * Pins the tables of payment methods and of clients' tax conditions, and the lookups from a code
 * to its label. Each table is flattened to code=label strings, so one list comparison covers
 * codes, labels and order.
 */
#include "core/formato/opciones.h"

#include <gtest/gtest.h>

namespace {

QStringList codigos(const QList<CodigoYEtiqueta>& tabla) {
    QStringList r;
    for (const auto& o : tabla) r << o.codigo + QLatin1Char('=') + o.etiqueta;
    return r;
}

TEST(Opciones, FormasDePagoEnOrden) {
    EXPECT_EQ(codigos(formasDePago()),
              (QStringList{QStringLiteral("efectivo=Efectivo"), QStringLiteral("tarjeta=Tarjeta"),
                           QStringLiteral("transferencia=Transferencia"), QStringLiteral("mercado_pago=Mercado Pago"),
                           QStringLiteral("cuenta_corriente=Cuenta corriente")}));
    EXPECT_EQ(etiquetaFormaPago(QStringLiteral("cuenta_corriente")), QStringLiteral("Cuenta corriente"));
    // A code that is not in the table comes back as its own label, so an unlisted value can still
    // be shown.
    EXPECT_EQ(etiquetaFormaPago(QStringLiteral("mercado_pago_directo")), QStringLiteral("mercado_pago_directo"));
}

TEST(Opciones, CondicionesIvaEnOrden) {
    EXPECT_EQ(codigos(condicionesIvaCliente()),
              (QStringList{QStringLiteral("consumidor_final=Consumidor Final"),
                           QStringLiteral("responsable_inscripto=Responsable Inscripto"),
                           QStringLiteral("monotributista=Monotributista"), QStringLiteral("exento=Exento")}));
    EXPECT_EQ(etiquetaCondicionIva(QStringLiteral("exento")), QStringLiteral("Exento"));
    // An empty code gives an empty label, not the first option of the table.
    EXPECT_EQ(etiquetaCondicionIva(QString()), QString());
}

}  // namespace
