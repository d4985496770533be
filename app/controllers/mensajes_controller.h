#pragma once
// Snack bar texts from code with no window at hand, such as a controller reacting to the session: the window's
// snack bar shows each one as it is given (MainApp::mostrarMensajes). Its value is the last text given.
#include "core/state/state.h"

#include <QString>

#include <utility>

class MensajesNotifier : public Notifier<QString> {
public:
    QString build(Ref&) override { return {}; }

    // Every call is heard, also one that repeats the last text.
    void mostrar(QString texto) { setState(std::move(texto)); }
};

inline const auto mensajesProvider = NotifierProvider<MensajesNotifier>().named(QStringLiteral("mensajes"));
