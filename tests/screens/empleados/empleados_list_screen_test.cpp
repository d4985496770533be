// The staff list: each row's subtitle, avatar and menu by role and status, the own row, what each menu
// entry sends and reloads, the commission dialog's answers, and the empty and failed pages.
#include "screens/empleados/empleados_list_screen.h"

#include "core/widgets/estado_vacio.h"
#include "empleados_fixture.h"

#include "core/widgets/app_text_field.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "screens/empleados/comisiones_screen.h"
#include "screens/empleados/empleado_form_screen.h"
#include "screens/empleados/empleado_permisos_screen.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

using namespace empleados_test;

// The backend answers from `lista`, the page is opened over it, and the menu entries are run by
// their key through the row. Every wait looks at the request count or at the list provider, since
// answers arrive in later turns of the event loop.
class EmpleadosListTest : public EmpleadosFixture {
protected:
    // The handler reads `lista` at each request, not when it is registered, so a test can still
    // change the records before it opens the page.
    void SetUp() override {
        EmpleadosFixture::SetUp();
        backend.on("GET", "/empleados",
                   [this](const testing_support::FakeRequest&) { return FakeResponse::json(200, lista); });
    }

    // Returns once the provider is no longer loading, whether it ended in data or in an error, so
    // the failed page can be opened with it too.
    EmpleadosListScreen* abrirLista() {
        abrir();
        auto* p = empujar(new EmpleadosListScreen());
        esperarCarga(empleadosListProvider);
        return p;
    }
    // Looks the row up by id on each call, as a reload can replace the rows. It gives null for an
    // unknown id.
    EmpleadoTile* fila(EmpleadosListScreen* p, const QString& id) {
        for (EmpleadoTile* f : p->filas())
            if (f->empleado().id == id) return f;
        return nullptr;
    }
    // Runs a menu entry and waits until its request and the reload it may cause are over.
    void elegir(EmpleadosListScreen* p, const QString& id, const QString& valor) {
        // Counted before the entry runs, so that its request is noticed however soon it is sent.
        // Entries that open a dialog or a page must not go through here: they send nothing by
        // themselves and the wait would fail.
        const int antes = int(backend.requests().size());
        fila(p, id)->elegir(valor);
        EXPECT_TRUE(esperarHasta([&] { return int(backend.requests().size()) > antes; }));
        esperarCarga(empleadosListProvider);
    }

    // "u-1" is the signed-in owner, so that row is the own one; "e-2" is another administrator,
    // and "e-3" a suspended employee with a commission and a permission, which together give each
    // kind of row.
    Json lista = Json::array({empleadoJson("u-1", "Ana Ríos", {"admin_comercio"}),
                              empleadoJson("e-2", "Tomás Gil", {"admin_comercio"}),
                              empleadoJson("e-3", "Lucía Ferreyra", {"cajero"}, "suspended", 10, {"ingresar_ventas"})});
};

TEST_F(EmpleadosListTest, FilasYMenusPorRolYEstado) {
    // A status this version does not know is shown as it comes and does not break the list.
    lista.push_back(empleadoJson("e-4", "Paula Díaz", {"cajero"}, "invited"));
    auto* p = abrirLista();
    ASSERT_EQ(p->filas().size(), 4);
    struct Caso {
        QString id, subtitulo, icono;
        QStringList menu;  // empty: the own row, "Vos" and no menu
    };
    // Role and status choose the entries: administrators get no "Permisos", and a status other
    // than active, "invited" included, offers "Reactivar" in place of "Suspender". The subtitle
    // leaves out the commission when there is none and the status when it is active.
    const Caso casos[] = {
        {"u-1", "u-1@negocio.com.ar · Administrador", "shield", {}},
        {"e-2", "e-2@negocio.com.ar · Administrador", "shield", {"Hacer empleado", "Editar comisión", "Suspender"}},
        {"e-3",
         "e-3@negocio.com.ar · Empleado · 10% comisión · Suspendido",
         "person",
         {"Hacer administrador", "Permisos", "Editar comisión", "Reactivar"}},
        {"e-4",
         "e-4@negocio.com.ar · Empleado · invited",
         "person",
         {"Hacer administrador", "Permisos", "Editar comisión", "Reactivar"}},
    };
    for (const Caso& e : casos) {
        SCOPED_TRACE(e.id.toStdString());
        EmpleadoTile* f = fila(p, e.id);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->subtitulo()->text(), e.subtitulo);
        EXPECT_EQ(f->avatar()->property("icono").toString(), e.icono);
        // The own row has no menu button, and asking it for the menu gives null, so owners cannot
        // change their own role or status from here.
        if (e.menu.isEmpty()) {
            ASSERT_TRUE(f->vos());
            EXPECT_EQ(f->vos()->text(), QStringLiteral("Vos"));
            EXPECT_FALSE(f->botonMenu());
            EXPECT_FALSE(f->abrirMenu());
            continue;
        }
        EXPECT_FALSE(f->vos());
        QMenu* menu = f->abrirMenu();
        ASSERT_TRUE(menu);
        QStringList textos;
        for (QAction* a : menu->actions()) textos << a->text();
        EXPECT_EQ(textos, e.menu);
        menu->close();
    }
    EXPECT_EQ(fila(p, "u-1")->titulo()->text(), QStringLiteral("Ana Ríos"));
}

TEST_F(EmpleadosListTest, CadaCambioEnviaSuClaveYRecargaLaLista) {
    // One answer serves both ids, whatever the change. That is enough because the test looks at
    // what is sent and at the reload, while `lista` stays the same and each case starts from the
    // same rows.
    backend.onPrefix("PUT", "/empleados/", FakeResponse::json(200, empleadoJson("e-2", "Tomás Gil", {"cajero"})));
    auto* p = abrirLista();
    struct Caso {
        const char* id;
        const char* valor;
        Json cuerpo;
    };
    const Caso casos[] = {
        {"e-2", "hacer_empleado", Json{{"role", "cajero"}}},
        {"e-3", "hacer_admin", Json{{"role", "admin_comercio"}}},
        {"e-2", "suspender", Json{{"status", "suspended"}}},
        {"e-3", "reactivar", Json{{"status", "active"}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.valor);
        // Requests add up over the cases, so each one is measured from its own starting count.
        const int cargas = pedidos("GET", "/empleados");
        elegir(p, caso.id, caso.valor);
        // `elegir` may return after the PUT but before the reload has begun; waiting for exactly
        // one more GET makes sure that it happened.
        EXPECT_TRUE(esperarHasta([&] { return pedidos("GET", "/empleados") == cargas + 1; }));
        esperarCarga(empleadosListProvider);
        // Each id is changed twice in the table, so only the last PUT belongs to the current case.
        const auto puts = backend.requestsTo("PUT", QStringLiteral("/empleados/") + caso.id);
        ASSERT_FALSE(puts.isEmpty());
        EXPECT_EQ(puts.last().json(), caso.cuerpo);
        EXPECT_EQ(snack(), QString());
    }
}

TEST_F(EmpleadosListTest, UnCambioFallidoMuestraElTextoDelErrorYNoRecarga) {
    backend.onPrefix("PUT", "/empleados/", FakeResponse::json(422, Json{{"message", "No se puede."}}));
    auto* p = abrirLista();
    // The shared ending of the three messages; only the prefix changes, "No se pudo cambiar el
    // rol: " for the role and "No se pudo actualizar: " for the status and the commission.
    const QString error = QStringLiteral("El servidor respondió con el estado 422: No se puede.");
    elegir(p, "e-2", "hacer_empleado");
    EXPECT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), QStringLiteral("No se pudo cambiar el rol: ") + error);
    elegir(p, "e-2", "suspender");
    // The message about the role may still be on show, so waiting for any text would end too
    // early; the new prefix is what tells them apart.
    EXPECT_TRUE(esperarHasta([&] { return snack().startsWith(QStringLiteral("No se pudo actualizar: ")); }));
    EXPECT_EQ(snack(), QStringLiteral("No se pudo actualizar: ") + error);

    fila(p, "e-3")->elegir(QStringLiteral("comision"));
    procesarEventos();
    ASSERT_TRUE(dialogo());
    dialogo()->findChild<AppTextField*>(QStringLiteral("porcentaje"))->setText(QStringLiteral("15"));
    // The message expected next is word for word the one already showing. Hiding it first means
    // that the wait can only end with a new one.
    shell->snacks()->ocultar();
    dialogo()->findChild<QPushButton*>(QStringLiteral("guardar"))->click();
    EXPECT_TRUE(esperarHasta([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), QStringLiteral("No se pudo actualizar: ") + error);
    // Still the one GET of the opening, after three failed changes.
    EXPECT_EQ(pedidos("GET", "/empleados"), 1);
}

TEST_F(EmpleadosListTest, RespuestasDelDialogoDeComision) {
    backend.onPrefix("PUT", "/empleados/", FakeResponse::json(200, empleadoJson("e-3", "Lucía Ferreyra", {"cajero"})));
    auto* p = abrirLista();
    struct Caso {
        const char* texto;
        std::optional<Json> enviado;  // none: refused, nothing sent
    };
    // Blank text, spaces included, clears the commission by sending null, which is not the same as
    // 0. Numbers are trimmed and both limits are allowed, so " 100 " sends 100 while 101, -1 and
    // 12.5 are refused. `Json(nullptr)` is a value to send; `std::nullopt` means that no request
    // is expected.
    const Caso casos[] = {
        {"", Json(nullptr)},   {"  ", Json(nullptr)}, {"0", Json(0)},         {" 100 ", Json(100)},
        {"101", std::nullopt}, {"-1", std::nullopt},  {"12.5", std::nullopt}, {"abc", std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        const int puts = int(backend.requestsTo("PUT", QStringLiteral("/empleados/e-3")).size());
        fila(p, "e-3")->elegir(QStringLiteral("comision"));
        procesarEventos();
        DialogCard* d = dialogo();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->title(), QStringLiteral("Comisión sobre sus ventas"));
        auto* campo = d->findChild<AppTextField*>(QStringLiteral("porcentaje"));
        ASSERT_TRUE(campo);
        // It is "10" in every round, even after a saved one, because the reload brings back the
        // unchanged `lista`.
        EXPECT_EQ(campo->text(), QStringLiteral("10"));  // the current percent
        campo->setText(QString::fromUtf8(caso.texto));
        d->findChild<QPushButton*>(QStringLiteral("guardar"))->click();
        procesarEventos();
        if (caso.enviado) {
            EXPECT_TRUE(
                esperarHasta([&] { return int(backend.requestsTo("PUT", "/empleados/e-3").size()) == puts + 1; }));
            EXPECT_EQ(backend.requestsTo("PUT", "/empleados/e-3").last().json(),
                      (Json{{"comision_porcentaje", *caso.enviado}}));
            esperarCarga(empleadosListProvider);
        } else {
            EXPECT_TRUE(esperarHasta([&] {
                return snack() == QStringLiteral("La comisión tiene que ser un número entero entre 0 y 100.");
            }));
            // The refusal happens in the page, before any request, so the count must not have
            // moved.
            EXPECT_EQ(int(backend.requestsTo("PUT", "/empleados/e-3").size()), puts);
        }
    }

    // "Cancelar" answers nothing: nothing is sent.
    const int total = int(backend.requests().size());
    fila(p, "e-3")->elegir(QStringLiteral("comision"));
    procesarEventos();
    ASSERT_TRUE(dialogo());
    dialogo()->findChild<QPushButton*>(QStringLiteral("cancelar"))->click();
    procesarEventos();
    EXPECT_FALSE(dialogo());
    // Counts requests of every kind, so it also rules out a reload after cancelling.
    EXPECT_EQ(int(backend.requests().size()), total);
}

TEST_F(EmpleadosListTest, AccionesQueAbrenPaginas) {
    auto* p = abrirLista();
    fila(p, "e-3")->elegir(QStringLiteral("permisos"));
    procesarEventos();
    auto* permisos = qobject_cast<EmpleadoPermisosScreen*>(shell->navegador()->top());
    ASSERT_TRUE(permisos);
    // The permissions page starts with those of the row's record, the single slug that "e-3" has
    // in `lista`.
    EXPECT_EQ(permisos->elegidos(), QList<QString>{QStringLiteral("ingresar_ventas")});
    // Back to the list before the next action, so that the page found on top next is the one that
    // action opened.
    shell->navegador()->pop();
    procesarEventos();

    p->botonComisiones()->click();
    procesarEventos();
    EXPECT_TRUE(qobject_cast<ComisionesScreen*>(shell->navegador()->top()));
    shell->navegador()->pop();
    procesarEventos();

    qobject_cast<QPushButton*>(p->botonAgregar())->click();
    procesarEventos();
    EXPECT_TRUE(qobject_cast<EmpleadoFormScreen*>(shell->navegador()->top()));
}

TEST_F(EmpleadosListTest, VaciaYFallidaSeRecarganConUnTiron) {
    lista = Json::array();
    // Drops the route made in `SetUp`, leaving the counting one below as the only answer for the
    // list.
    backend.clearRoutes();
    int n = 0;
    backend.on("GET", "/empleados", [&](const testing_support::FakeRequest&) {
        ++n;
        // Only the first load fails; the one caused by the pull gets an empty list.
        if (n == 1) return FakeResponse::json(500, Json{{"message", "caído"}});
        return FakeResponse::json(200, Json::array());
    });
    auto* p = abrirLista();
    EXPECT_EQ(p->panel()->pagina(), AsyncPane::Pagina::error);
    EXPECT_EQ(p->panel()->textoDeError(), QStringLiteral("Error: El servidor respondió con el estado 500: caído"));
    // The pull has to work from the error page too, where there are no rows, as it is the way to
    // try again.
    p->area()->refrescar();
    EXPECT_TRUE(esperarHasta([&] { return !p->area()->refrescando(); }));
    procesarEventos();
    // An empty answer is still data: the pane shows its data page, and the empty notice appears
    // inside it.
    EXPECT_EQ(p->panel()->pagina(), AsyncPane::Pagina::datos);
    auto* vacio = p->findChild<EstadoVacio*>(QStringLiteral("vacio"));
    ASSERT_TRUE(vacio);
    EXPECT_TRUE(vacio->isVisible());
    EXPECT_EQ(vacio->titulo()->text(), QStringLiteral("No hay empleados cargados"));
}

}  // namespace
