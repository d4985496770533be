/*
 * Builds a card that stacks three labels in a column: the caption, the period's total as money and
 * its number of sales. The constructor reads the figures once and keeps no copy of the period, so
 * the labels show what it held at that moment.
 */
#include "screens/comun/resumen_periodo_card.h"

#include "core/formato/dinero.h"
#include "core/theme/app_fonts.h"
#include "core/theme/medidas.h"
#include "core/widgets/etiqueta_de_tema.h"

#include <QLabel>
#include <QVBoxLayout>

using C = AppTheme::Color;

ResumenPeriodoCard::ResumenPeriodoCard(const QString& etiqueta, const ClienteResumenPeriodo& periodo, QWidget* parent)
    : TarjetaDeEstado({C::superficie}, {C::borde}, Radio::tarjeta, parent) {
    setObjectName(QStringLiteral("ResumenPeriodoCard"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(Espacio::m, Espacio::m, Espacio::m, Espacio::m);
    col->setSpacing(Espacio::xs);
    col->addWidget(
        etiquetaDeTema(etiqueta, AppFonts::estilo(Texto::pequeno), AppTheme::Rol::textoSecundario, this, "etiqueta"));
    col->addWidget(etiquetaDeTema(pesosPlano(periodo.total), AppFonts::estilo(Texto::numero), AppTheme::Rol::titulo,
                                  this, "total"));
    col->addWidget(etiquetaDeTema(cantidadDe(periodo.cantidad), AppFonts::estilo(Texto::detalle),
                                  AppTheme::Rol::textoSecundario, this, "cantidad"));
}

// Zero takes the plural, so 0 gives "0 ventas". The number carries no thousands separator: 1500
// gives "1500 ventas".
QString ResumenPeriodoCard::cantidadDe(qint64 cantidad) {
    return QString::number(cantidad) + (cantidad == 1 ? QStringLiteral(" venta") : QStringLiteral(" ventas"));
}
