/*
 * Adds a title and a wrapping subtitle to a row that the caller is still building, and hands back
 * both labels so that the caller can keep them.
 */
#include "screens/comun/textos_de_fila.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/etiqueta_de_tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TextosDeFila agregarTextosDeFila(QHBoxLayout* fila, const QString& titulo, const QString& subtitulo, QWidget* padre) {
    auto* textos = new QVBoxLayout;
    textos->setSpacing(Espacio::fino);
    TextosDeFila t;
    t.titulo =
        etiquetaDeTema(titulo, AppFonts::estilo(Texto::destacado), AppTheme::Rol::textoPrincipal, padre, "titulo");
    textos->addWidget(t.titulo);
    t.subtitulo =
        etiquetaDeTema(subtitulo, AppFonts::estilo(Texto::cuerpo), AppTheme::Rol::textoSecundario, padre, "subtitulo");
    t.subtitulo->setWordWrap(true);
    textos->addWidget(t.subtitulo);
    // The column has no owner until this call gives it to `fila`. What the caller adds next with
    // no stretch lands to its right.
    fila->addLayout(textos, 1);
    return t;
}
