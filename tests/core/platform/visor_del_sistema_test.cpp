// A PDF of the application's own opened in the system's viewer: only a PDF's bytes, from a temporary file with the
// document's name and a ".pdf" ending (what the system chooses the program by), through the viewer's facade.
#include "core/platform/fakes/fake_visor_del_sistema.h"
#include "core/platform/platform_exception.h"
#include "core/platform/visor_del_sistema.h"
#include "support/async_test.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

using testing_support::esperar;

namespace {

// Small, but it begins with the "%PDF-" header, which is enough to be taken for a PDF here.
const QByteArray kPdf = QByteArrayLiteral("%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n");

// Runs the task and returns the code of the PlatformException it ended with. nullopt means that it
// finished without one.
std::optional<QString> fallo(QCoro::Task<void>&& tarea) {
    try {
        esperar(std::move(tarea));
    } catch (const PlatformException& e) {
        return e.code();
    }
    return std::nullopt;
}

TEST(VisorDelSistemaTest, UnPdfSeAbreDesdeUnArchivoConSuNombreTerminadoEnPdf) {
    // Each row pairs the document's name with the file name expected. A missing ending is added,
    // an upper case one is kept, folders are cut off so that "../../" cannot lead out of the
    // temporary folder, and an empty name becomes "documento.pdf".
    const struct {
        const char* nombre;
        const char* archivo;
    } casos[] = {
        {"hemograma final.pdf", "hemograma final.pdf"},
        {"placa de tórax", "placa de tórax.pdf"},
        {"INFORME.PDF", "INFORME.PDF"},
        {"../../otra/carpeta/estudio.pdf", "estudio.pdf"},
        {"", "documento.pdf"},
    };
    FakeVisorDelSistema visor;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // One fake serves every row, so its record is emptied to make abiertos[0] belong to the
        // current one.
        visor.abiertos.clear();
        esperar(abrirPdfEnElVisor(visor, kPdf, QString::fromUtf8(caso.nombre)));
        ASSERT_EQ(visor.abiertos.size(), 1);
        const QFileInfo archivo(visor.abiertos[0].ruta);
        EXPECT_EQ(archivo.fileName(), QString::fromUtf8(caso.archivo));
        // The separator is part of the prefix, so a sibling folder whose name merely starts like
        // the temporary one does not match.
        EXPECT_TRUE(archivo.absoluteFilePath().startsWith(QDir::tempPath() + QLatin1Char('/')));
        EXPECT_EQ(visor.abiertos[0].bytes, kPdf);
    }
}

TEST(VisorDelSistemaTest, ElMismoDocumentoDosVecesSonDosArchivosQueQuedan) {
    FakeVisorDelSistema visor;
    esperar(abrirPdfEnElVisor(visor, kPdf, QStringLiteral("hemograma.pdf")));
    esperar(abrirPdfEnElVisor(visor, kPdf + "otra", QStringLiteral("hemograma.pdf")));
    ASSERT_EQ(visor.abiertos.size(), 2);
    EXPECT_NE(visor.abiertos[0].ruta, visor.abiertos[1].ruta);
    // The viewer may still be reading the first one.
    QFile primero(visor.abiertos[0].ruta);
    ASSERT_TRUE(primero.open(QIODevice::ReadOnly));
    EXPECT_EQ(primero.readAll(), kPdf);
}

TEST(VisorDelSistemaTest, OtrosBytesNiSeEscribenYUnEquipoSinVisorEsUnFallo) {
    FakeVisorDelSistema visor;
    // The header must be whole and at the very first byte: a leading space or a text cut after
    // "%PDF" is refused just like HTML or nothing at all.
    for (const char* bytes : {"<html>no es un PDF</html>", "", " %PDF-1.4", "%PDF"}) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(fallo(abrirPdfEnElVisor(visor, QByteArray(bytes), QStringLiteral("estudio.pdf"))),
                  QStringLiteral("invalid_pdf"));
    }
    // The refusal comes before the viewer is asked to open anything.
    EXPECT_TRUE(visor.abiertos.isEmpty());
    // The bytes are valid now, so the failure can only come from the viewer's refusal, and it has
    // a code of its own.
    visor.acepta = false;
    EXPECT_EQ(fallo(abrirPdfEnElVisor(visor, kPdf, QStringLiteral("estudio.pdf"))), QStringLiteral("open_failed"));
}

// Stands in for the system's handler of local files.
class ManejadorDeArchivos : public QObject {
    Q_OBJECT
public:
    QList<QUrl> abiertas;
public slots:
    // QDesktopServices calls the handler by its name, so it has to be a slot that takes a QUrl.
    void abrir(const QUrl& url) { abiertas << url; }
};

TEST(VisorDelSistemaTest, ElDelSistemaLePasaElArchivoLocal) {
    ManejadorDeArchivos manejador;
    // While this handler is set, "file" addresses come to it and no program of the system is
    // started.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &manejador, "abrir");
    QtVisorDelSistema visor;
    // The file is never created, because only the address handed over matters. The spaces in its
    // name check the conversion between path and URL.
    const QString ruta = QDir::temp().filePath(QStringLiteral("estudio con espacios.pdf"));
    EXPECT_TRUE(esperar(visor.abrirArchivo(ruta)));
    // The handler is a local object, so it is unregistered before it goes out of scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(manejador.abiertas, QList<QUrl>{QUrl::fromLocalFile(ruta)});
}

}  // namespace

#include "visor_del_sistema_test.moc"
