// The spinner turns on the toolkit's animation clock, never on the wall clock: with that clock stopped
// (FakeAnimationDriver, as in the gallery) it shows the same frame however long it is on screen.
#include "core/widgets/spinner.h"

#include "core/platform/fakes/fake_animation_driver.h"
#include "core/widgets/ui_fixture.h"

#include <QImage>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using testing_support::procesarEventos;

class SpinnerTest : public ui_test::UiTest {};

TEST_F(SpinnerTest, TurnsWithTheAnimationClockOnly) {
    FakeAnimationDriver animaciones;
    animaciones.install();
    Spinner spinner(36);
    spinner.show();
    procesarEventos();
    ASSERT_TRUE(spinner.animando());
    const QImage primero = spinner.grab().toImage();

    // Wall-clock time passes (a frame of the real animation timer is 16 ms); the animation clock does not.
    procesarEventos(60);
    EXPECT_TRUE(spinner.grab().toImage() == primero);

    animaciones.avanzar(300ms);
    EXPECT_FALSE(spinner.grab().toImage() == primero);

    spinner.hide();
    EXPECT_FALSE(spinner.animando());
}

}  // namespace
