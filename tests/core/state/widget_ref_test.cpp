// WidgetRef: a widget's subscriptions, told at once and on changes, ended with the widget.
#include "core/state/state.h"
#include "test_helpers.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace {

using testing_support::procesarEventos;

class Contador : public Notifier<int> {
public:
    int build(Ref& ref) override {
        // Runs when the container drops this provider's state. The counter is static and shared by
        // the tests, so they compare it with an earlier reading.
        ref.onDispose([] { ++bajas; });
        return 0;
    }
    void set(int v) { setState(v); }
    static inline int bajas = 0;
};

// A screen as the others build them: a member WidgetRef, rendering into its own widgets.
class Pantalla : public QWidget {
public:
    Pantalla(const NotifierProvider<Contador>& p, QList<int>& renders) {
        // watch calls back before it returns, so the label must already exist; its member
        // initialiser has run by the time this body starts. The list is held by reference and has
        // to outlive the widget.
        m_ref.watch(p, [this, &renders](const int& v) {
            renders << v;
            m_label->setText(QString::number(v));
        });
    }
    QLabel* m_label = new QLabel(this);

private:
    // As a member it is destroyed before the QWidget base, so the callback cannot run on a
    // half-destroyed screen.
    WidgetRef m_ref{this};
};

class WidgetRefTest : public ::testing::Test {
protected:
    const NotifierProvider<Contador> contador;
    const NotifierProvider<Contador> efimero = NotifierProvider<Contador>().autoDispose();
    // The WidgetRefs of these tests are given no container and still see the state changed through
    // this one.
    ScopedContainer c;
    void set(const NotifierProvider<Contador>& p, int v) { c->read(p.notifier()).set(v); }
};

TEST_F(WidgetRefTest, WatchRendersAtOnceAndOnEveryChange) {
    QList<int> renders;
    Pantalla pantalla(contador, renders);
    EXPECT_EQ(renders, QList<int>{0});
    set(contador, 4);
    // The change is rendered inside set, without an event turn.
    EXPECT_EQ(renders, (QList<int>{0, 4}));
    EXPECT_EQ(pantalla.m_label->text(), "4");
}

TEST_F(WidgetRefTest, ListenHearsOnlyChanges) {
    QWidget w;
    WidgetRef ref(&w);
    QList<int> cambios;
    // A callback with two parameters receives the previous and the new value, here 0 and 2.
    ref.listen(contador, [&](const int& antes, const int& ahora) { cambios << antes << ahora; });
    EXPECT_TRUE(cambios.isEmpty());
    set(contador, 2);
    EXPECT_EQ(cambios, (QList<int>{0, 2}));
    EXPECT_EQ(ref.read(contador), 2);
}

TEST_F(WidgetRefTest, DestroyingTheWidgetEndsItsSubscriptionsAndReleasesAutoDisposeProviders) {
    auto* w = new QWidget;
    auto* ref = new WidgetRef(w);  // not a member: the owner's destruction alone must end it
    int llamadas = 0;
    ref->watch(efimero, [&](const int&) { ++llamadas; });
    ref->listen(contador, [&](const int&) { ++llamadas; });
    // The one call comes from watch, which reports the current value; listen waits for a change.
    EXPECT_EQ(llamadas, 1);
    const int bajasAntes = Contador::bajas;
    delete w;
    set(contador, 9);
    EXPECT_EQ(llamadas, 1);
    // Dropping an unused autoDispose provider is left to an event turn, so its existence is
    // checked after this.
    procesarEventos();
    EXPECT_FALSE(c->exists(efimero));
    EXPECT_EQ(Contador::bajas, bajasAntes + 1);
    // Without autoDispose, a provider keeps its state when its last listener leaves.
    EXPECT_TRUE(c->exists(contador));
    // The ref outlives its widget here and is still a valid object to delete.
    delete ref;
}

TEST_F(WidgetRefTest, ASwapOfPagesWatchingTheSameProviderKeepsIt) {
    QList<int> renders;
    auto vieja = std::make_unique<QWidget>();
    WidgetRef refVieja(vieja.get());
    refVieja.watch(efimero, [&](const int& v) { renders << v; });
    set(efimero, 3);
    auto nueva = std::make_unique<QWidget>();
    WidgetRef refNueva(nueva.get());
    // For a moment nobody listens to the provider. Its removal waits for the event turn, and the
    // new page subscribes before that.
    vieja.reset();
    refNueva.watch(efimero, [&](const int& v) { renders << v; });
    procesarEventos();
    EXPECT_TRUE(c->exists(efimero));
    // The last entry is 3, the state left by the old page; a provider built again would have
    // reported 0.
    EXPECT_EQ(renders, (QList<int>{0, 3, 3}));
}

TEST_F(WidgetRefTest, AHandleEndsOneSubscriptionEarly) {
    QWidget w;
    WidgetRef ref(&w);
    QList<int> a;
    QList<int> b;
    auto handle = ref.watch(contador, [&](const int& v) { a << v; });
    ref.watch(contador, [&](const int& v) { b << v; });
    // Ends one subscription of the ref; the other, to the same provider, goes on and still hears
    // the 1.
    handle.close();
    set(contador, 1);
    EXPECT_FALSE(handle.active());
    EXPECT_EQ(a, QList<int>{0});
    EXPECT_EQ(b, (QList<int>{0, 1}));
}

TEST_F(WidgetRefTest, ACallbackMayDeleteItsOwnWidget) {
    auto* w = new QWidget;
    QPointer<QWidget> vigilado(w);
    auto* ref = new WidgetRef(w);
    // The signal is emitted from the widget's destructor, so the ref is deleted while its own
    // callback is still running.
    QObject::connect(w, &QObject::destroyed, [ref] { delete ref; });
    ref->watch(contador, [w](const int& v) {
        // The first call, made by watch itself, brings 0 and passes; the later 5 deletes the
        // widget in the middle of a notification. The 6 set at the end must then find no callback,
        // since w is gone.
        if (v == 5) delete w;  // e.g. the page replaces itself on sign-out
    });
    set(contador, 5);
    EXPECT_TRUE(vigilado.isNull());
    set(contador, 6);
}

TEST(WidgetRefLifetime, AWidgetOutlivingItsContainerIsHarmless) {
    const auto p = Provider<int>([](Ref&) { return 1; });
    QWidget w;
    // Held by pointer so that the container can be destroyed while the widget and its ref live on.
    auto c = std::make_unique<ProviderContainer>();
    WidgetRef ref(&w, *c);
    int llamadas = 0;
    ref.watch(p, [&](const int&) { ++llamadas; });
    c.reset();
    // The ref notices that its container is gone and throws, where a plain reference would be left
    // dangling.
    EXPECT_THROW(ref.read(p), ProviderDisposedError);
    // The single call is the one watch made at once; destroying the container told the widget
    // nothing.
    EXPECT_EQ(llamadas, 1);
}

}  // namespace
