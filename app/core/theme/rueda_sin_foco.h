#pragma once
// The mouse wheel over a control that holds a value (a closed drop-down, a spin box, a tab bar) never changes its
// value or its tab, focused or not: the wheel goes on to what holds the control, so the page under the pointer
// scrolls. A wheel that crosses a form while the page scrolls would otherwise change and save a choice the person
// was not looking at. The value changes by a tap, the keyboard or the open list's own wheel; such a control does
// not take the focus from the wheel either.
// Installed once on the application with its theme (AppTheme::instalar); every page follows it.
class QApplication;

namespace rueda_sin_foco {

void instalar(QApplication& app);

}  // namespace rueda_sin_foco
