// invalidate of one provider, one family member or a whole family; families keyed by their argument.
#include "core/state/state.h"
#include "test_helpers.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QString>
#include <QStringList>

namespace {

using testing_support::procesarEventos;

// A small key with == only: no hash at all.
struct Clave {
    int sucursal;
    QString codigo;
    // Both fields take part, so {1, "A"}, {1, "B"} and {2, "A"} are three separate members.
    bool operator==(const Clave&) const = default;
};

TEST(Invalidate, FamilyMembersAreKeyedByTheirArgument) {
    int builds = 0;
    const auto porTexto = ProviderFamily<QString, QString>([&](Ref&, const QString& id) {
        ++builds;
        return QStringLiteral("t") + id;
    });
    const auto porNumero = ProviderFamily<int, int>([&](Ref&, const int& n) {
        ++builds;
        return n * 2;
    });
    const auto porClave = ProviderFamily<QString, Clave>([&](Ref&, const Clave& k) {
        ++builds;
        return QString::number(k.sucursal) + k.codigo;
    });
    ProviderContainer c;
    EXPECT_EQ(c.read(porTexto(QStringLiteral("1"))), "t1");
    EXPECT_EQ(c.read(porTexto(QStringLiteral("1"))), "t1");
    EXPECT_EQ(c.read(porTexto(QStringLiteral("2"))), "t2");
    EXPECT_EQ(c.read(porNumero(3)), 6);
    EXPECT_EQ(c.read(porNumero(3)), 6);
    EXPECT_EQ(c.read(porClave({1, "A"})), "1A");
    EXPECT_EQ(c.read(porClave({1, "A"})), "1A");
    EXPECT_EQ(c.read(porClave({1, "B"})), "1B");
    EXPECT_EQ(c.read(porClave({2, "A"})), "2A");
    // Nine reads but six distinct arguments: two texts, one number and three keys. A repeated
    // argument finds the member already built.
    EXPECT_EQ(builds, 6);
}

// Each value carries the number of its evaluation, so "a#2" means that member a was computed
// twice. That lets a test see which members an invalidation reached.
class InvalidateFamilia : public ::testing::Test {
protected:
    // Declared before the container because the provider's lambda writes to it through this. A
    // missing id starts at 0, so the first evaluation gets number 1.
    QMap<QString, int> builds;
    const FutureProviderFamily<QString, QString> detalle{[this](Ref&, const QString& id) -> QCoro::Task<QString> {
        const int n = ++builds[id];
        co_return id + QStringLiteral("#") + QString::number(n);
    }};
    ProviderContainer c;
    // Holding the handles keeps the members listened to, since destroying one ends its
    // subscription. Being declared after c, they are destroyed before the container.
    std::vector<ProviderSubscription> subs;

    void escuchar(const QString& id) {
        subs.push_back(c.listen(detalle(id), [](const AsyncValue<QString>&) {}));
    }
    QString valor(const QString& id) { return c.read(detalle(id)).value(); }
};

TEST_F(InvalidateFamilia, OneMemberIsRebuiltAlone) {
    escuchar("a");
    escuchar("b");
    // The argument selects the member: only a moves on to its second evaluation, while b still
    // answers from its first.
    c.invalidate(detalle(QStringLiteral("a")));
    procesarEventos();
    EXPECT_EQ(valor("a"), "a#2");
    EXPECT_EQ(valor("b"), "b#1");
}

TEST_F(InvalidateFamilia, TheWholeFamilyIsRebuilt) {
    escuchar("a");
    escuchar("b");
    // Passing the family itself, without an argument, reaches both members that exist.
    c.invalidate(detalle);
    procesarEventos();
    EXPECT_EQ(valor("a"), "a#2");
    EXPECT_EQ(valor("b"), "b#2");
}

TEST(Invalidate, ListenedRebuildsOnTheNextTurnUnlistenedOnItsNextRead) {
    int escuchadoBuilds = 0;
    int sueltoBuilds = 0;
    const auto escuchado = Provider<int>([&](Ref&) { return ++escuchadoBuilds; });
    const auto suelto = Provider<int>([&](Ref&) { return ++sueltoBuilds; });
    ProviderContainer c;
    QList<int> vistos;
    // Listening builds the value 1 but does not report it: vistos ends up holding only the 2 from
    // the rebuild.
    auto sub = c.listen(escuchado, [&](const int& v) { vistos << v; });
    c.read(suelto);
    c.invalidate(escuchado);
    c.invalidate(suelto);
    EXPECT_TRUE(vistos.isEmpty());  // never inside invalidate()
    // One turn of the event loop rebuilds escuchado, which has a listener. suelto has none, so its
    // count stays at 1 until the read below asks for it and gets 2.
    procesarEventos();
    EXPECT_EQ(vistos, QList<int>{2});
    EXPECT_EQ(sueltoBuilds, 1);
    EXPECT_EQ(c.read(suelto), 2);
}

TEST(Invalidate, OnDisposeRunsBeforeTheRebuild) {
    QStringList log;
    int n = 0;
    const auto p = Provider<int>([&](Ref& ref) {
        // A copy for this evaluation. The callback has to log the number of the build it belongs
        // to, and n will have moved on if it runs later.
        const int mio = ++n;
        log << QStringLiteral("build%1").arg(mio);
        ref.onDispose([&log, mio] { log << QStringLiteral("dispose%1").arg(mio); });
        return mio;
    });
    ProviderContainer c;
    c.read(p);
    // Nobody listens to p, so the read that follows is what brings build2. The clean-up of the
    // first evaluation must be in the log before it.
    c.invalidate(p);
    c.read(p);
    EXPECT_EQ(log, (QStringList{"build1", "dispose1", "build2"}));
}

TEST(Invalidate, InvalidateSelfFromACallbackRebuilds) {
    int builds = 0;
    std::function<void()> reconstruir;
    const auto p = Provider<int>([&](Ref& ref) {
        // The callback uses ref after build has returned, so the Ref has to stay valid for as long
        // as the provider lives in the container. Each build stores a fresh callback.
        reconstruir = [&ref] { ref.invalidateSelf(); };
        return ++builds;
    });
    ProviderContainer c;
    EXPECT_EQ(c.read(p), 1);
    reconstruir();
    EXPECT_EQ(c.read(p), 2);
}

TEST(Invalidate, AnUnknownProviderOrEmptyFamilyIsANoOp) {
    const auto p = Provider<int>([](Ref&) { return 1; });
    const auto familia = ProviderFamily<int, int>([](Ref&, const int& n) { return n; });
    ProviderContainer c;
    c.invalidate(p);
    c.invalidate(familia);
    // familia(3) only names a member. Neither naming it, invalidating it nor asking whether it
    // exists creates it, as the checks below show.
    c.invalidate(familia(3));
    EXPECT_FALSE(c.exists(p));
    EXPECT_FALSE(c.exists(familia(3)));
}

}  // namespace
