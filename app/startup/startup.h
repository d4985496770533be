#pragma once
// The application's start-up: ".env" asset check, the Google sign-in listener, the state container and the
// root interface, strictly in that order.
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace startup {

// The ".env" asset is missing or empty: start-up ends before anything else runs.
class EnvInvalido : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Opciones {
    QString rutaEnv;  // empty: the asset ".env" of the engine's asset folder
    quint16 puertoGoogle = 8888;
};

// Reads the ".env" asset into its key table (the application reads no key of it). Throws EnvInvalido when
// the file is missing ("file not found") or empty ("empty file").
QHash<QString, QString> cargarEnv(const QString& ruta);

// The awaited steps of start-up; throws what stops it. On success the root interface is in the engine's view.
QCoro::Task<void> iniciar(Opciones opciones);

// What the exported entry point runs: iniciar() with the built-in options, and on failure logs why and tells
// the engine, so that the host exits with code 1 instead of living on without a window.
void arrancar(const QStringList& args);

}  // namespace startup
