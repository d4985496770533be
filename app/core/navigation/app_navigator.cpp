/*
 * Keeps the pages in two parallel lists, the entries and the stacked widget, where a page has the
 * same index in both. One helper inserts and watches for the page's destruction; another removes,
 * schedules the deletion and completes the pending result. The public operations that change the
 * stack check the focus before touching it and emit stackChanged last, once both lists agree
 * again.
 */
#include "core/navigation/app_navigator.h"

#include "core/navigation/app_shell.h"
#include "core/widgets/disposicion.h"

#include <QApplication>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtDebug>

AppNavigator::AppNavigator(QWidget* parent) : QWidget(parent), m_pila(new QStackedWidget(this)) {
    auto* l = columnaSinMargenes(this);
    l->addWidget(m_pila);
}

AppNavigator::~AppNavigator() {
    // Nobody may wait forever for a page of a navigator that is gone.
    for (Entrada& e : m_entradas) {
        // The pages are deleted later, in ~QWidget, when m_entradas no longer exists; a live
        // connection would then run alDestruirse on it.
        if (e.pagina) disconnect(e.pagina, nullptr, this, nullptr);
        e.resultado.completar(std::nullopt);
    }
    m_entradas.clear();
}

int AppNavigator::indiceDe(const QWidget* page) const {
    for (size_t i = 0; i < m_entradas.size(); ++i)
        if (m_entradas[i].pagina == page) return int(i);
    return -1;
}

bool AppNavigator::contains(const QWidget* page) const { return page && indiceDe(page) >= 0; }

QWidget* AppNavigator::top() const { return m_entradas.empty() ? nullptr : m_entradas.back().pagina; }

bool AppNavigator::isTopmost(const QWidget* page) const { return page && page == top(); }

QList<QWidget*> AppNavigator::pages() const {
    QList<QWidget*> r;
    for (const Entrada& e : m_entradas) r << e.pagina;
    return r;
}

// `indice` runs from 0 to depth(). The entry keeps a copy of the handle that the pusher awaits.
void AppNavigator::insertar(int indice, QWidget* page, const ResultadoPendiente<Result>& resultado) {
    m_entradas.insert(m_entradas.begin() + indice, Entrada{page, {}, resultado});
    m_pila->insertWidget(indice, page);
    connect(page, &QObject::destroyed, this, &AppNavigator::alDestruirse);
}

void AppNavigator::quitarEn(int indice, const Result& result) {
    // Copied because the erase destroys the stored entry. The entry goes before the result
    // completes, so whoever reacts to the result finds the page off the stack.
    Entrada e = m_entradas[size_t(indice)];
    m_entradas.erase(m_entradas.begin() + indice);
    if (e.pagina) {
        disconnect(e.pagina, nullptr, this, nullptr);
        e.pagina->hide();
        m_pila->removeWidget(e.pagina);
        e.pagina->deleteLater();
    }
    e.resultado.completar(result);
}

void AppNavigator::alDestruirse(QObject* o) {
    // A page deleted from outside leaves the stack; QStackedWidget has already let go of it.
    int i = -1;
    // Only addresses are compared: destroyed is emitted from ~QObject, when the QWidget part of
    // the page is already gone.
    for (size_t k = 0; k < m_entradas.size(); ++k)
        if (static_cast<QObject*>(m_entradas[k].pagina) == o) i = int(k);
    if (i < 0) return;
    const bool eraTope = i == depth() - 1;
    Entrada e = m_entradas[size_t(i)];
    m_entradas.erase(m_entradas.begin() + i);
    e.resultado.completar(std::nullopt);
    if (eraTope) mostrarTope(nullptr, focoDentro());
    emit stackChanged();
}

bool AppNavigator::focoDentro() const {
    const QWidget* foco = QApplication::focusWidget();
    // No focus at all counts as inside, so the new top may take it; focus in a widget outside this
    // navigator is left where it is.
    return !foco || foco == this || isAncestorOf(foco);
}

void AppNavigator::mostrarTope(QWidget* anterior, bool moverFoco) {
    QWidget* tope = top();
    if (!tope) return;
    QWidget* foco = QApplication::focusWidget();
    // Remember where the focus was in the page that gets covered.
    if (anterior && anterior != tope && foco && anterior->isAncestorOf(foco)) {
        const int i = indiceDe(anterior);
        if (i >= 0) m_entradas[size_t(i)].foco = foco;
    }
    m_pila->setCurrentWidget(tope);
    tope->show();
    if (!moverFoco || anterior == tope) return;
    Entrada& e = m_entradas.back();
    // The remembered widget may have been deleted (null QPointer), reparented or hidden meanwhile;
    // then the page itself takes the focus, as a newly added page does.
    if (e.foco && tope->isAncestorOf(e.foco) && e.foco->isVisible())
        e.foco->setFocus(Qt::OtherFocusReason);
    else
        tope->setFocus(Qt::OtherFocusReason);
}

ResultadoPendiente<AppNavigator::Result> AppNavigator::agregar(QWidget* page) {
    ResultadoPendiente<Result> r;
    if (!page || contains(page)) {
        if (page) qWarning() << "AppNavigator: la página ya está en la pila" << page;
        // Completed at once, so awaiting a null or repeated page ends with none instead of waiting
        // forever.
        r.completar(std::nullopt);
        return r;
    }
    const bool foco = focoDentro();
    QWidget* anterior = top();
    insertar(depth(), page, r);
    mostrarTope(anterior, foco);
    emit stackChanged();
    return r;
}

QCoro::Task<AppNavigator::Result> AppNavigator::push(QWidget* page) {
    const ResultadoPendiente<Result> r = agregar(page);
    co_return co_await r;
}

QCoro::Task<AppNavigator::Result> AppNavigator::replaceTop(QWidget* page, Result resultOfReplaced) {
    ResultadoPendiente<Result> r;
    if (m_entradas.empty() || !page || contains(page)) {
        r = agregar(page);
    } else {
        const bool foco = focoDentro();
        const int i = depth() - 1;
        // With A, B on the stack and C replacing B, the lists become A, B, C and then A, C. C is
        // shown before B leaves, so A does not come up in between.
        insertar(i + 1, page, r);
        mostrarTope(nullptr, foco);
        quitarEn(i, resultOfReplaced);
        emit stackChanged();
    }
    co_return co_await r;
}

bool AppNavigator::replace(QWidget* oldPage, QWidget* newPage) {
    const int i = indiceDe(oldPage);
    if (i < 0 || !newPage || contains(newPage)) return false;
    const bool foco = focoDentro();
    const bool eraTope = i == depth() - 1;
    insertar(i + 1, newPage, ResultadoPendiente<Result>());
    if (eraTope) mostrarTope(nullptr, foco);
    quitarEn(i, std::nullopt);
    emit stackChanged();
    return true;
}

void AppNavigator::resetTo(const QList<QWidget*>& pages) {
    const bool foco = focoDentro();
    QWidget* anterior = top();
    QList<QWidget*> nuevas;
    for (QWidget* p : pages)
        if (p && !nuevas.contains(p)) nuevas << p;
    if (nuevas.isEmpty()) {
        while (depth() > 0) quitarEn(depth() - 1, std::nullopt);
        emit stackChanged();
        return;
    }
    // The new pages go in first, so the stack is never empty while the old ones leave.
    for (QWidget* p : nuevas)
        if (!contains(p)) insertar(depth(), p, ResultadoPendiente<Result>());
    for (int i = depth() - 1; i >= 0; --i)
        if (!nuevas.contains(m_entradas[size_t(i)].pagina)) quitarEn(i, std::nullopt);
    // Kept pages take the place asked for.
    std::vector<Entrada> ordenadas;
    // For A, B, C reset to C, D, A: D is added, B leaves, and A, C, D is reordered here to C, D,
    // A. Entries are copied whole, so kept pages retain their pending result and remembered focus.
    // The loop below brings m_pila to the same order.
    for (QWidget* p : nuevas) ordenadas.push_back(m_entradas[size_t(indiceDe(p))]);
    m_entradas = std::move(ordenadas);
    for (int i = 0; i < depth(); ++i) {
        QWidget* p = m_entradas[size_t(i)].pagina;
        if (m_pila->indexOf(p) != i) {
            m_pila->removeWidget(p);
            m_pila->insertWidget(i, p);
        }
    }
    mostrarTope(nullptr, foco && anterior != top());
    emit stackChanged();
}

bool AppNavigator::pop(Result result) {
    if (!canPop()) return false;
    // Read before the removal, because hiding the page that holds the focus makes Qt move it.
    const bool foco = focoDentro();
    quitarEn(depth() - 1, result);
    mostrarTope(nullptr, foco);
    emit stackChanged();
    return true;
}

bool AppNavigator::remove(QWidget* page, Result result) {
    const int i = indiceDe(page);
    if (i < 0) return false;
    const bool foco = focoDentro();
    const bool eraTope = i == depth() - 1;
    quitarEn(i, result);
    if (eraTope) mostrarTope(nullptr, foco);
    emit stackChanged();
    return true;
}

// A widget of the shell outside the page stack, such as one in a cover, has no navigator among its
// ancestors and gets the shell's.
AppNavigator* AppNavigator::of(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (auto* n = qobject_cast<AppNavigator*>(const_cast<QWidget*>(p))) return n;
    if (AppShell* shell = AppShell::of(w)) return shell->navegador();
    return nullptr;
}
