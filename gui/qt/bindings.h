#pragma once
// Binds every widget of the window to the model of its control: a change of the model redraws
// the widget, and what the user does to the widget goes to the model as one call.
#include "app/form_model.h"
#include "gui/qt/look.h"

#include <QPalette>

#include <functional>
#include <unordered_map>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;

namespace olv::qt {

class Bindings : public app::ControlObserver {
public:
    explicit Bindings(app::FormModel& form);
    ~Bindings() override;
    Bindings(const Bindings&) = delete;
    Bindings& operator=(const Bindings&) = delete;

    // Each makes the widget of one control, named as the control so that tests find it, and binds it.
    QLabel* Label(app::Label& model, QWidget* parent);
    QLineEdit* Edit(app::Edit& model, QWidget* parent);
    QCheckBox* CheckBox(app::CheckBox& model, QWidget* parent);
    QPushButton* Button(app::Button& model, QWidget* parent);
    QFrame* RadioGroup(app::RadioGroup& model, QWidget* parent);
    QProgressBar* Gauge(app::Gauge& model, QWidget* parent);
    QListWidget* ListBox(app::ListBox& model, QWidget* parent);
    QFrame* Panel(app::Panel& model, QWidget* parent);
    QTabWidget* PageControl(app::PageControl& model, QWidget* parent, const std::vector<QWidget*>& pages);

    // Binds a widget made elsewhere; `refresh` redraws what is particular to that kind of control.
    void Bind(app::Control& model, QWidget* widget, ColorRoles roles, std::function<void()> refresh = {});
    // Runs what the user asked for. An error that no step caught ends the action, and the
    // window shows its message.
    void Perform(const std::function<void()>& action) const;

    void ControlChanged(const app::Control& control) override;

private:
    struct Binding {
        QWidget* widget;
        ColorRoles roles;
        QPalette base;
        std::function<void()> refresh;
    };
    static void Refresh(const app::Control& control, const Binding& binding);

    app::FormModel& form_;
    std::unordered_map<const app::Control*, Binding> bindings_;
};

} // namespace olv::qt
