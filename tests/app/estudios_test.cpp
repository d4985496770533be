// The whole application at a pet's studies: the owner signs in, opens the studies of a pet the backend holds
// (the pet record page that leads there comes later) and attaches a PDF through the file dialog; the backend gets
// one multipart upload from the signed-in session, and the new study is listed.
#include "core/async/lanzar.h"
#include "core/platform/fakes/fake_file_dialogs.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/veterinaria/estudios.h"

#include "support/app_completa.h"
#include "support/backend_adjuntos.h"
#include "support/backend_veterinaria.h"

#include <gtest/gtest.h>

namespace {

using testing_support::AppCompleta;
using testing_support::BackendDeAdjuntos;
using testing_support::BackendVeterinaria;
using testing_support::OpcionesDeAppCompleta;
using testing_support::parteLlamada;
using testing_support::partesMultipart;

TEST(EstudiosCompleto, AdjuntarUnEstudioAUnaMascota) {
    FakeFileDialogs archivos;
    OpcionesDeAppCompleta opciones;
    opciones.dialogosDeArchivo = &archivos;
    opciones.iniciar = false;
    AppCompleta app(opciones);
    BackendVeterinaria clinica(app.backend());
    clinica.agregarMascota(Json{{"id", "m-7"}, {"cliente_id", "d-3"}, {"nombre", "Firulais"}, {"especie", "perro"}});
    // After the pet: its attachments are these, with memory, in place of the clinic's empty list.
    BackendDeAdjuntos adjuntos(app.servidor());
    adjuntos.agregar("m-7", BackendDeAdjuntos::adjunto("a-1", "vacunas.jpg", "image/jpeg", "Libreta"));
    app.iniciar();
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    app.ingresar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);

    auto* estudios = new Estudios(QStringLiteral("m-7"), std::nullopt, false);
    lanzar(app.navegador()->push(estudios), QStringLiteral("prueba"));
    ASSERT_EQ(app.esperarPagina<Estudios>(), estudios);
    ASSERT_TRUE(app.esperar([&] { return estudios->mostrados().size() == 1; }));
    EXPECT_TRUE(app.muestra(QStringLiteral("Estudios y diagnósticos")));
    EXPECT_TRUE(app.muestra(QStringLiteral("Libreta")));

    const QByteArray pdf = QByteArrayLiteral("%PDF-1.4\nhemograma\n%%EOF\n");
    archivos.answerOpen({PickedFile{QStringLiteral("hemograma.pdf"), QStringLiteral("/home/ana/hemograma.pdf"), pdf}});
    app.tocar(QStringLiteral("Subir foto o PDF"));
    ASSERT_TRUE(app.esperar([&] { return app.muestra(QStringLiteral("Subir estudio")); }));
    app.escribir(QStringLiteral("descripcion"), QStringLiteral("Hemograma completo"));
    app.tocar(QStringLiteral("subir"));
    ASSERT_TRUE(app.esperar([&] { return app.snack() == QStringLiteral("Guardado."); }));

    const auto subidas = app.servidor().requestsTo("POST", QStringLiteral("/veterinaria/mascotas/m-7/adjuntos"));
    ASSERT_EQ(subidas.size(), 1);
    ASSERT_FALSE(app.backend().tokensVigentes().isEmpty());
    EXPECT_EQ(subidas[0].header("Authorization"), "Bearer " + app.backend().tokensVigentes().last().toUtf8());
    const auto partes = partesMultipart(subidas[0]);
    const auto archivo = parteLlamada(partes, QStringLiteral("archivo"));
    ASSERT_TRUE(archivo);
    EXPECT_EQ(archivo->archivo, QStringLiteral("hemograma.pdf"));
    EXPECT_EQ(archivo->bytes, pdf);
    ASSERT_TRUE(parteLlamada(partes, QStringLiteral("descripcion")));
    EXPECT_EQ(parteLlamada(partes, QStringLiteral("descripcion"))->bytes,
              QStringLiteral("Hemograma completo").toUtf8());
    EXPECT_FALSE(parteLlamada(partes, QStringLiteral("consulta_id")));

    ASSERT_TRUE(app.esperar([&] { return estudios->mostrados().size() == 2; }));
    EXPECT_TRUE(app.muestra(QStringLiteral("Hemograma completo")));
}

}  // namespace
