#include "screens/home/home_screen.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "screens/login/sesion_navegacion.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

HomeScreen::HomeScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("HomeScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(32, 32, 32, 32);
    auto* titulo = new QLabel(QStringLiteral("Inicio"), this);
    titulo->setObjectName(QStringLiteral("titulo"));
    titulo->setFont(AppFonts::font(24, 700));
    AppTheme::aplicarRol(titulo, AppTheme::Rol::titulo);
    col->addWidget(titulo);
    col->addStretch(1);
    m_cerrarSesion = new QPushButton(QStringLiteral("Cerrar sesión"), this);
    m_cerrarSesion->setObjectName(QStringLiteral("cerrarSesion"));
    m_cerrarSesion->setProperty("variante", QStringLiteral("texto"));
    col->addWidget(m_cerrarSesion, 0, Qt::AlignLeft);
    connect(m_cerrarSesion, &QPushButton::clicked, this, [this] { lanzar(cerrarSesion(this)); });

    aplicarReglaDeSesionCerrada(this);
}
