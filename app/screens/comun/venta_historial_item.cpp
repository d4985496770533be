/*
 * Fills a generic list row from one sale: icon, title, one extra line and the tap callback. The
 * sale is read only during construction; afterwards the row holds its id as a dynamic property and
 * the finished texts.
 */
#include "screens/comun/venta_historial_item.h"

#include "core/formato/dinero.h"
#include "core/formato/opciones.h"
#include "core/theme/app_theme.h"

#include <QStringList>

using C = AppTheme::Color;

VentaHistorialItem::VentaHistorialItem(const VentaModel& venta, std::function<void()> alTocar, QWidget* parent)
    : FilaDeLista(parent) {
    setObjectName(QStringLiteral("VentaHistorialItem"));
    setProperty("ventaId", venta.id);
    const bool anulada = venta.estaAnulada();
    // A voided sale changes both the icon and its colour, and the subtitle adds "Anulada", so the
    // state does not rest on colour alone.
    setIcono(anulada ? QStringLiteral("cancel") : QStringLiteral("receipt"),
             AppTheme::color(this, anulada ? C::error : C::exito));
    setTitulo(tituloDe(venta));
    agregarLinea(subtituloDe(venta));
    setAccion(std::move(alTocar));
}

QString VentaHistorialItem::tituloDe(const VentaModel& venta) {
    // A sale kept offline has no number yet.
    const QString numero = venta.numero ? QString::number(*venta.numero) : QStringLiteral("-");
    return QStringLiteral("Venta #") + numero + QStringLiteral(" · ") + pesosPlano(venta.total);
}

QString VentaHistorialItem::subtituloDe(const VentaModel& venta) {
    QStringList partes;
    partes << (venta.createdAt ? venta.createdAt->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString());
    partes << etiquetaFormaPago(venta.formaPago);
    // The two marks are independent: a sale charged this way and then voided shows both, in this
    // order.
    if (venta.cobradaConMercadoPago) partes << QStringLiteral("Cobrada con Mercado Pago");
    if (venta.estaAnulada()) partes << QStringLiteral("Anulada");
    return partes.join(QStringLiteral(" · "));
}
