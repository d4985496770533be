#pragma once
// Test double of the toolkit's animation clock: while installed, every QAbstractAnimation (the spinner's
// turn, a scroll that follows a new line) moves only when avanzar is called, and stands still otherwise.
//
//   FakeAnimationDriver animaciones;
//   animaciones.install();          // uninstalled when it goes
//   animaciones.avanzar(100ms);
#include <QAnimationDriver>

#include <chrono>

class FakeAnimationDriver : public QAnimationDriver {
public:
    qint64 elapsed() const override { return m_ms; }

    void avanzar(std::chrono::milliseconds by) {
        m_ms += by.count();
        advance();
    }

private:
    qint64 m_ms = 0;
};
