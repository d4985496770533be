/*
 * Sorts a free-form payment status into three states by looking for known words inside it.
 */
#include "models/point_payment_estado.h"

#include <QStringList>

PointPaymentEstado pointPaymentEstadoDeStatus(const std::optional<QString>& status) {
    // Uppercasing once lets the capital words match in any case: "finished" contains FINISH. A
    // missing status becomes empty text, matches nothing and stays `esperando`.
    const QString mayusculas = status.value_or(QString()).toUpper();
    const auto contieneAlguna = [&](const QStringList& palabras) {
        for (const QString& palabra : palabras) {
            if (mayusculas.contains(palabra)) return true;
        }
        return false;
    };
    // In this order: a text with words of both groups counts as paid.
    if (contieneAlguna({QStringLiteral("FINISH"), QStringLiteral("APPROVED")})) return PointPaymentEstado::aprobado;
    if (contieneAlguna({QStringLiteral("ERROR"), QStringLiteral("CANCEL"), QStringLiteral("REJECT")})) {
        return PointPaymentEstado::fallido;
    }
    return PointPaymentEstado::esperando;
}
