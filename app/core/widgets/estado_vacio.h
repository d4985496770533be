#pragma once
// What a page shows in place of its content when it has nothing to list or could not load it: an icon, the
// page's own text in bold, an optional line under it and an optional action, centred. Every page words its own
// texts; this gives them one look (AsyncPane shows its failed-load text with it too).
//   auto* vacio = new EstadoVacio(QStringLiteral("check_circle"), AppTheme::Color::exito, QStringLiteral("Todo en
//   orden"),
//                                 QStringLiteral("No hay productos en el stock mínimo ni cobros pendientes."));
//   vacio->setAccion(QStringLiteral("Reintentar"), [this] { recargar(); });   // only where the page has one
//   paginas->addWidget(EstadoVacio::centrado(vacio));   // in place of a list: centred both ways
// Children by name: "icono", "titulo", "texto" (hidden while empty), "accion".
#include "core/theme/app_theme.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

class EstadoVacio : public QWidget {
    Q_OBJECT
public:
    EstadoVacio(const QString& icono, AppTheme::Color color, const QString& titulo, const QString& texto = {},
                QWidget* parent = nullptr);

    // A page holding `estado` in its middle, inside the margin of a page.
    static QWidget* centrado(EstadoVacio* estado, QWidget* parent = nullptr);

    QLabel* titulo() const { return m_titulo; }
    // A page whose state turns from empty to failed shows the other icon.
    void setIcono(const QString& icono, AppTheme::Color color);
    QLabel* texto() const { return m_texto; }
    void setTitulo(const QString& titulo);
    void setTexto(const QString& texto);
    // An outlined button under the texts; a second call replaces the first.
    QPushButton* setAccion(const QString& texto, std::function<void()> alPulsar);

private:
    QLabel* m_icono;
    QLabel* m_titulo;
    QLabel* m_texto;
    QPushButton* m_accion = nullptr;
};
