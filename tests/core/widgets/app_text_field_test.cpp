/*
 * Drives a labelled text field through its inner QLineEdit and reads back text, input hints,
 * focus, geometry and painted pixels. Each test fills an Options value, passes it to the fixture
 * to be built and stacked in one window, and shows that window before measuring. Tests that depend
 * on focus show the window as the active one, because a widget in an inactive window does not
 * receive it.
 */
#include "core/widgets/app_text_field.h"

#include "core/theme/app_colors.h"
#include "core/widgets/ui_fixture.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using ui_test::UiTest;

// The column belongs to `ventana`, and so do the fields added to it; they are destroyed with the
// window after the test body ends.
class AppTextFieldTest : public UiTest {
protected:
    // Runs before each test body, so `col` is set by the time `agregar` uses it.
    void SetUp() override {
        ventana.resize(360, 300);
        col = new QVBoxLayout(&ventana);
    }
    // Takes the options by value and moves them on. Callers move theirs in as well, so they must
    // not read them afterwards.
    AppTextField* agregar(AppTextField::Options o) {
        auto* f = new AppTextField(std::move(o));
        col->addWidget(f);
        return f;
    }

    QWidget ventana;
    QVBoxLayout* col = nullptr;
};

TEST_F(AppTextFieldTest, OcultoMuestraPuntosYGuardaElTexto) {
    AppTextField::Options o;
    o.label = QStringLiteral("Contraseña");
    o.obscured = true;
    auto* f = agregar(std::move(o));
    ventana.show();
    testing_support::procesarEventos();
    f->setText(QStringLiteral("abc1"));
    EXPECT_EQ(f->text(), QStringLiteral("abc1"));
    // Four typed characters give four U+2022 bullets, while text() still returns what was set.
    EXPECT_EQ(f->lineEdit()->displayText(), QString(4, QChar(0x2022)));
    EXPECT_TRUE(f->lineEdit()->inputMethodHints() & Qt::ImhNoPredictiveText);
    EXPECT_TRUE(f->lineEdit()->inputMethodHints() & Qt::ImhSensitiveData);

    f->setObscured(false);
    EXPECT_EQ(f->lineEdit()->displayText(), QStringLiteral("abc1"));
    // Revealing the text lifts the sensitive-data hint but leaves prediction off, so the two hints
    // have to be handled separately.
    EXPECT_FALSE(f->lineEdit()->inputMethodHints() & Qt::ImhSensitiveData);
    EXPECT_TRUE(f->lineEdit()->inputMethodHints() & Qt::ImhNoPredictiveText);
}

TEST_F(AppTextFieldTest, ErrorDeHastaTresLineasDebajoDelCampo) {
    AppTextField::Options o;
    o.label = QStringLiteral("Email");
    auto* f = agregar(std::move(o));
    ventana.show();
    testing_support::procesarEventos();
    // The height without an error is the reference for the growth below and for the return to it
    // at the end.
    const int sinError = f->heightForWidth(300);

    f->setText(QStringLiteral("ana@"));
    f->setErrorText(QStringLiteral("El email no es válido."));
    testing_support::procesarEventos();
    EXPECT_EQ(f->errorLineCount(), 1);
    EXPECT_GT(f->heightForWidth(300), sinError);
    EXPECT_EQ(f->text(), QStringLiteral("ana@"));  // an error never touches the typed text

    QString largo;
    // 40 copies of a 23-character phrase make 920 characters, far more than three lines hold at
    // this width.
    for (int i = 0; i < 40; ++i) largo += QStringLiteral("mensaje largo de error ");
    f->setErrorText(largo);
    testing_support::procesarEventos();
    EXPECT_EQ(f->errorLineCount(), 3);
    const int tresLineas = f->heightForWidth(300);
    f->setErrorText(largo + largo);
    // Twice the text must not add height, since the message is already at its limit of three
    // lines.
    EXPECT_EQ(f->heightForWidth(300), tresLineas);

    // The error shows in the error colour under the box.
    const QImage img = ui_test::captura(f);
    bool hayRojo = false;
    // Starts at row 66 to leave the box itself out of the search; both loops stop at the first
    // match.
    for (int y = 66; y < img.height() && !hayRojo; ++y)
        for (int x = 0; x < img.width() && !hayRojo; ++x) {
            const QColor c = img.pixelColor(x, y);
            // The bounds are loose because smoothed letter edges blend with the background. A
            // pixel of 200, 60, 70 counts, white fails on green and dark text fails on red.
            hayRojo = c.red() > 180 && c.green() < 140 && c.blue() < 150;
        }
    EXPECT_TRUE(hayRojo);

    // An empty message removes the error and gives its space back.
    f->setErrorText({});
    EXPECT_EQ(f->heightForWidth(300), sinError);
}

TEST_F(AppTextFieldTest, EnterEnviaYPasaAlSiguienteOTermina) {
    QString enviado;
    AppTextField::Options a;
    a.label = QStringLiteral("Email");
    a.keyboardType = AppTextField::KeyboardType::email;
    a.keyboardAction = AppTextField::KeyboardAction::next;
    auto* email = agregar(std::move(a));
    AppTextField::Options b;
    b.label = QStringLiteral("Contraseña");
    b.obscured = true;
    b.onSubmitted = [&](const QString& t) { enviado = t; };
    auto* clave = agregar(std::move(b));
    ui_test::mostrarActiva(&ventana);

    email->lineEdit()->setFocus();
    QTest::keyClicks(email->lineEdit(), QStringLiteral("ana@x.com"));
    QTest::keyClick(email->lineEdit(), Qt::Key_Return);
    // The first field asks for `next`, so Return hands the focus to the field added after it.
    EXPECT_TRUE(clave->lineEdit()->hasFocus());
    EXPECT_TRUE(email->lineEdit()->inputMethodHints() & Qt::ImhEmailCharactersOnly);

    QTest::keyClicks(clave->lineEdit(), QStringLiteral("secreta"));
    QTest::keyClick(clave->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(enviado, QStringLiteral("secreta"));
    // The second field sets no keyboard action: Return calls onSubmitted with the text, and the
    // field then gives up the focus.
    EXPECT_FALSE(clave->lineEdit()->hasFocus());
    EXPECT_EQ(email->text(), QStringLiteral("ana@x.com"));
}

TEST_F(AppTextFieldTest, EtiquetaFlotanteYControlFinal) {
    AppTextField::Options o;
    o.label = QStringLiteral("Contraseña");
    auto* ojo = new QToolButton;
    o.trailing = ojo;
    auto* f = agregar(std::move(o));
    auto* otro = new QLineEdit;
    col->addWidget(otro);
    ui_test::mostrarActiva(&ventana);

    // Focus goes elsewhere first, so the label is seen at rest in an empty field. It then floats
    // for focus alone and, once focus has left again, for text alone.
    otro->setFocus();
    EXPECT_FALSE(f->labelFloating());
    f->lineEdit()->setFocus();
    EXPECT_TRUE(f->labelFloating());
    otro->setFocus();
    f->setText(QStringLiteral("x"));
    EXPECT_TRUE(f->labelFloating());

    // The trailing control sits at the end of the box, clear of the text.
    EXPECT_EQ(ojo->parentWidget(), f);
    // QRect::right() is the last column inside the rectangle, so a left edge greater than it means
    // the two do not overlap.
    EXPECT_GT(ojo->geometry().left(), f->lineEdit()->geometry().right());
    EXPECT_LE(ojo->geometry().right(), f->width());
}

// A trailing control set later, while the field is shown or while it is hidden, shows with the field at the
// end of its box.
TEST_F(AppTextFieldTest, ControlFinalPuestoDespues) {
    AppTextField::Options o;
    o.label = QStringLiteral("Contraseña");
    auto* f = agregar(std::move(o));
    ui_test::mostrarActiva(&ventana);
    // The second round replaces the control of the first while the field is hidden. Each round
    // touches only the button it has just created.
    for (const bool oculto : {false, true}) {
        SCOPED_TRACE(oculto ? "hidden" : "shown");
        if (oculto) f->hide();
        auto* ojo = new QToolButton;
        f->setTrailing(ojo);
        f->show();
        testing_support::procesarEventos();
        EXPECT_TRUE(ojo->isVisible());
        EXPECT_GT(ojo->geometry().left(), f->lineEdit()->geometry().right());
        EXPECT_LE(ojo->geometry().right(), f->width());
    }
}

TEST_F(AppTextFieldTest, EnPaginaOscuraElTextoEsBlancoYSinRelleno) {
    AppTheme::aplicarOscuro(&ventana);
    AppTextField::Options o;
    o.label = QStringLiteral("Email");
    auto* f = agregar(std::move(o));
    ventana.show();
    testing_support::procesarEventos();
    EXPECT_EQ(f->lineEdit()->palette().color(QPalette::Text), AppColors::color(AppColors::white));
    const QImage img = ui_test::captura(&ventana);
    // Near the right end of the box, away from the label and text at its start, so the pixel is
    // the box background.
    const QPoint dentro = f->mapTo(&ventana, QPoint(f->width() - 30, 8 + 28));
    EXPECT_EQ(img.pixelColor(dentro), AppColors::color(AppColors::darkPage));
}

}  // namespace
