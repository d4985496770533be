// The labelled text field of the forms: one line (a unit, the numeric keyboard) or several that grow with the text
// up to their most lines, and the hint shown only while the field has the focus.
#include "core/widgets/campo_texto.h"

#include "core/widgets/ui_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

using ui_test::UiTest;

class CampoTextoTest : public UiTest {};

TEST_F(CampoTextoTest, DeUnaYDeVariasLineas) {
    QWidget ventana;
    ventana.resize(480, 640);
    auto* col = new QVBoxLayout(&ventana);
    auto* una = new CampoTexto(
        {.etiqueta = QStringLiteral("Peso"), .teclado = CampoTexto::Teclado::decimal, .sufijo = QStringLiteral("kg")});
    auto* varias = new CampoTexto(
        {.etiqueta = QStringLiteral("Anamnesis"), .ayuda = QStringLiteral("Qué cuenta el dueño"), .lineas = 3});
    col->addWidget(una);
    col->addWidget(varias);
    col->addStretch(1);
    ui_test::mostrarActiva(&ventana);

    ASSERT_NE(una->campo(), nullptr);
    EXPECT_FALSE(una->multilinea());
    EXPECT_EQ(una->lineasMaximas(), 1);
    EXPECT_EQ(una->findChild<QLabel*>(QStringLiteral("sufijo"))->text(), QStringLiteral("kg"));
    EXPECT_TRUE(una->campo()->lineEdit()->inputMethodHints() & Qt::ImhFormattedNumbersOnly);

    ASSERT_NE(varias->editor(), nullptr);
    EXPECT_EQ(varias->campo(), nullptr);
    EXPECT_EQ(varias->teclado(), std::nullopt);
    EXPECT_EQ(varias->lineasMaximas(), 7);
    EXPECT_EQ(varias->lineasVisibles(), 3);
    EXPECT_EQ(varias->findChild<QLabel*>(QStringLiteral("ayuda"))->text(), QStringLiteral("Qué cuenta el dueño"));
    const int altoEnReposo = varias->height();

    // Enter breaks the line; the field grows with its text up to four lines more, then scrolls.
    varias->editor()->setFocus();
    QTest::keyClicks(varias->editor(), QStringLiteral("Vomitos"));
    QTest::keyClick(varias->editor(), Qt::Key_Return);
    QTest::keyClicks(varias->editor(), QStringLiteral("desde ayer"));
    EXPECT_EQ(varias->text(), QStringLiteral("Vomitos\ndesde ayer"));
    varias->setText(QStringLiteral("1\n2\n3\n4\n5"));
    testing_support::procesarEventos();
    EXPECT_EQ(varias->lineasVisibles(), 5);
    EXPECT_GT(varias->height(), altoEnReposo);
    varias->setText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10"));
    testing_support::procesarEventos();
    EXPECT_EQ(varias->lineasVisibles(), 7);

    // Enter in a one-line field inserts nothing.
    una->campo()->lineEdit()->setFocus();
    QTest::keyClicks(una->campo()->lineEdit(), QStringLiteral("4,5"));
    QTest::keyClick(una->campo()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(una->text(), QStringLiteral("4,5"));
}

// A field told its most lines grows to those and no further; its hint shows while it has the focus, where the
// resting label would otherwise sit under it.
TEST_F(CampoTextoTest, LineasMaximasYPista) {
    QWidget ventana;
    ventana.resize(480, 480);
    auto* col = new QVBoxLayout(&ventana);
    auto* otro = new QLineEdit;
    auto* obs = new CampoTexto({.etiqueta = QStringLiteral("Observaciones (opcional)"),
                                .lineas = 2,
                                .pista = QStringLiteral("Forma de pago, plazo de entrega, garantía..."),
                                .lineasMaximas = 4});
    auto* lote = new CampoTexto({.etiqueta = QStringLiteral("Lote"), .pista = QStringLiteral("AR-0000")});
    col->addWidget(otro);
    col->addWidget(obs);
    col->addWidget(lote);
    col->addStretch(1);
    ui_test::mostrarActiva(&ventana);
    otro->setFocus();
    testing_support::procesarEventos();

    EXPECT_EQ(obs->lineasMaximas(), 4);
    EXPECT_EQ(obs->lineasVisibles(), 2);
    EXPECT_EQ(obs->editor()->placeholderText(), QString());
    obs->editor()->setFocus();
    testing_support::procesarEventos();
    EXPECT_EQ(obs->editor()->placeholderText(), QStringLiteral("Forma de pago, plazo de entrega, garantía..."));
    obs->setText(QStringLiteral("1\n2\n3"));
    testing_support::procesarEventos();
    EXPECT_EQ(obs->lineasVisibles(), 3);
    obs->setText(QStringLiteral("1\n2\n3\n4\n5\n6"));
    testing_support::procesarEventos();
    EXPECT_EQ(obs->lineasVisibles(), 4);
    otro->setFocus();
    testing_support::procesarEventos();
    EXPECT_EQ(obs->editor()->placeholderText(), QString());

    // One line: the hint is the text field's, the same way.
    EXPECT_EQ(lote->campo()->lineEdit()->placeholderText(), QString());
    lote->campo()->lineEdit()->setFocus();
    testing_support::procesarEventos();
    EXPECT_EQ(lote->campo()->lineEdit()->placeholderText(), QStringLiteral("AR-0000"));
}

}  // namespace
