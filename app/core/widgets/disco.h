#pragma once
// A filled disc that leads a row or a card: a state, an avatar, a step number. It shows, in its ink, a
// Material glyph or a short text, or nothing (a dot). Fill and ink are colours of the theme read when it
// paints, so the same disc is right on a light and on a dark page.
//
//   using C = AppTheme::Color;
//   auto* avatar = Disco::deFila({C::exito, 0.18}, QStringLiteral("person"), {C::exito}, fila);
//   auto* numero = Disco::conTexto(26, {C::ventas}, QStringLiteral("3"), AppFonts::estilo(Texto::pequenoFuerte),
//   {C::sobreColor}, fila); numero->setRelleno({C::exito});        // repaints; setIcono and setTexto switch what it
//   shows
#include "core/theme/app_theme.h"

#include <QFont>
#include <QString>
#include <QWidget>

class Disco : public QWidget {
    Q_OBJECT
public:
    // A colour of the theme at an opacity.
    using Tono = AppTheme::Tono;

    // `glifo` is the glyph's side in pixels, drawn centred.
    static Disco* conIcono(int lado, Tono relleno, const QString& icono, int glifo, Tono tinta, QWidget* parent);
    // The disc that leads a list row: 40 px with a 22 px glyph.
    static Disco* deFila(Tono relleno, const QString& icono, Tono tinta, QWidget* parent);
    static Disco* conTexto(int lado, Tono relleno, const QString& texto, const QFont& fuente, Tono tinta,
                           QWidget* parent);
    // A plain disc.
    static Disco* punto(int lado, Tono relleno, QWidget* parent);

    void setRelleno(Tono relleno);
    void setTinta(Tono tinta);
    void setIcono(const QString& icono, int glifo);
    void setTexto(const QString& texto, const QFont& fuente);

    const QString& icono() const { return m_icono; }
    const QString& texto() const { return m_texto; }
    // The fill and the ink in the theme in force here.
    QColor relleno() const;
    QColor tinta() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Disco(int lado, Tono relleno, Tono tinta, QWidget* parent);

    Tono m_relleno;
    Tono m_tinta;
    QString m_icono;
    int m_glifo = 0;
    QString m_texto;
    QFont m_fuente;
};
