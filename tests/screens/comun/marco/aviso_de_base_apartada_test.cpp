// The notice of a damaged local database set aside, over the window: shown as soon as the sync controller hears of
// it, until the person closes it (Escape, a click beside it and a snack bar leave it), with what was recovered, what
// was not and the folder of the kept file; another file set aside meanwhile adds to it.
#include "screens/comun/marco/aviso_de_base_apartada.h"

#include "controllers/sync_controller.h"
#include "screens/comun/ventana_fixture.h"
#include "startup/main_app.h"

#include <QPushButton>

namespace {

using testing_support::procesarEventos;

class AvisoDeBaseApartadaTest : public ventana_test::VentanaTest<> {
protected:
    void avisar(const QString& path, const QString& notice) {
        c->read(baseApartadaProvider.notifier()).mostrar(SqlDatabase::SetAsideFile{path, notice});
        procesarEventos();
    }
    AvisoDeBaseApartada* aviso() const {
        for (auto* a : shell->findChildren<AvisoDeBaseApartada*>())
            if (shell->dialogos()->muestra(a)) return a;
        return nullptr;
    }

    ScopedContainer c{ProviderContainerOptions{.retries = false}};
};

TEST_F(AvisoDeBaseApartadaTest, SeMuestraEnSeguidaYQuedaHastaQueLaPersonaLoCierra) {
    MainApp::mostrarMensajes(shell.get());
    abrir(new QWidget);
    const QString carpeta = QDir::toNativeSeparators(QStringLiteral("/home/ana/Documentos"));
    avisar(QStringLiteral("/home/ana/Documentos/quelvora.sqlite.danado-20240501-101530"),
           QStringLiteral("Se recuperaron 2 operaciones de la base dañada."));

    AvisoDeBaseApartada* a = aviso();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->title(), QStringLiteral("La base de datos local estaba dañada"));
    EXPECT_EQ(a->texto(),
              QStringLiteral("Se guardó aparte y se empezó una nueva, que se vuelve a llenar al sincronizar.\n"
                             "Se recuperaron 2 operaciones de la base dañada.\n"
                             "La base dañada quedó en la carpeta %1, con el nombre "
                             "quelvora.sqlite.danado-20240501-101530.")
                  .arg(carpeta));

    // What else happens in the window leaves it where it is.
    mostrarSnack(shell.get(), QStringLiteral("Pago registrado"));
    QTest::keyClick(a, Qt::Key_Escape);
    QTest::mouseClick(shell->dialogos(), Qt::LeftButton, {}, QPoint(5, 5));
    procesarEventos();
    EXPECT_EQ(aviso(), a);

    // One more file set aside while it shows: its paragraphs follow, in the same notice.
    avisar(QStringLiteral("/home/ana/Documentos/quelvora.sqlite.danado-20240501-101530-2"), QString());
    EXPECT_EQ(shell->dialogos()->abiertos(), 1);
    EXPECT_TRUE(
        a->texto().endsWith(QStringLiteral("\nSe guardó aparte y se empezó una nueva, que se vuelve a llenar al "
                                           "sincronizar.\nNo tenía operaciones sin sincronizar.\nLa base dañada "
                                           "quedó en la carpeta %1, con el nombre "
                                           "quelvora.sqlite.danado-20240501-101530-2.")
                                .arg(carpeta)))
        << a->texto().toStdString();

    QTest::mouseClick(a->botonCerrar(), Qt::LeftButton);
    procesarEventos();
    EXPECT_EQ(aviso(), nullptr);
    EXPECT_EQ(shell->dialogos()->abiertos(), 0);

    // The next one is a notice of its own.
    avisar(QStringLiteral("/home/ana/Documentos/quelvora.sqlite.danado-20240502-090000"), QString());
    ASSERT_NE(aviso(), nullptr);
    EXPECT_NE(aviso(), a);
}

}  // namespace
