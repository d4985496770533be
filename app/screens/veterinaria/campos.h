#pragma once
// The field controls and value helpers of the clinic pages (consultation, pet and owner forms, the health book's
// dialogs, the consultation view and the pet record), kept in one place:
// - CampoTexto (core/widgets/campo_texto.h): the labelled text field, one line or several;
// - CampoFecha: a date field that cannot be typed into, opens the date picker and can be cleared;
// - Dato: a label over a value, gone when the value is blank;
// - ParDeCampos (core/widgets/par_de_campos.h): two fields side by side on a wide page, stacked on a narrow one;
// - the readers that turn what was typed into the values of the JSON bodies, the WhatsApp phone digits, and the
//   check of an address from the backend before it is opened.
// None calls the backend; the pages own the texts and the dates.
#include "core/formato/texto.h"
#include "core/json/json.h"
#include "core/network/direccion_segura.h"
#include "core/navigation/widget_con_tareas.h"
#include "core/state/widget_ref.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/campo_texto.h"
#include "core/widgets/par_de_campos.h"

#include <QDate>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

// ---- Value helpers: pure functions of the text (which they never change) ----

// "2025-03-01" from the date's own fields; none without a date.
std::optional<QString> fechaApi(const std::optional<QDate>& fecha);
// Trimmed, every "," read as "."; then an optional sign, digits with at most one decimal point, an optional
// exponent ("38,5" -> 38.5, "12" -> 12.0). None for anything else ("", "abc", "1.234,5", "nan", a number too big).
std::optional<double> numeroONull(const QString& texto);
// Trimmed, an optional sign and decimal digits ("80" -> 80); none for anything else ("80,5", "", "0x1F", overflow).
std::optional<qint64> enteroONull(const QString& texto);
// An Argentine phone as typed -> the digits a WhatsApp chat link takes after its prefix ("011 15-1234-5678" ->
// "5491112345678"): the country code 54, the mobile 9, no trunk "0" and no "15" after the area code.
QString telefonoParaWhatsapp(const QString& telefono);

// A value or JSON null, for the bodies.
Json jsonONulo(const std::optional<QString>& v);
Json jsonONulo(const std::optional<double>& v);
Json jsonONulo(const std::optional<qint64>& v);

// ---- Controls ----

// The owner keeps the date: alCambiar gives it the picked date (or none when cleared) and the owner sets it back
// with setValor. The picker's answer comes back through its guard.
class CampoFecha : public WidgetConTareas {
    Q_OBJECT
public:
    struct Opciones {
        QString etiqueta;
        std::optional<QDate> valor;
        std::function<void(std::optional<QDate>)> alCambiar;
        std::optional<QDate> primeraFecha;  // default 1 January 1990
        std::optional<QDate> ultimaFecha;   // default 1 January of the current year plus 5, at the tap
    };

    explicit CampoFecha(Opciones opciones, QWidget* parent = nullptr);

    const std::optional<QDate>& valor() const { return m_opciones.valor; }
    void setValor(std::optional<QDate> valor);
    void setPrimeraFecha(std::optional<QDate> fecha) { m_opciones.primeraFecha = fecha; }

    // The range the picker opens with now.
    QDate primeraFecha() const;
    QDate ultimaFecha() const;

    // What a tap does: the picker on the date (today when empty), alCambiar only when a date is accepted.
    void elegir();
    // The clear button: alCambiar with none, without the picker.
    void quitar();

    AppTextField* campo() const { return m_campo; }
    QToolButton* botonQuitar() const { return m_quitar; }
    QLabel* iconoCalendario() const { return m_icono; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();

    Opciones m_opciones;
    AppTextField* m_campo;
    QWidget* m_final;
    QToolButton* m_quitar;
    QLabel* m_icono;
    mutable WidgetRef m_ref{this};  // the clock, read when the range is asked for
};

class Dato : public QWidget {
    Q_OBJECT
public:
    Dato(const QString& etiqueta, std::optional<QString> valor, QWidget* parent = nullptr);

    void setValor(std::optional<QString> valor);
    QString etiqueta() const;
    QString valor() const;
    // False when the value is absent or blank: the control is hidden and takes no space.
    bool conValor() const { return m_conValor; }

private:
    QLabel* m_etiqueta;
    QLabel* m_valor;
    bool m_conValor = false;
};
