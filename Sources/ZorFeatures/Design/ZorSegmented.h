#pragma once

// The control for choosing one value out of a few: a row of segments on a rounded Zor::raised track,
// with a Zor::ink pill that slides to the selected segment.
//
//   enum class Section { overview, buttons, settings };
//   auto* tabs = new ZorSegmented<Section>({Section::overview, Section::buttons, Section::settings},
//                                          Section::overview, SegmentedControl::Size::large,
//                                          [](Section s) { return sectionTitle(s); });
//   tabs->onChange([this](Section s) { showSection(s); });   // after every press, also of the
//                                                            // segment already selected
//   tabs->setSelection(Section::buttons);                    // from the model: moves the pill, no
//                                                            // callback
//
// A selection that is not among the options shows no pill. The control takes its ideal width and is
// never stretched.

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ZorFeatures/Design/Motion.h"
#include "ZorFeatures/Design/Zor.h"

namespace zor {

// Which segment the pointer is over. Entering a segment takes the hover; leaving clears it only when
// that segment still has it, so a neighbour entered before the old one reported its exit keeps it.
class SegmentHover {
 public:
  void enter(int index) { hovered_ = index; }
  void leave(int index) {
    if (hovered_ == index) hovered_.reset();
  }
  std::optional<int> hovered() const { return hovered_; }

 private:
  std::optional<int> hovered_;
};

// The index-based control behind ZorSegmented<T>; use the template.
class SegmentedControl : public QWidget {
  Q_OBJECT

 public:
  enum class Size { regular, large };

  // What one segment shows.
  struct SegmentLook {
    bool pill;       // the selected segment's ink pill
    bool hoverFill;  // the hairline fill under the pointer
    DynamicColor text;
    bool operator==(const SegmentLook&) const = default;
  };
  static SegmentLook segmentLook(bool selected, bool hovered);
  // The pill's motion: a spring, or a 0.12 s ease-out under reduce motion.
  static Motion::Curve selectionMotion(bool reduceMotion);
  // Hover fills fade with a 0.12 s ease-out, whatever the reduce-motion setting.
  static Motion::Curve hoverMotion();

  struct Metrics {
    qreal trackRadius;
    qreal pillRadius;
    int padX;
    int padY;
  };
  static Metrics metrics(Size size);

  explicit SegmentedControl(Size size, QWidget* parent = nullptr);

  Size size() const { return size_; }
  void setTitles(const QStringList& titles);
  QStringList titles() const;
  std::optional<int> selectedIndex() const { return selected_; }
  // Moves the pill there (none: no pill), animated.
  void setSelectedIndex(std::optional<int> index);
  std::optional<int> hoveredIndex() const { return hover_.hovered(); }
  // The segment buttons, in order (for tests and accessibility tools).
  QList<QAbstractButton*> segments() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void segmentPressed(int index);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Segment;
  friend class Segment;
  void segmentEntered(int index);
  void segmentLeft(int index);
  QRectF pillRect() const;
  void layoutSegments();

  Size size_;
  std::vector<Segment*> segments_;
  std::optional<int> selected_;
  SegmentHover hover_;
  QRectF pillFrom_;
  QRectF pillTo_;
  Motion::Value pillProgress_;
};

template <typename T>
class ZorSegmented : public SegmentedControl {
 public:
  ZorSegmented(std::vector<T> options, T selection, Size size, std::function<QString(const T&)> label,
               QWidget* parent = nullptr)
      : SegmentedControl(size, parent), options_(std::move(options)), selection_(std::move(selection)) {
    QStringList titles;
    for (const T& o : options_) titles << label(o);
    setTitles(titles);
    setSelectedIndex(indexOf(selection_));
    QObject::connect(this, &SegmentedControl::segmentPressed, this, [this](int index) {
      selection_ = options_[std::size_t(index)];
      setSelectedIndex(index);
      if (onChange_) onChange_(selection_);
    });
  }

  const std::vector<T>& options() const { return options_; }
  const T& selection() const { return selection_; }
  // Shows `value` as the selection (the owner's value changed); calls nobody.
  void setSelection(T value) {
    selection_ = std::move(value);
    setSelectedIndex(indexOf(selection_));
  }
  // Called with the pressed option after every press.
  void onChange(std::function<void(const T&)> callback) { onChange_ = std::move(callback); }

 private:
  std::optional<int> indexOf(const T& value) const {
    for (std::size_t i = 0; i < options_.size(); ++i) {
      if (options_[i] == value) return int(i);
    }
    return std::nullopt;
  }

  std::vector<T> options_;
  T selection_;
  std::function<void(const T&)> onChange_;
};

}  // namespace zor
