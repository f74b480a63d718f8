#pragma once
// Toolkit-independent models of the window's controls. A front end binds a widget to each
// model and redraws it when the model reports a change; tests read and drive the models.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace olv::model {

class Control;

class ControlObserver {
public:
    virtual ~ControlObserver() = default;
    virtual void ControlChanged(const Control& control) = 0;
};

using Rgb = std::uint32_t;                // 0xRRGGBB
constexpr Rgb kWindowText = 0xFF000000;   // "the system's window-text colour"
constexpr Rgb kDefaultColor = 0xFF000001; // the toolkit's own colour

struct FontStyle {
    std::string name = "MS Sans Serif";
    int points = 8;
    Rgb color = kDefaultColor;
    bool bold = false;
    bool italic = false;
};

class Control {
public:
    explicit Control(std::string name) : name_(std::move(name)) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    void SetObserver(ControlObserver* observer) { observer_ = observer; }

    std::vector<std::string> hint; // tooltip, line by line
    FontStyle font;
    Rgb background = kDefaultColor;

    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { Set(visible_, visible); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { Set(enabled_, enabled); }
    void SetBackground(Rgb color) { Set(background, color); }
    void SetHint(const std::vector<std::string>& lines) { Set(hint, lines); }

protected:
    template <typename T> void Set(T& field, const T& value) {
        if (field == value)
            return;
        field = value;
        Changed();
    }
    void Changed() const {
        if (observer_)
            observer_->ControlChanged(*this);
    }

private:
    std::string name_;
    ControlObserver* observer_ = nullptr;
    bool visible_ = true;
    bool enabled_ = true;
};

class Label : public Control {
public:
    Label(std::string name, std::string caption) : Control(std::move(name)), caption_(std::move(caption)) {}
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { Set(caption_, caption); }

private:
    std::string caption_;
};

class Edit : public Control {
public:
    Edit(std::string name, std::string text) : Control(std::move(name)), text_(std::move(text)) {}
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text) { Set(text_, text); }
    bool readOnly = false;

private:
    std::string text_;
};

// A control the user clicks: buttons, check boxes, radio groups. Performing the click from
// code runs the same handler as the user's click.
class Clickable : public Control {
public:
    using Control::Control;
    std::function<void()> onClick;
    void Click() const {
        if (onClick)
            onClick();
    }
};

class Button : public Clickable {
public:
    Button(std::string name, std::string caption) : Clickable(std::move(name)), caption_(std::move(caption)) {}
    const std::string& Caption() const { return caption_; }

private:
    std::string caption_;
};

class CheckBox : public Clickable {
public:
    CheckBox(std::string name, std::string caption, bool checked)
        : Clickable(std::move(name)), caption_(std::move(caption)), checked_(checked) {}
    const std::string& Caption() const { return caption_; }
    bool Checked() const { return checked_; }
    // Like the toolkit's check box, a change of state fires the click handler.
    void SetChecked(bool checked) {
        if (checked_ == checked)
            return;
        checked_ = checked;
        Changed();
        Click();
    }
    // The user's click toggles the box.
    void Toggle() { SetChecked(!checked_); }

private:
    std::string caption_;
    bool checked_;
};

class RadioGroup : public Clickable {
public:
    RadioGroup(std::string name, std::vector<std::string> items, int columns)
        : Clickable(std::move(name)), items_(std::move(items)), columns_(columns) {}
    const std::vector<std::string>& Items() const { return items_; }
    int Columns() const { return columns_; }
    int ItemIndex() const { return itemIndex_; }
    // Selecting another item fires the click handler, as the user's choice does.
    void SetItemIndex(int index) {
        if (itemIndex_ == index)
            return;
        itemIndex_ = index;
        Changed();
        Click();
    }

private:
    std::vector<std::string> items_;
    int columns_;
    int itemIndex_ = 0;
};

class Gauge : public Control {
public:
    using Control::Control;
    std::int64_t Progress() const { return progress_; }
    std::int64_t MaxValue() const { return max_; }
    bool Indeterminate() const { return indeterminate_; }
    // The position is clamped to 0..MaxValue, as the toolkit's gauge does.
    void SetProgress(std::int64_t value) { Set(progress_, Clamp(value)); }
    void AddProgress(std::int64_t delta) { SetProgress(progress_ + delta); }
    void SetMaxValue(std::int64_t value) {
        max_ = value;
        progress_ = Clamp(progress_);
        Changed();
    }
    void SetIndeterminate(bool on) { Set(indeterminate_, on); }
    int PercentDone() const { return max_ <= 0 ? 0 : static_cast<int>(progress_ * 100 / max_); }

private:
    std::int64_t Clamp(std::int64_t value) const { return value < 0 ? 0 : (value > max_ ? max_ : value); }
    std::int64_t progress_ = 0;
    std::int64_t max_ = 100;
    bool indeterminate_ = false;
};

class ListBox : public Control {
public:
    ListBox(std::string name, std::vector<std::string> items) : Control(std::move(name)), items(std::move(items)) {}
    std::vector<std::string> items;
};

class CheckListBox : public Control {
public:
    CheckListBox(std::string name, std::vector<std::string> items)
        : Control(std::move(name)), items(std::move(items)), checked(this->items.size(), false) {}
    std::vector<std::string> items;
    std::vector<bool> checked;
};

class Panel : public Control {
public:
    using Control::Control;
};

class PageControl : public Control {
public:
    PageControl(std::string name, std::vector<std::string> captions)
        : Control(std::move(name)), captions_(std::move(captions)) {}
    const std::vector<std::string>& Captions() const { return captions_; }
    int ActivePage() const { return active_; }
    void SetActivePage(int index) { Set(active_, index); }

private:
    std::vector<std::string> captions_;
    int active_ = 0;
};

} // namespace olv::model
