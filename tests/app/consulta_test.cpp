// The whole application at a pet's consultation: the record of a pet seeded in the backend, "Nueva consulta" on its
// consultations tab, a consultation with a prescription of two medicines recorded, the view that opens on it, and
// the prescription printed through the printing plug-in, which gets its pages to paint.
#include "providers/veterinaria_providers.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/secciones.h"
#include "screens/veterinaria/acciones_receta.h"
#include "screens/veterinaria/campos.h"
#include "screens/veterinaria/consulta_form_screen.h"
#include "screens/veterinaria/consulta_screen.h"
#include "screens/veterinaria/mascota_screen.h"

#include "support/app_completa.h"
#include "support/backend_veterinaria.h"

#include <engine/platform_channel.h>
#include <engine/plugin_channels.h>
#include <engine/printable_pages.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QVariantMap>

#include <memory>

namespace {

using testing_support::AppCompleta;
using testing_support::BackendVeterinaria;

// What the printing plug-in was asked to print: the job names and their pages, oldest first.
class ImpresoraDePrueba {
public:
    ImpresoraDePrueba() {
        engine::PlatformChannel(QString::fromLatin1(engine::plugins::kPrintingChannel))
            .setMethodCallHandler(
                [this](const engine::MethodCall& llamada, engine::MethodReply respuesta) {
                    if (llamada.method == QString::fromLatin1(engine::plugins::kPrintingPrintPages)) {
                        const QVariantMap argumentos = llamada.argument.toMap();
                        trabajos << argumentos.value(QStringLiteral("name")).toString();
                        hojas
                            << argumentos.value(QStringLiteral("pages")).value<engine::plugins::PrintablePages>().count;
                    }
                    respuesta.success(true);
                },
                &m_dueno);
    }
    QStringList trabajos;
    QList<int> hojas;

private:
    QObject m_dueno;
};

void escribirEn(CampoTexto* campo, const QString& texto) {
    ASSERT_NE(campo, nullptr);
    ASSERT_NE(campo->campo(), nullptr);
    QLineEdit* e = campo->campo()->lineEdit();
    e->setFocus();
    QTest::keyClicks(e, texto);
}

TEST(ConsultaCompleta, UnaConsultaConRecetaSeGuardaSeVeYSeImprime) {
    ImpresoraDePrueba impresora;
    AppCompleta app({.iniciar = false});
    BackendVeterinaria clinica(app.backend());
    clinica.agregarMascota(Json{{"id", "m-1"}, {"cliente_id", "d-1"}, {"nombre", "Luna"}, {"especie", "perro"}});
    app.backend().ahora = [] { return QDateTime(QDate(2025, 3, 5), QTime(1, 30), Qt::UTC); };
    app.iniciar();
    ASSERT_NE(app.esperarPagina<LoginScreen>(), nullptr);
    app.ingresar();
    ASSERT_NE(app.esperarPagina<HomeScreen>(), nullptr);

    // The pet's record, as the patients list and the vaccines page open it; its consultations tab, "Nueva consulta".
    abrir(app.tope(), FichaDeMascota{QStringLiteral("m-1")});
    auto* ficha = app.esperarPagina<MascotaScreen>();
    ASSERT_NE(ficha, nullptr);
    ASSERT_TRUE(app.esperar([&] { return ficha->mascota().has_value() && ficha->pestanas()->count() > 1; }));
    ficha->pestanas()->setCurrentIndex(1);
    ASSERT_TRUE(app.esperar([&] { return ficha->botonConsulta() && ficha->botonConsulta()->isVisible(); }));
    QTest::mouseClick(ficha->botonConsulta(), Qt::LeftButton);
    auto* form = app.esperarPagina<ConsultaFormScreen>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(app.muestra(QStringLiteral("Consulta de Luna")));

    app.escribir(QStringLiteral("motivo"), QStringLiteral("Otitis"));
    app.escribir(QStringLiteral("peso"), QStringLiteral("12,4"));
    app.tocar(QStringLiteral("Agregar medicamento"));
    app.tocar(QStringLiteral("Agregar medicamento"));
    ASSERT_EQ(form->receta().size(), 2);
    escribirEn(form->receta()[0]->medicamento(), QStringLiteral("Otomax"));
    escribirEn(form->receta()[0]->dosis(), QStringLiteral("5 gotas"));
    escribirEn(form->receta()[1]->medicamento(), QStringLiteral("Meloxicam"));
    escribirEn(form->receta()[1]->indicaciones(), QStringLiteral("Con comida"));
    app.tocar(QStringLiteral("Guardar consulta"));

    auto* vista = app.esperarPagina<ConsultaScreen>();
    ASSERT_NE(vista, nullptr);
    ASSERT_EQ(clinica.consultas().size(), 1u);
    const Json& guardada = clinica.consultas()[0];
    EXPECT_EQ(guardada["motivo"], "Otitis");
    EXPECT_EQ(guardada["peso_kg"], Json(12.4));
    ASSERT_EQ(guardada["receta"].size(), 2u);
    EXPECT_EQ(guardada["receta"][0]["medicamento"], "Otomax");
    EXPECT_EQ(guardada["receta"][1]["indicaciones"], "Con comida");

    // The title shows while the consultation still loads: wait for what it says and its prescription actions.
    ASSERT_TRUE(app.esperar([&] {
        auto* acciones = vista->findChild<AccionesReceta*>();
        return acciones && acciones->isVisible() && app.muestra(QStringLiteral("Otomax"));
    }));
    for (const char* t :
         {"Otitis", "Otomax", "5 gotas", "Meloxicam", "Con comida", "12,4 kg", "04/03/2025 22:30 · Atendió Ana Gómez"})
        EXPECT_TRUE(app.muestra(QString::fromUtf8(t))) << t;

    app.tocar(QStringLiteral("Imprimir o guardar PDF"));
    ASSERT_TRUE(app.esperar([&] { return !impresora.trabajos.isEmpty(); }));
    EXPECT_EQ(impresora.trabajos, QStringList{QStringLiteral("Receta Luna 05-03-2025.pdf")});
    EXPECT_EQ(impresora.hojas, QList<int>{1});

    // The pet record's list shows it too.
    const QList<ConsultaModel> deLuna =
        testing_support::esperar(app.contenedor().read(veterinariaRepositoryProvider).consultas("m-1"));
    ASSERT_EQ(deLuna.size(), 1);
    EXPECT_EQ(deLuna[0].receta.size(), 2);
}

}  // namespace
