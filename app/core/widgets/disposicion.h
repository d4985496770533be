#pragma once
// Box layouts that sit flush with their widget: no contents margins and the given gap between items, never the
// style's gap nor, nested, the gap of the layout around.
//
//   auto* col = columnaSinMargenes(tarjeta, Espacio::s);
//   col->addWidget(titulo);
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// A column with no contents margins and `espacio` between its items, installed on `dueno` when one is given.
QVBoxLayout* columnaSinMargenes(QWidget* dueno = nullptr, int espacio = 0);
// A row with no contents margins and `espacio` between its items, installed on `dueno` when one is given.
QHBoxLayout* filaSinMargenes(QWidget* dueno = nullptr, int espacio = 0);

// Whether a scrolling area also scrolls sideways.
enum class Desplazamiento { vertical, ambos };
// A frameless scroll area named `nombre` (none when null) whose content follows its size, for the caller's setWidget.
QScrollArea* areaDesplazable(const char* nombre, Desplazamiento sentido, QWidget* padre = nullptr);
