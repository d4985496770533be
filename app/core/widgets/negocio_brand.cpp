/*
 * Stacks the application icon over the product's title in a column without margins, both scaled
 * from the size given to the constructor.
 */
#include "core/widgets/negocio_brand.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/asset_image.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/fitted_label.h"

#include <QVBoxLayout>

namespace {
const QString kTitulo = QStringLiteral("Morvantel");
}

NegocioBrand::NegocioBrand(int size, QWidget* parent) : QWidget(parent), m_tamano(size) {
    auto* col = columnaSinMargenes(this);

    // The default size of 112 asks for an icon of 202, a gap of 28 and a title font of 51.52.
    m_icono = new AssetImage(QStringLiteral("assets/images/icono_app.png"), qRound(1.8 * size), this);
    m_icono->setAccessibleName(kTitulo);
    col->addWidget(m_icono, 0, Qt::AlignHCenter);
    col->addSpacing(qRound(0.25 * size));

    m_titulo = new FittedLabel(kTitulo, AppFonts::font(0.46 * size), AppColors::color(AppColors::white), this);
    col->addWidget(m_titulo);

    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}
