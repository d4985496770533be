#pragma once
// A labelled text field of a form, one line or several: one line is an AppTextField (with an optional unit after
// the value); several are the same outlined box with the floating label, as high as the lines it shows, growing
// with the text up to a maximum and then scrolling. Either can carry a help text under it.
//
//   auto* obs = new CampoTexto({.etiqueta = QStringLiteral("Observaciones"), .lineas = 2});
//   auto* peso = new CampoTexto({.etiqueta = QStringLiteral("Peso"), .teclado = CampoTexto::Teclado::decimal,
//                                .sufijo = QStringLiteral("kg")});
#include "core/widgets/app_text_field.h"

#include <QString>
#include <QWidget>

#include <optional>

class QPlainTextEdit;

class CampoTexto : public QWidget {
    Q_OBJECT
public:
    using Teclado = AppTextField::KeyboardType;

    struct Opciones {
        QString etiqueta;
        QString ayuda;                     // under the field; none when empty
        int lineas = 1;                    // lines at rest; more than one: a multi-line field
        std::optional<Teclado> teclado;    // absent: plain text for one line, multi-line text otherwise
        QString sufijo;                    // the unit after the value ("kg", "°C")
        QString pista;                     // shown in the empty field while it has focus
        std::optional<int> lineasMaximas;  // a multi-line field's most lines before it scrolls: absent, `lineas` + 4
    };

    // Space that follows every field.
    static constexpr int kEspacioDebajo = 14;
    // Unless told otherwise, a multi-line field grows with its text up to this many lines over those at rest.
    static constexpr int kLineasDeCrecimiento = 4;

    explicit CampoTexto(Opciones opciones, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& texto);
    QString etiqueta() const { return m_opciones.etiqueta; }
    void setEtiqueta(const QString& etiqueta);
    QString ayuda() const { return m_opciones.ayuda; }
    QString sufijo() const { return m_opciones.sufijo; }
    QString pista() const { return m_opciones.pista; }

    // A message under the field (a one-line field only); empty: none.
    void setErrorText(const QString& error);
    QString errorText() const;

    bool multilinea() const { return m_opciones.lineas > 1; }
    int lineas() const { return m_opciones.lineas; }
    int lineasMaximas() const;
    // Lines the multi-line field shows now (between lineas() and lineasMaximas()); 1 for a one-line field.
    int lineasVisibles() const;
    // The keyboard the field asks for: `teclado`, else text (none for a multi-line field).
    std::optional<Teclado> teclado() const;

    AppTextField* campo() const { return m_linea; }      // the one-line field; nullptr when multi-line
    QPlainTextEdit* editor() const { return m_editor; }  // the multi-line editor; nullptr for one line

signals:
    void textChanged();

private:
    Opciones m_opciones;
    AppTextField* m_linea = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    QWidget* m_marco = nullptr;
};
