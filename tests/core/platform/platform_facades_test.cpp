// The facades against fake handlers on the plug-ins' channel names: what they send and how they read the
// answers.
#include "core/platform/audio_player.h"
#include "core/platform/connectivity_monitor.h"
#include "core/platform/pdf_printing.h"
#include "core/platform/platform_exception.h"
#include "core/platform/url_launcher.h"
#include "support/async_test.h"
#include "support/imagen_de_prueba.h"

#include <engine/platform_channel.h>
#include <engine/plugin_channels.h>
#include <engine/printable_pages.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using engine::MethodCall;
using engine::MethodReply;
using engine::MethodResult;
using testing_support::esperar;
using testing_support::esperarHasta;

namespace {

// A fake plug-in on one channel: records the calls and answers `answer`.
class FakeChannel {
public:
    // The handler reads `answer` when a call arrives, not when it is installed, so a test can
    // change the answer between two calls on the same fake. It captures this, so the object must
    // stay where it was built while the channel can still call it.
    explicit FakeChannel(const char* name) : m_channel(QString::fromLatin1(name)) {
        m_channel.setMethodCallHandler([this](const MethodCall& call, MethodReply reply) {
            calls << call;
            reply.send(answer);
        });
    }
    // Removing the handler keeps the channel from calling into a destroyed fake. It also leaves
    // the channel name without a plug-in for the next test, which the missing plug-in case below
    // relies on.
    ~FakeChannel() { m_channel.setMethodCallHandler(nullptr); }

    QList<MethodCall> calls;
    MethodResult answer = MethodResult::success();

private:
    engine::PlatformChannel m_channel;
};

// Runs the task to its end and turns a PlatformException into a value the test can inspect. The
// task's own result is dropped, nullopt means that it ended without failing, and an exception of
// another type passes through and fails the test.
template <typename T>
std::optional<PlatformException> failureOf(QCoro::Task<T>&& task) {
    try {
        esperar(std::move(task));
    } catch (const PlatformException& e) {
        return e;
    }
    return std::nullopt;
}

QByteArray png(QSize size) { return testing_support::pngLiso(size, Qt::white); }

TEST(UrlLauncherTest, SendsTheEncodedAddressAndReportsTheAnswer) {
    FakeChannel plugin(engine::plugins::kUrlLauncherChannel);
    PlatformUrlLauncher launcher;
    const QUrl url(QStringLiteral("https://wa.me/5491100000000?text=Hola mundo ñ"));

    // A false answer is a result and not an error: the launch returns it without throwing. Both
    // answers are tried so that a constant result could not pass.
    plugin.answer = MethodResult::success(false);
    EXPECT_FALSE(esperar(launcher.launch(url)));
    plugin.answer = MethodResult::success(true);
    EXPECT_TRUE(esperar(launcher.launch(url)));

    ASSERT_EQ(plugin.calls.size(), 2);
    EXPECT_EQ(plugin.calls.at(0).method, QStringLiteral("launch"));
    // The address leaves percent-encoded: each space becomes %20, and the ñ becomes the two bytes
    // of its UTF-8 form, %C3%B1.
    EXPECT_EQ(plugin.calls.at(0).argument.toString(),
              QStringLiteral("https://wa.me/5491100000000?text=Hola%20mundo%20%C3%B1"));
}

TEST(UrlLauncherTest, WithoutThePlugInTheLaunchFailsAsAMissingPlugin) {
    // No FakeChannel is alive in this test, so nothing handles the channel and the call fails as a
    // missing plug-in instead of returning false.
    PlatformUrlLauncher launcher;
    const auto failure = failureOf(launcher.launch(QUrl(QStringLiteral("https://example.org"))));
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->isMissingPlugin());
}

TEST(AudioPlayerTest, SendsTheSoundKeyAndRaisesThePlugInsError) {
    FakeChannel plugin(engine::plugins::kAudioPlayerChannel);
    PlatformAudioPlayer player;
    plugin.answer = MethodResult::success(true);
    esperar(player.play(QStringLiteral("audio/beep.wav")));
    ASSERT_EQ(plugin.calls.size(), 1);
    EXPECT_EQ(plugin.calls.at(0).method, QStringLiteral("play"));
    EXPECT_EQ(plugin.calls.at(0).argument.toString(), QStringLiteral("audio/beep.wav"));

    // The plug-in's error code reaches the caller unchanged, and isMissingPlugin() stays false: a
    // plug-in that answers with an error is told apart from one that is not there.
    plugin.answer = MethodResult::error(QStringLiteral("asset_not_found"), QStringLiteral("No sound asset x"));
    const auto failure = failureOf(player.play(QStringLiteral("x")));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code(), QStringLiteral("asset_not_found"));
    EXPECT_FALSE(failure->isMissingPlugin());
}

TEST(PdfPrintingTest, PrintAndShareSendTheBytesWithTheirNames) {
    FakeChannel plugin(engine::plugins::kPrintingChannel);
    PlatformPdfPrinting printing;
    const QByteArray pdf("%PDF-1.4 bytes");

    // The two answers differ so that each call is seen to return its own: true from print, false
    // from share.
    plugin.answer = MethodResult::success(true);
    EXPECT_TRUE(esperar(printing.printPdf(pdf, QStringLiteral("Factura 0001-00000012"))));
    plugin.answer = MethodResult::success(false);
    EXPECT_FALSE(esperar(printing.sharePdf(pdf, QStringLiteral("factura.pdf"))));

    ASSERT_EQ(plugin.calls.size(), 2);
    EXPECT_EQ(plugin.calls.at(0).method, QStringLiteral("print"));
    EXPECT_EQ(plugin.calls.at(0).argument.toMap().value(QStringLiteral("bytes")).toByteArray(), pdf);
    EXPECT_EQ(plugin.calls.at(0).argument.toMap().value(QStringLiteral("name")).toString(),
              QStringLiteral("Factura 0001-00000012"));
    // The document's name travels under a different key in each method: "name" for print and
    // "filename" for share. Using one key for both would lose the name on the other side.
    EXPECT_EQ(plugin.calls.at(1).method, QStringLiteral("share"));
    EXPECT_EQ(plugin.calls.at(1).argument.toMap().value(QStringLiteral("filename")).toString(),
              QStringLiteral("factura.pdf"));

    plugin.answer = MethodResult::error(QStringLiteral("invalid_pdf"));
    const auto failure = failureOf(printing.printPdf(QByteArray("x"), QStringLiteral("x")));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code(), QStringLiteral("invalid_pdf"));
}

TEST(PdfPrintingTest, TheApplicationsPagesGoToThePlugInAsTheyArePaintedWithTheirName) {
    FakeChannel plugin(engine::plugins::kPrintingChannel);
    PlatformPdfPrinting printing;
    // Shared ownership lets the painting function be copied into the call's argument and still
    // write to the list this test reads.
    auto pintadas = std::make_shared<QList<int>>();
    const engine::plugins::PrintablePages pages{2, QSizeF(595, 842),
                                                [pintadas](QPainter&, int n) { pintadas->append(n); }};

    plugin.answer = MethodResult::success(true);
    EXPECT_TRUE(esperar(printing.printPages(pages, QStringLiteral("Receta 7"))));
    ASSERT_EQ(plugin.calls.size(), 1);
    EXPECT_EQ(plugin.calls.at(0).method, QStringLiteral("printPages"));
    const QVariantMap sent = plugin.calls.at(0).argument.toMap();
    EXPECT_EQ(sent.value(QStringLiteral("name")).toString(), QStringLiteral("Receta 7"));
    // The pages travel inside the QVariant as a C++ value and not as bytes, so the type must be
    // convertible from it and the painting function arrives callable.
    ASSERT_TRUE(sent.value(QStringLiteral("pages")).canConvert<engine::plugins::PrintablePages>());
    const auto received = sent.value(QStringLiteral("pages")).value<engine::plugins::PrintablePages>();
    EXPECT_EQ(received.count, 2);
    EXPECT_EQ(received.size, QSizeF(595, 842));
    // A QPainter needs a device to paint on. The image's size does not matter here, because the
    // painting function ignores the painter and only notes the page number.
    QImage hoja(10, 10, QImage::Format_RGB32);
    QPainter painter(&hoja);
    received.paint(painter, 1);
    EXPECT_EQ(*pintadas, QList<int>{1});  // the plug-in paints with the application's own painting

    // The remaining outcomes behave as they do for printPdf: false is returned, while an error
    // from the plug-in is thrown with its code.
    plugin.answer = MethodResult::success(false);
    EXPECT_FALSE(esperar(printing.printPages(pages, QStringLiteral("Receta 7"))));
    plugin.answer = MethodResult::error(QStringLiteral("print_failed"));
    const auto failure = failureOf(printing.printPages(pages, QStringLiteral("Receta 7")));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code(), QStringLiteral("print_failed"));
}

// No fake channel is registered, so the answer does not come from a plug-in's handler. The
// expected value is chosen by platform when the test is built: false on Windows, true elsewhere.
TEST(PdfPrintingTest, PdfBytesAreReadOnlyWhereQtPdfIsBuilt) {
#ifdef Q_OS_WIN
    EXPECT_FALSE(PlatformPdfPrinting().readsPdf());
#else
    EXPECT_TRUE(PlatformPdfPrinting().readsPdf());
#endif
}

TEST(PdfPrintingTest, RasterizeDecodesOneImagePerPageAndRejectsUnreadablePages) {
    FakeChannel plugin(engine::plugins::kPrintingChannel);
    PlatformPdfPrinting printing;
    // Each page comes back as the bytes of one PNG. The two sizes differ, so the checks below also
    // prove that the pages keep their order.
    plugin.answer = MethodResult::success(QVariantList{png(QSize(10, 14)), png(QSize(20, 28))});
    const QList<QImage> pages = esperar(printing.rasterize(QByteArray("%PDF"), 144));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages.at(0).size(), QSize(10, 14));
    EXPECT_EQ(pages.at(1).size(), QSize(20, 28));
    EXPECT_EQ(plugin.calls.at(0).method, QStringLiteral("raster"));
    EXPECT_EQ(plugin.calls.at(0).argument.toMap().value(QStringLiteral("dpi")).toInt(), 144);

    // The plug-in reports success here, so the failure comes from the facade: bytes that do not
    // decode as an image raise "invalid_image" instead of leaving a null QImage in the list.
    plugin.answer = MethodResult::success(QVariantList{QByteArray("not a png")});
    const auto failure = failureOf(printing.rasterize(QByteArray("%PDF")));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code(), QStringLiteral("invalid_image"));
}

TEST(ConnectivityMonitorTest, ChecksTheKindsAndRelaysEveryChange) {
    FakeChannel plugin(engine::plugins::kConnectivityChannel);
    PlatformConnectivityMonitor monitor;
    plugin.answer = MethodResult::success(QStringList{QStringLiteral("ethernet"), QStringLiteral("wifi")});
    EXPECT_EQ(esperar(monitor.check()), (QStringList{QStringLiteral("ethernet"), QStringLiteral("wifi")}));
    EXPECT_EQ(plugin.calls.at(0).method, QStringLiteral("check"));

    // The spy is attached before the events are sent, because a signal emitted earlier would not
    // be recorded. Changes arrive on a channel of their own, apart from the one that answers
    // check().
    QSignalSpy changes(&monitor, &ConnectivityMonitor::changed);
    const engine::EventChannel events(QString::fromLatin1(engine::plugins::kConnectivityEventsChannel));
    events.send(QStringList{QStringLiteral("none")});
    events.send(QStringList{QStringLiteral("wifi")});
    // Waits for both changes, then checks them in order: two quick events are neither merged nor
    // swapped.
    ASSERT_TRUE(esperarHasta([&] { return changes.size() == 2; }));
    EXPECT_EQ(changes.at(0).at(0).toStringList(), QStringList{QStringLiteral("none")});
    EXPECT_EQ(changes.at(1).at(0).toStringList(), QStringList{QStringLiteral("wifi")});
}

// "none" counts as no connection only when it stands alone: {"none"} and {} give false, but
// {"none", "vpn"} gives true. A kind such as "other" also counts as a connection.
TEST(ConnectivityMonitorTest, OnlyNoneOrNothingMeansNoConnection) {
    const struct {
        QStringList kinds;
        bool connected;
    } cases[] = {
        {{QStringLiteral("none")}, false}, {{}, false},
        {{QStringLiteral("wifi")}, true},  {{QStringLiteral("none"), QStringLiteral("vpn")}, true},
        {{QStringLiteral("other")}, true},
    };
    // The kinds are added to the failure message so that a failing row of the table can be told
    // from the rest.
    for (const auto& c : cases)
        EXPECT_EQ(ConnectivityMonitor::hasConnection(c.kinds), c.connected) << c.kinds.join(',').toStdString();
}

}  // namespace
