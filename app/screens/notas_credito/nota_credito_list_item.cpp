#include "screens/notas_credito/nota_credito_list_item.h"

#include "core/formato/dinero.h"
#include "core/formato/fechas.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* etiqueta(const QString& texto, const char* nombre, qreal px, int peso, AppTheme::Rol rol, QWidget* parent) {
    auto* l = new QLabel(texto, parent);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setFont(AppFonts::font(px, peso));
    l->setTextFormat(Qt::PlainText);
    AppTheme::aplicarRol(l, rol);
    return l;
}

}  // namespace

NotaCreditoListItem::NotaCreditoListItem(const NotaCreditoModel& nota, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NotaCreditoListItem"));
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(16, 10, 16, 10);
    fila->setSpacing(16);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);

    const QString venta = nota.ventaNumero ? QString::number(*nota.ventaNumero) : QStringLiteral("-");
    m_titulo = etiqueta(QStringLiteral("NC #") + QString::number(nota.numero) + QStringLiteral(" — venta #") + venta,
                        "titulo", 15, 400, AppTheme::Rol::textoPrincipal, this);
    textos->addWidget(m_titulo);
    // The time is already in the machine's zone: its own day, month and year.
    const QString fecha = nota.createdAt && nota.createdAt->isValid() ? fechaCorta(*nota.createdAt) : QStringLiteral("-");
    m_subtitulo = etiqueta(fecha + QStringLiteral(" · ") + nota.motivo, "subtitulo", 13, 400,
                           AppTheme::Rol::textoSecundario, this);
    m_subtitulo->setWordWrap(true);
    textos->addWidget(m_subtitulo);
    fila->addLayout(textos, 1);

    m_total = etiqueta(QStringLiteral("-") + pesosPlano(nota.total), "total", 15, 700, AppTheme::Rol::textoPrincipal, this);
    fila->addWidget(m_total);
}
