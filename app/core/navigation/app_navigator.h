#pragma once
// The page stack of the window. Pages beneath the top stay alive (hidden, with their timers and
// subscriptions); a removed page is deleted later. Every push can be awaited for the page's result:
// it resolves when the page leaves the stack, with the result it was popped with, or none.
#include "core/async/resultado_pendiente.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <optional>
#include <vector>

class QStackedWidget;

class AppNavigator : public QWidget {
    Q_OBJECT
public:
    using Result = std::optional<QVariant>;

    explicit AppNavigator(QWidget* parent = nullptr);
    ~AppNavigator() override;

    // Puts `page` on top (taking ownership). Resolves when the page leaves the stack.
    QCoro::Task<Result> push(QWidget* page);
    template <typename T>
    QCoro::Task<std::optional<T>> pushFor(QWidget* page);

    // Puts `page` in place of the top page; the replaced page's push resolves with `resultOfReplaced`.
    QCoro::Task<Result> replaceTop(QWidget* page, Result resultOfReplaced = std::nullopt);
    // Puts `newPage` where `oldPage` is, wherever that is in the stack; the old page's push resolves with none.
    bool replace(QWidget* oldPage, QWidget* newPage);
    // The stack becomes exactly `pages` (bottom first). Pages already in the stack are kept, the others leave.
    void resetTo(const QList<QWidget*>& pages);

    // Removes the top page with a result. Refused (false) when it is the only page.
    bool pop(Result result = std::nullopt);
    // Removes `page` wherever it is (also the only page); its push resolves with `result`.
    bool remove(QWidget* page, Result result = std::nullopt);

    bool isTopmost(const QWidget* page) const;
    bool contains(const QWidget* page) const;
    bool canPop() const { return depth() > 1; }
    int depth() const { return int(m_entradas.size()); }
    QWidget* top() const;
    QList<QWidget*> pages() const;  // bottom first

    // The navigator of the window that holds `w` (nullptr when there is none).
    static AppNavigator* of(const QWidget* w);

signals:
    // After every change of the stack (push, pop, replace, reset, remove, a page deleted from outside).
    void stackChanged();

private:
    struct Entrada {
        QWidget* pagina;         // identity only; the page may already be gone
        QPointer<QWidget> foco;  // focus inside the page when it was covered
        ResultadoPendiente<Result> resultado;
    };

    ResultadoPendiente<Result> agregar(QWidget* page);
    void insertar(int indice, QWidget* page, const ResultadoPendiente<Result>& resultado);
    void quitarEn(int indice, const Result& result);
    int indiceDe(const QWidget* page) const;
    bool focoDentro() const;
    void mostrarTope(QWidget* anterior, bool moverFoco);
    void alDestruirse(QObject* o);

    QStackedWidget* m_pila;
    std::vector<Entrada> m_entradas;
};

template <typename T>
QCoro::Task<std::optional<T>> AppNavigator::pushFor(QWidget* page) {
    const Result r = co_await push(page);
    if (!r || !r->template canConvert<T>()) co_return std::nullopt;
    co_return r->template value<T>();
}
