// The customer field and its dialogs: what the field shows, the search with its pause, the final consumer,
// and a new customer created on the spot (also without the backend).
#include "screens/comun/cliente_selector_field.h"

#include "core/widgets/app_text_field.h"
#include "core/widgets/campo_de_busqueda.h"
#include "core/widgets/spinner.h"
#include "screens/pos/venta_controles_fixture.h"
#include "support/id_enviado.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QUuid>

namespace venta_test {
namespace {

// Drives the field through the dialogs it opens and records what it reports. A test calls abrir
// first, then abrirBuscador, or abrirNuevo, which does both and goes one dialog further. Tests
// compare the whole of `avisos`, so a missing, repeated or extra report fails as surely as a wrong
// one.
class SelectorDeCliente : public VentaControlesTest {
protected:
    // The callback writes to members of the fixture, and `campo` is null until this has run, so it
    // must come before any other helper that touches the field.
    ClienteSelectorField* abrir(std::optional<ClienteModel> cliente = std::nullopt) {
        campo = poner(new ClienteSelectorField(std::move(cliente), [this](const std::optional<ClienteModel>& c) {
            // The marker keeps two outcomes apart: a report of "no customer" adds an entry, while
            // no report at all leaves the list empty.
            avisos << (c ? c->id : QStringLiteral("<ninguno>"));
            // Only a real customer is kept; a later report of none leaves the previous one in
            // place.
            if (c) ultimo = *c;
        }));
        return campo;
    }
    // Opens the search as a user does, with a click on the field's text, and takes the dialog on
    // top. Each call renews `buscador`, so a pointer saved from an earlier opening must not be
    // used. The check is an EXPECT because ASSERT needs a function that returns void.
    ClienteBuscadorDialog* abrirBuscador() {
        QTest::mouseClick(campo->campo()->lineEdit(), Qt::LeftButton);
        procesarEventos();
        buscador = dialogoArriba<ClienteBuscadorDialog>();
        EXPECT_NE(buscador, nullptr);
        return buscador;
    }
    // Goes from the field to the search and from there to the new-customer dialog. The search
    // stays open underneath and `buscador` still points to it, which the cancelling test relies
    // on.
    NuevoClienteDialog* abrirNuevo() {
        abrir();
        abrirBuscador();
        tocar(buscador->botonNuevo());
        auto* nuevo = dialogoArriba<NuevoClienteDialog>();
        EXPECT_NE(nuevo, nullptr);
        return nuevo;
    }
    // insert() adds at the cursor and does not replace what is there, so a test that fills the
    // dialog twice has to empty both fields in between.
    void completar(NuevoClienteDialog* d, const QString& nombre, const QString& telefono) {
        d->campoNombre()->lineEdit()->insert(nombre);  // as typed (keyClicks takes ASCII only)
        d->campoTelefono()->lineEdit()->insert(telefono);
    }
    static ClienteModel clienteDe(const char* id, const char* nombre) {
        return ClienteModel::fromJson(cliente(id, nombre));
    }

    ClienteSelectorField* campo = nullptr;
    ClienteBuscadorDialog* buscador = nullptr;
    QStringList avisos;
    std::optional<ClienteModel> ultimo;
};

// Shows the two faces of the field: the search icon with no customer, the clear button with one.
// The two are never visible together.
TEST_F(SelectorDeCliente, ElCampoMuestraElClienteOConsumidorFinal) {
    abrir();
    EXPECT_EQ(campo->campo()->label(), QStringLiteral("Cliente"));
    EXPECT_EQ(campo->campo()->text(), QStringLiteral("Consumidor final"));
    EXPECT_TRUE(campo->iconoBuscar()->isVisible());
    EXPECT_FALSE(campo->botonQuitar()->isVisible());

    campo->setCliente(clienteDe("c-1", "Ana Gómez"));
    procesarEventos();
    EXPECT_EQ(campo->campo()->text(), QStringLiteral("Ana Gómez"));
    EXPECT_FALSE(campo->iconoBuscar()->isVisible());
    ASSERT_TRUE(campo->botonQuitar()->isVisible());
    EXPECT_EQ(campo->botonQuitar()->toolTip(), QStringLiteral("Quitar cliente"));
    tocar(campo->botonQuitar());
    // One entry in the list proves two things: clearing reports none exactly once, and the
    // setCliente call before it reported nothing.
    EXPECT_EQ(avisos, QStringList{QStringLiteral("<ninguno>")});
    EXPECT_EQ(dialogos()->abiertos(), 0);  // clearing opens nothing
}

// Follows one dialog through three searches: one with results, one without and one that ends in a
// choice.
TEST_F(SelectorDeCliente, LaBusquedaEsperaLaPausaYUnToqueEligeAlCliente) {
    // Only the text "nadie" gets an empty page; any other search gets the same two customers. The
    // rows therefore depend on the text sent, not on any filtering here.
    backend.on("GET", "/clientes", [](const FakeRequest& r) {
        return r.queryValue(QStringLiteral("search")) == QStringLiteral("nadie")
                   ? FakeResponse::json(200, paginaDe(Json::array()))
                   : FakeResponse::json(200, paginaDe(Json::array({cliente("c-1", "Ana Gómez", "27-12345678-3"),
                                                                   cliente("c-2", "Andrés Paz")})));
    });
    abrir();
    abrirBuscador();
    EXPECT_EQ(buscador->title(), QStringLiteral("Elegir cliente"));
    EXPECT_TRUE(buscador->caja()->hasFocus());
    EXPECT_EQ(buscador->textoVacio()->text(), QStringLiteral("Buscá para ver resultados"));
    EXPECT_TRUE(buscador->textoVacio()->isVisible());
    EXPECT_TRUE(backend.requests().isEmpty());  // nothing is searched on opening

    escribir(buscador->caja(), QStringLiteral("an"));
    // The pause is 350 ms and both sides of it are checked: after 349 ms nothing has been sent,
    // and one more millisecond lets the search go.
    esperarUnPoco(349ms);
    EXPECT_TRUE(backend.requests().isEmpty());
    esperarUnPoco(1ms);
    ASSERT_TRUE(esperarHasta([this] { return buscador->filas().size() == 2; }));
    EXPECT_EQ(backend.lastRequest().queryValue(QStringLiteral("search")), QStringLiteral("an"));
    EXPECT_FALSE(buscador->textoVacio()->isVisible());
    EXPECT_EQ(buscador->filas()[0]->findChild<QLabel*>(QStringLiteral("dniCuit"))->text(),
              QStringLiteral("27-12345678-3"));
    // The second customer was made without a document number, and its row has no such label at
    // all, not an empty one.
    EXPECT_EQ(buscador->filas()[1]->findChild<QLabel*>(QStringLiteral("dniCuit")), nullptr);

    // Somebody nobody has: the same text as on opening.
    buscador->caja()->selectAll();
    // The selection made just before lets the typing replace "an". Without it the text would be
    // longer than "nadie" and the backend would answer with the two customers again.
    escribir(buscador->caja(), QStringLiteral("nadie"));
    esperarUnPoco(350ms);
    // Both conditions are needed: an empty list while the search is still running would not yet be
    // its result.
    ASSERT_TRUE(esperarHasta([this] { return buscador->filas().isEmpty() && !buscador->buscando(); }));
    EXPECT_TRUE(buscador->textoVacio()->isVisible());

    buscador->caja()->selectAll();
    escribir(buscador->caja(), QStringLiteral("and"));
    esperarUnPoco(350ms);
    ASSERT_TRUE(esperarHasta([this] { return buscador->filas().size() == 2; }));
    // The second row is tapped so that a dialog that always reported the first one would fail: the
    // id must be "c-2".
    tocar(buscador->filas()[1]);
    EXPECT_EQ(avisos, QStringList{QStringLiteral("c-2")});
    EXPECT_EQ(dialogos()->abiertos(), 0);
}

// Starts with a customer already chosen and leaves the search in three ways. Cancel and Escape
// must keep that customer unreported; only the final-consumer button says none.
TEST_F(SelectorDeCliente, ConsumidorFinalAvisaNingunoYCancelarNoAvisaNada) {
    abrir(clienteDe("c-1", "Ana Gómez"));
    abrirBuscador();
    tocar(buscador->botonCancelar());
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(dialogos()->abiertos(), 0);

    abrirBuscador();
    QTest::keyClick(buscador->caja(), Qt::Key_Escape);  // dismissed: nothing either
    procesarEventos();
    EXPECT_TRUE(avisos.isEmpty());

    abrirBuscador();
    tocar(buscador->botonConsumidorFinal());
    // After three openings there is a single entry, so the first two ways out added nothing.
    EXPECT_EQ(avisos, QStringList{QStringLiteral("<ninguno>")});
    EXPECT_EQ(dialogos()->abiertos(), 0);
}

// A good search comes first, so that there is a row to lose when the second one fails.
TEST_F(SelectorDeCliente, UnaBusquedaFallidaConservaLosResultadosYNoDiceNada) {
    backend.on("GET", "/clientes", FakeResponse::json(200, paginaDe(Json::array({cliente("c-1", "Ana Gómez")}))));
    abrir();
    abrirBuscador();
    escribir(buscador->caja(), QStringLiteral("ana"));
    esperarUnPoco(350ms);
    ASSERT_TRUE(esperarHasta([this] { return buscador->filas().size() == 1; }));
    backend.on("GET", "/clientes", FakeResponse::json(500, Json{{"message", "Error interno"}}));
    escribir(buscador->caja(), QStringLiteral("x"));
    esperarUnPoco(350ms);
    // The second request is awaited before asking whether the search is over. Otherwise the next
    // wait could pass before that search had even begun.
    ASSERT_TRUE(backend.waitForRequests(2));
    ASSERT_TRUE(esperarHasta([this] { return !buscador->buscando(); }));
    EXPECT_EQ(buscador->filas().size(), 1);
    EXPECT_FALSE(buscador->caja()->spinner()->isVisible());
    // The failure is silent: the old row stays, the spinner goes and no message appears.
    EXPECT_TRUE(snack().isEmpty());
}

TEST_F(SelectorDeCliente, NuevoClienteEnviaLoEscritoSinBlancosYLoElige) {
    // The answer repeats the body received but changes its id to "c-9". The id reported later thus
    // shows that the server's customer is chosen, not the one sent.
    backend.on("POST", "/clientes", [](const FakeRequest& r) {
        Json c = r.json();
        c["id"] = "c-9";
        return FakeResponse::json(201, c);
    });
    auto* nuevo = abrirNuevo();
    EXPECT_EQ(nuevo->title(), QStringLiteral("Nuevo cliente"));
    EXPECT_TRUE(nuevo->campoNombre()->lineEdit()->hasFocus());
    EXPECT_EQ(nuevo->campoTelefono()->label(), QStringLiteral("Teléfono (opcional)"));

    // A name of blanks does nothing.
    completar(nuevo, QStringLiteral("   "), QStringLiteral("351"));
    // The phone has text in it, so the blank name alone is what stops the saving.
    tocar(nuevo->botonGuardar());
    procesarEventos(20);
    EXPECT_TRUE(backend.requests().isEmpty());
    EXPECT_FALSE(nuevo->guardando());

    // Both fields are emptied because completar adds to them; the "351" from the first attempt
    // would otherwise be sent.
    nuevo->campoNombre()->setText(QString());
    nuevo->campoTelefono()->setText(QString());
    completar(nuevo, QStringLiteral("  Ana Gómez "), QStringLiteral("   "));
    tocar(nuevo->botonGuardar());
    ASSERT_TRUE(esperarHasta([this] { return !avisos.isEmpty(); }));
    const Json enviado = backend.lastRequest().json();
    // The name loses its outer blanks, the phone made of blanks is left out altogether and the tax
    // condition is added. The id is checked apart because it is not a fixed value.
    EXPECT_EQ(testing_support::sinId(enviado),
              Json::parse(R"({"nombre": "Ana Gómez", "condicion_iva": "consumidor_final"})").dump());
    EXPECT_FALSE(testing_support::idEnviado(enviado).isEmpty());
    EXPECT_EQ(avisos, QStringList{QStringLiteral("c-9")});
    EXPECT_EQ(dialogos()->abiertos(), 0);  // both dialogs closed
}

// A rejection by the server, unlike a lost connection, creates no customer: the dialog stays open
// with its text and both buttons working, ready for another try.
TEST_F(SelectorDeCliente, ElTelefonoVaSinBlancosYUnErrorDejaElDialogoComoEstaba) {
    backend.on("POST", "/clientes", FakeResponse::json(422, Json::parse(R"({"message": "El nombre ya existe."})")));
    auto* nuevo = abrirNuevo();
    completar(nuevo, QStringLiteral("Ana"), QStringLiteral(" 351 555 "));
    tocar(nuevo->botonGuardar());
    ASSERT_TRUE(esperarHasta([&] { return !nuevo->guardando(); }));
    // Only the outer blanks go: " 351 555 " is sent as "351 555", with the inner one kept.
    EXPECT_EQ(backend.lastRequest().json().value("telefono", ""), "351 555");
    EXPECT_TRUE(snack().startsWith(QStringLiteral("No pudimos crear el cliente: "))) << snack().toStdString();
    EXPECT_EQ(dialogoArriba<NuevoClienteDialog>(), nuevo);
    EXPECT_EQ(nuevo->campoNombre()->text(), QStringLiteral("Ana"));
    EXPECT_TRUE(nuevo->botonGuardar()->isEnabled());
    EXPECT_TRUE(nuevo->botonCancelar()->isEnabled());
    EXPECT_TRUE(avisos.isEmpty());

    // Cancelled: the search dialog stays as it was.
    tocar(nuevo->botonCancelar());
    // The very same search dialog is on top again, not a new one.
    EXPECT_EQ(dialogoArriba<ClienteBuscadorDialog>(), buscador);
    EXPECT_TRUE(avisos.isEmpty());
}

TEST_F(SelectorDeCliente, MientrasGuardaLosBotonesEsperanYSinConexionQuedaUnClienteLocal) {
    // A request that is never answered holds the dialog in its saving state for as long as the
    // checks need.
    backend.on("POST", "/clientes", FakeResponse::hang());
    auto* nuevo = abrirNuevo();
    completar(nuevo, QStringLiteral("Ana"), QString());
    tocar(nuevo->botonGuardar());
    ASSERT_TRUE(backend.waitForRequests(1));
    EXPECT_TRUE(nuevo->guardando());
    EXPECT_FALSE(nuevo->botonGuardar()->isEnabled());
    EXPECT_FALSE(nuevo->botonCancelar()->isEnabled());
    EXPECT_TRUE(nuevo->botonGuardar()->text().isEmpty());

    // The connection drops without an answer: the customer is kept locally with a random id.
    backend.on("POST", "/clientes", FakeResponse::drop());
    // The dropping answer is registered before the connections are closed, so a further attempt
    // would lose its connection too and not hang.
    backend.closeAllConnections();
    ASSERT_TRUE(esperarHasta([this] { return !avisos.isEmpty(); }, 10000));
    ASSERT_TRUE(ultimo.has_value());
    EXPECT_EQ(ultimo->nombre, QStringLiteral("Ana"));
    // QUuid turns a text that is not a UUID into a null one, so these checks prove both the format
    // and that it is of the random kind.
    const QUuid id(ultimo->id);
    EXPECT_FALSE(id.isNull());
    EXPECT_EQ(id.version(), QUuid::Random);
    EXPECT_EQ(dialogos()->abiertos(), 0);
}

}  // namespace
}  // namespace venta_test
