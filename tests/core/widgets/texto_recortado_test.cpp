// The cut line of text: a text far longer than any width is measured and cut on its beginning only,
// while the widget keeps it whole.
#include "core/widgets/texto_recortado.h"

#include "core/widgets/ui_fixture.h"

#include <QFontMetrics>

namespace {

class TextoRecortadoTest : public ui_test::UiTest {};

QString repetido(const QString& pieza, qsizetype largo) {
    QString texto;
    texto.reserve(largo + pieza.size());
    while (texto.size() < largo) texto += pieza;
    return texto;
}

TEST_F(TextoRecortadoTest, unTextoEnormeSeMideYSeCortaSoloPorSuComienzo) {
    struct Caso {
        const char* nombre;
        QString pieza;
    };
    const Caso casos[] = {
        {"roles", QStringLiteral("Rol, ")},
        // Characters outside the basic plane: the beginning is never cut between the two halves of one.
        {"emoji", QStringLiteral("\U0001F436 ")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both far wider than any screen; the shorter is the beginning of the longer.
        const QString largo = repetido(c.pieza, 20'000);
        const QString enorme = repetido(c.pieza, 400'000);
        TextoRecortado a(largo, QFont(), Qt::black);
        TextoRecortado b(enorme, QFont(), Qt::black);
        EXPECT_EQ(b.text(), enorme) << "the whole text stays for whoever reads it";
        EXPECT_EQ(b.sizeHint(), a.sizeHint());
        EXPECT_LT(b.sizeHint().width(), 100'000);
        EXPECT_TRUE(b.accessibleName() == a.accessibleName());
        EXPECT_LT(b.accessibleName().size(), 20'000);
        EXPECT_TRUE(b.accessibleName().isValidUtf16());
        b.resize(300, b.sizeHint().height());
        a.resize(b.size());
        EXPECT_TRUE(b.textoVisible() == a.textoVisible());
        EXPECT_TRUE(b.textoVisible().endsWith(QChar(0x2026))) << b.textoVisible().toStdString();
        EXPECT_FALSE(b.grab().isNull());
    }
}

TEST_F(TextoRecortadoTest, unTextoCortoSeMideEnteroYSeMuestraSinCorte) {
    const QString texto = QStringLiteral("Administrador, Cajero");
    TextoRecortado t(texto, QFont(), Qt::black);
    EXPECT_EQ(t.sizeHint().width(), QFontMetrics(t.font()).horizontalAdvance(texto) + 1);
    EXPECT_EQ(t.accessibleName(), texto);
    t.resize(t.sizeHint());
    EXPECT_EQ(t.textoVisible(), texto);
}

}  // namespace
