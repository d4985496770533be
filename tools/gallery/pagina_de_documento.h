#pragma once
// A page of a document painted as the printer gets it, on a grey page, as the documents' entries show them: the
// scale fitting the window's height (a roll: its width at twice the size, scrolled).
#include "core/widgets/disposicion.h"
#include "documentos/paginas.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace gallery {

inline QWidget* paginaDeDocumento(const documentos::Documento& documento, QWidget* ventana, bool rollo,
                                  int numero = 0) {
    QImage imagen;
    if (numero < documento.paginas()) {
        const QSizeF puntos = documento.tamanoDePagina().size(QPageSize::Point);
        const qreal escala = rollo ? 2.0 : (ventana->height() - 40) / puntos.height();
        imagen = QImage((puntos * escala).toSize(), QImage::Format_RGB32);
        // At the documents' 72 dpi, as a printer is set to: the painter scales the page to the picture.
        constexpr qreal kPuntosPorMetro = 72 / 0.0254;
        imagen.setDotsPerMeterX(qRound(kPuntosPorMetro));
        imagen.setDotsPerMeterY(qRound(kPuntosPorMetro));
        imagen.fill(Qt::white);
        QPainter p(&imagen);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        p.scale(escala, escala);
        documento.pintarPagina(p, numero);
    }
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("documento"));
    auto* capa = columnaSinMargenes(pagina);
    auto* scroll = new QScrollArea(pagina);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* hoja = new QLabel;
    hoja->setPixmap(QPixmap::fromImage(imagen));
    hoja->setContentsMargins(0, 20, 0, 20);
    scroll->setWidget(hoja);
    capa->addWidget(scroll);
    return pagina;
}

}  // namespace gallery
