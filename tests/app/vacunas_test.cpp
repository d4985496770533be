// The whole application as the clinic reminds the owners of the doses due: from the section menu to "Vacunas",
// a dose coming up with its WhatsApp reminder (opened as the backend sent it), the late one of an owner without a
// phone, and the pet's record opened from its row.
#include "core/async/lanzar.h"
#include "core/navigation/app_shell.h"
#include "core/navigation/barra_de_pagina.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/selector_de_fecha.h"
#include "screens/comun/fila_de_lista.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/comun/marco/app_sidebar.h"
#include "screens/comun/marco/sidebar_tile.h"
#include "screens/veterinaria/aplicacion_dialog.h"
#include "screens/veterinaria/campos.h"
#include "screens/veterinaria/mascota_screen.h"
#include "screens/veterinaria/vacunas_screen.h"

#include "support/app_completa.h"
#include "support/backend_vacunas.h"
#include "support/backend_veterinaria.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

using testing_support::AppCompleta;
using testing_support::BackendDeVacunas;
using testing_support::BackendVeterinaria;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

// Two doses sit on either side of today, at +3 and -2 days, so each tab of the page holds exactly
// one row and a row in the wrong tab changes both counts.
TEST(VacunasCompleto, AvisarUnaDosisYAbrirLaFicha) {
    // Started by hand further down, so that the pets and doses are in the backend before the
    // program makes its first request.
    AppCompleta app({.iniciar = false});
    BackendVeterinaria clinica(app.backend());
    // The id must match the mascota_id of Luna's dose below: the click on her row at the end opens
    // this record. Michi's m-2 gets no record here because it is never opened.
    clinica.agregarMascota(
        Json{{"id", "m-1"},
             {"cliente_id", "d-1"},
             {"nombre", "Luna"},
             {"especie", "perro"},
             {"raza", "Caniche"},
             {"dueno", Json{{"id", "d-1"}, {"nombre", "Marta Gómez"}, {"telefono", "011 15-1234-5678"}}}});
    BackendDeVacunas vacunas(app.backend());
    // Kept percent-encoded because the bytes are compared later. A second encoding on the way
    // would turn %2C into %252C, and a decoding would turn %C3%A9 into a plain é; either one fails
    // the test.
    const std::string recordatorio =
        "https://wa.me/5491112345678?text=Hola%20Marta%2C%20a%20Luna%20le%20toca%20la%20S%C3%A9xtuple";
    vacunas.agregar(Json{{"mascota_id", "m-1"},
                         {"mascota", "Luna"},
                         {"tipo", "vacuna"},
                         {"producto", "Séxtuple"},
                         {"proxima_dosis", vacunas.dia(3).toStdString()},
                         {"dueno", "Marta Gómez"},
                         {"whatsapp_url", recordatorio}});
    // The null link is what sets this dose apart: its row must show the missing phone instead of
    // the reminder button.
    vacunas.agregar(Json{{"mascota_id", "m-2"},
                         {"mascota", "Michi"},
                         {"tipo", "desparasitacion_interna"},
                         {"producto", "Drontal"},
                         {"proxima_dosis", vacunas.dia(-2).toStdString()},
                         {"dueno", "Jorge Paz"},
                         {"whatsapp_url", nullptr}});
    app.iniciar();
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    app.ingresar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);

    QTest::mouseClick(app.tope()->findChild<AppSidebar*>()->fila(QStringLiteral("Vacunas")), Qt::LeftButton);
    auto* pagina = app.esperarPagina<VacunasScreen>();
    ASSERT_NE(pagina, nullptr);
    // The rows come after the page itself. Once this one is shown the list has arrived, so the
    // checks that follow read the counts and the date without waiting.
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Luna · Séxtuple")); }));
    EXPECT_TRUE(app.muestra(QStringLiteral("Por aplicar (1)")));
    EXPECT_TRUE(app.muestra(QStringLiteral("Atrasadas (1)")));
    // The backend's day is ISO text, year first, while the page shows day/month/year. Parsing it
    // back keeps the expectation on the same day the backend was given.
    const QDate enTres = QDate::fromString(vacunas.dia(3), Qt::ISODate);
    EXPECT_TRUE(app.muestra(QStringLiteral("Toca el ") + enTres.toString(QStringLiteral("dd/MM/yyyy")) +
                            QStringLiteral(" · Marta Gómez")));

    app.tocar(QStringLiteral("Avisar por WhatsApp"));
    ASSERT_TRUE(app.esperar([&] { return !app.direccionesAbiertas().isEmpty(); }));
    // toEncoded gives the address in its encoded form, so this compares it byte for byte with the
    // text the backend sent.
    EXPECT_EQ(app.direccionesAbiertas().last().toEncoded(), QByteArray::fromStdString(recordatorio));
    EXPECT_EQ(app.tope<VacunasScreen>(), pagina);

    // The late one: no link to send.
    app.tocar(QStringLiteral("Atrasadas (1)"));
    // Waiting for Michi's text, and not just for a row, proves that the tab has changed; the size
    // check after it then proves that Luna's row is gone.
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Michi · Drontal")); }));
    ASSERT_EQ(pagina->filas().size(), 1);
    EXPECT_EQ(pagina->filas()[0]->findChild<QWidget*>(QStringLiteral("avisar")), nullptr);
    EXPECT_NE(pagina->filas()[0]->findChild<QWidget*>(QStringLiteral("sinTelefono")), nullptr);

    app.tocar(QStringLiteral("Por aplicar (1)"));
    // Both tabs hold one row, so the size alone would already be true on the late tab. The text
    // tells that the row is now Luna's, and the size makes filas()[0] valid for the click.
    ASSERT_TRUE(
        app.esperar([&] { return pagina->filas().size() == 1 && app.muestra(QStringLiteral("Luna · Séxtuple")); }));
    QTest::mouseClick(pagina->filas()[0], Qt::LeftButton);
    auto* ficha = app.esperarPagina<MascotaScreen>();
    ASSERT_NE(ficha, nullptr);
    EXPECT_EQ(ficha->mascotaId(), QStringLiteral("m-1"));
    // Composed from the especie and raza given at the start: "perro" and "Caniche" become "Perro ·
    // Caniche". Its arrival means the pet is loaded, so the next two checks need no wait.
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Perro · Caniche")); }));
    EXPECT_TRUE(app.muestra(QStringLiteral("Luna")));
    EXPECT_TRUE(app.muestra(QStringLiteral("Marta Gómez")));
}

// The day summary's doses card on the home page leads to the same page.
TEST(VacunasCompleto, DesdeElResumenDelInicio) {
    AppCompleta app({.iniciar = false});
    BackendDeVacunas vacunas(app.backend());
    // Due today, the edge between coming up and late, and without owner or link keys, to cover a
    // dose with the least data.
    vacunas.agregar(Json{{"mascota_id", "m-1"},
                         {"mascota", "Luna"},
                         {"tipo", "vacuna"},
                         {"producto", "Séxtuple"},
                         {"proxima_dosis", vacunas.dia(0).toStdString()}});
    app.iniciar();
    app.ingresar();
    auto* inicio = app.esperarPagina<HomeScreen>();
    ASSERT_NE(inicio, nullptr);
    QWidget* tarjeta = nullptr;
    // Clicked once it is laid out on the shown page: a card not sized yet takes no click.
    ASSERT_TRUE(app.esperar([&] {
        // Looked up again on each try, since the card may not exist yet on the first ones. The
        // variable lives outside the lambda so the click can use the card found last.
        tarjeta = inicio->findChild<QWidget*>(QStringLiteral("tarjetaVacunas"));
        return tarjeta && tarjeta->isVisible() && !tarjeta->rect().isEmpty();
    }));
    QTest::mouseClick(tarjeta, Qt::LeftButton, {}, tarjeta->rect().center());
    auto* pagina = app.esperarPagina<VacunasScreen>();
    ASSERT_NE(pagina, nullptr);
    ASSERT_TRUE(app.esperar([&] { return pagina->filas().size() == 1; }));
    EXPECT_TRUE(app.muestra(QStringLiteral("Toca el ") +
                            QDate::fromString(vacunas.dia(0), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"))));
    // A missing whatsapp_url counts like the null one of the first test.
    EXPECT_NE(pagina->filas()[0]->findChild<QWidget*>(QStringLiteral("sinTelefono")), nullptr);
}

// A dose recorded on the pet's record, in its "Vacunas" tab, with a next dose next week: the vaccines page lists it
// as coming up, with the reminder the backend makes from the owner's phone.
TEST(VacunasCompleto, LaDosisRegistradaEnLaFichaQuedaPorAplicar) {
    AppCompleta app({.iniciar = false});
    BackendVeterinaria clinica(app.backend());
    clinica.agregarMascota(
        Json{{"id", "m-1"},
             {"cliente_id", "d-1"},
             {"nombre", "Luna"},
             {"especie", "perro"},
             {"dueno", Json{{"id", "d-1"}, {"nombre", "Marta Gómez"}, {"telefono", "011 15-1234-5678"}}}});
    BackendDeVacunas vacunas(app.backend());
    // The book with memory; a next dose recorded is due for the backend, with the owner's reminder.
    Json libreta = Json::array();
    const std::string recordatorio = "https://wa.me/5491112345678?text=Hola%20Marta";
    const QString ruta = QStringLiteral("/veterinaria/mascotas/m-1/aplicaciones");
    // Answers with the book as it stands at each request: empty when the tab first opens, with the
    // new entry after a save.
    app.backend().on("GET", ruta, [&libreta](const FakeRequest&) { return FakeResponse::json(200, libreta); });
    app.backend().on("POST", ruta, [&](const FakeRequest& pedido) {
        Json a = pedido.json();
        // Numbered before the entry is added: with an empty book the size is 0 and the first id is
        // "ap-1".
        a["id"] = "ap-" + std::to_string(libreta.size() + 1);
        libreta.push_back(a);
        // Only an entry with a next dose becomes due. A null one is not a string, so it stays in
        // the book alone.
        if (a["proxima_dosis"].is_string())
            vacunas.agregar(Json{{"mascota_id", "m-1"},
                                 {"mascota", "Luna"},
                                 {"tipo", a["tipo"]},
                                 {"producto", a["producto"]},
                                 {"proxima_dosis", a["proxima_dosis"]},
                                 {"dueno", "Marta Gómez"},
                                 {"whatsapp_url", recordatorio}});
        return FakeResponse::json(201, a);
    });
    app.iniciar();
    app.ingresar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);

    auto* ficha = new MascotaScreen(QStringLiteral("m-1"));
    // Pushed straight onto the navigator, so the page expected on top is this very object.
    lanzar(app.navegador()->push(ficha), QStringLiteral("prueba"));
    ASSERT_EQ(app.esperarPagina<MascotaScreen>(), ficha);
    ASSERT_TRUE(app.esperar([&] { return ficha->mascota().has_value(); }));
    QTabBar* pestanas = ficha->pestanas();
    // Tab indexes start at 0, so 3 is the fourth tab. The check of its text right after fails if
    // the tabs are ever reordered.
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(3).center());
    ASSERT_EQ(pestanas->tabText(pestanas->currentIndex()), QStringLiteral("Vacunas"));
    // This text shows that the empty book was loaded, so the entry found later can only come from
    // the save.
    ASSERT_TRUE(app.esperar(
        [&] { return app.muestra(QStringLiteral("Todavía no hay vacunas ni desparasitaciones registradas.")); }));
    app.tocar(QStringLiteral("Registrar"));
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Registrar aplicación")); }));
    app.escribir(QStringLiteral("producto"), QStringLiteral("Antirrábica"));
    // Taken while the form is the top dialog; once the date picker opens over it, superior()
    // returns the picker.
    auto* dialogo = qobject_cast<AplicacionDialog*>(app.ventana()->dialogos()->superior());
    ASSERT_NE(dialogo, nullptr);
    const QDate proxima = QDate::currentDate().addDays(7);
    dialogo->proximaDosis()->elegir();
    app.procesar();
    auto* selector = qobject_cast<SelectorDeFecha*>(app.ventana()->dialogos()->superior());
    ASSERT_NE(selector, nullptr);
    // Set on the calendar directly, so it works even when a week from now falls in the next month.
    // The accept button is still what confirms it.
    selector->calendario()->setSelectedDate(proxima);
    QTest::mouseClick(selector->findChild<QPushButton*>(QStringLiteral("aceptar")), Qt::LeftButton);
    app.procesar();
    app.tocar(QStringLiteral("guardar"));
    // The book grows inside the POST handler, so its size tells that the request arrived; only
    // then can libreta[0] be read.
    ASSERT_TRUE(app.esperar([&] { return libreta.size() == 1; }));
    EXPECT_EQ(libreta[0]["proxima_dosis"], proxima.toString(Qt::ISODate).toStdString());

    QTest::mouseClick(ficha->barra()->botonVolver(), Qt::LeftButton);
    auto* inicio = app.esperarPagina<HomeScreen>();
    ASSERT_NE(inicio, nullptr);
    QTest::mouseClick(inicio->findChild<AppSidebar*>()->fila(QStringLiteral("Vacunas")), Qt::LeftButton);
    auto* pagina = app.esperarPagina<VacunasScreen>();
    ASSERT_NE(pagina, nullptr);
    // The vaccines backend started with no doses, so this row exists only because the POST handler
    // passed on the saved one.
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Luna · Antirrábica")); }));
    EXPECT_TRUE(app.muestra(QStringLiteral("Toca el ") + proxima.toString(QStringLiteral("dd/MM/yyyy")) +
                            QStringLiteral(" · Marta Gómez")));
    EXPECT_TRUE(app.muestra(QStringLiteral("Por aplicar (1)")));
    app.tocar(QStringLiteral("Avisar por WhatsApp"));
    ASSERT_TRUE(app.esperar([&] { return !app.direccionesAbiertas().isEmpty(); }));
    EXPECT_EQ(app.direccionesAbiertas().last().toEncoded(), QByteArray::fromStdString(recordatorio));
}

}  // namespace
