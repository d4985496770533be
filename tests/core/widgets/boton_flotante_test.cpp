#include "core/widgets/boton_flotante.h"

#include "core/theme/app_theme.h"
#include "core/widgets/ui_fixture.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

using ui_test::UiTest;

class BotonFlotanteTest : public UiTest {};

TEST_F(BotonFlotanteTest, ElExtendidoMuestraSuEtiquetaYEsTanAltoComoElRedondo) {
    BotonFlotante redondo(QStringLiteral("add"), QStringLiteral("Nuevo artículo"));
    BotonFlotante* extendido =
        BotonFlotante::extendido(QStringLiteral("tune"), QStringLiteral("Ajustar stock"), "ajustarStock");
    std::unique_ptr<BotonFlotante> dueno(extendido);

    EXPECT_TRUE(redondo.text().isEmpty());
    EXPECT_EQ(redondo.toolTip(), "Nuevo artículo");
    EXPECT_EQ(redondo.size(), QSize(56, 56));

    EXPECT_TRUE(extendido->esExtendido());
    EXPECT_EQ(extendido->objectName(), "ajustarStock");
    EXPECT_EQ(extendido->text(), "Ajustar stock");
    EXPECT_EQ(extendido->accessibleName(), "Ajustar stock");
    EXPECT_TRUE(extendido->toolTip().isEmpty());  // the label already says it
    EXPECT_EQ(extendido->height(), 56);
    EXPECT_GT(extendido->width(), extendido->fontMetrics().horizontalAdvance(extendido->text()) + 56);

    // The pill is filled at its middle left, where a round button of its height would already be past its edge
    // (teal, or the title colour under the pointer).
    extendido->show();
    testing_support::procesarEventos();
    const QColor borde = ui_test::captura(extendido).pixelColor(6, 28);
    EXPECT_TRUE(borde == AppTheme::color(extendido, AppTheme::Color::primario) ||
                borde == AppTheme::color(extendido, AppTheme::Color::titulo))
        << borde.name().toStdString();
}

// Over a page without a frame the button keeps to the bottom right corner as the page changes size, above what
// the page adds after it, and a hidden one stays hidden.
TEST_F(BotonFlotanteTest, SobreUnaPaginaSeQuedaEnLaEsquinaDeAbajo) {
    QWidget pagina;
    pagina.resize(600, 400);
    BotonFlotante* boton =
        BotonFlotante::extendido(QStringLiteral("add"), QStringLiteral("Nueva consulta"), "nuevaConsulta");
    boton->flotarSobre(&pagina);
    auto* encima = new QLabel(QStringLiteral("contenido"), &pagina);
    encima->setGeometry(pagina.rect());
    pagina.show();
    testing_support::procesarEventos();

    EXPECT_EQ(boton->parentWidget(), &pagina);
    EXPECT_EQ(boton->geometry().bottomRight(), QPoint(600 - 16 - 1, 400 - 16 - 1));
    EXPECT_EQ(pagina.childAt(boton->geometry().center()), boton);

    pagina.resize(900, 700);
    testing_support::procesarEventos();
    EXPECT_EQ(boton->geometry().bottomRight(), QPoint(900 - 16 - 1, 700 - 16 - 1));

    QSignalSpy toques(boton, &QPushButton::clicked);
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_EQ(toques.count(), 1);

    boton->hide();
    pagina.resize(700, 500);
    testing_support::procesarEventos();
    EXPECT_FALSE(boton->isVisible());
    EXPECT_EQ(boton->geometry().bottomRight(), QPoint(700 - 16 - 1, 500 - 16 - 1));
}

// The theme's least size for buttons does not reach a painted one: the round button stays a 56 circle.
TEST_F(BotonFlotanteTest, ElRedondoSigueRedondoConElTemaAplicado) {
    QWidget pagina;
    pagina.resize(600, 400);
    auto* boton = new BotonFlotante(QStringLiteral("add"), QStringLiteral("Nuevo artículo"));
    boton->flotarSobre(&pagina);
    pagina.show();
    testing_support::procesarEventos();
    EXPECT_EQ(boton->geometry(), QRect(600 - 16 - 56, 400 - 16 - 56, 56, 56));
}

}  // namespace
