#include "screens/comun/detalle_de_documento.h"

#include "core/formato/dinero.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/etiqueta_de_tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace detalle_de_documento {

using R = AppTheme::Rol;

QWidget* lienzo(int anchoMaximo, int margen, QVBoxLayout*& columna) {
    auto* fondo = new QWidget;
    auto* centro = new QHBoxLayout(fondo);
    centro->setContentsMargins(margen, margen, margen, margen);
    auto* contenido = new QWidget;
    contenido->setObjectName(QStringLiteral("contenido"));
    contenido->setMaximumWidth(anchoMaximo);
    centro->addWidget(contenido);
    columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addStretch(1);
    return fondo;
}

void reemplazar(QVBoxLayout* columna, QWidget*& actual, QWidget* nuevo) {
    if (actual) {
        delete columna->replaceWidget(actual, nuevo);
        delete actual;
    } else {
        columna->insertWidget(0, nuevo);
    }
    actual = nuevo;
}

QLabel* texto(const QString& t, Texto estilo, R rol, const char* nombre) {
    QLabel* l = etiquetaDeTema(t, AppFonts::estilo(estilo), rol, nullptr, nombre);
    l->setWordWrap(true);
    return l;
}

QWidget* linea(const char* nombre, const QString& descripcion, qint64 cantidad, qint64 precioUnitario, qint64 subtotal) {
    auto* fila = new QWidget;
    fila->setObjectName(QString::fromLatin1(nombre));
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, Espacio::s, 0, Espacio::s);
    h->setSpacing(Espacio::l);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(Espacio::fino);
    textos->addWidget(texto(descripcion, Texto::lectura, R::textoPrincipal, "titulo"));
    textos->addWidget(texto(QString::number(cantidad) + QStringLiteral(" x $") + montoPlano(precioUnitario), Texto::detalle,
                            R::textoSecundario, "subtitulo"));
    h->addLayout(textos, 1);
    h->addWidget(etiquetaDeTema(pesosPlano(subtotal), AppFonts::estilo(Texto::lectura), R::textoPrincipal, nullptr, "subtotal"));
    return fila;
}

QWidget* filaTotal(qint64 total, Texto estiloMonto) {
    auto* fila = new QWidget;
    fila->setObjectName(QStringLiteral("filaTotal"));
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, Espacio::xs, 0, Espacio::xs);
    h->addWidget(etiquetaDeTema(QStringLiteral("Total"), AppFonts::estilo(Texto::subtitulo), R::textoPrincipal, nullptr,
                                "etiqueta"),
                 1);
    h->addWidget(etiquetaDeTema(pesosPlano(total), AppFonts::estilo(estiloMonto), R::textoPrincipal, nullptr, "monto"));
    return fila;
}

}  // namespace detalle_de_documento
