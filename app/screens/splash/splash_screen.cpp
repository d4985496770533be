#include "screens/splash/splash_screen.h"

#include "core/theme/app_theme.h"
#include "core/widgets/negocio_brand.h"

#include <QVBoxLayout>

SplashScreen::SplashScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SplashScreen"));
    AppTheme::aplicarOscuro(this);
    auto* capa = new QVBoxLayout(this);
    capa->addStretch();
    capa->addWidget(new NegocioBrand(112, this), 0, Qt::AlignHCenter);
    capa->addStretch();
}
