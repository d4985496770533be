/*
 * Builds a placeholder page with a single centred label as the body of the section frame; it
 * watches no provider and keeps no state beyond the frame pointer.
 */
#include "screens/comun/pagina_pendiente.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/comun/marco/sesion_navegacion.h"

#include <QLabel>

QString PaginaPendiente::textoPendiente() { return QStringLiteral("Esta página todavía no está disponible."); }

PaginaPendiente::PaginaPendiente(const Datos& datos, QWidget* parent) : Screen(parent) {
    setObjectName(datos.objectName);
    m_marco = new AppScaffold(this, datos.titulo, datos.seccion);
    auto* texto = new QLabel(textoPendiente());
    texto->setObjectName(QStringLiteral("pendiente"));
    texto->setFont(AppFonts::estilo(Texto::lectura));
    texto->setAlignment(Qt::AlignCenter);
    AppTheme::aplicarRol(texto, AppTheme::Rol::textoSecundario);
    m_marco->setCuerpo(texto);
    // Optional here, whereas PaginaDeLista applies the rule to each page it builds.
    if (datos.reglaDeSesionCerrada) aplicarReglaDeSesionCerrada(this);
}
