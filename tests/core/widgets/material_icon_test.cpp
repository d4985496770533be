/*
 * Draws icons by name and judges them by their pixels: a helper reduces an image to the rectangle
 * its visible ink covers, and the tests look at that rectangle, at exact colours and at opacity.
 * The set-up inherited from the shared fixture has to run first, since it sets the asset folder
 * and installs the theme.
 */
#include "core/widgets/material_icon.h"

#include "core/widgets/ui_fixture.h"

namespace {

using ui_test::UiTest;

class MaterialIconTest : public UiTest {};

// The union starts from a null rectangle, so an image with no pixel above alpha 40 gives a null
// one back. The threshold leaves out the faintest antialiased edges.
QRect tinta(const QImage& img) {
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 40) r |= QRect(x, y, 1, 1);
    return r;
}

// A name drawn as plain text would run off both sides of a square; a glyph sits inside it.
TEST_F(MaterialIconTest, LosNombresSeDibujanComoGlifos) {
    for (const QString& nombre : {QStringLiteral("shopping_cart"), QStringLiteral("visibility_off"),
                                  QStringLiteral("notifications"), QStringLiteral("home")}) {
        SCOPED_TRACE(nombre.toStdString());
        EXPECT_FALSE(textoIconoMaterial(nombre).isEmpty());
        const QImage img = pixmapMaterial(nombre, Qt::black, 48).toImage().convertToFormat(QImage::Format_ARGB32);
        const QRect r = tinta(img);
        ASSERT_FALSE(r.isNull());
        // Columns run from 0 to 47 and QRect::right() is the last one covered, so ink in column 0
        // or 47 means the drawing reached a side.
        EXPECT_GT(r.left(), 0);
        EXPECT_LT(r.right(), 47);
        EXPECT_GT(r.width(), 20);
        EXPECT_GT(r.height(), 20);
    }
    // Different names, different glyphs.
    EXPECT_NE(pixmapMaterial(QStringLiteral("home"), Qt::black, 24).toImage(),
              pixmapMaterial(QStringLiteral("shopping_cart"), Qt::black, 24).toImage());
}

TEST_F(MaterialIconTest, IconoEnColorYTamanoPedidos) {
    const QIcon icono = iconoMaterial(QStringLiteral("shopping_cart"), QColor(0xFF1F7A72), 24);
    ASSERT_FALSE(icono.isNull());
    const QImage img = icono.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(img.size(), QSize(32, 32));
    bool teal = false;
    // One exact, opaque pixel is enough: edges blend with the transparent background, the inside
    // of a stroke does not.
    for (int y = 0; y < 32 && !teal; ++y)
        for (int x = 0; x < 32 && !teal; ++x) teal = img.pixel(x, y) == 0xFF1F7A72;
    EXPECT_TRUE(teal);
    // Disabled: the same glyph, faded.
    const QImage apagado =
        icono.pixmap(QSize(32, 32), QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
    int maxAlfa = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) maxAlfa = qMax(maxAlfa, qAlpha(apagado.pixel(x, y)));
    // The lower bound matters as much as the upper: an empty pixmap would have a maximum of 0 and
    // pass as faded.
    EXPECT_LT(maxAlfa, 120);
    EXPECT_GT(maxAlfa, 60);
}

TEST_F(MaterialIconTest, NombreDesconocido) {
    EXPECT_TRUE(textoIconoMaterial(QStringLiteral("no_existe_este_icono")).isEmpty());
    EXPECT_TRUE(iconoMaterial(QStringLiteral("no_existe_este_icono")).isNull());
    EXPECT_TRUE(pixmapMaterial(QStringLiteral("no_existe_este_icono"), Qt::black, 24).isNull());
}

}  // namespace
