#pragma once

// Small building blocks every page repeats: the status pill, the connection dot, the label-value
// row, the section header, the inline message and the hairline divider. Texts from the model (names,
// values, messages) are shown as given; fixed texts are passed in already translated.
//
//   card->contentLayout()->addWidget(new SectionHeader(tr("Driver"), tr("What talks to the device")));
//   card->contentLayout()->addWidget(new InfoRow(tr("Firmware"), component.version, true));
//   row->addWidget(new StatusPill(device.statusText(), Zor::color(device.status()), "checkmark.circle"_sym));
//   row->addWidget(new ConnectionDot(device.isConnected()));
//   panel->addWidget(new InlineMessage(InlineMessage::Kind::error, error.message()));

#include <QWidget>
#include <optional>

#include "ZorFeatures/Design/Symbols.h"
#include "ZorFeatures/Design/Zor.h"
#include "ZorFeatures/Design/ZorLabel.h"

namespace zor {

// A capsule with a symbol (optional) and one line of text, in `color`, on `color` at 12 %. Caption
// font, medium weight; padded 8 × 3.
class StatusPill : public QWidget {
  Q_OBJECT

 public:
  StatusPill(const QString& text, DynamicColor color, std::optional<QString> symbol = std::nullopt,
             QWidget* parent = nullptr);

  void setText(const QString& text);
  void setColor(DynamicColor color);
  void setSymbol(std::optional<QString> symbol);
  const QString& text() const { return text_; }
  DynamicColor color() const { return color_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString text_;
  DynamicColor color_;
  std::optional<QString> symbol_;
};

// A 7 × 7 dot: Zor::success when connected, the secondary colour at 45 % otherwise. Its accessible
// name is "Connected" or "Not connected".
class ConnectionDot : public QWidget {
  Q_OBJECT

 public:
  explicit ConnectionDot(bool isConnected, QWidget* parent = nullptr);
  bool isConnected() const { return connected_; }
  void setConnected(bool connected);
  static DynamicColor colorFor(bool connected);

  QSize sizeHint() const override { return {7, 7}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  bool connected_;
};

// A label (secondary, at least 150 wide) and a value (shown verbatim, selectable, monospaced on
// request) that fills the rest and wraps rather than being cut. Callout font, 3 points above and
// below, 12 between.
class InfoRow : public QWidget {
  Q_OBJECT

 public:
  InfoRow(const QString& label, const QString& value, bool monospaced = false, QWidget* parent = nullptr);

  ZorLabel* labelView() const { return label_; }
  ZorLabel* valueView() const { return value_; }
  void setValue(const QString& value);

 private:
  ZorLabel* label_;
  ZorLabel* value_;
};

// A title in the headline font and, when given, a subtitle under it (subheadline, secondary, wrapping);
// without a subtitle no room is left for one. Fills the width, leading-aligned.
class SectionHeader : public QWidget {
  Q_OBJECT

 public:
  explicit SectionHeader(const QString& title, std::optional<QString> subtitle = std::nullopt,
                         QWidget* parent = nullptr);

  ZorLabel* titleView() const { return title_; }
  ZorLabel* subtitleView() const { return subtitle_; }

 private:
  ZorLabel* title_;
  ZorLabel* subtitle_ = nullptr;
};

// An icon and a wrapping text in the callout font, coloured by kind: error
// "exclamationmark.triangle.fill" in Zor::danger, info "info.circle" in the secondary colour, warning
// "exclamationmark.circle" in Zor::warning.
class InlineMessage : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { error, info, warning };
  struct Style {
    QString symbol;
    DynamicColor color;
    bool operator==(const Style&) const = default;
  };
  static Style style(Kind kind);

  InlineMessage(Kind kind, const QString& text, QWidget* parent = nullptr);

  Kind kind() const { return kind_; }
  void setMessage(Kind kind, const QString& text);
  ZorLabel* textView() const { return text_; }

 private:
  Kind kind_;
  SymbolView* icon_;
  ZorLabel* text_;
};

// A 1-point Zor::hairline line: horizontal across the width (starting `indent` points in), or
// vertical over `length` points.
class Divider final : public QWidget {
  Q_OBJECT

 public:
  explicit Divider(Qt::Orientation orientation, int indentOrLength = 0, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Qt::Orientation orientation_;
  int indent_ = 0;
};

}  // namespace zor
