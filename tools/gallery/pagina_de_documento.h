#pragma once
// A page of a PDF document as an image on a grey page, as the documents' entries show them: the scale fitting
// the window's height (a roll: its width at twice the size, scrolled).
#include "core/widgets/disposicion.h"

#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QScrollArea>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <QWidget>

namespace gallery {

inline QWidget* paginaDeDocumento(const QByteArray& pdf, QWidget* ventana, bool rollo, int numero = 0) {
    QImage imagen;
    QTemporaryFile archivo;
    if (archivo.open()) {
        archivo.write(pdf);
        archivo.close();
        QPdfDocument doc;
        if (doc.load(archivo.fileName()) == QPdfDocument::Error::None && doc.pageCount() > numero) {
            const QSizeF puntos = doc.pagePointSize(numero);
            const qreal escala = rollo ? 2.0 : (ventana->height() - 40) / puntos.height();
            imagen = doc.render(numero, (puntos * escala).toSize());
        }
    }
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("documento"));
    auto* capa = columnaSinMargenes(pagina);
    auto* scroll = new QScrollArea(pagina);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* hoja = new QLabel;
    QImage conFondo(imagen.size(), QImage::Format_RGB32);
    conFondo.fill(Qt::white);
    {
        QPainter p(&conFondo);
        p.drawImage(0, 0, imagen);
    }
    hoja->setPixmap(QPixmap::fromImage(conFondo));
    hoja->setContentsMargins(0, 20, 0, 20);
    scroll->setWidget(hoja);
    capa->addWidget(scroll);
    return pagina;
}

}  // namespace gallery
