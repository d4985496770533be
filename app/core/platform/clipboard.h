/*
 * Lets callers read and write plain text through an interface, with an implementation that keeps
 * no copy itself.
 */
#pragma once
// The system clipboard's text.
#include <QString>

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
};

class QtClipboard : public Clipboard {
public:
    void setText(const QString& text) override;
    QString text() const override;
};
