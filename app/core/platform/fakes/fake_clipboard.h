#pragma once
// Test double of Clipboard: keeps the text in memory and counts the writes.
#include "core/platform/clipboard.h"

class FakeClipboard : public Clipboard {
public:
    void setText(const QString& text) override {
        m_text = text;
        ++writes;
    }
    QString text() const override { return m_text; }

    int writes = 0;

private:
    QString m_text;
};
