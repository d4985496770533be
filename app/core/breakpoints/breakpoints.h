#pragma once
// Width rules of the layouts, in logical pixels of the window (not of the widget asking).
class QWidget;

namespace anchos {

inline constexpr int kEscritorio = 900;            // esEscritorio: at least this; esAncho: more than this
inline constexpr int kMaxCuerpoSeccion = 1400;     // body of a section page
inline constexpr int kMaxHome = 1200;              // home page
inline constexpr int kMaxFormularioIngreso = 400;  // form column of the sign-in frame
inline constexpr int kMenuLateral = 236;           // side menu
inline constexpr int kCorteGrillaHome = 520;       // the home access grid switches here

}  // namespace anchos

// Desktop layout of the sign-in frame and the splash: the window is at least 900 wide (900 is desktop).
constexpr bool esEscritorio(int anchoVentana) { return anchoVentana >= anchos::kEscritorio; }
bool esEscritorio(const QWidget* w);

// Wide layout of the section frame, the home page and its top bar: more than 900 (900 is narrow).
constexpr bool esAncho(int anchoVentana) { return anchoVentana > anchos::kEscritorio; }
bool esAncho(const QWidget* w);

// Width of the window that holds `w` (its own width when it has no window yet); 0 for null.
int anchoDeVentana(const QWidget* w);
