#include "ZorFeatures/Onboarding/OnboardingView.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ZorFeatures/Onboarding/OnboardingPages.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

namespace {

QString translated(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

constexpr QMargins pageMargins{36, 32, 36, 16};

// The step dots: the current one wide and in ink.
class StepDots final : public QWidget {
 public:
  explicit StepDots(QWidget* parent) : QWidget(parent), position_(this) {
    setFixedSize(5 * 6 + 4 * 6 + 12, 6);
  }

  void setStep(OnboardingStep step, bool animated) {
    setAccessibleName(stepDotsLabel(step));
    if (animated) {
      position_.animateTo(int(step), Motion::Curve::spring(0.25, 0.85));
    } else {
      position_.setImmediately(int(step));
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double current = position_.value();
    qreal x = 0;
    for (int i = 0; i < onboardingStepCount; ++i) {
      // Each dot widens by how near the current step it is, so a change slides smoothly.
      const double weight = std::max(0.0, 1.0 - std::abs(current - i));
      const qreal w = 6 + 12 * weight;
      const QRectF dot(x, 0, w, 6);
      p.setPen(Qt::NoPen);
      p.setBrush(weight > 0.5 ? Zor::ink.resolve(this) : Zor::strongHairline.resolve(this));
      p.drawRoundedRect(dot, 3, 3);
      x += w + 6;
    }
  }

 private:
  Motion::Value position_;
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
    : QWidget(parent), model_(model), clock_(clock), step_(step), transition_(this, 1) {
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
  connect(&transition_, &Motion::Value::changed, this, [this](double progress) { placePage(progress); });
  static_cast<StepDots*>(dots_)->setStep(step_, false);
  showStep();
  transition_.setImmediately(1);
  placePage(1);
}

void OnboardingView::go(int offset) {
  const auto target = onboardingStep(int(step_) + offset);
  if (!target) return;
  forward_ = offset > 0;
  step_ = *target;
  static_cast<StepDots*>(dots_)->setStep(step_, true);
  showStep();
  transition_.setImmediately(0);
  placePage(0);
  transition_.animateTo(
      1, Zor::reduceMotion() ? Motion::Curve::easeOut(0.15) : Motion::Curve::spring(0.3, 0.85));
  emit stepChanged();
}

void OnboardingView::finish() {
  model_.settings().setOnboardingCompleted(true);
}

void OnboardingView::showStep() {
  // The outgoing page goes at once; the new one comes in.
  delete page_.data();
  page_ = makeOnboardingPage(step_, model_, clock_, pageArea_);
  fade_ = new QGraphicsOpacityEffect(page_);
  page_->setGraphicsEffect(fade_);
  page_->show();
  const bool last = step_ == OnboardingStep::done;
  back_->setVisible(step_ != OnboardingStep::welcome);
  skip_->setVisible(!last);
  continue_->setVisible(!last);
  start_->setVisible(last);
}

void OnboardingView::placePage(double progress) {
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
  placePage(transition_.value());
}

void OnboardingView::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), Zor::canvas.resolve(this));
}

void OnboardingView::keyPressEvent(QKeyEvent* event) {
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
  layout->setSizeConstraint(QLayout::SetFixedSize);
  view_ = new OnboardingView(model_, OnboardingStep::welcome, SystemClock::shared(), this);
  layout->addWidget(view_);
  // Any way the sheet goes counts as completed.
  connect(this, &QDialog::finished, this, [this] { model_.setShowsOnboarding(false); });
  connect(&model_.settings(), &ZorSettings::changed, this, [this] {
    if (!model_.showsOnboarding() && isVisible()) accept();
  });
}

}  // namespace zor
