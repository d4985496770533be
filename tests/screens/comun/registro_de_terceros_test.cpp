// The row shared by the customers and suppliers lists: how its subtitle is joined, when it carries the "Inactivo"
// chip, and what a tap does.
#include "screens/comun/registro_de_terceros.h"

#include "core/theme/app_theme.h"
#include "core/widgets/ui_fixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

namespace {

// Empty parts go before the separator is put in, so {"A", "", "C"} gets one " · " and {"", "B"}
// does not begin with one.
TEST(FilaDeTerceroTest, UnirPartesDejaFueraLasVacias) {
    EXPECT_EQ(FilaDeTercero::unirPartes({}), "");
    EXPECT_EQ(FilaDeTercero::unirPartes({"", ""}), "");
    EXPECT_EQ(FilaDeTercero::unirPartes({"A", "", "C"}), "A · C");
    EXPECT_EQ(FilaDeTercero::unirPartes({"", "B"}), "B");
}

class FilaDeTerceroUi : public ui_test::UiTest {};

TEST_F(FilaDeTerceroUi, ChipDelInactivoSubtituloVacioYToque) {
    int toques = 0;
    FilaDeTercero activa(QStringLiteral("Ana"), QString(), true, [&] { ++toques; });
    activa.resize(400, 60);
    activa.show();
    // An active row has no chip object at all, not a hidden one, so callers must test the pointer
    // before using it.
    EXPECT_EQ(activa.chipInactivo(), nullptr);
    EXPECT_EQ(activa.subtitulo(), "");
    EXPECT_FALSE(activa.findChild<QLabel*>(QStringLiteral("subtitulo"))->isVisible());
    EXPECT_TRUE(activa.tocable());
    activa.click();
    EXPECT_EQ(toques, 1);

    // The empty callback is what makes this row untappable; the row above got a lambda and is
    // tappable.
    FilaDeTercero inactiva(QStringLiteral("Ana"), QStringLiteral("Exento"), false, {});
    inactiva.resize(400, 60);
    inactiva.show();
    ASSERT_NE(inactiva.chipInactivo(), nullptr);
    EXPECT_TRUE(inactiva.chipInactivo()->isVisible());
    EXPECT_EQ(inactiva.chipInactivo()->texto(), "Inactivo");
    EXPECT_FALSE(inactiva.tocable());
    // Drawn in the theme's error colour.
    const QImage chip = inactiva.chipInactivo()->grab().toImage();
    const QColor error = AppTheme::color(&inactiva, AppTheme::Color::error);
    bool hayError = false;
    // One pixel of exactly the error colour is enough: the smoothed edges of text and shapes blend
    // with the background and would not compare equal.
    for (int y = 0; y < chip.height() && !hayError; ++y)
        for (int x = 0; x < chip.width() && !hayError; ++x) hayError = chip.pixelColor(x, y) == error;
    EXPECT_TRUE(hayError);
}

}  // namespace
