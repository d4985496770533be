// The three cash register dialogs over a real window: what each accepts and answers, the counter name kept
// in the secure store, and the lines of the closing dialog.
#include "screens/caja/abrir_caja_dialog.h"
#include "screens/caja/movimiento_dialog.h"
#include "screens/comun/cerrar_caja_dialog.h"

#include "caja_fixture.h"
#include "core/widgets/app_text_field.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using namespace caja_test;

// Shared by a test and the coroutine that awaits the dialog. `lista` tells a closed dialog from
// one still open; `lista` with an empty `valor` means it closed without an answer, so the two are
// checked separately.
template <typename T>
struct Respuesta {
    bool lista = false;
    std::optional<T> valor;
};

// Starts showing a dialog; the answer fills in when it closes.
template <typename T>
std::shared_ptr<Respuesta<T>> esperarRespuesta(QCoro::Task<std::optional<T>>&& tarea) {
    auto r = std::make_shared<Respuesta<T>>();
    // The task and the shared state go in as parameters, not captures: a coroutine keeps its
    // parameters in its own frame, while the captures of this temporary lambda would be gone at
    // the end of the statement, long before the dialog closes.
    lanzar(
        [](QCoro::Task<std::optional<T>> t, std::shared_ptr<Respuesta<T>> r) -> QCoro::Task<void> {
            // The value is stored before `lista` is set, so a test that waits on `lista` can read
            // `valor` straight away.
            r->valor = co_await std::move(t);
            r->lista = true;
        }(std::move(tarea), r),
        QStringLiteral("prueba"));
    // Gives the dialog a chance to appear, because callers look it up with dialogo<T>() right
    // after this returns.
    procesarEventos();
    return r;
}

class CajaDialogosTest : public CajaFixture {
protected:
    // The base set-up goes first: it puts the device id in the secure store that the window's
    // container then uses.
    void SetUp() override {
        CajaFixture::SetUp();
        abrirVentana(Sesion::data(duena()));
    }
    // The events are processed here because a dialog's answer comes back through a coroutine;
    // without that a check of `lista` right after the click could come too early.
    void pulsar(QPushButton* b) {
        QTest::mouseClick(b, Qt::LeftButton);
        procesarEventos();
    }
    // Opens the opening dialog and waits until its read of the stored name has landed.
    std::shared_ptr<Respuesta<AperturaDeCaja>> abrirApertura() {
        // Only this dialog takes the repository, through which it reads and stores the counter
        // name; that is why it needs more than one round of events, both here and after its
        // confirm button.
        auto r = esperarRespuesta(AbrirCajaDialog::mostrar(base, (*c)->read(cajaRepositoryProvider)));
        procesarEventos(20);
        return r;
    }
};

// Each dialog's bound, on the same texts: which amount it answers, or whether it stays open.
TEST_F(CajaDialogosTest, CadaDialogoConSuCota) {
    // An empty optional means that the dialog must refuse the text and stay open. The other values
    // are cents.
    struct Caso {
        const char* texto;
        std::optional<qint64> apertura, movimiento, cierre;
    };
    const Caso casos[] = {
        {"12,5", 1250, 1250, 1250},
        {"0", 0, std::nullopt, 0},
        {"0,125", 13, 13, 13},
        {"-1", std::nullopt, std::nullopt, std::nullopt},
        {"1.234,56", 123456, 123456, 123456},
        {"1.500", 150000, 150000, 150000},
        {"1,234.56", std::nullopt, std::nullopt, std::nullopt},
        {"1.000.000.000", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        const QString texto = QString::fromUtf8(caso.texto);
        {
            // Each block shows a fresh dialog, so a text refused by one leaves nothing behind for
            // the next.
            auto r = abrirApertura();
            auto* d = dialogo<AbrirCajaDialog>();
            ASSERT_TRUE(d);
            d->campoMonto()->setText(texto);
            pulsar(d->botonAbrir());
            // The opening answers only after storing the name, hence the wait. With no amount
            // expected the condition is true at once, so a refused text costs no two seconds.
            EXPECT_TRUE(esperarHasta([&] { return r->lista || !caso.apertura; }, 2000));
            EXPECT_EQ(r->lista, caso.apertura.has_value());
            if (r->lista) EXPECT_EQ(r->valor->montoInicial, *caso.apertura);
            // A refused text leaves its dialog open. It has to go before the next block, since
            // dialogo<T>() looks only at the topmost dialog.
            dialogos()->cerrarTodos();
            procesarEventos();
        }
        {
            auto r = esperarRespuesta(MovimientoDialog::mostrar(base));
            auto* d = dialogo<MovimientoDialog>();
            ASSERT_TRUE(d);
            d->campoMonto()->setText(texto);
            // A valid reason is filled in so that the amount alone decides whether this dialog
            // confirms.
            d->campoMotivo()->setText(QStringLiteral("Cambio"));
            pulsar(d->botonConfirmar());
            // No wait here, unlike the opening: the answer is expected within the events that
            // pulsar() processes.
            EXPECT_EQ(r->lista, caso.movimiento.has_value());
            if (r->lista) EXPECT_EQ(r->valor->monto, *caso.movimiento);
            dialogos()->cerrarTodos();
            procesarEventos();
        }
        {
            auto r = esperarRespuesta(CerrarCajaDialog::mostrar(base, std::nullopt));
            auto* d = dialogo<CerrarCajaDialog>();
            ASSERT_TRUE(d);
            d->campoMonto()->setText(texto);
            pulsar(d->botonCerrar());
            EXPECT_EQ(r->lista, caso.cierre.has_value());
            // This dialog answers the bare amount, so both sides are optionals of cents, where the
            // other two answer a struct.
            if (r->lista) EXPECT_EQ(r->valor, caso.cierre);
            dialogos()->cerrarTodos();
            procesarEventos();
        }
    }
}

// Enter is the confirm button of "Abrir caja" (in either field) and of "Cerrar caja" when the amount can be read,
// and nothing otherwise; in "Registrar movimiento" it does not confirm.
TEST_F(CajaDialogosTest, EnterConfirmaAperturaYCierreConUnMontoLegible) {
    // Return goes to the inner QLineEdit, the widget that has the focus when a person types, so
    // the key takes the same path as in real use.
    const auto enter = [&](AppTextField* campo) {
        campo->lineEdit()->setFocus();
        QTest::keyClick(campo->lineEdit(), Qt::Key_Return);
        procesarEventos();
    };
    // One readable amount and two that must not confirm: nothing typed, and a negative one that
    // the opening and the closing refuse.
    const std::pair<const char*, std::optional<qint64>> montos[] = {
        {"12,5", 1250}, {"", std::nullopt}, {"-1", std::nullopt}};
    for (const auto& [texto, esperado] : montos) {
        SCOPED_TRACE(texto);
        // The dialog is opened again for each field, because a confirmed one is already closed.
        for (const bool enElNombre : {false, true}) {
            SCOPED_TRACE(enElNombre ? "apertura, en el nombre" : "apertura, en el monto");
            auto r = abrirApertura();
            auto* d = dialogo<AbrirCajaDialog>();
            ASSERT_TRUE(d);
            d->campoMonto()->setText(QString::fromUtf8(texto));
            enter(enElNombre ? d->campoNombre() : d->campoMonto());
            // The opening answers once the name is stored.
            if (esperado)
                esperarHasta([&] { return r->lista; }, 2000);
            else
                procesarEventos(20);
            // Not confirming can only be seen as nothing having happened, so the refused texts
            // process events for a while before this check instead of waiting on a condition.
            EXPECT_EQ(r->lista, esperado.has_value());
            if (r->lista) EXPECT_EQ(r->valor->montoInicial, *esperado);
            // From the name with no amount to read, Enter goes on to the amount.
            if (enElNombre && !esperado) EXPECT_TRUE(d->campoMonto()->lineEdit()->hasFocus());
            dialogos()->cerrarTodos();
            procesarEventos();
        }
        {
            auto r = esperarRespuesta(CerrarCajaDialog::mostrar(base, std::nullopt));
            auto* d = dialogo<CerrarCajaDialog>();
            ASSERT_TRUE(d);
            d->campoMonto()->setText(QString::fromUtf8(texto));
            enter(d->campoMonto());
            EXPECT_EQ(r->lista, esperado.has_value()) << "cierre";
            if (r->lista) EXPECT_EQ(r->valor, esperado);
            dialogos()->cerrarTodos();
            procesarEventos();
        }
        {
            auto r = esperarRespuesta(MovimientoDialog::mostrar(base));
            auto* d = dialogo<MovimientoDialog>();
            ASSERT_TRUE(d);
            d->campoMonto()->setText(QString::fromUtf8(texto));
            // With the reason filled in, "12,5" makes a movement that the confirm button would
            // accept. That it stays open after Return in both fields therefore comes from the key,
            // not from a missing value.
            d->campoMotivo()->setText(QStringLiteral("Cambio"));
            enter(d->campoMonto());
            enter(d->campoMotivo());
            EXPECT_FALSE(r->lista) << "movimiento";
            dialogos()->cerrarTodos();
            procesarEventos();
        }
    }
}

// Both ways out must end the awaiting coroutine with an empty answer: `lista` true and `valor`
// empty. If only `valor` were checked, a dialog that never closed would pass too.
TEST_F(CajaDialogosTest, CancelarYEscapeNoDanRespuesta) {
    auto r = esperarRespuesta(CerrarCajaDialog::mostrar(base, std::nullopt));
    auto* d = dialogo<CerrarCajaDialog>();
    ASSERT_TRUE(d);
    // A valid amount is typed first, so the empty answer shows that cancelling drops it, not that
    // there was nothing to answer.
    d->campoMonto()->setText(QStringLiteral("100"));
    // The button is picked by its visible text among the dialog's children; a change of that text
    // makes the ASSERT below fail.
    QPushButton* cancelar = nullptr;
    for (auto* b : d->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Cancelar")) cancelar = b;
    ASSERT_TRUE(cancelar);
    pulsar(cancelar);
    ASSERT_TRUE(r->lista);
    EXPECT_FALSE(r->valor);

    auto m = esperarRespuesta(MovimientoDialog::mostrar(base));
    ASSERT_TRUE(dialogo<MovimientoDialog>());
    // The key goes to whichever widget has the focus, so this step depends on the dialog having
    // taken it when shown.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    procesarEventos();
    ASSERT_TRUE(m->lista);
    EXPECT_FALSE(m->valor);
}

// One dialog goes through the whole sequence: it starts as income, refuses a blank reason, changes
// to a withdrawal and then confirms. The refusal must leave it usable, with the amount typed
// before still in place.
TEST_F(CajaDialogosTest, MovimientoExigeMotivoYDaElTipo) {
    auto r = esperarRespuesta(MovimientoDialog::mostrar(base));
    auto* d = dialogo<MovimientoDialog>();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->esIngreso());
    d->campoMonto()->setText(QStringLiteral("50"));
    d->campoMotivo()->setText(QStringLiteral("   "));
    pulsar(d->botonConfirmar());
    EXPECT_FALSE(r->lista);  // a reason of spaces keeps it open
    // Pressing the withdrawal button only changes the type; the dialog stays open and esIngreso()
    // turns false.
    pulsar(d->botonRetiro());
    EXPECT_FALSE(d->esIngreso());
    d->campoMotivo()->setText(QStringLiteral("  pago al flete  "));
    pulsar(d->botonConfirmar());
    ASSERT_TRUE(r->lista && r->valor);
    // "50" was typed before the refused press and is not typed again: 50.00 is 5000 cents.
    EXPECT_EQ(r->valor->monto, 5000);
    // The spaces around the reason are cut; those between its words stay.
    EXPECT_EQ(r->valor->nota, QStringLiteral("pago al flete"));
    EXPECT_EQ(r->valor->tipo, QStringLiteral("retiro"));
}

// The name is trimmed, stored (also when empty) and starts the next opening; the amount has the focus.
TEST_F(CajaDialogosTest, AperturaRecuerdaElNombreDelMostrador) {
    // `respuesta` is the name the dialog answers, none when it is blank; `siguiente` is what the
    // store must hold afterwards and what the next opening starts with.
    struct Caso {
        const char* escrito;
        std::optional<QString> respuesta;
        QString siguiente;
    };
    // The order matters, as the store is shared by the three cases. "  M1 " leaves "M1" stored;
    // the second case then writes spaces over it and must leave an empty name, so the next opening
    // does not bring "M1" back.
    const Caso casos[] = {
        {"  M1 ", QStringLiteral("M1"), QStringLiteral("M1")},
        {"   ", std::nullopt, QString()},
        {"Mostrador 2", QStringLiteral("Mostrador 2"), QStringLiteral("Mostrador 2")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.escrito);
        auto r = abrirApertura();
        auto* d = dialogo<AbrirCajaDialog>();
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->campoMonto()->lineEdit()->hasFocus());
        // The hint shows only in the focused field: unfocused, the label rests where it would be.
        EXPECT_TRUE(d->campoNombre()->lineEdit()->placeholderText().isEmpty());
        // Moving the focus by hand is what makes the hint appear; until then the amount has it.
        d->campoNombre()->setFocus();
        EXPECT_EQ(d->campoNombre()->lineEdit()->placeholderText(), QStringLiteral("Ej: Mostrador 1"));
        d->campoNombre()->setText(QString::fromUtf8(caso.escrito));
        d->campoMonto()->setText(QStringLiteral("1000"));
        pulsar(d->botonAbrir());
        ASSERT_TRUE(esperarHasta([&] { return r->lista; }, 2000));
        ASSERT_TRUE(r->valor);
        EXPECT_EQ(r->valor->montoInicial, 100000);
        EXPECT_EQ(r->valor->nombreDispositivo, caso.respuesta);
        // The expected side is an optional holding a string, so for the blank name the store must
        // hold an empty string; a missing entry would not compare equal.
        EXPECT_EQ(esperar(sandbox.service().getDeviceNombre()), std::optional<QString>(caso.siguiente));

        // Opened in the same window and over the same store, so the text in its name field can
        // only come from what the first opening wrote.
        auto siguiente = abrirApertura();
        auto* otra = dialogo<AbrirCajaDialog>();
        ASSERT_TRUE(otra);
        EXPECT_EQ(otra->campoNombre()->text(), caso.siguiente);
        dialogos()->cerrarTodos();
        procesarEventos();
    }
}

TEST_F(CajaDialogosTest, AperturaConEscrituraFallidaQuedaAbierta) {
    // From here the fake cipher refuses to encrypt, so the secure store cannot write the name.
    sandbox.cipherFake->failEncrypt = true;
    auto r = abrirApertura();
    auto* d = dialogo<AbrirCajaDialog>();
    ASSERT_TRUE(d);
    // The name field is left alone, and the press must still fail: an empty name is written to the
    // store as well.
    d->campoMonto()->setText(QStringLiteral("10"));
    pulsar(d->botonAbrir());
    procesarEventos(20);
    EXPECT_FALSE(r->lista);
    // The same pointer, not just the same type: the dialog stayed open with its contents and was
    // not closed and shown again.
    EXPECT_EQ(dialogo<AbrirCajaDialog>(), d);
    // Once the store works again the same press goes through.
    sandbox.cipherFake->failEncrypt = false;
    pulsar(d->botonAbrir());
    EXPECT_TRUE(esperarHasta([&] { return r->lista; }, 2000));
}

TEST_F(CajaDialogosTest, CierreMuestraLoEsperadoSegunElResumen) {
    struct Caso {
        const char* nombre;
        std::optional<CajaResumenModel> resumen;
        QString esperado;
        std::optional<QString> cuentaCorriente;
    };
    // 123456 cents are shown as "$1234.56", with a dot for the decimals and no thousands mark,
    // unlike the "1.234,56" a person types. The second summary adds a single cent on the current
    // account, "$0.01", the smallest amount that must bring its line up.
    CajaResumenModel sinCuenta;
    sinCuenta.totalEfectivo = 123456;
    CajaResumenModel conCuenta = sinCuenta;
    conCuenta.totalCuentaCorriente = 1;
    const Caso casos[] = {
        {"sin resumen", std::nullopt, QStringLiteral("Sin conexión: el total esperado se calcula al sincronizar."),
         std::nullopt},
        {"cuenta corriente en 0", sinCuenta, QStringLiteral("Efectivo esperado: $1234.56"), std::nullopt},
        {"con cuenta corriente", conCuenta, QStringLiteral("Efectivo esperado: $1234.56"),
         QStringLiteral("A cuenta corriente: $0.01 (no está en el cajón)")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        auto r = esperarRespuesta(CerrarCajaDialog::mostrar(base, caso.resumen));
        auto* d = dialogo<CerrarCajaDialog>();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->lineaEsperado()->text(), caso.esperado);
        // With nothing on the current account the line does not exist, and its accessor gives
        // null, which is why the next check tests the pointer again.
        EXPECT_EQ(d->lineaCuentaCorriente() != nullptr, caso.cuentaCorriente.has_value());
        if (caso.cuentaCorriente && d->lineaCuentaCorriente())
            EXPECT_EQ(d->lineaCuentaCorriente()->text(), *caso.cuentaCorriente);
        EXPECT_TRUE(d->campoMonto()->lineEdit()->hasFocus());
        EXPECT_EQ(d->campoMonto()->label(), QStringLiteral("Monto final contado"));
        EXPECT_EQ(d->campoMonto()->prefix(), QStringLiteral("$ "));
        dialogos()->cerrarTodos();
        procesarEventos();
    }
}

}  // namespace
