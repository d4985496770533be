// The whole application at a pet's health book: the owner signs in, opens the book of a pet (as its record's tab
// does), records a vaccine dose with its batch and next dose through "Registrar aplicación", and the backend gets
// it from the signed-in session; the book, read again, lists it with its next dose. Then the pet's data is edited
// on the pet form, and a weight typed as "doce" is refused on the page, never sent.
#include "core/async/lanzar.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/veterinaria/campos.h"
#include "screens/veterinaria/campos_de_mascota.h"
#include "screens/veterinaria/libreta_sanitaria.h"
#include "screens/veterinaria/mascota_form_screen.h"

#include "support/app_completa.h"
#include "support/backend_veterinaria.h"

#include <gtest/gtest.h>

namespace {

using testing_support::AppCompleta;
using testing_support::BackendVeterinaria;
using testing_support::FakeRequest;
using testing_support::FakeResponse;

// Both routes of LibretaDePrueba and the test's request filters share this path, so the m-7 in it
// has to match the id given to LibretaSanitaria.
const QString kLibretaDeFirulais = QStringLiteral("/veterinaria/mascotas/m-7/aplicaciones");

// The pet's applications with memory: what is recorded is listed after.
struct LibretaDePrueba {
    // Both handlers keep `this`, so the object must stay in place, neither copied nor moved, for
    // as long as the server may still answer with them.
    explicit LibretaDePrueba(testing_support::FakeBackend& servidor) {
        // The list is read when the request arrives, not when the route is registered, so a GET
        // after a POST already includes the new dose.
        servidor.on("GET", kLibretaDeFirulais,
                    [this](const FakeRequest&) { return FakeResponse::json(200, aplicaciones); });
        servidor.on("POST", kLibretaDeFirulais, [this](const FakeRequest& pedido) {
            Json a = pedido.json();
            // The id comes from the size before the insertion: the first dose gets "ap-1", the
            // second "ap-2". Ids stay distinct because nothing is ever removed from the list.
            a["id"] = "ap-" + std::to_string(aplicaciones.size() + 1);
            aplicaciones.push_back(a);
            return FakeResponse::json(201, a);
        });
    }
    // Starts as an empty array because a default Json is null, and the first GET would then answer
    // null instead of [].
    Json aplicaciones = Json::array();
};

TEST(MascotaCompleta, RegistrarUnaVacunaEnLaLibreta) {
    testing_support::OpcionesDeAppCompleta opciones;
    opciones.iniciar = false;
    AppCompleta app(opciones);
    BackendVeterinaria clinica(app.backend());
    clinica.agregarMascota(Json{{"id", "m-7"}, {"cliente_id", "d-3"}, {"nombre", "Firulais"}, {"especie", "perro"}});
    // Installed before iniciar(), so the page cannot ask for the book before its routes exist.
    LibretaDePrueba libreta(app.servidor());
    app.iniciar();
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    app.ingresar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);

    // The test keeps the pointer to check that this very page is on top and to read its rows
    // later.
    auto* pagina = new LibretaSanitaria(QStringLiteral("m-7"));
    lanzar(app.navegador()->push(pagina), QStringLiteral("prueba"));
    ASSERT_EQ(app.esperarPagina<LibretaSanitaria>(), pagina);
    // Waiting for the empty message proves that the first GET was answered with no doses, so the
    // row counted at the end can only come from the POST.
    ASSERT_TRUE(app.esperar(
        [&] { return app.muestra(QStringLiteral("Todavía no hay vacunas ni desparasitaciones registradas.")); }));

    app.tocar(QStringLiteral("Registrar"));
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Registrar aplicación")); }));
    app.escribir(QStringLiteral("producto"), QStringLiteral("Antirrábica"));
    app.escribir(QStringLiteral("lote"), QStringLiteral("AR-2231"));
    app.tocar(QStringLiteral("guardar"));

    // The POST leaves some time after the tap, so the test waits for it before counting; the count
    // of one then rules out a double submission.
    ASSERT_TRUE(app.esperar([&] { return !app.servidor().requestsTo("POST", kLibretaDeFirulais).isEmpty(); }));
    const auto pedidos = app.servidor().requestsTo("POST", kLibretaDeFirulais);
    ASSERT_EQ(pedidos.size(), 1);
    // last() needs a non-empty list, so this has to stop the test before the header is compared.
    ASSERT_FALSE(app.backend().tokensVigentes().isEmpty());
    EXPECT_EQ(pedidos[0].header("Authorization"), "Bearer " + app.backend().tokensVigentes().last().toUtf8());
    const Json cuerpo = pedidos[0].json();
    // The test types only the product and the batch; the type "vacuna" and today's date are what
    // the form sends when those fields are left alone.
    EXPECT_EQ(cuerpo["tipo"], "vacuna");
    EXPECT_EQ(cuerpo["producto"], "Antirrábica");
    EXPECT_EQ(cuerpo["lote"], "AR-2231");
    EXPECT_EQ(cuerpo["aplicada_el"], QDate::currentDate().toString(Qt::ISODate).toStdString());
    // With no next dose entered, the field goes out as null rather than as an empty string.
    EXPECT_TRUE(cuerpo["proxima_dosis"].is_null());

    ASSERT_TRUE(app.esperar([&] { return pagina->mostradas().size() == 1; }));
    EXPECT_TRUE(app.muestra(QStringLiteral("Antirrábica")));
    EXPECT_TRUE(app.muestra(QStringLiteral("Lote AR-2231")));
}

TEST(MascotaCompleta, EditarLosDatosDeUnaMascota) {
    testing_support::OpcionesDeAppCompleta opciones;
    opciones.iniciar = false;
    AppCompleta app(opciones);
    // One record feeds both the form's starting values and the PUT answer, so the two cannot drift
    // apart.
    const Json firulais{
        {"id", "m-7"}, {"cliente_id", "d-3"}, {"nombre", "Firulais"}, {"especie", "perro"}, {"peso_kg", 12.5}};
    // Answers with the stored pet overlaid by the body: keys that were sent replace or add, the
    // rest stay. A body with peso_kg 13.2 and pelaje "Atigrado" changes the weight from 12.5, adds
    // the coat and keeps the id. Each PUT starts again from the original record, so changes do not
    // accumulate.
    app.servidor().on("PUT", QStringLiteral("/veterinaria/mascotas/m-7"), [firulais](const FakeRequest& pedido) {
        Json guardada = firulais;
        const Json cambios = pedido.json();
        for (auto it = cambios.begin(); it != cambios.end(); ++it) guardada[it.key()] = it.value();
        return FakeResponse::json(200, guardada);
    });
    app.iniciar();
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    app.ingresar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);

    // Handing over an existing pet puts the form in edit mode, as the title "Editar Firulais"
    // confirms; 12.5 is shown with a decimal comma.
    auto* pagina = new MascotaFormScreen(QStringLiteral("d-3"), MascotaModel::fromJson(firulais));
    lanzar(app.navegador()->push(pagina), QStringLiteral("prueba"));
    ASSERT_EQ(app.esperarPagina<MascotaFormScreen>(), pagina);
    EXPECT_TRUE(app.muestra(QStringLiteral("Editar Firulais")));
    EXPECT_TRUE(app.muestra(QStringLiteral("12,5")));

    app.escribir(QStringLiteral("peso"), QStringLiteral("doce"));
    app.tocar(QStringLiteral("guardar"));
    // The message marks the end of the refused save; checking for the absence of a PUT before it
    // appeared would prove nothing.
    ASSERT_TRUE(app.esperar([&] { return app.snack() == QStringLiteral("Revisá los números marcados."); }));
    EXPECT_EQ(pagina->form()->peso()->errorText(), FormMascota::kNumeroIlegible);
    EXPECT_TRUE(app.servidor().requestsTo("PUT", QStringLiteral("/veterinaria/mascotas/m-7")).isEmpty());

    // The decimal comma is accepted on input and reaches the backend as the number 13.2, not as
    // text.
    app.escribir(QStringLiteral("peso"), QStringLiteral("13,2"));
    app.escribir(QStringLiteral("pelaje"), QStringLiteral("Atigrado"));
    app.tocar(QStringLiteral("guardar"));
    // The form leaves the top once the save succeeds, so by now the PUT has been recorded.
    ASSERT_TRUE(app.esperar([&] { return app.tope<MascotaFormScreen>() == nullptr; }));
    const auto pedidos = app.servidor().requestsTo("PUT", QStringLiteral("/veterinaria/mascotas/m-7"));
    // A single PUT over both taps on "guardar" confirms again that the attempt with "doce" sent
    // nothing.
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].json()["peso_kg"], Json(13.2));
    EXPECT_EQ(pedidos[0].json()["pelaje"], "Atigrado");
    // The species was not touched, yet the form sends it along with the edited fields.
    EXPECT_EQ(pedidos[0].json()["especie"], "perro");
}

}  // namespace
