/*
 * Checks that what widgets draw with comes from the fonts the program registered itself. The
 * families behind the registered font ids are gathered into one set first, and a small page then
 * puts a label, a heading, a button and an icon through the normal style path. The page is shown
 * before its fonts are read, because fonts given by the application style are settled when a
 * widget is polished.
 */
#include "core/theme/app_fonts.h"

#include "core/widgets/material_icon.h"
#include "core/widgets/ui_fixture.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

using ui_test::UiTest;

class AppFontsTest : public UiTest {};

// The system may offer families of the same names (Linux has both, and wine shows Linux's fonts to Windows
// programs; Windows itself has neither): what the widgets draw with has to be what the program registered
// from its own assets.
TEST_F(AppFontsTest, LosTextosYLosIconosUsanLasFuentesDeLosAssets) {
    QSet<QString> registradas;
    for (const int id : AppFonts::registeredFontIds())
        for (const QString& f : QFontDatabase::applicationFontFamilies(id)) registradas.insert(f);
    EXPECT_TRUE(AppFonts::loadedFromAssets());
    EXPECT_TRUE(registradas.contains(AppFonts::family)) << registradas.values().join(u',').toStdString();
    EXPECT_TRUE(registradas.contains(AppFonts::materialIconsFamily())) << registradas.values().join(u',').toStdString();

    QWidget pagina;
    auto* columna = new QVBoxLayout(&pagina);
    auto* texto = new QLabel(QStringLiteral("Ingresar"));
    auto* titulo = new QLabel(QStringLiteral("Ventas"));
    titulo->setFont(AppFonts::estilo(Texto::tituloFuerte));
    auto* boton = new QPushButton(QStringLiteral("Cobrar"));
    auto* icono = new QLabel(textoIconoMaterial(QStringLiteral("search")));
    icono->setFont(fuenteIconos(24));
    for (QWidget* w : {static_cast<QWidget*>(texto), static_cast<QWidget*>(titulo), static_cast<QWidget*>(boton),
                       static_cast<QWidget*>(icono)})
        columna->addWidget(w);
    pagina.show();
    testing_support::procesarEventos();

    // Only the heading expects bold, since it was given the strong title style; the plain label
    // and the button take whatever the application gives them.
    const struct {
        const char* nombre;
        QWidget* widget;
        QString familia;
        bool negrita;
    } casos[] = {
        {"texto", texto, AppFonts::family, false},
        {"titulo", titulo, AppFonts::family, true},
        {"boton", boton, AppFonts::family, false},
        {"icono", icono, AppFonts::materialIconsFamily(), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // QFontInfo reports the font that was really matched, while QFont::family() would only
        // echo the requested name and hide a substitution.
        const QFontInfo info(c.widget->font());
        EXPECT_EQ(info.family(), c.familia);
        EXPECT_TRUE(registradas.contains(info.family()));
        EXPECT_EQ(info.bold(), c.negrita);
    }
    // An icon label with no text would still pass the font checks above.
    EXPECT_FALSE(icono->text().isEmpty());
}

}  // namespace
