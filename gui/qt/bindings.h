#pragma once
// Binds every widget of the window to the model of its control: a change of the model redraws
// the widget, and what the user does to the widget goes to the model as one call.
#include "gui/qt/look.h"
#include "model/form_model.h"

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

class Bindings : public model::ControlObserver {
public:
    explicit Bindings(model::FormModel& form);
    ~Bindings() override;
    Bindings(const Bindings&) = delete;
    Bindings& operator=(const Bindings&) = delete;

    // Each makes the widget of one control, named as the control so that tests find it, and binds it.
    QLabel* Label(model::Label& model, QWidget* parent);
    QLineEdit* Edit(model::Edit& model, QWidget* parent);
    QCheckBox* CheckBox(model::CheckBox& model, QWidget* parent);
    QPushButton* Button(model::Button& model, QWidget* parent);
    QFrame* RadioGroup(model::RadioGroup& model, QWidget* parent);
    QProgressBar* Gauge(model::Gauge& model, QWidget* parent);
    QListWidget* ListBox(model::ListBox& model, QWidget* parent);
    QFrame* Panel(model::Panel& model, QWidget* parent);
    QTabWidget* PageControl(model::PageControl& model, QWidget* parent, const std::vector<QWidget*>& pages);

    // Binds a widget made elsewhere; `refresh` redraws what is particular to that kind of control.
    void Bind(model::Control& model, QWidget* widget, ColorRoles roles, std::function<void()> refresh = {});
    // Runs what the user asked for. An error that no step caught ends the action, and the
    // window shows its message.
    void Perform(const std::function<void()>& action) const;

    void ControlChanged(const model::Control& control) override;

private:
    struct Binding {
        QWidget* widget;
        ColorRoles roles;
        QPalette base;
        std::function<void()> refresh;
    };
    static void Refresh(const model::Control& control, const Binding& binding);

    model::FormModel& form_;
    std::unordered_map<const model::Control*, Binding> bindings_;
};

} // namespace olv::qt
