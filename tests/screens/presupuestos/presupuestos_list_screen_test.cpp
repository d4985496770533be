// The quotes list: the state chip's colour and label table, the row texts, the loading, empty, failed and data
// pages, the new-quote button by permission, the detail opened by a row and after a save, and the signed-out rule.
#include "screens/presupuestos/presupuestos_list_screen.h"

#include "../caja/caja_fixture.h"

#include "core/widgets/app_text_field.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/estado_vacio.h"
#include "models/articulo_model.h"
#include "providers/presupuestos_providers.h"
#include "screens/login/login_screen.h"
#include "screens/presupuestos/estado_presupuesto_chip.h"
#include "screens/presupuestos/presupuesto_detail_screen.h"
#include "screens/presupuestos/presupuesto_form_screen.h"
#include "screens/presupuestos/presupuesto_linea_dialog.h"
#include "screens/presupuestos/presupuesto_list_item.h"
#include "screens/presupuestos/presupuestos_list_model.h"

#include <QListView>
#include <QTest>

namespace {

using namespace caja_test;

// Sets just what the chip tests vary; a null respuesta leaves that field at the model's default.
// Having been seen is stored as a timestamp, so visto = true becomes a fixed date and false leaves
// vistoAt untouched.
PresupuestoModel conEstado(const char* estado, const char* respuesta, bool vencido, bool visto) {
    PresupuestoModel p;
    p.estado = QString::fromUtf8(estado);
    if (respuesta) p.respuesta = QString::fromUtf8(respuesta);
    p.vencido = vencido;
    if (visto) p.vistoAt = QDateTime(QDate(2025, 3, 2), QTime(10, 0));
    return p;
}

// The rows pin down which fact wins when several hold. For "vigente" an answer beats expiry and
// expiry beats having been seen: with vencido and visto both true, "aceptado" gives "Aceptado" in
// green, while no answer gives "Vencido" in orange.
TEST(EstadoPresupuestoChipTest, ColorYTextoDeCadaEstado) {
    const QRgb verde = 0xFF1E9E6F, rojo = 0xFFE0505F, naranja = 0xFFE8A23C, azul = 0xFF5C7CE0;
    const struct {
        const char* estado;
        const char* respuesta;
        bool vencido, visto;
        const char* texto;
        QRgb color;
    } casos[] = {
        {"vigente", nullptr, false, false, "Vigente", azul},
        {"vigente", nullptr, false, true, "Visto", azul},
        {"vigente", nullptr, true, true, "Vencido", naranja},
        {"vigente", "aceptado", true, true, "Aceptado", verde},
        {"vigente", "rechazado", true, false, "Rechazado", rojo},
        {"convertido", "rechazado", true, true, "Convertido", verde},
        {"anulado", nullptr, true, false, "Anulado", rojo},
        {"anulado", "aceptado", false, true, "Anulado",
         verde},  // the label tests "anulado" first, the colour "aceptado"
        {"anulado", "rechazado", false, false, "Anulado", rojo},
    };
    for (const auto& c : casos) {
        const PresupuestoModel p = conEstado(c.estado, c.respuesta, c.vencido, c.visto);
        // The "-" stands in for a missing answer, because appending a null char pointer to a
        // std::string is undefined behaviour.
        SCOPED_TRACE(std::string(c.estado) + " " + (c.respuesta ? c.respuesta : "-"));
        // fromRgba keeps the alpha byte and QColor equality compares it, so a chip colour with the
        // right RGB but not fully opaque would fail here.
        EXPECT_EQ(EstadoPresupuestoChip::colorDe(p), QColor::fromRgba(c.color));
        const EstadoPresupuestoChip chip(p, true);
        EXPECT_EQ(chip.texto(), c.texto);
    }
    // Compact in the rows, larger in the detail.
    const PresupuestoModel p = conEstado("vigente", nullptr, false, false);
    // Comparing the two size hints with each other, not with pixel values, keeps this independent
    // of the font installed.
    EXPECT_LT(EstadoPresupuestoChip(p, true).sizeHint().height(), EstadoPresupuestoChip(p, false).sizeHint().height());
}

// The same quote gains one field at a time, so each step shows what that field adds: "-" with
// neither date nor customer, then the date, then the name after a " · ". Day 4 of month 3 tells
// day-first from month-first.
TEST(PresupuestoListItemTest, TituloYSubtitulo) {
    PresupuestoModel p;
    p.numero = 42;
    EXPECT_EQ(PresupuestoListItem::titulo(p), "Presupuesto #42");
    EXPECT_EQ(PresupuestoListItem::subtitulo(p), "-");
    p.createdAt = QDateTime(QDate(2025, 3, 4), QTime(9, 5));
    EXPECT_EQ(PresupuestoListItem::subtitulo(p), "04/03/2025");
    p.clienteNombre = QStringLiteral("Laura Benítez");
    EXPECT_EQ(PresupuestoListItem::subtitulo(p), "04/03/2025 · Laura Benítez");
}

Json presupuestoJson(const char* id, qint64 numero) { return Json{{"id", id}, {"numero", numero}, {"total", 150000}}; }
Json paginaDePresupuestos(Json datos) {
    // The count has to be read before the move, since datos no longer holds its elements
    // afterwards. With two quotes the page says total 2 and last_page 1, so there is no further
    // page to ask for.
    const auto total = datos.size();
    return Json{{"data", std::move(datos)}, {"current_page", 1}, {"last_page", 1}, {"total", total}};
}

// Serves the quotes list from the lista member. A test changes the answer by assigning lista and
// then invalidating presupuestosListProvider; the assignment alone does not trigger a new request.
class PresupuestosListTest : public CajaFixture {
protected:
    void SetUp() override {
        CajaFixture::SetUp();
        // A handler, not a fixed response, so lista is read at the time of each request and a
        // later assignment shows up in the next one.
        backend.on("GET", "/presupuestos", [this](const testing_support::FakeRequest&) {
            return FakeResponse::json(200, paginaDePresupuestos(lista));
        });
    }
    PresupuestosListScreen* abrirLista(UserModel u = duena()) {
        abrirVentana(Sesion::data(std::move(u)));
        auto* p = empujar(new PresupuestosListScreen());
        // EXPECT and not ASSERT, because gtest's fatal assertions can't be used in a function that
        // returns a value. The events processed afterwards let the widgets take in the loaded
        // state before the caller looks at them.
        EXPECT_TRUE(esperarHasta([&] { return !c->container().read(presupuestosListProvider).isLoading(); }));
        procesarEventos();
        return p;
    }
    template <typename T>
    T* tope() const {
        // Gives null when the page on top is of another type, which lets callers wait for a page
        // by comparing with nullptr.
        return qobject_cast<T*>(shell->navegador()->top());
    }

    // Number 2 comes before number 1 so that sorting the rows in ascending order would be noticed.
    Json lista = Json::array({presupuestoJson("pr-2", 2), presupuestoJson("pr-1", 1)});
};

TEST_F(PresupuestosListTest, FilasEnElOrdenDeLaRespuestaVacioYError) {
    auto* p = abrirLista();
    ASSERT_EQ(p->modelo()->rowCount(), 2);
    EXPECT_EQ(p->modelo()->presupuestos()[0].id, "pr-2");
    EXPECT_EQ(p->modelo()->data(p->modelo()->index(1)).toString(), "Presupuesto #1");
    EXPECT_TRUE(p->vista()->isVisible());

    lista = Json::array();
    c->container().invalidate(presupuestosListProvider);
    ASSERT_TRUE(esperarHasta([&] { return p->vacio()->isVisible(); }));
    EXPECT_EQ(p->vacio()->titulo()->text(), "Todavía no hay presupuestos");

    // Replaces the handler set in SetUp for this same path, so from here on lista no longer
    // matters.
    backend.on("GET", "/presupuestos", FakeResponse::json(500, Json{{"message", "Se cayó"}}));
    c->container().invalidate(presupuestosListProvider);
    ASSERT_TRUE(esperarHasta([&] { return p->panel()->pagina() == AsyncPane::Pagina::error; }));
    EXPECT_TRUE(p->panel()->textoDeError().startsWith("Error: ")) << p->panel()->textoDeError().toStdString();
}

TEST_F(PresupuestosListTest, ElBotonNuevoSoloParaQuienPuedeVender) {
    const struct {
        UserModel usuario;
        bool boton;
    } casos[] = {{duena(), true},
                 {cajero({QStringLiteral("ingresar_ventas")}), true},
                 {cajero({QStringLiteral("consultar_ventas")}), false}};
    // Every case opens its own window and session, so the button is judged on a freshly built list
    // for that user.
    for (const auto& caso : casos) {
        auto* p = abrirLista(caso.usuario);
        EXPECT_EQ(p->botonAgregar()->isVisible(), caso.boton);
        if (caso.boton) EXPECT_EQ(qobject_cast<QPushButton*>(p->botonAgregar())->text(), "Nuevo presupuesto");
    }
}

TEST_F(PresupuestosListTest, UnaFilaAbreSuDetalle) {
    auto* p = abrirLista();
    // visualRect answers in viewport coordinates, so the click has to go to the viewport and not
    // to the view itself.
    const QRect fila = p->vista()->visualRect(p->modelo()->index(1));
    QTest::mouseClick(p->vista()->viewport(), Qt::LeftButton, {}, fila.center());
    ASSERT_TRUE(esperarHasta([&] { return tope<PresupuestoDetailScreen>() != nullptr; }));
}

// New quote: the form, and once it closes with the saved quote, that quote's detail; backing out opens nothing.
TEST_F(PresupuestosListTest, ElPresupuestoGuardadoAbreSuDetalle) {
    backend.on("POST", "/presupuestos", FakeResponse::json(201, presupuestoJson("pr-9", 9)));
    auto* p = abrirLista();
    QTest::mouseClick(p->botonAgregar(), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return tope<PresupuestoFormScreen>() != nullptr; }));
    // Closes the form without saving. Comparing pointers afterwards proves that the same list is
    // on top again, not a new one.
    shell->navegador()->pop();
    procesarEventos();
    EXPECT_EQ(tope<PresupuestosListScreen>(), p);

    p->abrirNuevo();
    ASSERT_TRUE(esperarHasta([&] { return tope<PresupuestoFormScreen>() != nullptr; }));
    auto* f = tope<PresupuestoFormScreen>();
    ArticuloModel a;
    a.id = QStringLiteral("a-1");
    a.descripcion = QStringLiteral("Alimento");
    a.precio = 1000;
    // The article does not become a line straight away: a line dialog opens first, and the line
    // exists once that is confirmed.
    f->agregarArticulo(a);
    ASSERT_TRUE(esperarHasta([&] { return dialogo<PresupuestoLineaDialog>() != nullptr; }));
    dialogo<PresupuestoLineaDialog>()->confirmar();
    ASSERT_TRUE(esperarHasta([&] { return f->lineas().size() == 1; }));
    // Opening the list has already made requests, so the reload is recognised by growth over this
    // count, which must be taken before saving.
    const int pedidosAntes = int(backend.requestsTo("GET", "/presupuestos").size());
    f->guardar();
    ASSERT_TRUE(esperarHasta([&] { return tope<PresupuestoDetailScreen>() != nullptr; }));
    EXPECT_EQ(shell->navegador()->depth(), 3);  // base, list, detail: the form is gone
    // The list reloads what the save changed.
    EXPECT_TRUE(esperarHasta([&] { return int(backend.requestsTo("GET", "/presupuestos").size()) > pedidosAntes; }));
}

TEST_F(PresupuestosListTest, AlCerrarseLaSesionVuelveAlIngreso) {
    abrirLista();
    // The session goes through loading before it ends. Events are processed in between so that a
    // wrong jump to the login page would have time to happen before the check.
    c->container().read(authControllerProvider.notifier()).setState(Sesion::loading());
    procesarEventos();
    EXPECT_NE(tope<PresupuestosListScreen>(), nullptr);  // loading is not signed out
    c->container().read(authControllerProvider.notifier()).setState(Sesion::data(std::nullopt));
    ASSERT_TRUE(esperarHasta([&] { return tope<LoginScreen>() != nullptr; }));
}

}  // namespace
