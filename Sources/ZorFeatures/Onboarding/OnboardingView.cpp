/*
 * Runs the onboarding panel: a page area above a footer with step dots and buttons, and the sheet
 * that holds it. A move goes through go(), which sets the new step, takes a picture of the old
 * page, builds the new page and starts a transition whose value drives placePage(). That one
 * progress value slides and fades both the leaving picture and the arriving page. Finishing only
 * writes the completed setting; the sheet listens to the settings and closes once the model no
 * longer shows the onboarding.
 */
#include "ZorFeatures/Onboarding/OnboardingView.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "ZorFeatures/Onboarding/OnboardingPages.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

namespace {

QString translated(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// Used for the resting place of the page and for the end point of the leaving picture, so the two
// stay aligned.
constexpr QMargins pageMargins{36, 32, 36, 16};

// The step dots: the current one wide and in ink. Each dot springs on its own towards its width and
// colour, so a change made while the dots still move carries on from where they are.
class StepDots final : public QWidget {
 public:
  explicit StepDots(QWidget* parent) : QWidget(parent) {
    // Room for the settled row: five dots of 6, four gaps of 6 and the 12 by which the current dot
    // is wider, 66 in all.
    setFixedSize(5 * 6 + 4 * 6 + 12, 6);
    current_.resize(onboardingStepCount);
  }

  void setStep(OnboardingStep step, bool animated) {
    setAccessibleName(stepDotsLabel(step));
    for (int i = 0; i < onboardingStepCount; ++i) {
      moveValue(current_[i], this, i == int(step) ? 1 : 0, Motion::Curve::spring(0.25, 0.85), animated);
    }
  }

  // How far each dot is from an ordinary dot (0) to the current one (1).
  std::vector<double> weights() const {
    std::vector<double> weights;
    for (const auto& value : current_) weights.push_back(value->value());
    return weights;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor plain = Zor::strongHairline.resolve(this);
    const QColor ink = Zor::ink.resolve(this);
    // A spring can swing below 0, and the floor keeps a dot from getting narrower than 6. A weight
    // of 0.5 gives 12, and 1 gives 18.
    const auto widthOf = [](double weight) { return 6 + 12 * std::max(weight, 0.0); };
    qreal total = 6 * (onboardingStepCount - 1);
    for (const auto& value : current_) total += widthOf(value->value());
    // The widths change while the dots spring, so the row is measured afresh on each paint and
    // centred.
    qreal x = (width() - total) / 2;
    for (const auto& value : current_) {
      const qreal w = widthOf(value->value());
      p.setBrush(blendColors(plain, ink, value->value()));
      p.drawRoundedRect(QRectF(x, 0, w, 6), 3, 3);
      x += w + 6;
    }
  }

 private:
  std::vector<std::unique_ptr<Motion::Value>> current_;
};

// The page that was on screen, as a picture, on its way out while the new page comes in.
class LeavingPage final : public QWidget {
 public:
  LeavingPage(QPixmap picture, QPoint from, double opacity, int to, QWidget* parent)
      : QWidget(parent), picture_(std::move(picture)), from_(from), opacity_(opacity), to_(to) {
    // The picture's widget covers the whole page area, so it has to let the pointer through.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  // `progress` of the leave, 0 → 1.
  void place(double progress) {
    progress_ = progress;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Fades from the opacity the page had when it was pictured, not from 1, so a page caught half
    // faded in doesn't flash. With 0.6 at the start, half way through the leave it draws at 0.3.
    p.setOpacity(opacity_ * std::clamp(1 - progress_, 0.0, 1.0));
    p.drawPixmap(QPointF(from_.x() + (to_ - from_.x()) * progress_, from_.y()), picture_);
  }

 private:
  QPixmap picture_;
  QPoint from_;
  double opacity_;
  int to_;  // the x it ends at
  double progress_ = 0;
};

// A button without a frame, in the secondary text colour.
class PlainTextButton final : public QAbstractButton {
 public:
  PlainTextButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
  }
  QSize sizeHint() const override {
    const QFontMetrics metrics(Zor::font(Zor::TextStyle::callout, QFont::Medium));
    return {metrics.horizontalAdvance(text()) + 16, metrics.height() + 12};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setFont(Zor::font(Zor::TextStyle::callout, QFont::Medium));
    p.setPen((isDown() ? Zor::primary : Zor::secondary).resolve(this));
    p.drawText(rect(), Qt::AlignCenter, text());
  }
};

// A divider along the footer's top edge.
class FooterLine final : public QWidget {
 public:
  explicit FooterLine(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Zor::hairline.resolve(this)); }
};

}  // namespace

OnboardingView::OnboardingView(AppModel& model, OnboardingStep step, Clock& clock, QWidget* parent)
    : QWidget(parent), model_(model), clock_(clock), step_(step) {
  setFixedSize(panelSize);
  setFocusPolicy(Qt::StrongFocus);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  pageArea_ = new QWidget(this);
  column->addWidget(pageArea_, 1);
  column->addWidget(new FooterLine(this));
  auto* footer = new QHBoxLayout();
  footer->setContentsMargins(24, 16, 24, 16);
  footer->setSpacing(12);
  back_ = new ZorButton(translated("Back"), false, this);
  skip_ = new PlainTextButton(translated("Skip"), this);
  continue_ = new ZorButton(translated("Continue"), true, this);
  start_ = new ZorButton(translated("Start using Zorvane"), true, this);
  dots_ = new StepDots(this);
  footer->addWidget(back_);
  footer->addStretch();
  footer->addWidget(dots_);
  footer->addStretch();
  footer->addWidget(skip_);
  footer->addWidget(continue_);
  footer->addWidget(start_);
  column->addLayout(footer);
  connect(back_, &QAbstractButton::clicked, this, [this] { go(-1); });
  connect(continue_, &QAbstractButton::clicked, this, [this] { go(+1); });
  connect(skip_, &QAbstractButton::clicked, this, &OnboardingView::finish);
  connect(start_, &QAbstractButton::clicked, this, &OnboardingView::finish);
  static_cast<StepDots*>(dots_)->setStep(step_, false);
  showStep();
  placePage(1);
}

// The order matters: leave() needs the old page and the new direction, and showStep() deletes that
// page. An offset that leads past the first or last step changes nothing.
void OnboardingView::go(int offset) {
  const auto target = onboardingStep(int(step_) + offset);
  if (!target) return;
  forward_ = offset > 0;
  step_ = *target;
  static_cast<StepDots*>(dots_)->setStep(step_, true);
  leave();
  showStep();
  // A fresh value for each move (see moveValue).
  transition_ = std::make_unique<Motion::Value>(this, 0);
  connect(transition_.get(), &Motion::Value::changed, this, [this](double progress) { placePage(progress); });
  // Puts the new page at its starting offset, fully transparent, before the animation begins, so
  // it isn't seen at its resting place first.
  placePage(0);
  transition_->animateTo(
      1, Zor::reduceMotion() ? Motion::Curve::easeOut(0.15) : Motion::Curve::spring(0.3, 0.85));
  emit stepChanged();
}

std::vector<double> OnboardingView::dotWeights() const {
  return static_cast<StepDots*>(dots_)->weights();
}

void OnboardingView::finish() {
  model_.settings().setOnboardingCompleted(true);
}

void OnboardingView::leave() {
  // A move made during a transition drops the picture still on its way out, so there is at most
  // one.
  delete leaving_.data();
  // When the view is hidden or motion is instant there is no leave to watch, so no picture is
  // taken.
  if (!page_ || !isVisible() || Motion::instant()) return;
  // A picture of the page as it is now leaves; the page itself goes at once, so its work stops.
  const double opacity = fade_ && fade_->isEnabled() ? fade_->opacity() : 1;
  // The opacity is read first and the effect then switched off, so the picture holds the page at
  // full strength; LeavingPage applies the opacity itself. With the effect on, the fade would
  // count twice.
  if (fade_) fade_->setEnabled(false);
  // Without the window background: the picture is the page's own drawing on the canvas.
  const qreal ratio = devicePixelRatioF();
  // Sized in device pixels to stay sharp: at a ratio of 2, a page 500 wide gives a picture 1000
  // wide that still draws at 500.
  QPixmap picture(page_->size() * ratio);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  page_->render(&picture, {}, {}, QWidget::DrawChildren);
  const QRect area = pageArea_->rect().marginsRemoved(pageMargins);
  // The old page leaves against the side the new one enters from: going forward it ends `slide` to
  // the left while the new page comes from the right. With reduced motion it fades in place.
  const int to = area.x() + (Zor::reduceMotion() ? 0 : slide * (forward_ ? -1 : 1));
  auto* leaving = new LeavingPage(picture, page_->pos(), opacity, to, pageArea_);
  leaving->setGeometry(pageArea_->rect());
  leaving->show();
  leaving_ = leaving;
}

// Replaces the page with a new one for step_ and sets which footer buttons show. Back is missing
// on the first step; on the last, Start takes the place of Skip and Continue. The caller must
// follow with placePage(), because the page isn't in a layout and has no geometry yet.
void OnboardingView::showStep() {
  delete page_.data();
  page_ = makeOnboardingPage(step_, model_, clock_, pageArea_);
  fade_ = new QGraphicsOpacityEffect(page_);
  page_->setGraphicsEffect(fade_);
  // A child added to a parent that is already on screen stays hidden until it is shown.
  page_->show();
  const bool last = step_ == OnboardingStep::done;
  back_->setVisible(step_ != OnboardingStep::welcome);
  skip_->setVisible(!last);
  continue_->setVisible(!last);
  start_->setVisible(last);
}

// Places both pages for one moment of the transition, 0 at its start and 1 at rest. Going forward,
// a progress of 0.25 puts the new page three quarters of `slide` to the right at opacity 0.25. A
// spring may pass 1: the offset then follows it to the other side, while the opacity is clamped.
void OnboardingView::placePage(double progress) {
  if (auto* leaving = static_cast<LeavingPage*>(leaving_.data())) {
    if (progress >= 1) {
      delete leaving;
    } else {
      leaving->place(progress);
    }
  }
  if (!page_) return;
  const QRect area = pageArea_->rect().marginsRemoved(pageMargins);
  const int offset = Zor::reduceMotion() ? 0 : qRound((1 - progress) * slide * (forward_ ? 1 : -1));
  page_->setGeometry(area.translated(offset, 0));
  if (fade_) {
    fade_->setOpacity(std::clamp(progress, 0.0, 1.0));
    // Fully shown: no effect, so the page paints (and renders) directly.
    fade_->setEnabled(progress < 1);
  }
}

void OnboardingView::resizeEvent(QResizeEvent*) {
  // Keeps a running transition where it stands when the size changes; before the first move there
  // is no transition, and the page is at rest.
  placePage(transition_ ? transition_->value() : 1);
}

void OnboardingView::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), Zor::canvas.resolve(this));
}

void OnboardingView::keyPressEvent(QKeyEvent* event) {
  // Return moves on as Continue does, or finishes on the last page, and goes no further up to the
  // dialog. Other keys are passed on, so Escape still reaches the dialog and closes it.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (step_ == OnboardingStep::done) {
      finish();
    } else {
      go(+1);
    }
    return;
  }
  QWidget::keyPressEvent(event);
}

OnboardingSheet::OnboardingSheet(AppModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setWindowModality(Qt::WindowModal);
  setWindowTitle(QStringLiteral("Zorvane"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Ties the dialog to the fixed size of the view, so it can't be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  view_ = new OnboardingView(model_, OnboardingStep::welcome, SystemClock::shared(), this);
  layout->addWidget(view_);
  // Any way the sheet goes counts as completed.
  connect(this, &QDialog::finished, this, [this] { model_.setShowsOnboarding(false); });
  connect(&model_.settings(), &ZorSettings::changed, this, [this] {
    // Settings change for many reasons, so the sheet closes only when the model has stopped
    // showing the onboarding. The visibility test keeps a change that arrives while it is already
    // closing from accepting it again, as QDialog hides before it emits finished.
    if (!model_.showsOnboarding() && isVisible()) accept();
  });
}

}  // namespace zor
