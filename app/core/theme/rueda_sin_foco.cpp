#include "core/theme/rueda_sin_foco.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QTabBar>
#include <QWidget>

namespace {

constexpr const char* kNombre = "ruedaSinFoco";

bool esControlDeValor(const QObject* o) {
    return qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o) ||
           qobject_cast<const QTabBar*>(o);
}

class FiltroDeRueda : public QObject {
public:
    explicit FiltroDeRueda(QObject* parent) : QObject(parent) { setObjectName(QLatin1String(kNombre)); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Polish:
            // Qt gives these controls the focus from a wheel over them, which would make every one the pointer
            // crosses while the page scrolls the focused one.
            if (esControlDeValor(o)) {
                auto* w = static_cast<QWidget*>(o);
                if (w->focusPolicy() == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
            }
            break;
        case QEvent::Wheel:
            // (While a drop-down's list is open the wheel goes to the list, never here.)
            if (esControlDeValor(o)) {
                // Ignored and filtered: the application hands the wheel on to the parent, as for a widget that
                // does not take it.
                e->ignore();
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }
};

}  // namespace

namespace rueda_sin_foco {

void instalar(QApplication& app) {
    if (app.findChild<QObject*>(QLatin1String(kNombre), Qt::FindDirectChildrenOnly)) return;
    app.installEventFilter(new FiltroDeRueda(&app));
}

}  // namespace rueda_sin_foco
