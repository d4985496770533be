// The pieces of a current account that the customer and the supplier details share: the payment dialog (what
// it accepts, what it says, what it answers), the movement row, the period card and the purchase row.
#include "screens/comun/pago_cta_cte_dialog.h"

#include "core/async/lanzar.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_text_field.h"
#include "models/compra_model.h"
#include "screens/comun/compra_list_item.h"
#include "screens/comun/forma_pago_selector.h"
#include "screens/comun/movimiento_cta_cte_item.h"
#include "screens/comun/resumen_periodo_card.h"
#include "screens/ventas/detalle_fixture.h"

#include <QLineEdit>
#include <QPushButton>

#include <variant>

namespace piezas_cuenta_test {
using detalle_test::cajero;
using detalle_test::DetalleTest;
using detalle_test::duena;
using detalle_test::venta;
using testing_support::esperarHasta;
using testing_support::FakeRequest;
using testing_support::FakeResponse;
using testing_support::procesarEventos;
namespace {

// The dialog is awaited by a coroutine, so a test goes on running while it is open and can press
// its buttons. A cancelled dialog and one still open both leave `resultado` empty; `respondido` is
// what tells them apart.
class DialogoDePago : public DetalleTest {
protected:
    void SetUp() override {
        DetalleTest::SetUp();
        iniciar(duena());
        // A blank page gives nav()->top() a widget, which abrirDialogo passes as the place the
        // dialog is asked from.
        nav()->resetTo({new QWidget});
        procesarEventos();
    }
    // The dialog shown over the window with `saldo`; its answer lands in `resultado`.
    PagoCtaCteDialog* abrirDialogo(qint64 saldo) {
        // A test may open the dialog twice. Without this reset, the second wait on `respondido`
        // would end at once on the first answer's true.
        respondido = false;
        resultado.reset();
        // Captures nothing on purpose: parameters are copied into the coroutine's frame, while
        // captures would live in the lambda object, which is gone once abrirDialogo returns with
        // the task still suspended.
        auto tarea = [](DialogoDePago* t, QWidget* desde, qint64 saldo) -> QCoro::Task<void> {
            // The answer is stored before the flag is raised, so whoever sees `respondido` true
            // can already read `resultado`.
            t->resultado = co_await PagoCtaCteDialog::pedir(desde, saldo);
            t->respondido = true;
        };
        lanzar(tarea(this, nav()->top(), saldo), QStringLiteral("DialogoDePago"));
        procesarEventos();
        return qobject_cast<PagoCtaCteDialog*>(dialogos()->superior());
    }
    static void escribir(AppTextField* campo, const QString& texto) {
        // insert() works at the cursor and would add to the old text, hence the clear first.
        // Unlike setText(), it also puts the result through the field's validator, if one is set,
        // as typing does.
        campo->lineEdit()->clear();
        campo->lineEdit()->insert(texto);
    }
    static QString error(const PagoCtaCteDialog* d) {
        // Visibility decides, not the text: a message left in a hidden label counts as no error.
        return d->etiquetaError()->isVisible() ? d->etiquetaError()->text() : QString();
    }

    bool respondido = false;
    std::optional<PagoCtaCte> resultado;
};

// The text is in pesos and the balance in cents, so "50" reads as 5000. The comma marks decimals
// and the dot groups thousands: "  1.234,56 " is trimmed and gives 123456. An amount is rounded to
// whole cents before it is judged: "12,345" is 1234.5 cents and goes up to 1235, while "0,001" is
// 0.1 cents and drops to 0, which is refused.
TEST(LeerMontoDePago, AceptaLoPositivoHastaElSaldo) {
    const QString invalido = PagoCtaCteDialog::kMontoInvalido;
    const QString supera = PagoCtaCteDialog::kSuperaElSaldo;
    const struct {
        const char* texto;
        qint64 saldo;
        std::variant<qint64, QString> esperado;
    } casos[] = {
        {"12,345", 500000, qint64(1235)},  // the exact decimal, not 1234.4999...
        {"50", 5000, qint64(5000)},        // equal to the balance
        {"50,01", 5000, supera},           // one cent more
        {"  1.234,56 ", 200000, qint64(123456)},
        {"1.500", 200000, qint64(150000)},  // thousands
        {"1,234.56", 500000, invalido},     // never misread as $1.23
        {"1", 0, supera},                   // nothing owed: every positive amount is too much
        {"1", -5000, supera},
        {"0,001", 5000, invalido},  // rounds to 0
        {"0", 5000, invalido},
        {"-1", 5000, invalido},
        {"", 5000, invalido},
        {"   ", 5000, invalido},
        {"abc", 5000, invalido},
        {"inf", 5000, invalido},
        {"nan", 5000, invalido},
        {"1e3", 5000, invalido},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        // Comparing variants also compares which alternative is held, so a message where an amount
        // is expected fails, and the reverse too.
        EXPECT_EQ(PagoCtaCteDialog::leerMonto(QString::fromUtf8(caso.texto), caso.saldo), caso.esperado);
    }
}

TEST_F(DialogoDePago, seVeComoPideYArrancaEnEfectivo) {
    auto* d = abrirDialogo(5000);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title(), QStringLiteral("Registrar pago"));
    EXPECT_EQ(d->campoMonto()->label(), QStringLiteral("Monto"));
    EXPECT_EQ(d->campoMonto()->prefix(), QStringLiteral("$ "));
    EXPECT_TRUE(d->campoMonto()->lineEdit()->hasFocus());
    EXPECT_EQ(d->campoNota()->label(), QStringLiteral("Nota (opcional)"));
    QStringList codigos;
    for (const QAbstractButton* b : d->selectorFormaPago()->botones()) codigos << b->property("codigo").toString();
    // The order matters as well as the set: the next test picks the transfer by its position in
    // this list.
    EXPECT_EQ(codigos, QStringList({"efectivo", "tarjeta", "transferencia", "mercado_pago"}));
    EXPECT_EQ(d->formaPago(), QStringLiteral("efectivo"));
    EXPECT_EQ(error(d), QString());
    EXPECT_EQ(d->botonRegistrar()->text(), QStringLiteral("Registrar"));
}

TEST_F(DialogoDePago, unErrorQuedaHastaQueOtroLoReemplazaYElPagoSale) {
    auto* d = abrirDialogo(500000);
    ASSERT_NE(d, nullptr);
    tocar(d->botonRegistrar());  // empty
    EXPECT_EQ(error(d), PagoCtaCteDialog::kMontoInvalido);
    EXPECT_TRUE(dialogos()->muestra(d));
    // "12,3" would be accepted (1230 cents of 500000), so the message that stays shows that the
    // amount is judged on pressing the button, not on each key.
    escribir(d->campoMonto(), QStringLiteral("12,3"));
    EXPECT_EQ(error(d), PagoCtaCteDialog::kMontoInvalido);  // typing does not clear it
    // 500001 cents against a balance of 500000: one cent over, so the second message takes the
    // place of the first.
    escribir(d->campoMonto(), QStringLiteral("5000,01"));
    tocar(d->botonRegistrar());
    EXPECT_EQ(error(d), PagoCtaCteDialog::kSuperaElSaldo);
    // Neither refused press has ended the wait in abrirDialogo.
    EXPECT_FALSE(respondido);

    escribir(d->campoMonto(), QStringLiteral("12,345"));
    // Position 2, counting from zero, is "transferencia".
    tocar(d->selectorFormaPago()->botones().at(2));
    escribir(d->campoNota(), QStringLiteral("  Transferencia del viernes  "));
    tocar(d->botonRegistrar());
    ASSERT_TRUE(esperarHasta([&] { return respondido; }));
    ASSERT_TRUE(resultado);
    EXPECT_EQ(*resultado,
              (PagoCtaCte{QStringLiteral("transferencia"), 1235, QStringLiteral("Transferencia del viernes")}));
}

TEST_F(DialogoDePago, unaNotaEnBlancoNoSeMandaYCancelarNoDaNada) {
    auto* d = abrirDialogo(5000);
    ASSERT_NE(d, nullptr);
    escribir(d->campoMonto(), QStringLiteral("50"));
    escribir(d->campoNota(), QStringLiteral("   "));
    tocar(d->botonRegistrar());
    ASSERT_TRUE(esperarHasta([&] { return respondido; }));
    ASSERT_TRUE(resultado);
    // A note of blanks alone becomes no note at all, not an empty string, and an amount equal to
    // the balance goes through.
    EXPECT_EQ(*resultado, (PagoCtaCte{QStringLiteral("efectivo"), 5000, std::nullopt}));

    d = abrirDialogo(5000);
    ASSERT_NE(d, nullptr);
    // A valid amount is typed first, so cancelling has something to discard.
    escribir(d->campoMonto(), QStringLiteral("50"));
    QPushButton* cancelar = nullptr;
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Cancelar")) cancelar = b;
    tocar(cancelar);
    ASSERT_TRUE(esperarHasta([&] { return respondido; }));
    EXPECT_FALSE(resultado);
}

CuentaCorrienteMovimientoModel movimiento(const char* tipo, qint64 monto, Json extra = Json::object()) {
    Json m{{"id", "m-1"}, {"tipo", tipo}, {"monto", monto}, {"created_at", "2025-03-04T23:30:00Z"}};
    // Entries of `extra` are written over the defaults, so a key found in both takes the value
    // from `extra`.
    for (auto it = extra.begin(); it != extra.end(); ++it) m[it.key()] = it.value();
    return CuentaCorrienteMovimientoModel::fromJson(m);
}

// The sign of the amount sets the colour, not the type: above zero the debt grows and it takes the
// error role with a "+", while zero and below take the success role. So "nota_credito" with 1 cent
// shows "+$0.01" in the error role, under the title "Ajuste".
TEST(MovimientoCtaCte, TituloMontoYColor) {
    const struct {
        const char* tipo;
        qint64 monto;
        const char* titulo;
        const char* texto;
        AppTheme::Rol rol;
    } casos[] = {
        {"venta", 5000, "Venta a cuenta corriente", "+$50.00", AppTheme::Rol::textoDeError},
        {"pago", -5000, "Pago", "$-50.00", AppTheme::Rol::textoDeExito},
        {"ajuste", 0, "Ajuste", "$0.00", AppTheme::Rol::textoDeExito},
        {"nota_credito", 1, "Ajuste", "+$0.01", AppTheme::Rol::textoDeError},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        MovimientoCtaCteItem fila(movimiento(caso.tipo, caso.monto));
        EXPECT_EQ(fila.titulo(), QString::fromUtf8(caso.titulo));
        auto* monto = fila.findChild<QLabel*>(QStringLiteral("final"));
        ASSERT_NE(monto, nullptr);
        EXPECT_EQ(monto->text(), QString::fromUtf8(caso.texto));
        EXPECT_TRUE(monto->font().bold());
        // The role's name is compared rather than a painted colour, so a change of palette does
        // not break this.
        EXPECT_EQ(monto->property(AppTheme::kPropiedadRol).toString(), AppTheme::nombreDeRol(caso.rol));
    }
}

TEST(MovimientoCtaCte, ElSubtituloLlevaLaFechaLocalYLoQueHaya) {
    // Converted here in the same way, so the test holds in any time zone: 23:30 UTC on the 4th is
    // already the 5th one hour further east.
    const QString dia = QDateTime(QDate(2025, 3, 4), QTime(23, 30), Qt::UTC).toLocalTime().toString("dd/MM/yyyy");
    EXPECT_EQ(MovimientoCtaCteItem::subtituloDe(movimiento("pago", -100)), dia);
    EXPECT_EQ(MovimientoCtaCteItem::subtituloDe(movimiento("pago", -100, {{"usuario", Json{{"name", "Ana"}}}})),
              dia + QStringLiteral(" · Ana"));
    EXPECT_EQ(MovimientoCtaCteItem::subtituloDe(
                  movimiento("pago", -100, {{"usuario", Json{{"name", "Ana"}}}, {"nota", "Seña"}})),
              dia + QStringLiteral(" · Ana · Seña"));
    // A null user is skipped like an absent one, with no doubled separator.
    EXPECT_EQ(MovimientoCtaCteItem::subtituloDe(movimiento("pago", -100, {{"usuario", nullptr}, {"nota", "Seña"}})),
              dia + QStringLiteral(" · Seña"));
}

// Totals come in cents and are shown without thousands grouping: 123450 gives "$1234.50". Only a
// count of 1 takes the singular; 0 takes the plural.
TEST(ResumenPeriodo, TotalYCantidadDeVentas) {
    const struct {
        qint64 total;
        qint64 cantidad;
        const char* totalTexto;
        const char* cantidadTexto;
    } casos[] = {
        {0, 0, "$0.00", "0 ventas"},
        {123450, 1, "$1234.50", "1 venta"},
        {990000, 3, "$9900.00", "3 ventas"},
    };
    for (const auto& caso : casos) {
        ResumenPeriodoCard tarjeta(QStringLiteral("Hoy"), ClienteResumenPeriodo{caso.total, caso.cantidad});
        EXPECT_EQ(tarjeta.findChild<QLabel*>(QStringLiteral("etiqueta"))->text(), QStringLiteral("Hoy"));
        EXPECT_EQ(tarjeta.findChild<QLabel*>(QStringLiteral("total"))->text(), QString::fromUtf8(caso.totalTexto));
        EXPECT_EQ(tarjeta.findChild<QLabel*>(QStringLiteral("cantidad"))->text(),
                  QString::fromUtf8(caso.cantidadTexto));
    }
}

TEST(FilaDeCompra, TituloSubtituloYAnulada) {
    const struct {
        const char* nombre;
        Json compra;
        const char* titulo;
        QString subtitulo;
        bool anulada;
    } casos[] = {
        {"completa",
         Json{{"id", "c-1"},
              {"total", 325000},
              {"forma_pago", "cuenta_corriente"},
              {"created_at", "2025-03-04T12:00:00Z"},
              {"numero_factura", "0001-00004512"},
              {"proveedor", Json{{"nombre", "Distribuidora Norte"}}}},
         "Distribuidora Norte",
         QDateTime(QDate(2025, 3, 4), QTime(12, 0), Qt::UTC).toLocalTime().toString("dd/MM/yyyy") +
             QStringLiteral(" · Cuenta corriente · Fact. 0001-00004512"),
         false},
        {"sin proveedor, fecha ni factura, anulada",
         Json{{"id", "c-2"}, {"total", 100}, {"forma_pago", "cheque"}, {"estado", "anulada"}}, "Compra",
         QStringLiteral("- · cheque"), true},
        {"efectivo", Json{{"id", "c-3"}, {"total", 100}, {"forma_pago", "efectivo"}}, "Compra",
         QStringLiteral("- · Efectivo"), false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        int toques = 0;
        CompraListItem fila(CompraModel::fromJson(caso.compra), [&] { ++toques; });
        EXPECT_EQ(fila.titulo(), QString::fromUtf8(caso.titulo));
        // Comparing the whole list also proves that the subtitle is the only line.
        EXPECT_EQ(fila.lineas(), QStringList{caso.subtitulo});
        // The label is looked up by existence, not visibility: a purchase that is not cancelled
        // must not have it at all.
        EXPECT_EQ(fila.findChild<QLabel*>(QStringLiteral("anulada")) != nullptr, caso.anulada);
        fila.click();
        EXPECT_EQ(toques, 1);
    }
    // The amount is checked apart, on the first case: 325000 cents.
    CompraListItem fila(CompraModel::fromJson(casos[0].compra), [] {});
    EXPECT_EQ(fila.findChild<QLabel*>(QStringLiteral("final"))->text(), QStringLiteral("$3250.00"));
}

}  // namespace
}  // namespace piezas_cuenta_test
