// The clinic field controls and value helpers: what each reader makes of a typed text, the WhatsApp digits of
// Argentine phones, which backend addresses may be opened, and the date and display controls in a window.
#include "screens/veterinaria/campos.h"

#include "veterinaria_fixture.h"

#include "core/widgets/selector_de_fecha.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

using namespace veterinaria_test;

// Checks how the clinic forms turn typed text into values and how their date and display controls
// behave in a window. The value tests run tables of input and expected result through plain
// functions, without a window; the loops go on after a miss, so each failure prints its input. The
// control tests put the widget on a page of a shown window first, because visibility and clicks
// depend on it. For numbers, either a comma or a point may mark the decimals but a text with both
// is refused, and a whole number beyond the 64-bit range, such as twenty nines, still reads as a
// decimal but not as an integer.
TEST(ValoresClinicos, NumerosEnterosTextosYFechas) {
    const struct {
        const char* texto;
        std::optional<double> numero;
        std::optional<qint64> entero;
    } casos[] = {
        {"38,5", 38.5, std::nullopt},
        {"12", 12.0, 12},
        {" 4,25 ", 4.25, std::nullopt},
        {"-3", -3.0, -3},
        {"+80", 80.0, 80},
        {".5", 0.5, std::nullopt},
        {"1e3", 1000.0, std::nullopt},
        {"1.234,5", std::nullopt, std::nullopt},
        {"38.5.1", std::nullopt, std::nullopt},
        {"80,5", 80.5, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"   ", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"1e400", std::nullopt, std::nullopt},
        {"0x1F", std::nullopt, std::nullopt},
        {"12 kg", std::nullopt, std::nullopt},
        {"99999999999999999999", 1e20, std::nullopt},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(numeroONull(QString::fromUtf8(c.texto)), c.numero) << c.texto;
        EXPECT_EQ(enteroONull(QString::fromUtf8(c.texto)), c.entero) << c.texto;
    }
    // Both ends are trimmed, line breaks included, and a text with nothing left becomes no value
    // instead of an empty string.
    EXPECT_EQ(textoONull(QStringLiteral("  rosadas \n")), QStringLiteral("rosadas"));
    EXPECT_EQ(textoONull(QStringLiteral(" \t ")), std::nullopt);
    EXPECT_EQ(fechaApi(std::nullopt), std::nullopt);
    // Month and day keep their leading zeros: year, month, day, joined by hyphens.
    EXPECT_EQ(fechaApi(QDate(2024, 7, 5)), QStringLiteral("2024-07-05"));
    EXPECT_EQ(fechaApi(QDate(2025, 3, 1)), QStringLiteral("2025-03-01"));
}

// Whatever isn't a digit is dropped, then one leading 0 and the mobile 15 after the area code. If
// ten digits remain, 549 goes in front: 0351 15 123-4567 becomes 351 1234567 and then
// 5493511234567. The area code may have two, three or four digits, so the place of the 15 varies.
// A number that already starts with 54 gains only the missing 9, and any other length gets a bare
// 54, as 12345 does.
TEST(ValoresClinicos, TelefonoParaWhatsapp) {
    const struct {
        const char* telefono;
        const char* digitos;
    } casos[] = {
        {"+54 9 11 1234-5678", "5491112345678"},
        {"011 15-1234-5678", "5491112345678"},
        {"0351 15 123-4567", "5493511234567"},
        {"2284 15 12-3456", "5492284123456"},
        {"11 1234-5678", "5491112345678"},
        {"54 11 1234 5678", "5491112345678"},
        {"12345", "5412345"},
        {"sin teléfono", "54"},
        {"", "54"},
        {"00 11 1234 5678", "5401112345678"},  // only one trunk zero goes
    };
    for (const auto& c : casos) {
        EXPECT_EQ(telefonoParaWhatsapp(QString::fromUtf8(c.telefono)), QString::fromUtf8(c.digitos)) << c.telefono;
    }
}

// Only https (with a host) opens; "whatsapp:" only where it is allowed; the address is kept as it was encoded.
TEST(ValoresClinicos, DireccionesQueSePuedenAbrir) {
    const struct {
        const char* direccion;
        // Whether the caller admits the whatsapp: scheme. The same address appears with both
        // values, and the flag does not open the way for javascript: or file: addresses.
        bool whatsapp;
        bool abre;
    } casos[] = {
        {"https://recetas.ejemplo.com/r/abc123", false, true},
        {"HTTPS://recetas.ejemplo.com/r/abc123", false, true},
        {"https://wa.me/5491112345678?text=Receta%20de%20Luna%3A%20https%3A%2F%2Fr.ej%2Fa", true, true},
        {"whatsapp://send?phone=5491112345678&text=Hola", true, true},
        {"whatsapp://send?phone=5491112345678&text=Hola", false, false},
        {"http://recetas.ejemplo.com/r/abc123", false, false},
        {"javascript:alert(1)", true, false},
        {"file:///etc/passwd", true, false},
        {"https:///sin-servidor", false, false},
        {"recetas.ejemplo.com/r/abc123", false, false},
        {"", true, false},
    };
    for (const auto& c : casos) {
        const std::optional<QUrl> url = direccionSegura(QString::fromUtf8(c.direccion), c.whatsapp);
        // The scheme is matched whatever its case, but an address without one is refused instead
        // of being completed, and so is https with no host.
        EXPECT_EQ(url.has_value(), c.abre) << c.direccion;
        // Only the wa.me address is compared byte for byte: its message holds an escaped address,
        // and undoing those escapes would change what is sent. The upper-case one couldn't be
        // compared this way, since QUrl writes the scheme in lower case.
        if (url && QString::fromUtf8(c.direccion).startsWith(QLatin1String("https://wa.me")))
            EXPECT_EQ(url->toEncoded(), QByteArray(c.direccion));
    }
    // A blank the backend left unescaped is escaped, not refused.
    const std::optional<QUrl> conBlanco = direccionSegura(QStringLiteral("https://wa.me/?text=Receta de Luna"), true);
    ASSERT_TRUE(conBlanco);
    EXPECT_EQ(conBlanco->toEncoded(), QByteArray("https://wa.me/?text=Receta%20de%20Luna"));
}

class CamposTest : public VeterinariaFixture {
protected:
    // A page holding the control `crear` makes, on top of the window.
    template <typename F>
    auto enPagina(F crear) {
        // The window must exist before the page can be pushed onto it.
        abrir();
        auto* campo = crear();
        auto* pagina = new Screen;
        auto* col = new QVBoxLayout(pagina);
        col->addWidget(campo);
        // The stretch takes the spare height, so the control stays at the top at its own size.
        col->addStretch(1);
        // The comma pushes the page and then yields the control with its concrete type, so callers
        // need no cast.
        return empujar(pagina), campo;
    }
};

TEST_F(CamposTest, CampoDeFechaEligeQuitaYCancela) {
    QList<std::optional<QDate>> recibidas;
    // Declared ahead of its creation because the callback captures it by reference and needs the
    // pointer; it is null until enPagina returns, and the callback runs only on a later choice.
    CampoFecha* campo = nullptr;
    campo = enPagina([&] {
        return new CampoFecha({.etiqueta = QStringLiteral("Próximo control"),
                               .valor = std::nullopt,
                               .alCambiar =
                                   [&](std::optional<QDate> d) {
                                       recibidas << d;
                                       campo->setValor(d);  // as the owner does
                                   },
                               .primeraFecha = std::nullopt,
                               .ultimaFecha = std::nullopt});
    });
    EXPECT_EQ(campo->campo()->text(), QString());
    EXPECT_TRUE(campo->iconoCalendario()->isVisible());
    EXPECT_FALSE(campo->botonQuitar()->isVisible());

    // A tap opens the picker on today, between 1 January 1990 and 1 January of the year plus 5.
    QTest::mouseClick(campo->campo(), Qt::LeftButton, {}, QPoint(20, 30));
    procesarEventos();
    auto* selector = dialogo<SelectorDeFecha>();
    ASSERT_NE(selector, nullptr);
    // With no value set, the picker starts on the current date of the test's clock, 10 March 2025.
    // The year plus 5 gives the 2030 limit.
    EXPECT_EQ(selector->calendario()->selectedDate(), QDate(2025, 3, 10));
    EXPECT_EQ(selector->calendario()->minimumDate(), QDate(1990, 1, 1));
    EXPECT_EQ(selector->calendario()->maximumDate(), QDate(2030, 1, 1));
    selector->calendario()->setSelectedDate(QDate(2024, 7, 5));
    tocar(hijo<QPushButton>(selector, "aceptar"));
    // Marking a day and accepting it report once between them, not once each.
    ASSERT_EQ(recibidas.size(), 1);
    EXPECT_EQ(recibidas[0], QDate(2024, 7, 5));
    EXPECT_EQ(campo->campo()->text(), QStringLiteral("05/07/2024"));
    EXPECT_TRUE(campo->botonQuitar()->isVisible());
    EXPECT_EQ(campo->botonQuitar()->toolTip(), QStringLiteral("Quitar fecha"));

    // Cancelling leaves everything as it was.
    QTest::mouseClick(campo->campo(), Qt::LeftButton, {}, QPoint(20, 30));
    procesarEventos();
    ASSERT_NE(dialogo<SelectorDeFecha>(), nullptr);
    tocar(hijo<QPushButton>(dialogo(), "cancelar"));
    // Cancelling doesn't call back at all. That sets it apart from clearing, which reports an
    // empty date further down.
    EXPECT_EQ(recibidas.size(), 1);
    EXPECT_EQ(campo->campo()->text(), QStringLiteral("05/07/2024"));

    // The clear button empties the field without the picker.
    tocar(campo->botonQuitar());
    EXPECT_EQ(dialogos()->abiertos(), 0);
    ASSERT_EQ(recibidas.size(), 2);
    // An empty optional is how the owner learns that the date was removed.
    EXPECT_EQ(recibidas[1], std::nullopt);
    EXPECT_EQ(campo->campo()->text(), QString());
    EXPECT_TRUE(campo->iconoCalendario()->isVisible());
}

// A date before the first selectable one stays shown; the picker opens on the first one.
TEST_F(CamposTest, CampoDeFechaFueraDelRango) {
    auto* campo = enPagina([] {
        return new CampoFecha({.etiqueta = QStringLiteral("Próximo control"),
                               .valor = QDate(2020, 1, 1),
                               .alCambiar = [](std::optional<QDate>) {},
                               .primeraFecha = QDate(2025, 3, 9),
                               .ultimaFecha = std::nullopt});
    });
    EXPECT_EQ(campo->campo()->text(), QStringLiteral("01/01/2020"));
    // Opens the picker directly, without going through a click on the field.
    campo->elegir();
    procesarEventos();
    auto* selector = dialogo<SelectorDeFecha>();
    ASSERT_NE(selector, nullptr);
    // 1 January 2020 lies before the first allowed day, so the picker starts on 9 March 2025
    // instead. The field still shows the old date afterwards: opening the picker alone changes
    // nothing.
    EXPECT_EQ(selector->calendario()->selectedDate(), QDate(2025, 3, 9));
    EXPECT_EQ(campo->campo()->text(), QStringLiteral("01/01/2020"));
}

TEST_F(CamposTest, UnDatoEnBlancoNoOcupaLugar) {
    // The page is filled before the window opens and pushed after it. The checks on visibility
    // mean something only from then on, since no widget is visible before its page is shown.
    auto* pagina = new Screen;
    auto* col = new QVBoxLayout(pagina);
    auto* blanco = new Dato(QStringLiteral("Mucosas"), QStringLiteral("   "));
    auto* ausente = new Dato(QStringLiteral("Hidratación"), std::nullopt);
    auto* lleno = new Dato(QStringLiteral("Diagnóstico"), QStringLiteral(" Otitis externa"));
    col->addWidget(blanco);
    col->addWidget(ausente);
    col->addWidget(lleno);
    col->addStretch(1);
    abrir();
    empujar(pagina);
    EXPECT_FALSE(blanco->isVisible());
    EXPECT_FALSE(ausente->isVisible());
    // Proves that the page really is on screen; without it, the two negative checks above would
    // also pass on a page that was never shown.
    ASSERT_TRUE(lleno->isVisible());
    EXPECT_EQ(lleno->etiqueta(), QStringLiteral("Diagnóstico"));
    EXPECT_EQ(lleno->valor(), QStringLiteral(" Otitis externa"));  // shown untrimmed
    // A box layout skips hidden widgets, spacing included, so the third item starts right at the
    // top margin. If either blank one took up room, it would sit lower.
    EXPECT_EQ(lleno->y(), col->contentsMargins().top());
}

}  // namespace
