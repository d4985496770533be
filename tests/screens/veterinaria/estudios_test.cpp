// The studies of a pet's record: the consultation filter and the rows' texts, the upload (several files, one
// description, one request after another, the first failure stops the rest, the uploading flag), the multipart
// part and file names with hostile names, opening an image and a PDF document, the deletion, and pages left while
// a request runs.
#include "screens/veterinaria/estudios.h"

#include "../caja/caja_fixture.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/platform/fakes/fake_file_dialogs.h"
#include "core/platform/fakes/fake_pdf_printing.h"
#include "core/platform/fakes/fake_visor_del_sistema.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/disco.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/lista_de_filas.h"
#include "providers/base/plataforma_providers.h"
#include "providers/veterinaria_providers.h"
#include "screens/comun/fila_de_lista.h"
#include "screens/veterinaria/subir_estudio_dialog.h"
#include "screens/veterinaria/vista_de_estudio.h"

#include "support/backend_adjuntos.h"
#include "support/imagen_de_prueba.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace {

using namespace caja_test;
using testing_support::BackendDeAdjuntos;
using testing_support::parteLlamada;
using testing_support::partesMultipart;

// The same path serves the list with GET and takes the uploads with POST, so counts and handlers
// have to name the method too.
const QString kAdjuntos = QStringLiteral("/veterinaria/mascotas/m-1/adjuntos");

QByteArray png(int ancho = 40, int alto = 30) { return testing_support::pngLiso(QSize(ancho, alto), Qt::darkCyan); }
// The tests compare these bytes and never need them drawn: the pages of a document come from the
// fake printing's `pages`.
const QByteArray kPdf = QByteArrayLiteral("%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n");

// The bytes travel inside the PickedFile, so the path under /home/ana need not exist on the
// machine that runs the tests.
PickedFile archivo(const QString& nombre, QByteArray bytes = QByteArrayLiteral("contenido")) {
    return PickedFile{nombre, QStringLiteral("/home/ana/Estudios/") + nombre, std::move(bytes)};
}

// Opens the studies block over a backend that stores attachments and over fakes for the file
// dialogs, the PDF printing and the system's viewer. The pet starts with three studies: a-1 of
// consultation c-1, a-2 of c-2, and a-3 with neither consultation nor description.
class EstudiosTest : public CajaFixture {
protected:
    void SetUp() override {
        CajaFixture::SetUp();
        backend.on("GET", "/veterinaria/consultas/c-1", [](const testing_support::FakeRequest&) {
            return FakeResponse::json(200, Json{{"id", "c-1"},
                                                {"mascota_id", "m-1"},
                                                {"atendida_at", "2025-03-06T17:00:00Z"},
                                                {"motivo", "Control"}});
        });
        adjuntos.agregar(
            "m-1", BackendDeAdjuntos::adjunto("a-1", "placa.png", "image/png", "Radiografía de cadera", "c-1"), png());
        adjuntos.agregar(
            "m-1", BackendDeAdjuntos::adjunto("a-2", "analisis.pdf", "application/pdf", std::nullopt, "c-2"), kPdf);
        adjuntos.agregar("m-1", BackendDeAdjuntos::adjunto("a-3", "ecografia.jpg", "image/jpeg"), png());
    }

    // The overrides take the fakes the members hold at this moment. A test that replaces
    // `archivos` must do it before calling this, or the page would go on using the old object.
    // Loops call it once per case, and each call opens a window with a new block.
    Estudios* abrir(std::optional<QString> consultaId = std::nullopt, bool embebido = false) {
        abrirVentana(Sesion::data(duena()),
                     {dialogosDeArchivoProvider.overrideWithValue(std::shared_ptr<FileDialogs>(archivos)),
                      impresionPdfProvider.overrideWithValue(std::shared_ptr<PdfPrinting>(impresion)),
                      visorDelSistemaProvider.overrideWithValue(std::shared_ptr<VisorDelSistema>(visorDelEquipo))});
        auto* e = empujar(new Estudios(QStringLiteral("m-1"), std::move(consultaId), embebido));
        esperarLista();
        return e;
    }
    void esperarLista() {
        // Loading also ends when the list fails, so this serves the error test as well. The events
        // processed afterwards let the widgets take up the new state.
        EXPECT_TRUE(
            esperarHasta([&] { return !c->container().read(adjuntosProvider(QStringLiteral("m-1"))).isLoading(); }));
        procesarEventos();
    }
    // Opening the page already reads the list, so tests take this count beforehand and compare
    // against it to detect a reload.
    int lecturasDeLista() const { return int(backend.requestsTo("GET", kAdjuntos).size()); }
    int lecturasDeConsulta() const { return int(backend.requestsTo("GET", "/veterinaria/consultas/c-1").size()); }
    QList<testing_support::FakeRequest> subidas() const { return backend.requestsTo("POST", kAdjuntos); }

    // Only the rows shown inside the card count. isVisibleTo asks relative to the card, so the
    // answer does not depend on whether something above the card is hidden.
    static QList<FilaDeLista*> filas(Estudios* e) {
        QList<FilaDeLista*> r;
        for (FilaDeLista* f : e->lista()->tarjeta()->findChildren<FilaDeLista*>())
            if (f->isVisibleTo(e->lista()->tarjeta())) r << f;
        return r;
    }
    // Answers the description dialog with `texto` and "Subir", or closes it with "Cancelar".
    void describir(const std::optional<QString>& texto) {
        // A failed ASSERT here leaves only this helper, not the test that called it; the test
        // carries on and fails at its own checks.
        ASSERT_TRUE(esperarHasta([&] { return dialogo<SubirEstudioDialog>() != nullptr; }));
        auto* d = dialogo<SubirEstudioDialog>();
        if (!texto) {
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->text() == "Cancelar") b->click();
        } else {
            d->campoDescripcion()->setText(*texto);
            d->botonSubir()->click();
        }
        procesarEventos();
    }
    bool esperarSnack(const QString& texto) {
        return esperarHasta([&] { return snack() == texto; });
    }

    // `backend` is inherited, so it is already built when this member is initialised with it.
    BackendDeAdjuntos adjuntos{backend};
    // Shared with the container through the overrides in abrir: the test scripts the answers and
    // reads the recorded requests on the same object the page uses.
    std::shared_ptr<FakeFileDialogs> archivos = std::make_shared<FakeFileDialogs>();
    std::shared_ptr<FakePdfPrinting> impresion = std::make_shared<FakePdfPrinting>();
    std::shared_ptr<FakeVisorDelSistema> visorDelEquipo = std::make_shared<FakeVisorDelSistema>();
};

TEST_F(EstudiosTest, EnLaConsultaSoloLosSuyosYEnLaFichaTodos) {
    struct Caso {
        std::optional<QString> consultaId;
        bool embebido;
        QString titulo;
        QStringList ids;
    };
    // c-1 owns one study, c-3 owns none and so shows the empty state, and without a consultation
    // all three appear in the order they were added.
    const Caso casos[] = {
        {QStringLiteral("c-1"), true, "Estudios de esta consulta", {"a-1"}},
        {QStringLiteral("c-3"), true, "Estudios de esta consulta", {}},
        {std::nullopt, false, "Estudios y diagnósticos", {"a-1", "a-2", "a-3"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.consultaId.value_or("ficha").toStdString());
        auto* e = abrir(caso.consultaId, caso.embebido);
        EXPECT_EQ(e->titulo()->text(), caso.titulo);
        QStringList ids;
        for (const AdjuntoModel& a : e->mostrados()) ids << a.id;
        EXPECT_EQ(ids, caso.ids);
        EXPECT_EQ(filas(e).size(), caso.ids.size());
        // The page form scrolls by itself; inside a consultation the view's column does.
        EXPECT_EQ(e->findChild<QScrollArea*>("desplazamiento") != nullptr, !caso.embebido);
        if (caso.ids.isEmpty()) {
            EXPECT_TRUE(e->lista()->vacio()->isVisible());
            EXPECT_EQ(e->lista()->vacio()->titulo()->text(), "Todavía no hay estudios cargados.");
        }
    }
}

TEST_F(EstudiosTest, TituloSubtituloYDiscoDeCadaFila) {
    auto* e = abrir();
    const QList<FilaDeLista*> f = filas(e);
    ASSERT_EQ(f.size(), 3);
    // A description becomes the title and pushes the file name down to the second line, after the
    // date. Without one the file name is the title and the second line holds the date alone, so
    // the name is not shown twice.
    EXPECT_EQ(f[0]->titulo(), "Radiografía de cadera");
    EXPECT_EQ(f[0]->lineas(), QStringList{"06/03/2025 14:30 · placa.png"});
    EXPECT_EQ(f[1]->titulo(), "analisis.pdf");
    EXPECT_EQ(f[1]->lineas(), QStringList{"06/03/2025 14:30"});
    EXPECT_EQ(f[0]->findChild<Disco*>("disco")->icono(), "image");
    EXPECT_EQ(f[1]->findChild<Disco*>("disco")->icono(), "picture_as_pdf");
    EXPECT_EQ(f[2]->findChild<Disco*>("disco")->icono(), "image");
    const auto borrar = e->lista()->tarjeta()->findChildren<QToolButton*>("borrar");
    ASSERT_EQ(borrar.size(), 3);
    EXPECT_EQ(borrar[0]->toolTip(), "Borrar");
}

TEST_F(EstudiosTest, UnaListaQueNoCargaLoDice) {
    // Replaces the list's handler before the page opens, so the first read fails and the pane has
    // no earlier list to show.
    backend.on("GET", kAdjuntos, FakeResponse::json(500, Json{{"message", "Error interno"}}));
    auto* e = abrir();
    EXPECT_EQ(e->panel()->pagina(), AsyncPane::Pagina::error);
    EXPECT_EQ(e->panel()->textoDeError(), "No pudimos cargar los estudios.");
}

TEST_F(EstudiosTest, TresArchivosUnaDescripcionTresPedidosEnOrden) {
    struct Caso {
        const char* nombre;
        std::optional<QString> consultaId;
        QString descripcion;
        // nullopt means the request carries no "descripcion" part at all, which is not the same as
        // an empty one.
        std::optional<QByteArray> descripcionEnviada;
    };
    // The text is trimmed before it is sent: "  Rx de cadera " arrives as "Rx de cadera", while
    // three spaces leave nothing and the part is omitted.
    const Caso casos[] = {
        {"en la consulta", QStringLiteral("c-1"), "  Rx de cadera ", QByteArray("Rx de cadera")},
        {"sin descripción, en la ficha", std::nullopt, "   ", std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The checks below use absolute counts, such as 3 uploads and 1 or 2 reads of the
        // consultation, so each round has to start from zero.
        backend.clearRequests();
        // A new fake for each round keeps openRequests at one entry, and it is in place before
        // abrir hands it to the container.
        archivos = std::make_shared<FakeFileDialogs>();
        archivos->answerOpen({archivo("placa.png", png()), archivo("vacio.jpg", QByteArray()),
                              archivo("informe.pdf", kPdf), archivo("eco.jpg")});
        auto* e = abrir(caso.consultaId, caso.consultaId.has_value());
        // Something that shows the consultation is listening (its view, around the block).
        auto consulta = c->container().listen(consultaProvider(QStringLiteral("c-1")), [](const auto&) {});
        // The listener causes the first read of the consultation. Waiting for it here keeps that
        // read from being taken for the reload that follows the upload.
        ASSERT_TRUE(esperarHasta([&] { return lecturasDeConsulta() == 1; }));
        const int lista = lecturasDeLista();
        e->subir();
        ASSERT_TRUE(esperarHasta([&] { return dialogo<SubirEstudioDialog>() != nullptr; }));
        ASSERT_EQ(archivos->openRequests.size(), 1);
        EXPECT_TRUE(archivos->openRequests[0].several);
        EXPECT_EQ(archivos->openRequests[0].extensions, (QStringList{"jpg", "jpeg", "png", "webp", "heic", "pdf"}));
        // The dialog counts all the files chosen, the empty one included: four here, although only
        // three are sent.
        EXPECT_EQ(dialogo()->title(), "Subir 4 estudios");
        describir(caso.descripcion);
        EXPECT_TRUE(esperarSnack("Guardado."));
        // The empty file is skipped; the others go in the dialog's order, each with the same parts.
        const auto pedidos = subidas();
        ASSERT_EQ(pedidos.size(), 3);
        const QStringList esperados{"placa.png", "informe.pdf", "eco.jpg"};
        for (int i = 0; i < 3; ++i) {
            const auto partes = partesMultipart(pedidos[i]);
            const auto parte = parteLlamada(partes, "archivo");
            ASSERT_TRUE(parte);
            EXPECT_EQ(parte->archivo, esperados[i]);
            const auto consultaEnviada = parteLlamada(partes, "consulta_id");
            // The consultation goes with the file only when the block belongs to one; from the
            // pet's record the part is absent.
            EXPECT_EQ(consultaEnviada.has_value(), caso.consultaId.has_value());
            if (consultaEnviada) EXPECT_EQ(consultaEnviada->bytes, "c-1");
            const auto descripcion = parteLlamada(partes, "descripcion");
            EXPECT_EQ(descripcion.has_value(), caso.descripcionEnviada.has_value());
            if (descripcion) EXPECT_EQ(descripcion->bytes, *caso.descripcionEnviada);
        }
        EXPECT_EQ(parteLlamada(partesMultipart(pedidos[0]), "archivo")->bytes, png());
        EXPECT_TRUE(esperarHasta([&] { return lecturasDeLista() > lista; }));
        // The consultation is read again only when the block is one of its.
        esperarLista();
        // With c-1 the count is 2, the listener's first read and the one after the upload. From
        // the pet's record it stays at 1, because no consultation changed.
        EXPECT_EQ(lecturasDeConsulta(), caso.consultaId ? 2 : 1);
        EXPECT_FALSE(e->ocupado());
        EXPECT_TRUE(e->botonSubir()->isEnabled());
    }
}

TEST_F(EstudiosTest, UnFalloDetieneLosQueSiguenYDiceElMotivo) {
    struct Caso {
        const char* nombre;
        FakeResponse respuesta;
        QString snack;
    };
    // The choice of message, case by case: an error on "archivo" shows that field's own text, an
    // error on another field shows the answer's general message, and a dropped connection, which
    // brings no message, falls back to the generic one.
    const Caso casos[] = {
        {"el archivo",
         FakeResponse::json(422, Json{{"message", "Los datos no son válidos."},
                                      {"errors", {{"archivo", {"El archivo no puede superar los 10 MB."}}}}}),
         "El archivo no puede superar los 10 MB."},
        {"otro campo",
         FakeResponse::json(
             422, Json{{"message", "La descripción es muy larga."}, {"errors", {{"descripcion", {"Muy larga."}}}}}),
         "La descripción es muy larga."},
        {"sin respuesta", FakeResponse::drop(), "Ocurrió un error. Intentá de nuevo."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        backend.clearRequests();
        archivos = std::make_shared<FakeFileDialogs>();
        archivos->answerOpen({archivo("uno.jpg"), archivo("dos.jpg"), archivo("tres.jpg")});
        auto* e = abrir();
        // The store lives through the whole loop and each round leaves one more study in it, from
        // 3 to 4 to 5 to 6, so the starting size is read anew every time.
        const int antes = int(adjuntos.deLaMascota("m-1").size());
        // Rejects the second upload of the round: the first is stored, the second gets the case's
        // answer and the third must never leave.
        adjuntos.rechazarSubida(2, caso.respuesta);
        const int lista = lecturasDeLista();
        e->subir();
        describir(QStringLiteral("Rx"));
        EXPECT_TRUE(esperarSnack(caso.snack)) << snack().toStdString();
        procesarEventos();
        EXPECT_EQ(subidas().size(), 2);                                 // the third is not sent
        EXPECT_EQ(int(adjuntos.deLaMascota("m-1").size()), antes + 1);  // the first stays stored
        EXPECT_EQ(lecturasDeLista(), lista);
        EXPECT_FALSE(e->ocupado());
        EXPECT_TRUE(e->botonSubir()->isEnabled());
    }
}

TEST_F(EstudiosTest, MientrasSubeElBotonEsperaYNoHaySegundaSubida) {
    // Two choices are queued although only one should be used. If the second press did open the
    // file dialog, it would find files and go on, and the counts at the end would show it.
    archivos->answerOpen({archivo("placa.png", png())});
    archivos->answerOpen({archivo("otra.png", png())});
    auto* e = abrir();
    // The 200 ms delay holds the upload open long enough to look at the busy state and to press
    // again.
    backend.on("POST", kAdjuntos,
               FakeResponse::json(201, BackendDeAdjuntos::adjunto("n-1", "placa.png", "image/png"))
                   .withDelay(std::chrono::milliseconds(200)));
    e->subir();
    // Taken once the list has loaded and before the description is answered, so the next request
    // to reach the backend is the upload.
    const int pedidos = int(backend.requests().size());
    describir(QStringLiteral("Rx"));
    ASSERT_TRUE(backend.waitForRequests(pedidos + 1));
    EXPECT_TRUE(e->ocupado());
    EXPECT_FALSE(e->botonSubir()->isEnabled());
    EXPECT_TRUE(e->botonSubir()->findChild<QWidget*>("subiendo")->isVisible());
    // The guard has to be in subir itself: this call does not go through the button, so the button
    // being disabled would not stop it.
    e->subir();  // as a second press would
    procesarEventos();
    EXPECT_EQ(archivos->openRequests.size(), 1);
    EXPECT_TRUE(esperarSnack("Guardado."));
    EXPECT_FALSE(e->ocupado());
    EXPECT_FALSE(e->botonSubir()->findChild<QWidget*>("subiendo")->isVisible());
    EXPECT_EQ(subidas().size(), 1);
}

TEST_F(EstudiosTest, CancelarNoSubeNada) {
    // The upload can be given up at two points. In the first round no files are queued, so the
    // file dialog returns none; in the second a file is chosen and the description dialog is
    // cancelled.
    for (const bool enElDialogoDeArchivos : {true, false}) {
        SCOPED_TRACE(enElDialogoDeArchivos ? "archivos" : "descripción");
        archivos = std::make_shared<FakeFileDialogs>();
        if (!enElDialogoDeArchivos) archivos->answerOpen({archivo("placa.png", png())});
        auto* e = abrir();
        e->subir();
        if (enElDialogoDeArchivos) {
            ASSERT_TRUE(esperarHasta([&] { return archivos->openRequests.size() == 1; }));
            procesarEventos();
            // With no files chosen there is nothing to describe, so the second dialog must not
            // appear.
            EXPECT_EQ(dialogo(), nullptr);
        } else {
            EXPECT_EQ(dialogo()->title(), "Subir estudio");
            describir(std::nullopt);
        }
        EXPECT_FALSE(e->ocupado());
        EXPECT_TRUE(subidas().isEmpty());
        EXPECT_EQ(snack(), "");
    }
}

TEST_F(EstudiosTest, UnNombreHostilNoEntraEnLaCabeceraNiTraeCarpetas) {
    // The last part of the path is kept, whichever slash divides it, and quotes, line breaks and
    // the characters : < > | ? are dropped. So "..\..\Windows\win.ini" becomes "win.ini", and the
    // line break and colon before "1" vanish, leaving one header line. Accents and spaces stay,
    // which is why two spaces remain where the bar was. A name with nothing left, such as "..",
    // becomes "estudio".
    const struct {
        const char* elegido;
        const char* disposicion;
    } casos[] = {
        {"placa\".png\r\nX-Inyectada: 1",
         R"(Content-Disposition: form-data; name="archivo"; filename="placa.pngX-Inyectada 1")"},
        {"..\\..\\Windows\\win.ini", R"(Content-Disposition: form-data; name="archivo"; filename="win.ini")"},
        {"../../.ssh/id_rsa", R"(Content-Disposition: form-data; name="archivo"; filename="id_rsa")"},
        {"radiografía <cadera> | perfil?.jpg",
         R"(Content-Disposition: form-data; name="archivo"; filename="radiografía cadera  perfil.jpg")"},
        {"..", R"(Content-Disposition: form-data; name="archivo"; filename="estudio")"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.elegido);
        backend.clearRequests();
        archivos = std::make_shared<FakeFileDialogs>();
        archivos->answerOpen({PickedFile{QString::fromUtf8(caso.elegido), QString(), QByteArrayLiteral("bytes")}});
        auto* e = abrir();
        e->subir();
        describir(QStringLiteral("Placa"));
        EXPECT_TRUE(esperarSnack("Guardado."));
        ASSERT_EQ(subidas().size(), 1);
        const auto partes = partesMultipart(subidas().first());
        ASSERT_EQ(partes.size(), 2);  // "descripcion" and "archivo", nothing smuggled in
        const auto parte = parteLlamada(partes, "archivo");
        ASSERT_TRUE(parte);
        // The whole header line is compared, byte by byte, so a stray quote or an extra parameter
        // would fail as much as a wrong name.
        EXPECT_EQ(parte->disposicion, QByteArray::fromStdString(caso.disposicion));
        EXPECT_EQ(parte->cabeceras.size(), 1);  // the disposition alone: no media type
        EXPECT_EQ(parte->bytes, "bytes");
    }
}

TEST_F(EstudiosTest, AbrirUnaImagenLaMuestraConZoomHastaSeis) {
    auto* e = abrir();
    QTest::mouseClick(filas(e)[0], Qt::LeftButton);
    auto* vista = qobject_cast<VistaDeEstudio*>(shell->navegador()->top());
    // The page opens only after the image has been downloaded, so the top of the navigator is
    // asked again until it is a VistaDeEstudio. The cast gives null for any other page.
    ASSERT_TRUE(
        esperarHasta([&] { return (vista = qobject_cast<VistaDeEstudio*>(shell->navegador()->top())) != nullptr; }));
    EXPECT_EQ(vista->barra()->titulo(), "Radiografía de cadera");
    // An image has no print action; only a document may get one.
    EXPECT_EQ(vista->accionImprimir(), nullptr);
    ASSERT_NE(vista->visor(), nullptr);
    EXPECT_EQ(vista->visor()->imagen().size(), QSize(40, 30));
    VisorDeImagen* visor = vista->visor();
    const QPointF centro = QRectF(visor->rect()).center();
    // Both limits of the zoom: 20 stops at kZoomMaximo, and the 0.2 that follows comes to rest at
    // 1.0, the fitted size.
    visor->zoomEn(20, centro);
    EXPECT_DOUBLE_EQ(visor->zoom(), VisorDeImagen::kZoomMaximo);
    visor->zoomEn(0.2, centro);
    EXPECT_DOUBLE_EQ(visor->zoom(), 1.0);
    // Fitted, never larger than itself, centred.
    EXPECT_EQ(visor->rectanguloDeImagen().size(), QSizeF(40, 30));
    EXPECT_EQ(visor->rectanguloDeImagen().center(), centro);
}

TEST(VisorDeImagenTest, LaRuedaAcercaBajoElPunteroYArrastrarNoDejaHuecos) {
    // 800 x 600 has the same proportions as the 400 x 300 widget, so the fitted image fills it
    // exactly and the rectangles below come out in round numbers.
    QImage imagen(800, 600, QImage::Format_RGB32);
    imagen.fill(Qt::gray);
    VisorDeImagen visor(imagen);
    visor.resize(400, 300);
    EXPECT_EQ(visor.rectanguloDeImagen(), QRectF(0, 0, 400, 300));  // fitted: half its size
    // One notch of the wheel at a point: that point of the image stays under the pointer.
    const QPointF puntero(100, 75);
    // Turns a point of the widget into a fraction of the image's width and height, which does not
    // depend on the zoom. At the fitted size (100, 75) gives 0.25 and 0.25.
    const auto enLaImagen = [&](QPointF p) {
        const QRectF r = visor.rectanguloDeImagen();
        return QPointF((p.x() - r.left()) / r.width(), (p.y() - r.top()) / r.height());
    };
    const QPointF antes = enLaImagen(puntero);
    // Qt counts the wheel in eighths of a degree, so 120 is one notch of 15 degrees. The image
    // grows to 500 x 375, and to keep 0.25 under the pointer its left edge has to move to 100 -
    // 0.25 x 500 = -25.
    QWheelEvent rueda(puntero, visor.mapToGlobal(puntero), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&visor, &rueda);
    EXPECT_DOUBLE_EQ(visor.zoom(), 1.25);
    EXPECT_NEAR(enLaImagen(puntero).x(), antes.x(), 1e-9);
    EXPECT_NEAR(enLaImagen(puntero).y(), antes.y(), 1e-9);
    // A drag far to the right stops with the image's left edge at the widget's.
    visor.zoomEn(2.0, QPointF(200, 150));
    // The drag covers 340 pixels, from 50 to 390, more than the image reaches past the widget's
    // left edge. Followed literally it would open a gap there, so the movement is cut at 0.
    QTest::mousePress(&visor, Qt::LeftButton, {}, QPoint(50, 150));
    QTest::mouseMove(&visor, QPoint(390, 150));
    QTest::mouseRelease(&visor, Qt::LeftButton, {}, QPoint(390, 150));
    EXPECT_DOUBLE_EQ(visor.rectanguloDeImagen().left(), 0.0);
    // A double click goes back to the fitted size.
    QTest::mouseDClick(&visor, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_EQ(visor.rectanguloDeImagen(), QRectF(0, 0, 400, 300));
}

TEST_F(EstudiosTest, UnaImagenIlegibleLoDiceYSeGuardaConUnNombreSeguro) {
    // The type says image but Qt cannot decode the bytes, and the name carries a folder and a
    // colon. The two are tested together because saving a copy is still offered when nothing can
    // be shown.
    adjuntos.agregar("m-1", BackendDeAdjuntos::adjunto("a-4", "../fotos/perro:1.heic", "image/heic"),
                     QByteArrayLiteral("ftypheic no es una imagen para Qt"));
    archivos->answerSave(QStringLiteral("/home/ana/perro1.heic"));
    auto* e = abrir();
    // New studies are added at the end of the list, so the last one is the one stored above.
    e->ver(e->mostrados().last());
    VistaDeEstudio* vista = nullptr;
    ASSERT_TRUE(
        esperarHasta([&] { return (vista = qobject_cast<VistaDeEstudio*>(shell->navegador()->top())) != nullptr; }));
    EXPECT_EQ(vista->visor(), nullptr);
    ASSERT_NE(vista->aviso(), nullptr);
    EXPECT_EQ(vista->aviso()->titulo()->text(), "No se puede mostrar esta imagen.");
    vista->guardarCopia();
    // The message names the path the dialog returned, not the name that was suggested to it.
    EXPECT_TRUE(esperarSnack("Guardado en /home/ana/perro1.heic"));
    ASSERT_EQ(archivos->saved.size(), 1);
    // "../fotos/perro:1.heic" loses its folders and the colon before it is offered as a file name.
    EXPECT_EQ(archivos->saved[0].suggestedName, "perro1.heic");
    EXPECT_EQ(archivos->saved[0].bytes, "ftypheic no es una imagen para Qt");
}

TEST_F(EstudiosTest, AbrirUnPdfLoMuestraEImprimeYComparteConElNombreDelArchivo) {
    adjuntos.agregar(
        "m-1", BackendDeAdjuntos::adjunto("a-5", "C:\\informes\\hemograma \"final\".pdf", "application/pdf"), kPdf);
    // What the fake returns when asked to draw a document: two images, so the view must end up
    // with two pages.
    impresion->pages = {QImage(595, 842, QImage::Format_RGB32), QImage(595, 842, QImage::Format_RGB32)};
    auto* e = abrir();
    e->ver(e->mostrados().last());
    VistaDeEstudio* vista = nullptr;
    ASSERT_TRUE(
        esperarHasta([&] { return (vista = qobject_cast<VistaDeEstudio*>(shell->navegador()->top())) != nullptr; }));
    EXPECT_EQ(vista->barra()->titulo(),
              "C:\\informes\\hemograma \"final\".pdf");  // no description: the name as uploaded
    // The view is on top before its pages are drawn, so they need a wait of their own.
    ASSERT_TRUE(esperarHasta([&] { return vista->paginas().size() == 2; }));
    // The document is drawn once, from the very bytes that were downloaded.
    EXPECT_EQ(impresion->rasterized, QList<QByteArray>{kPdf});
    ASSERT_NE(vista->accionImprimir(), nullptr);
    vista->accionImprimir()->click();
    vista->accionCompartir()->click();
    ASSERT_TRUE(esperarHasta([&] { return impresion->printed.size() == 1 && impresion->shared.size() == 1; }));
    // Printing and sharing use the cleaned name: the folders before the last backslash and the
    // quotes are gone. The title checked above keeps the name as it was uploaded.
    EXPECT_EQ(impresion->printed[0].name, "hemograma final.pdf");
    EXPECT_EQ(impresion->printed[0].bytes, kPdf);
    EXPECT_EQ(impresion->shared[0].name, "hemograma final.pdf");
}

// Windows: no PDF is read there (Qt PDF is not built for it), so the system's viewer opens the document and the page
// offers no print.
TEST_F(EstudiosTest, DondeNoSeLeenPdfSeAbreEnElVisorDelEquipoYSoloSeComparte) {
    struct Caso {
        const char* nombre;
        QByteArray bytes;
        bool visorAcepta;
        int abiertos;
        const char* titulo;
    };
    // `abiertos` tells the two failures apart. Bytes that are not a PDF never reach the system's
    // viewer, whatever type was declared, while a computer without a viewer is asked once and
    // refuses. Both end with the same text.
    const Caso casos[] = {
        {"un PDF", kPdf, true, 1, "Se abrió en el visor de PDF del equipo."},
        {"otros bytes con el tipo de un PDF", QByteArrayLiteral("<html>no es un PDF</html>"), true, 0,
         "No se pudo abrir el documento."},
        {"un equipo sin visor de PDF", kPdf, false, 1, "No se pudo abrir el documento."},
    };
    // Set once for all the cases, and before the first page opens.
    impresion->pdfReadable = false;
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Earlier studies stay in the store, so each round adds one under its own id and opens the
        // last of the list.
        const QString id = QStringLiteral("a-p%1").arg(++n);
        adjuntos.agregar("m-1", BackendDeAdjuntos::adjunto(id, "C:\\informes\\hemograma \"final\"", "application/pdf"),
                         caso.bytes);
        // This fake is shared by all the rounds, so its record is emptied for the exact counts
        // below. `rasterized` and `printed` are not emptied, since nothing may enter them in any
        // round.
        visorDelEquipo->abiertos.clear();
        visorDelEquipo->acepta = caso.visorAcepta;
        impresion->shared.clear();
        auto* e = abrir();
        e->ver(e->mostrados().last());
        VistaDeEstudio* vista = nullptr;
        ASSERT_TRUE(esperarHasta(
            [&] { return (vista = qobject_cast<VistaDeEstudio*>(shell->navegador()->top())) != nullptr; }));
        ASSERT_TRUE(esperarHasta([&] { return vista->aviso() != nullptr; }));
        EXPECT_EQ(vista->aviso()->titulo()->text(), QString::fromUtf8(caso.titulo));
        ASSERT_EQ(visorDelEquipo->abiertos.size(), caso.abiertos);
        if (caso.abiertos) {
            // Its own name, made a ".pdf" for the system to know the program, and the bytes as they came.
            EXPECT_TRUE(visorDelEquipo->abiertos[0].ruta.endsWith(QStringLiteral("/hemograma final.pdf")))
                << visorDelEquipo->abiertos[0].ruta.toStdString();
            EXPECT_EQ(visorDelEquipo->abiertos[0].bytes, caso.bytes);
        }
        EXPECT_TRUE(impresion->rasterized.isEmpty());
        EXPECT_TRUE(vista->paginas().isEmpty());
        EXPECT_EQ(vista->accionImprimir(), nullptr);
        EXPECT_EQ(vista->findChild<QToolButton*>(QStringLiteral("imprimir")), nullptr);
        // Sharing stays available in all three cases, also when the document could not be opened.
        ASSERT_NE(vista->accionCompartir(), nullptr);
        vista->accionCompartir()->click();
        ASSERT_TRUE(esperarHasta([&] { return impresion->shared.size() == 1; }));
        // The shared copy keeps the name without an extension, as it was uploaded; the ".pdf" is
        // added only for the file handed to the viewer.
        EXPECT_EQ(impresion->shared[0].name, "hemograma final");
        EXPECT_EQ(impresion->shared[0].bytes, caso.bytes);
    }
    EXPECT_TRUE(impresion->printed.isEmpty());
}

TEST_F(EstudiosTest, UnaDescargaFallidaNoAbrePagina) {
    // Only the download of a-2 fails. The list still loads, so there is a row to press.
    backend.on("GET", "/veterinaria/adjuntos/a-2", FakeResponse::json(404, Json{{"message", "No encontrado."}}));
    auto* e = abrir();
    QTest::mouseClick(filas(e)[1], Qt::LeftButton);
    EXPECT_TRUE(esperarSnack("No se pudo abrir el archivo."));
    // The download comes before the page: when it fails nothing is pushed, and the message appears
    // over the list.
    EXPECT_EQ(shell->navegador()->top(), e);
}

TEST_F(EstudiosTest, BorrarPreguntaYSoloConBorrarLoQuita) {
    struct Caso {
        const char* boton;
        const char* id;
        const char* texto;
        std::optional<FakeResponse> respuesta;
        int pedidos;
        bool recarga;
    };
    // The order matters, because the store is shared by the rounds. "volver" leaves a-2 in place
    // and the failed deletion leaves a-3, so the last case still finds a-2 to delete.
    const Caso casos[] = {
        {"volver", "a-2", R"(Se borra "analisis.pdf" del servidor. No se puede deshacer.)", std::nullopt, 0, false},
        {"confirmar", "a-3", R"(Se borra "ecografia.jpg" del servidor. No se puede deshacer.)",
         FakeResponse::json(500, Json{{"message", "Error interno"}}), 1, false},
        {"confirmar", "a-2", R"(Se borra "analisis.pdf" del servidor. No se puede deshacer.)", std::nullopt, 1, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.boton) + " " + caso.id);
        backend.clearRequests();
        const QString ruta = QStringLiteral("/veterinaria/adjuntos/") + caso.id;
        // Replaces the store's own DELETE for this one path, so the study is refused and stays
        // stored.
        if (caso.respuesta) backend.on("DELETE", ruta, *caso.respuesta);
        auto* e = abrir();
        const int lista = lecturasDeLista();
        const int filasAntes = int(e->mostrados().size());
        // The row is found by the id it carries as a property, not by position, so the case does
        // not depend on the order of the list.
        for (QWidget* fila : e->lista()->tarjeta()->findChildren<QWidget*>("adjunto"))
            if (fila->property("adjuntoId").toString() == caso.id) fila->findChild<QToolButton*>("borrar")->click();
        ASSERT_TRUE(esperarHasta([&] { return dialogo() != nullptr; }));
        EXPECT_EQ(dialogo()->title(), "¿Borrar este estudio?");
        EXPECT_EQ(dialogo()->findChild<QLabel*>("texto")->text(), caso.texto);
        dialogo()->findChild<QPushButton*>(caso.boton)->click();
        procesarEventos();
        // Waits first for the request to be sent. Without this, the check for no requests in
        // progress could pass before the deletion had even begun.
        if (caso.pedidos) ASSERT_TRUE(esperarHasta([&] { return !backend.requestsTo("DELETE", ruta).isEmpty(); }));
        EXPECT_TRUE(esperarHasta([] { return ApiClient::enCurso() == 0; }));
        // The answer is read on the answers' worker: the reload starts a turn or more after the request ends.
        if (caso.recarga) EXPECT_TRUE(esperarHasta([&] { return lecturasDeLista() > lista; }));
        esperarLista();
        EXPECT_EQ(int(backend.requestsTo("DELETE", ruta).size()), caso.pedidos);
        EXPECT_EQ(lecturasDeLista() > lista, caso.recarga);
        // One row fewer only when the deletion went through; after "volver" or a failure the list
        // is as it was.
        EXPECT_EQ(int(e->mostrados().size()), caso.recarga ? filasAntes - 1 : filasAntes);
        EXPECT_EQ(snack(), "");
    }
}

TEST_F(EstudiosTest, DejarLaPaginaConUnaSubidaEnCursoRecargaSinMensaje) {
    archivos->answerOpen({archivo("placa.png", png())});
    auto* e = abrir();
    // The delay leaves 200 ms in which to close the page while its upload is still waiting for an
    // answer.
    backend.on("POST", kAdjuntos,
               FakeResponse::json(201, BackendDeAdjuntos::adjunto("n-1", "placa.png", "image/png"))
                   .withDelay(std::chrono::milliseconds(200)));
    // The pet record beneath stays and still shows the list.
    auto otroLector = c->container().listen(adjuntosProvider(QStringLiteral("m-1")), [](const auto&) {});
    const int lista = lecturasDeLista();
    e->subir();
    const int pedidos = int(backend.requests().size());
    describir(QStringLiteral("Rx"));
    // The upload must have reached the backend before the page is popped, otherwise this would
    // test a request that never started.
    ASSERT_TRUE(backend.waitForRequests(pedidos + 1));
    shell->navegador()->pop();
    procesarEventos();
    // The list is read again although the page that started the upload is gone, so the record
    // beneath can show the new study.
    EXPECT_TRUE(esperarHasta([&] { return lecturasDeLista() > lista; }));
    procesarEventos();
    EXPECT_EQ(snack(), "");
}

TEST_F(EstudiosTest, DejarLaPaginaDuranteLaDescargaNoAbreNada) {
    // The image is good and would open; only the delay makes it arrive after the page has been
    // closed.
    backend.on("GET", "/veterinaria/adjuntos/a-1",
               FakeResponse::bytes(200, png(), "image/png").withDelay(std::chrono::milliseconds(200)));
    auto* e = abrir();
    const int pedidos = int(backend.requests().size());
    e->ver(e->mostrados().first());
    ASSERT_TRUE(backend.waitForRequests(pedidos + 1));
    shell->navegador()->pop();
    procesarEventos();
    // Waits until the download has ended, so that a view opened by the late answer would be there
    // to see.
    EXPECT_TRUE(esperarHasta([] { return ApiClient::enCurso() == 0; }));
    procesarEventos();
    // `base`, the page beneath the studies, must still be on top: the late image opens no view and
    // leaves no message.
    EXPECT_EQ(shell->navegador()->top(), base);
    EXPECT_EQ(snack(), "");
}

}  // namespace
