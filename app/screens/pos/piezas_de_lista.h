#pragma once
// Small pieces shared by the lists of the sale-entry controls and pickers: dividers, texts, rows that a
// click chooses, and swapping the rows of a scrolling list.
#include "core/theme/app_theme.h"

#include <QFont>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

namespace piezas {

// A divider 1 high between rows.
QFrame* divisor(QWidget* parent);
// A label in `fuente` with the theme's `rol`; clicks go through it to the row beneath.
QLabel* texto(const QString& t, const QFont& fuente, AppTheme::Rol rol, const char* nombre, QWidget* parent);
// A row painted by its children that a click chooses (object name `nombre`), full width.
QPushButton* filaTocable(const char* nombre, const QString& nombreAccesible, QWidget* parent);
// Takes the scrolled rows out of `lista` and deletes them later (this may run from a click on one of them);
// `contenido` becomes null.
void soltarFilas(QScrollArea* lista, QWidget*& contenido);

}  // namespace piezas
