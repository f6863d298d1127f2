/*
 * Shows one device's battery state and the history behind it. refresh() runs once at construction
 * and again whenever the device or the settings change; it fills the labels at once and starts a
 * load when the reading has a new timestamp. The load is a coroutine that waits for the stored
 * samples, filters them into history_ and passes them to the chart. Starting a load cancels the
 * one before, and after the wait the coroutine checks both its stop token and whether the card
 * still exists.
 */
#include "ZorFeatures/DeviceDetail/BatteryCard.h"

#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include "ZorFeatures/DeviceDetail/OverviewPresentation.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

namespace {
QString zt(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}
}  // namespace

// Colours are set from the tokens at every paint (a changed theme or appearance shows at once);
// setting an equal colour changes nothing, so this settles after one paint.
class BatteryHistoryChart final : public QChartView {
 public:
  BatteryHistoryChart() {
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    series_ = new QLineSeries;
    chart->addSeries(series_);
    xAxis_ = new QDateTimeAxis;
    xAxis_->setFormat(QStringLiteral("MMM d"));
    xAxis_->setTickCount(4);
    yAxis_ = new QValueAxis;
    yAxis_->setRange(0, 100);
    yAxis_->setTickCount(3);
    yAxis_->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(xAxis_, Qt::AlignBottom);
    chart->addAxis(yAxis_, Qt::AlignLeft);
    // An axis can be attached to a series only after both have been added to the chart.
    series_->attachAxis(xAxis_);
    series_->attachAxis(yAxis_);
    const QFont labels = Zor::font(Zor::TextStyle::caption);
    xAxis_->setLabelsFont(labels);
    yAxis_->setLabelsFont(labels);
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet({});
    // From here on the view gives up its own background in scene, viewport and widget, so the card
    // behind the chart shows through.
    setBackgroundBrush(Qt::NoBrush);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(110);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(zt("Battery history for the last 7 days"));
  }

  void setPoints(const std::vector<QPointF>& points) {
    QList<QPointF> list(points.begin(), points.end());
    // Swaps all points in one step instead of one update per point. An empty list clears the line
    // and leaves the time axis as it was.
    series_->replace(list);
    if (points.empty()) return;
    qreal first = points.front().x();
    qreal last = points.back().x();
    // Takes the smallest and largest time, so the range does not depend on the order of the
    // points.
    for (const QPointF& p : points) {
      first = std::min(first, p.x());
      last = std::max(last, p.x());
    }
    if (last <= first) last = first + 60'000;  // one point: a minute of room around it
    xAxis_->setRange(QDateTime::fromMSecsSinceEpoch(qint64(first)),
                     QDateTime::fromMSecsSinceEpoch(qint64(last)));
  }
  QLineSeries* series() const { return series_; }

 protected:
  void paintEvent(QPaintEvent* event) override {
    // Has to come before the base class paints, so that this very paint already uses the current
    // colours.
    applyColours();
    QChartView::paintEvent(event);
  }

 private:
  void applyColours() {
    const QColor ink = Zor::ink.resolve(this);
    if (series_->pen().color() != ink) {
      QPen pen(ink, 2);
      pen.setCapStyle(Qt::RoundCap);
      series_->setPen(pen);
    }
    const QColor label = Zor::secondary.resolve(this);
    const QColor grid = Zor::hairline.resolve(this);
    // The casts give both entries one type; a braced list of two different pointer types could not
    // be looped over.
    for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(xAxis_), static_cast<QAbstractAxis*>(yAxis_)}) {
      if (axis->labelsColor() != label) axis->setLabelsColor(label);
      if (axis->gridLineColor() != grid) axis->setGridLineColor(grid);
      if (axis->linePenColor() != grid) axis->setLinePenColor(grid);
    }
  }

  QLineSeries* series_;
  QDateTimeAxis* xAxis_;
  QValueAxis* yAxis_;
};

BatteryCard::BatteryCard(AppModel& model, std::shared_ptr<ManagedDevice> device, Clock& clock,
                         QWidget* parent)
    : ZorCard(20, parent), model_(&model), device_(std::move(device)), clock_(clock) {
  auto* stack = contentLayout();
  stack->setSpacing(Zor::Spacing::m);
  stack->addWidget(new SectionHeader(zt("Battery")));

  readingForm_ = new QWidget;
  auto* form = new QVBoxLayout(readingForm_);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(Zor::Spacing::m);
  auto* row = new QHBoxLayout;
  row->setSpacing(Zor::Spacing::l);
  value_ = new RollingText({}, Zor::number(40, QFont::DemiBold));
  row->addWidget(value_, 0, Qt::AlignVCenter);
  auto* lines = new QVBoxLayout;
  lines->setSpacing(2);
  charging_ = new ZorLabel({}, Zor::font(Zor::TextStyle::body));
  source_ = new ZorLabel({}, Zor::font(Zor::TextStyle::caption), Zor::secondary);
  source_->setWordWrap(true);
  updated_ = new ZorLabel({}, Zor::font(Zor::TextStyle::caption), Zor::tertiary);
  lines->addWidget(charging_);
  lines->addWidget(source_);
  lines->addWidget(updated_);
  row->addLayout(lines, 1);
  form->addLayout(row);
  partsSlot_ = new QWidget;
  auto* parts = new QVBoxLayout(partsSlot_);
  parts->setContentsMargins(0, 0, 0, 0);
  parts->setSpacing(Zor::Spacing::s);
  partsCaption_ = new ZorLabel(zt("The large number is the lowest earbud. The case does not count for the "
                                  "low-battery notice."),
                               Zor::font(Zor::TextStyle::caption), Zor::secondary);
  partsCaption_->setWordWrap(true);
  parts->addWidget(partsCaption_);
  form->addWidget(partsSlot_);
  note_ = new InlineMessage(InlineMessage::Kind::info, {});
  form->addWidget(note_);
  stack->addWidget(readingForm_);

  noReading_ = new ZorLabel(zt("No battery reading yet."), Zor::font(Zor::TextStyle::body), Zor::secondary);
  stack->addWidget(noReading_);

  chart_ = new BatteryHistoryChart;
  chart_->hide();
  stack->addWidget(chart_);

  connect(device_.get(), &ManagedDevice::changed, this, &BatteryCard::refresh);
  connect(&model.settings(), &ZorSettings::changed, this, &BatteryCard::refresh);
  // Comes last because refresh() touches nearly every widget created above.
  refresh();
}

BatteryCard::~BatteryCard() {
  // The coroutine may still be waiting for samples that nobody will show.
  if (loading_) loading_->cancel();
}

QWidget* BatteryCard::chart() const {
  return chart_;
}

bool BatteryCard::spansColumn() const {
  // Asks the data and not chart_->isVisible(), which is also false while a parent of the card is
  // hidden.
  return device_->battery().has_value() || showsHistoryChart(history_);
}

void BatteryCard::refresh() {
  if (!model_) return;
  const ManagedDevice& device = *device_;
  const int threshold = int(model_->settings().lowBatteryThreshold());
  const auto& reading = device.battery();
  const auto& parts = device.snapshot().osBatteryParts;
  // Levels the system still lists for a disconnected device are not shown.
  const bool showsParts = parts && device.isConnected();

  readingForm_->setVisible(reading.has_value());
  if (reading) {
    value_->roll(reading->displayValue());
    value_->setColor(Zor::batteryColor(reading, threshold));
    const bool known = reading->charging != BatteryReading::ChargingState::unknown;
    charging_->setVisible(known);
    charging_->setText(known ? displayName(reading->charging) : QString());
    source_->setText(batterySourceLine(*reading));
    updated_->setText(zt("Updated %1").arg(relativeDescription(reading->timestamp, clock_)));
    const auto note = batteryNote(device);
    note_->setVisible(note.has_value());
    if (note) note_->setMessage(InlineMessage::Kind::info, *note);
  }
  // The parts row sits in the reading form with its caption, or alone without a reading.
  if (showsParts && !partsRow_) {
    // Created on first need and then kept for the card's life; it has no parent until it is
    // inserted below.
    partsRow_ = new BatteryPartsRow(*parts, threshold, false);
  } else if (showsParts) {
    // The row is kept, so a new level rolls in.
    partsRow_->setThreshold(threshold);
    partsRow_->setParts(*parts);
  }
  if (partsRow_) {
    auto* stack = contentLayout();
    auto* partsLayout = static_cast<QVBoxLayout*>(partsSlot_->layout());
    if (reading) {
      // insertWidget() takes the row out of the layout it was in and gives it the new parent.
      // indexOf() is -1 while the row is in the other layout, so it moves only when the reading
      // comes or goes.
      if (partsLayout->indexOf(partsRow_) != 0) partsLayout->insertWidget(0, partsRow_);
    } else if (stack->indexOf(partsRow_) != 1) {
      // Index 0 is the section header, so the row lands right below it.
      stack->insertWidget(1, partsRow_, 0, Qt::AlignLeft);
    }
    // Only after the insertion: shown without a parent, the row would open as a window of its own.
    partsRow_->setVisible(showsParts);
  }
  partsSlot_->setVisible(reading && showsParts);
  noReading_->setVisible(!reading && !showsParts);

  std::optional<QDateTime> key;
  if (reading) key = reading->timestamp;
  // The timestamp stands for the reading: a refresh caused by a changed setting finds the same one
  // and does not query the history again.
  if (loadedKey_ != key) {
    loadedKey_ = key;
    startLoad();
  }
}

void BatteryCard::startLoad() {
  // Otherwise a slow earlier load could finish last and overwrite the newer history.
  if (loading_) loading_->cancel();
  QPointer<BatteryCard> self(this);
  loading_ = spawn([self](std::stop_token token) { return load(self, token); });
}

// Static and given a QPointer, since the card can be destroyed during the wait. The parameters are
// copied into the coroutine's frame, so nothing after the wait relies on an implicit `this`.
Task<void> BatteryCard::load(QPointer<BatteryCard> self, std::stop_token token) {
  if (!self || !self->model_) co_return;
  // A copy: the device may get another reading during the wait, and the samples are to be filtered
  // by the one this load began with.
  const std::optional<BatteryReading> reading = self->device_->battery();
  QPointer<AppModel> model = self->model_;
  const std::vector<BatterySample> samples =
      co_await model->manager().batteryHistory(self->device_, historyDays, token);
  // A newer reading started another load, or the card went.
  if (token.stop_requested() || !self) co_return;
  self->history_ = historySamples(samples, reading);
  // Cleared before showHistory(), so whoever receives historyShown already sees isLoading() as
  // false.
  self->loading_.reset();
  self->showHistory();
}

void BatteryCard::showHistory() {
  const bool shows = showsHistoryChart(history_);
  chart_->setVisible(shows);
  if (shows) chart_->setPoints(historyPoints(history_));
  // Sent also when the chart is hidden, because spansColumn() may have changed either way.
  emit historyShown();
}

}  // namespace zor
