#pragma once
// The body of the staff forms: the plain page bar with `titulo`, then a scrolling column at most 560 wide,
// centred, whose layout is returned for the page to fill.
#include <QString>

class QVBoxLayout;
class QWidget;

QVBoxLayout* columnaDePagina(QWidget* pagina, const QString& titulo);
