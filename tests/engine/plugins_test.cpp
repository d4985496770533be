#include "channel_helpers.h"

#include "audio_player_plugin.h"
#include "connectivity_plugin.h"
#include "first_call_loader.h"
#include "printing_plugin.h"
#include "secure_store_plugin.h"
#include "url_launcher_plugin.h"

#include <engine/assets.h>
#include <engine/engine.h>
#include <engine/plugin_channels.h>
#include <engine/plugin_registrar.h>
#include <engine/printable_pages.h>

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QPageRanges>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

using engine::MethodResult;
using engine_testing::callAndWait;
using testing_support::esperarHasta;
namespace channels = engine::plugins;

namespace {

QString latin(const char* text) { return QString::fromLatin1(text); }

// Draws into a memory buffer, so no file is needed. The first page carries a black square in its
// top left corner and the second only text, which lets a test tell painted pixels from blank ones.
QByteArray twoPagePdf() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dpi one painter unit is one point, so the 100-unit square below is 100 pixels wide
    // again when the page is rasterised at 72 dpi.
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.fillRect(QRect(0, 0, 100, 100), Qt::black);
    writer.newPage();
    painter.drawText(QPoint(50, 50), QStringLiteral("página dos"));
    // Ending the painter finishes the document. Without it the bytes returned would lack the
    // closing part of the PDF.
    painter.end();
    return bytes;
}

// An empty key leaves the map with "bytes" alone, so one helper serves calls with and without an
// extra argument such as "dpi" or "filename".
QVariantMap pdfArguments(const QByteArray& bytes, const QString& key = {}, const QVariant& value = {}) {
    QVariantMap map;
    map.insert(QStringLiteral("bytes"), bytes);
    if (!key.isEmpty()) map.insert(key, value);
    return map;
}

// Dialogs appear some time after the call that asks for them, so this waits until a visible
// top-level widget has both the type and the object name. If none turns up the result is null,
// which is why callers assert on it before using the dialog.
template <typename Dialog>
Dialog* findDialog(const QString& objectName) {
    Dialog* found = nullptr;
    esperarHasta([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Dialog*>(w); d && d->objectName() == objectName && d->isVisible()) found = d;
        return found != nullptr;
    });
    return found;
}

// Each test registers the plug-ins it needs with a fresh engine; they go with it.
class PluginsTest : public ::testing::Test {
protected:
    void SetUp() override { engine = std::make_unique<engine::Engine>(QSize(400, 300)); }
    // The engine goes first and the events are processed afterwards, so that work its destruction
    // leaves queued runs before the next test builds its own engine.
    void TearDown() override {
        engine.reset();
        testing_support::procesarEventos();
    }
    engine::PluginRegistrar* registrar(const char* name) { return engine->registrarForPlugin(latin(name)); }

    // Held by pointer so that a test can destroy and rebuild the engine halfway, as the
    // connectivity test does between its two backends.
    std::unique_ptr<engine::Engine> engine;
};

// The reply tells the three outcomes apart: true for a sound that was found, the error
// "asset_not_found" for a key that was not accepted, and "not implemented" for a method the
// channel does not know.
TEST_F(PluginsTest, TheAudioPlayerPlaysSoundsOfTheAssetFolderOnly) {
    engine::setAssetsFolder(QStringLiteral(MORVANTEL_TEST_ASSETS_DIR));
    morvantel_audio_player_register(registrar(channels::kAudioPlayerPlugin));
    const QString channel = latin(channels::kAudioPlayerChannel);
    const QString play = latin(channels::kAudioPlay);

    // A key may be written with or without the leading "assets/"; both forms must reach the same
    // sound.
    for (const char* key : {"audio/beep.wav", "assets/audio/beep.wav"}) {
        const MethodResult played = callAndWait(channel, play, QString::fromLatin1(key));
        EXPECT_TRUE(played.isSuccess()) << key;
        EXPECT_TRUE(played.value().toBool()) << key;
    }
    // A file that does not exist, a path that climbs out with "..", an absolute path and an empty
    // key all get the same error code, so the caller cannot tell from it whether a file outside
    // the folder exists.
    for (const char* key : {"audio/otro.wav", "../assets/assets/audio/beep.wav", "/etc/hostname", ""}) {
        const MethodResult refused = callAndWait(channel, play, QString::fromLatin1(key));
        EXPECT_TRUE(refused.isError()) << key;
        EXPECT_EQ(refused.errorCode(), QStringLiteral("asset_not_found")) << key;
    }
    EXPECT_TRUE(callAndWait(channel, QStringLiteral("stop")).isNotImplemented());
}

// Known kinds, or just "none".
void expectConnectionKinds(const MethodResult& result) {
    // A failed ASSERT returns from this helper alone, not from the test that called it. It still
    // keeps the lines below from reading the value of a failed reply.
    ASSERT_TRUE(result.isSuccess());
    const QStringList kinds = result.value().toStringList();
    ASSERT_FALSE(kinds.isEmpty());
    // "none" excludes the rest: {"none"} passes, while {"none", "wifi"} fails the comparison with
    // the one-element list.
    if (kinds.contains(QStringLiteral("none"))) {
        EXPECT_EQ(kinds, QStringList{QStringLiteral("none")});
    } else {
        const QStringList known{QStringLiteral("ethernet"), QStringLiteral("wifi"),      QStringLiteral("mobile"),
                                QStringLiteral("vpn"),      QStringLiteral("bluetooth"), QStringLiteral("other")};
        for (const QString& kind : kinds) EXPECT_TRUE(known.contains(kind)) << kind.toStdString();
    }
}

TEST_F(PluginsTest, ConnectivityAnswersKnownKindsOrJustNone) {
    morvantel_connectivity_register(registrar(channels::kConnectivityPlugin));
    expectConnectionKinds(callAndWait(latin(channels::kConnectivityChannel), latin(channels::kConnectivityCheck)));
}

// A system backend that never answers (COM's, on Windows, can block) or that fails: the check is still answered,
// from the network interfaces, and the load never ran on the GUI thread, which it would freeze.
namespace stand_in_backend {
// Starts with no permits, so acquire() blocks the loading thread until the test calls release().
QSemaphore released;
// Atomic, like the flag below, because the loading thread writes it while the test's thread reads
// it.
std::atomic<bool> loaded{false};
std::atomic<bool> onTheGuiThread{false};

// Notes the thread it runs on and then says it has loaded, in that order: a test that has seen
// `loaded` become true can rely on `onTheGuiThread`. It returns false in both variants, so even
// the blocking backend fails once it is let go.
bool load(bool blocks) {
    onTheGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    loaded = true;
    // On the GUI thread it does not wait, because the permit is released from that same thread and
    // the test would hang. The flag stays true instead and the test fails with a clear message.
    if (blocks && !onTheGuiThread) released.acquire();
    return false;
}
bool blocking() { return load(true); }
bool failing() { return load(false); }
}  // namespace stand_in_backend

// Each round registers a backend, checks connectivity twice and then replaces the engine. The
// blocking backend is still held during both checks, so their answers cannot have come from it.
TEST_F(PluginsTest, ConnectivityAnswersFromTheInterfacesWhenTheSystemBackendBlocksOrFails) {
    for (auto* backend : {&stand_in_backend::blocking, &stand_in_backend::failing}) {
        const bool blocks = backend == &stand_in_backend::blocking;
        SCOPED_TRACE(blocks ? "blocks" : "fails");
        // The flag is shared by both rounds. Left true from the first, it would satisfy the second
        // round's wait before its backend had been loaded.
        stand_in_backend::loaded = false;
        morvantel_connectivity_register_with_backend(registrar(channels::kConnectivityPlugin), backend);
        expectConnectionKinds(callAndWait(latin(channels::kConnectivityChannel), latin(channels::kConnectivityCheck)));
        // The first answer may arrive before the loading thread has started, so the thread flag is
        // read only after this wait.
        EXPECT_TRUE(esperarHasta([] { return stand_in_backend::loaded.load(); }));
        EXPECT_FALSE(stand_in_backend::onTheGuiThread);
        // A second check, made once the load has begun, shows that a backend that is stuck or has
        // failed does not hold up later calls either.
        expectConnectionKinds(callAndWait(latin(channels::kConnectivityChannel), latin(channels::kConnectivityCheck)));
        // One permit for the one load that is waiting. Without it the loading thread would stay
        // blocked in acquire().
        if (blocks && !stand_in_backend::onTheGuiThread) stand_in_backend::released.release();
        // The next backend is registered with a new engine, so nothing from this round's
        // registration answers in its place.
        engine.reset();
        testing_support::procesarEventos();
        engine = std::make_unique<engine::Engine>(QSize(400, 300));
    }
}

// Sound and printing come from backends loaded at their channel's first call (see the start-up tests); one
// that is missing answers every call with an error instead of leaving the caller waiting.
TEST_F(PluginsTest, AMissingBackendAnswersUnavailable) {
    const QString channel = QStringLiteral("test/plugins/sin_backend");
    plugin_common::registerOnFirstCall(registrar("sin_backend"), channel, QStringLiteral("no_existe_backend"),
                                       "morvantel_no_existe_register");
    // The first call is the one that tries to load the backend; the second shows that the failure
    // is answered again and not just once.
    for (int i = 0; i < 2; ++i) {
        const MethodResult result = callAndWait(channel, QStringLiteral("play"));
        ASSERT_TRUE(result.isError());
        EXPECT_EQ(result.errorCode(), QStringLiteral("unavailable"));
    }
}

TEST_F(PluginsTest, TheSecureStoreIsRegisteredButKeepsNothing) {
    morvantel_secure_store_register(registrar(channels::kSecureStorePlugin));
    const QString channel = latin(channels::kSecureStoreChannel);
    // Tells a registered handler that declines its calls from a channel with no handler, since the
    // replies below say nothing about the registration itself.
    EXPECT_TRUE(engine::BinaryMessenger::instance().hasMethodCallHandler(channel));
    EXPECT_TRUE(
        callAndWait(channel, QStringLiteral("write"), QVariantMap{{QStringLiteral("key"), 1}}).isNotImplemented());
    EXPECT_TRUE(callAndWait(channel, QStringLiteral("read")).isNotImplemented());
}

#ifndef Q_OS_WIN
// Goes from the generated PDF to PNG images and back to pixels, so a wrong size, a lost page or an
// unpainted one shows up.
TEST_F(PluginsTest, PrintingRasterisesEveryPageAndRefusesWhatIsNotAPdf) {
    morvantel_printing_register(registrar(channels::kPrintingPlugin));
    const QString channel = latin(channels::kPrintingChannel);

    // An A4 page is about 595.3 by 841.9 points. At 72 dpi a point is a pixel, which rounds to the
    // 595 by 842 expected below.
    const MethodResult raster =
        callAndWait(channel, latin(channels::kPrintingRaster), pdfArguments(twoPagePdf(), QStringLiteral("dpi"), 72));
    ASSERT_TRUE(raster.isSuccess()) << raster.errorMessage().toStdString();
    const QVariantList pages = raster.value().toList();
    ASSERT_EQ(pages.size(), 2);
    QImage first;
    ASSERT_TRUE(first.loadFromData(pages.at(0).toByteArray(), "PNG"));
    EXPECT_EQ(first.size(), QSize(595, 842));  // A4 at 72 dpi
    // The first point lies in the black square; the second, far below and to the right of it, must
    // be blank paper.
    EXPECT_EQ(first.pixelColor(10, 10), QColor(Qt::black));
    EXPECT_EQ(first.pixelColor(300, 500), QColor(Qt::white));

    for (const char* method : {channels::kPrintingRaster, channels::kPrintingPrint}) {
        // These bytes have the right beginning but no document behind it, so both methods must
        // really open the PDF to refuse it. The print call is answered here without any dialog
        // being closed.
        const MethodResult refused = callAndWait(channel, latin(method), pdfArguments("%PDF- no es un documento"));
        EXPECT_EQ(refused.errorCode(), QStringLiteral("invalid_pdf")) << method;
    }
}
#else
// The bytes sent are a valid PDF, so the "not implemented" reply is about the platform and not
// about the document.
TEST_F(PluginsTest, WhereNoPdfIsReadTheBytesOfOneAreNeitherPrintedNorRasterised) {
    morvantel_printing_register(registrar(channels::kPrintingPlugin));
    for (const char* method : {channels::kPrintingRaster, channels::kPrintingPrint}) {
        const MethodResult answer =
            callAndWait(latin(channels::kPrintingChannel), latin(method), pdfArguments(twoPagePdf()));
        EXPECT_TRUE(answer.isNotImplemented()) << method;
    }
}
#endif

TEST_F(PluginsTest, SharingSavesTheBytesWhereTheUserChoosesAndCancellingSavesNothing) {
    morvantel_printing_register(registrar(channels::kPrintingPlugin));
    const QString channel = latin(channels::kPrintingChannel);
    // A document no reader opens is saved as it came too: sharing reads no PDF (Qt PDF is not built for Windows).
    const QByteArray documentos[] = {twoPagePdf(), QByteArray("%PDF-1.7 que ningún lector abre")};
    for (const QByteArray& pdf : documentos) {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("factura.pdf"));
        std::optional<MethodResult> saved;
        // callAndWait would not do here, because the reply comes after the dialog is answered and
        // the test has to answer it. The callback writes to a local by reference, so the test
        // waits for the reply before leaving the round.
        engine::PlatformChannel(channel).invokeMethod(
            latin(channels::kPrintingShare),
            pdfArguments(pdf, QStringLiteral("filename"), QStringLiteral("../x/factura.pdf")),
            [&saved](const MethodResult& r) { saved = r; });
        auto* dialog = findDialog<QFileDialog>(QStringLiteral("printingShareDialog"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // The name sent carries folders, "../x/factura.pdf"; the check is that the dialog proposes
        // a file called factura.pdf.
        EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith(QStringLiteral("/factura.pdf")));
        dialog->selectFile(target);
        // The cast is needed because QFileDialog declares accept() protected while QDialog has it
        // public. The call is virtual, so QFileDialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();  // as the Save button does
        ASSERT_TRUE(esperarHasta([&] { return saved.has_value(); }));
        EXPECT_TRUE(saved->isSuccess());
        EXPECT_TRUE(saved->value().toBool());
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The comparison is byte for byte, which shows the document is copied and not written
        // anew.
        EXPECT_EQ(file.readAll(), pdf);
    }

    // Only what starts as a PDF does is saved.
    for (const char* bytes : {"no es un documento", " %PDF-1.4"}) {
        const MethodResult refused = callAndWait(channel, latin(channels::kPrintingShare), pdfArguments(bytes));
        EXPECT_EQ(refused.errorCode(), QStringLiteral("invalid_pdf")) << bytes;
    }

    std::optional<MethodResult> cancelled;
    engine::PlatformChannel(channel).invokeMethod(
        latin(channels::kPrintingShare),
        pdfArguments(twoPagePdf(), QStringLiteral("filename"), QStringLiteral("b.pdf")),
        [&cancelled](const MethodResult& r) { cancelled = r; });
    auto* dialog = findDialog<QFileDialog>(QStringLiteral("printingShareDialog"));
    ASSERT_NE(dialog, nullptr);
    // Closing the dialog without a choice is a normal outcome: the reply is a success whose value
    // is false, not an error.
    dialog->reject();
    ASSERT_TRUE(esperarHasta([&] { return cancelled.has_value(); }));
    EXPECT_TRUE(cancelled->isSuccess());
    EXPECT_FALSE(cancelled->value().toBool());
}

#ifndef Q_OS_WIN
// Follows the same path as a cancelled share, with the print dialog in place of the file dialog.
// The "name" argument must already be the printer's document name while the dialog is open.
TEST_F(PluginsTest, ACancelledPrintDialogAnswersFalse) {
    morvantel_printing_register(registrar(channels::kPrintingPlugin));
    std::optional<MethodResult> result;
    engine::PlatformChannel(latin(channels::kPrintingChannel))
        .invokeMethod(latin(channels::kPrintingPrint),
                      pdfArguments(twoPagePdf(), QStringLiteral("name"), QStringLiteral("Receta")),
                      [&result](const MethodResult& r) { result = r; });
    auto* dialog = findDialog<QPrintDialog>(QStringLiteral("printingPrintDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->printer()->docName(), QStringLiteral("Receta"));
    dialog->reject();
    ASSERT_TRUE(esperarHasta([&] { return result.has_value(); }));
    EXPECT_TRUE(result->isSuccess());
    EXPECT_FALSE(result->value().toBool());
}
#endif

namespace {

// Three A4 pages of the application's, which note each page painted and the resolution of the device under it.
struct PaginasDePrueba {
    // Shared with the painting function, which keeps its own reference. The log therefore stays
    // valid however long the plug-in holds the pages, and the test reads the same list.
    std::shared_ptr<QList<QPair<int, int>>> pintadas = std::make_shared<QList<QPair<int, int>>>();

    // Builds the page count, the A4 size in points and the function that paints one page. The
    // index passed to that function starts at 0, so the text adds 1; a count of 0 gives the empty
    // job that must be refused.
    channels::PrintablePages paginas(int count = 3) const {
        auto log = pintadas;
        return {count, QPageSize(QPageSize::A4).size(QPageSize::Point), [log](QPainter& painter, int index) {
                    log->append({index, painter.device()->logicalDpiX()});
                    painter.drawText(QPointF(72, 72), QStringLiteral("página %1").arg(index + 1));
                }};
    }
};

// The pages travel as a C++ object inside a QVariant, painting function included, and not as
// bytes.
QVariantMap pagesArguments(const channels::PrintablePages& pages, const QString& name) {
    return {{QStringLiteral("pages"), QVariant::fromValue(pages)}, {QStringLiteral("name"), name}};
}

}  // namespace

// Goes through the whole job: the dialog offers the range, the test sets up the printer as a user
// would, and the log and the written file must both show just the chosen pages.
TEST_F(PluginsTest, TheApplicationsPagesArePaintedOntoThePrinterTheDialogChoseOnlyThePagesChosen) {
    morvantel_printing_register(registrar(channels::kPrintingPlugin));
    PaginasDePrueba paginas;
    std::optional<MethodResult> result;
    engine::PlatformChannel(latin(channels::kPrintingChannel))
        .invokeMethod(latin(channels::kPrintingPrintPages),
                      pagesArguments(paginas.paginas(), QStringLiteral("Presupuesto 12")),
                      [&result](const MethodResult& r) { result = r; });
    auto* dialog = findDialog<QPrintDialog>(QStringLiteral("printingPrintDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->printer()->docName(), QStringLiteral("Presupuesto 12"));
    EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
    // The dialog counts pages from 1, so three pages give the range 1 to 3, while the painting
    // function receives 0 to 2.
    EXPECT_EQ(dialog->minPage(), 1);
    EXPECT_EQ(dialog->maxPage(), 3);
    EXPECT_TRUE(paginas.pintadas->isEmpty());  // nothing before the user chooses
    EXPECT_FALSE(result.has_value());

    // As the dialog leaves the printer when the user chooses a PDF file and pages 1 and 3.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("impreso.pdf"));
    // Printing to a PDF file needs no real printer and leaves something to inspect. The settings
    // go on the dialog's own printer before it is accepted, because accepting it is what starts
    // the painting.
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(file);
    dialog->printer()->setPageRanges(QPageRanges::fromString(QStringLiteral("1,3")));
    dialog->done(QDialog::Accepted);
    ASSERT_TRUE(esperarHasta([&] { return result.has_value(); }));
    ASSERT_TRUE(result->isSuccess()) << result->errorMessage().toStdString();
    EXPECT_TRUE(result->value().toBool());
    // Pages 1 and 3 become indices 0 and 2, and page 2 is not painted at all. The 72 means that a
    // painter unit is a point, so the page's own drawing code can work in points.
    EXPECT_EQ(*paginas.pintadas, (QList<QPair<int, int>>{{0, 72}, {2, 72}}));
    QFile impreso(file);
    ASSERT_TRUE(impreso.open(QIODevice::ReadOnly));
    const QByteArray bytes = impreso.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // The line end is part of the pattern because the page tree's "/Type /Pages" would match
    // without it. Either a line feed or a carriage return may follow, hence the two counts.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), 2) << "two pages in the file";
}

TEST_F(PluginsTest, PrintingTheApplicationsPagesAnswersFalseOnCancelAndAnErrorWhenThePrinterFails) {
    morvantel_printing_register(registrar(channels::kPrintingPlugin));
    const QString channel = latin(channels::kPrintingChannel);
    PaginasDePrueba paginas;
    // Cancelling comes first on purpose: both rounds share one log, and it can be required to be
    // empty only before a round that accepts the dialog.
    for (const bool cancel : {true, false}) {
        std::optional<MethodResult> result;
        engine::PlatformChannel(channel).invokeMethod(latin(channels::kPrintingPrintPages),
                                                      pagesArguments(paginas.paginas(), QStringLiteral("Receta")),
                                                      [&result](const MethodResult& r) { result = r; });
        auto* dialog = findDialog<QPrintDialog>(QStringLiteral("printingPrintDialog"));
        ASSERT_NE(dialog, nullptr);
        if (cancel) {
            dialog->reject();
        } else {
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            // The folder does not exist, so the printer cannot create its file and the job fails
            // after the user has accepted.
            dialog->printer()->setOutputFileName(QStringLiteral("/no/existe/esta/carpeta/impreso.pdf"));
            dialog->done(QDialog::Accepted);
        }
        ASSERT_TRUE(esperarHasta([&] { return result.has_value(); }));
        if (cancel) {
            EXPECT_TRUE(result->isSuccess());
            EXPECT_FALSE(result->value().toBool());
            EXPECT_TRUE(paginas.pintadas->isEmpty());
        } else {
            // A failed job is an error with its own code, so the caller can tell it from a
            // cancelled one, which is a success holding false.
            EXPECT_EQ(result->errorCode(), QStringLiteral("print_failed"));
        }
    }

    // Without pages there is no dialog.
    for (const QVariantMap& arguments : {QVariantMap{{QStringLiteral("name"), QStringLiteral("Receta")}},
                                         pagesArguments(paginas.paginas(0), QStringLiteral("Receta"))}) {
        // One map has no "pages" key and the other has pages with a count of 0. Both get the same
        // code, and get it with no dialog to close.
        const MethodResult refused = callAndWait(channel, latin(channels::kPrintingPrintPages), arguments);
        EXPECT_EQ(refused.errorCode(), QStringLiteral("invalid_pages"));
    }
}

// Stands in for the system browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices finds this slot by the name "open" given to setUrlHandler, so renaming it
    // or changing its parameter would break the link at run time, not when compiling.
    void open(const QUrl& url) { opened << url; }
};

TEST_F(PluginsTest, TheUrlLauncherOpensWebAddressesAndRefusesOtherSchemes) {
    morvantel_url_launcher_register(registrar(channels::kUrlLauncherPlugin));
    // It is set as the handler of the refused schemes too. If the plug-in let one through, the
    // address would land in `opened` and no real program would start.
    UrlCatcher catcher;
    for (const char* scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::setUrlHandler(latin(scheme), &catcher, "open");
    const QString channel = latin(channels::kUrlLauncherChannel);
    const QString launch = latin(channels::kUrlLaunch);

    const MethodResult opened = callAndWait(channel, launch, QStringLiteral("https://wa.me/5491100000000?text=Hola"));
    EXPECT_TRUE(opened.value().toBool());
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "https://", "no es una dirección", ""})
        EXPECT_FALSE(callAndWait(channel, launch, QString::fromUtf8(refused)).value().toBool()) << refused;
    // Exactly one address in the list proves that the refused ones did not reach the system, which
    // their false replies alone would not show.
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.first(), QUrl(QStringLiteral("https://wa.me/5491100000000?text=Hola")));

    // The handlers are process-wide and point at a local object, so they are taken away before it
    // is destroyed.
    for (const char* scheme : {"http", "https", "file", "javascript"}) QDesktopServices::unsetUrlHandler(latin(scheme));
}

}  // namespace

#include "plugins_test.moc"
