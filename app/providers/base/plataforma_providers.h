/*
 * Binds each platform facade to its real implementation while exposing it under the interface
 * type, so code that watches a provider does not depend on the concrete class behind it. Ownership
 * comes in two forms: the clock and the timer source are process-wide singletons lent through
 * non-owning pointers, while the rest are objects created by their builder and owned by the
 * shared_ptr it returns. No builder uses its Ref, so these providers depend on no other provider
 * and need no order among themselves.
 */
#pragma once
// The platform facades that screens reach through the container, so that a test (or the gallery) puts
// its fakes in their place: the time, the timers, the application's lifecycle, the file dialogs, the
// browser, the clipboard, the PDF printing, the system's viewer and the on-screen keyboard.
#include "core/platform/app_lifecycle.h"
#include "core/platform/clipboard.h"
#include "core/platform/clock.h"
#include "core/platform/file_dialogs.h"
#include "core/platform/pdf_printing.h"
#include "core/platform/teclado_en_pantalla.h"
#include "core/platform/timers.h"
#include "core/platform/url_launcher.h"
#include "core/platform/visor_del_sistema.h"
#include "core/state/state.h"

#include <memory>

// The empty deleter is essential: the pointer refers to the singleton behind instance(), and the
// default one would call delete on it when the last reference goes.
inline const auto relojProvider = Provider<Clock>([](Ref&) {
                                      return std::shared_ptr<Clock>(&SystemClock::instance(), [](Clock*) {});
                                  }).named(QStringLiteral("reloj"));

// Non-owning like relojProvider, so dropping the last reference leaves the timer source usable by
// other callers of instance().
inline const auto temporizadoresProvider =
    Provider<TimerSource>([](Ref&) {
        return std::shared_ptr<TimerSource>(&SystemTimerSource::instance(), [](TimerSource*) {});
    }).named(QStringLiteral("temporizadores"));

inline const auto cicloDeVidaProvider = Provider<AppLifecycle>([](Ref&) {
                                            return std::make_shared<QtAppLifecycle>();
                                        }).named(QStringLiteral("cicloDeVida"));

inline const auto dialogosDeArchivoProvider = Provider<FileDialogs>([](Ref&) {
                                                  return std::make_shared<QtFileDialogs>();
                                              }).named(QStringLiteral("dialogosDeArchivo"));

// The update check takes its browser from here too, through actualizacionServiceProvider, so an
// override also changes what that service opens.
inline const auto navegadorWebProvider = Provider<UrlLauncher>([](Ref&) {
                                             return std::make_shared<PlatformUrlLauncher>();
                                         }).named(QStringLiteral("navegadorWeb"));

inline const auto portapapelesProvider =
    Provider<Clipboard>([](Ref&) { return std::make_shared<QtClipboard>(); }).named(QStringLiteral("portapapeles"));

inline const auto impresionPdfProvider = Provider<PdfPrinting>([](Ref&) {
                                             return std::make_shared<PlatformPdfPrinting>();
                                         }).named(QStringLiteral("impresionPdf"));

inline const auto visorDelSistemaProvider = Provider<VisorDelSistema>([](Ref&) {
                                                return std::make_shared<QtVisorDelSistema>();
                                            }).named(QStringLiteral("visorDelSistema"));

inline const auto tecladoEnPantallaProvider = Provider<TecladoEnPantalla>([](Ref&) {
                                                  return std::make_shared<QtTecladoEnPantalla>();
                                              }).named(QStringLiteral("tecladoEnPantalla"));
