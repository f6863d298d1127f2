#pragma once

// The grouped form every settings page is made of: sections of rows on cards, a row being a title
// (with an optional description under it) and a control at its trailing end.
//
//   auto* form = new SettingsForm;
//   FormSection* section = form->addSection(tr("Notifications"), tr("Only while Zorvane runs."));
//   auto* alerts = new ToggleRow(tr("Low battery alerts"));
//   section->addRow(alerts);
//   connect(alerts->toggle(), &ZorSwitch::toggled, this, …);
//   auto* threshold = new StepperRow(tr("Alert at or below"), {5, 50, 5});
//   section->addRow(threshold);
//
// Rows are separated by hairlines; a hidden row takes its line with it. Texts are passed translated.

#include <QAbstractButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "ZorFeatures/Design/Design.h"

namespace zor {

class FormSection;

// A vertical scroll area on Zor::canvas holding the sections, 20 points from every edge and apart.
class SettingsForm : public QScrollArea {
  Q_OBJECT

 public:
  explicit SettingsForm(QWidget* parent = nullptr);

  FormSection* addSection(std::optional<QString> header = std::nullopt,
                          std::optional<QString> footer = std::nullopt);
  // Adds a widget between the sections (a section of another page, for example).
  void addWidget(QWidget* widget);
  std::vector<FormSection*> sections() const;

 private:
  QVBoxLayout* column_;
};

// A header above a card of rows, and a footer under it.
class FormSection : public QWidget {
  Q_OBJECT

 public:
  explicit FormSection(std::optional<QString> header = std::nullopt,
                       std::optional<QString> footer = std::nullopt, QWidget* parent = nullptr);

  // Takes ownership; the row gets the card's width.
  void addRow(QWidget* row);
  const std::vector<QWidget*>& rows() const { return rows_; }
  ZorLabel* headerView() const { return header_; }
  ZorLabel* footerView() const { return footer_; }
  ZorCard* card() const { return card_; }
  // Whether the line above `row` shows (not above the first visible row).
  bool separatorShown(const QWidget* row) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void updateSeparators();

  ZorLabel* header_ = nullptr;
  ZorLabel* footer_ = nullptr;
  ZorCard* card_;
  std::vector<QWidget*> rows_;
  std::vector<QWidget*> separators_;
};

// Title over an optional description (secondary, wrapping) on the leading side; the control, when
// given, at the trailing end, centred vertically. Padded 14 × 9.
class FormRow : public QWidget {
  Q_OBJECT

 public:
  FormRow(const QString& title, std::optional<QString> description = std::nullopt, QWidget* control = nullptr,
          QWidget* parent = nullptr);

  ZorLabel* titleView() const { return title_; }
  // Null when the row was made without a description.
  ZorLabel* descriptionView() const { return description_; }
  void setDescription(const QString& text);
  QWidget* control() const { return control_; }
  // Where further controls go, before the first one.
  QHBoxLayout* trailingLayout() const { return trailing_; }
  // Adds a widget under the title and description (a status line, a message).
  void addBelow(QWidget* widget);

 private:
  ZorLabel* title_;
  ZorLabel* description_ = nullptr;
  QVBoxLayout* labels_;
  QHBoxLayout* trailing_;
  QWidget* control_;
};

// A row whose control is a switch without a label of its own (the row's title names it). Follow the
// user's changes through the switch's `clicked(bool)`; `setOn` (the model's value) reports nothing
// there.
class ToggleRow : public FormRow {
  Q_OBJECT

 public:
  explicit ToggleRow(const QString& title, std::optional<QString> description = std::nullopt,
                     QWidget* parent = nullptr);

  ZorSwitch* toggle() const { return toggle_; }
  // Shows `on`.
  void setOn(bool on);

 private:
  ZorSwitch* toggle_;
};

// A pair of − and + buttons that step a whole number within bounds; a button that would leave the
// bounds is disabled. A value from outside the bounds (written elsewhere) is shown as it is and the
// first step brings it inside them. Up and Down step it while it has focus.
class Stepper : public QWidget {
  Q_OBJECT

 public:
  struct Bounds {
    std::int64_t minimum;
    std::int64_t maximum;
    std::int64_t step;
    bool operator==(const Bounds&) const = default;
  };
  // The value one step up (+1) or down (−1) from `value`, kept within the bounds.
  static std::int64_t next(std::int64_t value, int direction, const Bounds& bounds);
  // Whether that step is possible.
  static bool canStep(std::int64_t value, int direction, const Bounds& bounds);

  explicit Stepper(Bounds bounds, QWidget* parent = nullptr);

  const Bounds& bounds() const { return bounds_; }
  std::int64_t value() const { return value_; }
  // Shows a value (from the model); reports nothing.
  void setValue(std::int64_t value);
  QAbstractButton* decrementButton() const { return minus_; }
  QAbstractButton* incrementButton() const { return plus_; }

 signals:
  // The user stepped to `value`.
  void stepped(std::int64_t value);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void step(int direction);
  void updateButtons();

  Bounds bounds_;
  std::int64_t value_ = 0;
  QAbstractButton* minus_;
  QAbstractButton* plus_;
};

// A row with a value text and a stepper at its trailing end.
class StepperRow : public FormRow {
  Q_OBJECT

 public:
  StepperRow(const QString& title, Stepper::Bounds bounds, QWidget* parent = nullptr);

  Stepper* stepper() const { return stepper_; }
  ZorLabel* valueView() const { return value_; }
  // Shows the value and its text.
  void setValue(std::int64_t value, const QString& text);

 private:
  Stepper* stepper_;
  ZorLabel* value_;
};

}  // namespace zor
