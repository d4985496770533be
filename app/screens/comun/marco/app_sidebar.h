#pragma once
// The side menu of wide windows: the product's header, "Inicio", a divider and one row per section the
// signed-in user may see, in the order of the section table. The row of the page's section is marked
// (with no section, "Inicio" is); tapping another row swaps the current page for that section's page,
// without stacking it. It rebuilds whenever the signed-in user changes.
#include "core/state/state.h"
#include "screens/secciones.h"

#include <QList>
#include <QWidget>

#include <optional>

class SidebarTile;
class QVBoxLayout;

class AppSidebar : public QWidget {
    Q_OBJECT
public:
    explicit AppSidebar(std::optional<AppSection> seccion, QWidget* parent = nullptr);

    std::optional<AppSection> seccion() const { return m_seccion; }
    // "Inicio" first, then the rows of the visible sections.
    QList<SidebarTile*> filas() const { return m_filas; }
    SidebarTile* fila(const QString& etiqueta) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void construirFilas(const std::optional<UserModel>& usuario);
    // Puts `nueva` where the page holding this menu is.
    void cambiarPagina(QWidget* nueva);

    WidgetRef m_ref{this};
    std::optional<AppSection> m_seccion;
    QVBoxLayout* m_lista;
    QList<SidebarTile*> m_filas;
    std::optional<std::optional<UserModel>> m_construidoPara;
};
