/*
 * Builds one credit-note row entirely in the constructor: a stretching column with the heading and
 * the date line on the left, the amount on the right. The row keeps its three labels and not the
 * note, so a changed note needs a new row.
 */
#include "screens/notas_credito/nota_credito_list_item.h"

#include "core/formato/dinero.h"
#include "core/formato/fechas.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/etiqueta_de_tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

NotaCreditoListItem::NotaCreditoListItem(const NotaCreditoModel& nota, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NotaCreditoListItem"));
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(16, 10, 16, 10);
    fila->setSpacing(Espacio::l);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(Espacio::fino);

    // A note without a sale number still gets its heading, ending in "venta #-".
    const QString venta = nota.ventaNumero ? QString::number(*nota.ventaNumero) : QStringLiteral("-");
    m_titulo =
        etiquetaDeTema(QStringLiteral("NC #") + QString::number(nota.numero) + QStringLiteral(" — venta #") + venta,
                       AppFonts::estilo(Texto::lectura), AppTheme::Rol::textoPrincipal, this, "titulo");
    textos->addWidget(m_titulo);
    // The time is already in the machine's zone: its own day, month and year.
    const QString fecha =
        nota.createdAt && nota.createdAt->isValid() ? fechaCorta(*nota.createdAt) : QStringLiteral("-");
    m_subtitulo = etiquetaDeTema(fecha + QStringLiteral(" · ") + nota.motivo, AppFonts::estilo(Texto::detalle),
                                 AppTheme::Rol::textoSecundario, this, "subtitulo");
    // Wrapping lets a long reason grow the row downwards.
    m_subtitulo->setWordWrap(true);
    textos->addWidget(m_subtitulo);
    fila->addLayout(textos, 1);

    // The minus is text put before the formatted amount; the total itself is not negated.
    m_total = etiquetaDeTema(QStringLiteral("-") + pesosPlano(nota.total), AppFonts::estilo(Texto::lecturaFuerte),
                             AppTheme::Rol::textoPrincipal, this, "total");
    fila->addWidget(m_total);
}
