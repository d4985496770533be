#pragma once
// The root of the interface: the window's shell with the page navigator, the two gates around it, the
// theme, the locale and the first page.
#include "models/info_version.h"

class AppShell;

class MainApp {
public:
    // The one build number of the application (the MORVANTEL_BUILD_NUMBER build setting).
    static constexpr int kNumeroDeBuild = static_cast<int>(kBuildDeLaAplicacion);

    // Prepares the application (title, theme, es_AR locale with Qt's own Spanish texts) once and builds the
    // frame: ActualizacionGate(build 3) around ContratoGate around the navigator, first page SplashScreen.
    static AppShell* build();

    // Title, light theme, locale and translations; idempotent.
    static void prepararAplicacion();

    // Shows in `shell`'s snack bar every text given to mensajesProvider of the current container from now on, and
    // over it every damaged local database set aside (baseApartadaProvider) until the person closes its notice, for
    // as long as the shell lives. build() does it for its own shell.
    static void mostrarMensajes(AppShell* shell);
};
