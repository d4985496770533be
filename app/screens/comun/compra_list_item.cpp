/*
 * Fills a list row from a purchase: title, detail line, total and, for a voided purchase, a mark
 * under the total. The constructor reads the purchase once and keeps only its id, as a property,
 * so a changed purchase needs a new row. The static functions produce the texts and can be used
 * without a row.
 */
#include "screens/comun/compra_list_item.h"

#include "core/formato/dinero.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/etiqueta_de_tema.h"

#include <QLabel>
#include <QStringList>

CompraListItem::CompraListItem(const CompraModel& compra, std::function<void()> alTocar, QWidget* parent)
    : FilaDeLista(parent) {
    setObjectName(QStringLiteral("CompraListItem"));
    setProperty("compraId", compra.id);
    setTitulo(tituloDe(compra));
    agregarLinea(subtituloDe(compra));
    setFinal(pesosPlano(compra.total));
    if (compra.estaAnulada()) {
        m_anulada = etiquetaDeTema(QStringLiteral("Anulada"), AppFonts::estilo(Texto::pequeno),
                                   AppTheme::Rol::textoDeError, nullptr, "anulada");
        agregarBajoElFinal(m_anulada);
    }
    setAccion(std::move(alTocar));
}

QString CompraListItem::tituloDe(const CompraModel& compra) {
    return compra.proveedorNombre ? *compra.proveedorNombre : QStringLiteral("Compra");
}

// The date and payment parts are always present, which keeps their positions fixed: a card
// purchase with neither a valid date nor an invoice gives "- · Tarjeta".
QString CompraListItem::subtituloDe(const CompraModel& compra) {
    QStringList partes;
    partes << (compra.createdAt && compra.createdAt->isValid()
                   ? compra.createdAt->toString(QStringLiteral("dd/MM/yyyy"))
                   : QStringLiteral("-"));
    partes << etiquetaDePago(compra.formaPago);
    // An empty invoice number counts as absent, so no bare "Fact. " is left at the end.
    if (compra.numeroFactura && !compra.numeroFactura->isEmpty())
        partes << QStringLiteral("Fact. ") + *compra.numeroFactura;
    return partes.join(QStringLiteral(" · "));
}

QString CompraListItem::etiquetaDePago(const QString& codigo) {
    if (codigo == QLatin1String("efectivo")) return QStringLiteral("Efectivo");
    if (codigo == QLatin1String("tarjeta")) return QStringLiteral("Tarjeta");
    if (codigo == QLatin1String("cuenta_corriente")) return QStringLiteral("Cuenta corriente");
    return codigo;
}
