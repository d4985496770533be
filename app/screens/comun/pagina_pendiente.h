#pragma once
// A page whose screen is not built yet: framed like its section, with one line saying so. Every section
// and shortcut opens something while the real pages arrive; each of them replaces its subclass.
#include "core/navigation/screen.h"
#include "screens/secciones.h"

#include <optional>

class AppScaffold;

class PaginaPendiente : public Screen {
    Q_OBJECT
public:
    struct Datos {
        QString objectName;
        QString titulo;
        std::optional<AppSection> seccion;
        bool reglaDeSesionCerrada = false;  // list and detail pages that go back to sign-in when signed out
    };
    explicit PaginaPendiente(const Datos& datos, QWidget* parent = nullptr);

    AppScaffold* marco() const { return m_marco; }

    static QString textoPendiente();

private:
    AppScaffold* m_marco;
};
