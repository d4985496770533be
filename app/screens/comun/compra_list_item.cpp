#include "screens/comun/compra_list_item.h"

#include "core/formato/dinero.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/etiqueta_de_tema.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

CompraListItem::CompraListItem(const CompraModel& compra, std::function<void()> alTocar, QWidget* parent)
    : FilaDeLista(parent), m_compra(compra) {
    setObjectName(QStringLiteral("CompraListItem"));
    setProperty("compraId", compra.id);
    setTitulo(tituloDe(compra));
    agregarLinea(subtituloDe(compra));

    // The total and, under it, the cancelled mark: right-aligned at the end of the row.
    auto* final = new QWidget;
    final->setObjectName(QStringLiteral("finalDeCompra"));
    auto* col = new QVBoxLayout(final);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Espacio::fino);
    QLabel* total = etiquetaDeTema(pesosPlano(compra.total), AppFonts::estilo(Texto::lecturaFuerte),
                                   AppTheme::Rol::textoPrincipal, final, "total");
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    col->addWidget(total);
    if (compra.estaAnulada()) {
        QLabel* anulada = etiquetaDeTema(QStringLiteral("Anulada"), AppFonts::estilo(Texto::pequeno),
                                         AppTheme::Rol::textoDeError, final, "anulada");
        anulada->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        col->addWidget(anulada);
    }
    final->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout()->addWidget(final);
    setAccion(std::move(alTocar));
}

QString CompraListItem::tituloDe(const CompraModel& compra) {
    return compra.proveedorNombre && !compra.proveedorNombre->isEmpty() ? *compra.proveedorNombre
                                                                        : QStringLiteral("Compra");
}

QString CompraListItem::subtituloDe(const CompraModel& compra) {
    QStringList partes;
    partes << (compra.createdAt && compra.createdAt->isValid() ? compra.createdAt->toString(QStringLiteral("dd/MM/yyyy"))
                                                               : QStringLiteral("-"));
    partes << etiquetaFormaPagoCompra(compra.formaPago);
    if (compra.numeroFactura && !compra.numeroFactura->isEmpty())
        partes << QStringLiteral("Fact. ") + *compra.numeroFactura;
    return partes.join(QStringLiteral(" · "));
}

QString CompraListItem::etiquetaFormaPagoCompra(const QString& codigo) {
    if (codigo == QLatin1String("efectivo")) return QStringLiteral("Efectivo");
    if (codigo == QLatin1String("tarjeta")) return QStringLiteral("Tarjeta");
    if (codigo == QLatin1String("cuenta_corriente")) return QStringLiteral("Cuenta corriente");
    return codigo;
}
