#pragma once
// Fixed code/label tables shared by forms, lists and documents.
#include <QList>
#include <QString>

struct CodigoYEtiqueta {
    QString codigo;
    QString etiqueta;
};

// Payment methods, in the order they are offered: "efectivo", "tarjeta", "transferencia", "mercado_pago",
// "cuenta_corriente".
const QList<CodigoYEtiqueta>& formasDePago();
// The label of a payment-method code; any other code comes back unchanged.
QString etiquetaFormaPago(const QString& codigo);

// VAT conditions of a customer, in the order the form offers them: "consumidor_final",
// "responsable_inscripto", "monotributista", "exento".
const QList<CodigoYEtiqueta>& condicionesIvaCliente();
// The label of a VAT-condition code; any other code comes back unchanged.
QString etiquetaCondicionIva(const QString& codigo);
