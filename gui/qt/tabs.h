#pragma once
// The two pages of the window, laid out from the form's controls.
#include "app/form.h"

class QLabel;
class QWidget;

namespace olv::qt {

class Bindings;
class LogView;

struct FirstTab {
    QWidget* page;
    LogView* log;
};

// A label whose text changes while the program runs must not widen the window.
QLabel* Elastic(QLabel* label);

FirstTab BuildFirstTab(app::TForm1& form, Bindings& bindings, QWidget* parent);
QWidget* BuildSecondTab(app::TForm1& form, Bindings& bindings, QWidget* parent);

} // namespace olv::qt
