/*
 * Checks when a lifecycle object announces that the application has come back, by sending it state
 * changes and counting its resumed signals with a spy. The Qt-backed object is driven through the
 * application's own signal, the fake by a direct call. A resume needs an earlier activation, then
 * a departure, then a new activation.
 */
#include "core/platform/app_lifecycle.h"
#include "core/platform/fakes/fake_app_lifecycle.h"

#include <QGuiApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Emits the signal by hand, which leaves the state reported by QGuiApplication unchanged.
void emitStates(const std::vector<Qt::ApplicationState>& states) {
    for (Qt::ApplicationState state : states) emit qApp->applicationStateChanged(state);
}

TEST(AppLifecycleTest, ResumedComesOnlyWhenTheApplicationIsActiveAgain) {
    using S = Qt::ApplicationState;
    // Returns are counted, not states: Hidden, Suspended, Active gives one resume, and a repeated
    // Active gives none.
    const struct {
        std::vector<Qt::ApplicationState> states;  // after a first activation
        int resumed;
    } cases[] = {
        {{}, 0},
        {{S::ApplicationActive}, 0},
        {{S::ApplicationInactive, S::ApplicationActive}, 1},
        {{S::ApplicationHidden, S::ApplicationSuspended, S::ApplicationActive}, 1},
        {{S::ApplicationInactive, S::ApplicationInactive}, 0},
        {{S::ApplicationInactive, S::ApplicationActive, S::ApplicationInactive, S::ApplicationActive}, 2},
    };
    for (const auto& c : cases) {
        // A new object for each case, so no earlier activation carries over.
        QtAppLifecycle lifecycle;
        QSignalSpy resumed(&lifecycle, &AppLifecycle::resumed);
        emitStates({S::ApplicationActive});
        emitStates(c.states);
        EXPECT_EQ(resumed.size(), c.resumed) << "case with " << c.states.size() << " states";
    }
}

TEST(AppLifecycleTest, TheFirstActivationIsNotAResume) {
    // The test needs an application that has not been active yet.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive) GTEST_SKIP() << "already active";
    QtAppLifecycle lifecycle;
    QSignalSpy resumed(&lifecycle, &AppLifecycle::resumed);
    emitStates({Qt::ApplicationInactive, Qt::ApplicationActive});
    EXPECT_EQ(resumed.size(), 0);
    // The same two states now count, because an activation came before them.
    emitStates({Qt::ApplicationInactive, Qt::ApplicationActive});
    EXPECT_EQ(resumed.size(), 1);
}

TEST(AppLifecycleTest, TheFakeResumesWhenTold) {
    FakeAppLifecycle lifecycle;
    QSignalSpy resumed(&lifecycle, &AppLifecycle::resumed);
    lifecycle.resume();
    EXPECT_EQ(resumed.size(), 1);
}

}  // namespace
