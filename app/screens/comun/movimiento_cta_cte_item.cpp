/*
 * Turns one account movement into the texts of a list row once, at construction; a changed
 * movement needs a new row. The static functions build each text from the model alone, so they
 * work without a widget.
 */
#include "screens/comun/movimiento_cta_cte_item.h"

#include "core/formato/dinero.h"
#include "core/theme/app_theme.h"

#include <QLabel>
#include <QStringList>

namespace {

const QString kSeparadorCtaCte = QStringLiteral(" · ");

}  // namespace

MovimientoCtaCteItem::MovimientoCtaCteItem(const CuentaCorrienteMovimientoModel& movimiento, QWidget* parent)
    : FilaDeLista(parent) {
    setObjectName(QStringLiteral("MovimientoCtaCteItem"));
    setProperty("movimientoId", movimiento.id);
    setTitulo(tituloDe(movimiento));
    agregarLinea(subtituloDe(movimiento));
    setFinal(montoDe(movimiento));
    // The amount's label is looked up by its object name, so this has to follow setFinal; without
    // such a label the colour is skipped.
    if (auto* monto = findChild<QLabel*>(QStringLiteral("final")))
        AppTheme::aplicarRol(monto, movimiento.monto > 0 ? AppTheme::Rol::textoDeError : AppTheme::Rol::textoDeExito);
}

QString MovimientoCtaCteItem::tituloDe(const CuentaCorrienteMovimientoModel& m) {
    if (m.tipo == CuentaCorrienteMovimientoModel::kTipoVenta) return QStringLiteral("Venta a cuenta corriente");
    if (m.tipo == CuentaCorrienteMovimientoModel::kTipoPago) return QStringLiteral("Pago");
    // A type other than sale or payment ends up here.
    return QStringLiteral("Ajuste");
}

QString MovimientoCtaCteItem::subtituloDe(const CuentaCorrienteMovimientoModel& m) {
    // Converted to local time first, since near midnight the UTC day can differ.
    QStringList partes{m.createdAt.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"))};
    if (m.usuarioNombre && !m.usuarioNombre->isEmpty()) partes << *m.usuarioNombre;
    if (m.nota && !m.nota->isEmpty()) partes << *m.nota;
    return partes.join(kSeparadorCtaCte);
}

QString MovimientoCtaCteItem::montoDe(const CuentaCorrienteMovimientoModel& m) {
    // Only the plus is added here; a negative amount brings its own sign from the formatter.
    return (m.monto > 0 ? QStringLiteral("+") : QString()) + pesosPlano(m.monto);
}
