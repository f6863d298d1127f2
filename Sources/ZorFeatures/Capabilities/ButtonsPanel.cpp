/*
 * Builds the buttons page of one mouse and keeps it in step with a shared panel model. Changes in
 * the model and in the device manager both schedule one refresh, which sets the visibility and
 * text of each part, then updates the rows in place or replaces them. Choices travel the other
 * way: row callbacks start tasks that hold the model themselves, so a write can outlast the page.
 * Showing the page starts a read and a status loop; hiding it cancels only the loop. A scope
 * picked from a chip is remembered until the next refresh, which may then cross-fade the rows.
 */
#include "ZorFeatures/Capabilities/ButtonsPanel.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Manager/ZorSettings.h"
#include "ZorFeatures/Capabilities/AppScopeBar.h"
#include "ZorFeatures/Capabilities/ButtonRow.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Overview/ActivitySpinner.h"
#include "ZorFeatures/Overview/DeferredRefresh.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

using namespace literals;

namespace {

// The label of a disclosure: a chevron that points down while open, and the title.
class DisclosureHeader final : public QAbstractButton {
 public:
  explicit DisclosureHeader(const QString& title, QWidget* parent = nullptr) : QAbstractButton(parent) {
    setText(title);
    setAccessibleName(title);
    // Checked means open. build() ties the toggled signal to the visibility of the content, and
    // paintEvent() turns the chevron by the same state.
    setCheckable(true);
    setFont(Zor::font(Zor::TextStyle::callout));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override {
    // The text is drawn from x = 18, so the 22 reserved in front of it leave a little slack at the
    // end. A font 15 high gives max(16, 15) + 4 = 20.
    const QFontMetrics fm(font());
    return {16 + 6 + fm.horizontalAdvance(text()), std::max(16, fm.height()) + 4};
  }

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, (height() - 12) / 2.0, 12, 12);
    p.save();
    // Moving the origin to the middle of the box and back makes the chevron turn about its own
    // centre; a plain rotation would swing it around the widget's corner. The save and restore
    // around it keep the title upright.
    p.translate(box.center());
    if (isChecked()) p.rotate(90);
    p.translate(-box.center());
    Symbols::paint(p, box, u"chevron.right", Zor::secondary.resolve(this));
    p.restore();
    p.setPen(Zor::primary.resolve(this));
    p.setFont(font());
    p.drawText(rect().adjusted(18, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
  }
};

QString timeText(const QDateTime& date) {
  const QLocale locale;
  QString format = locale.timeFormat(QLocale::LongFormat);
  // The long format usually ends in a zone marker. Both letter cases are removed, and trimming the
  // format drops the space left behind, so "h:mm:ss t" becomes "h:mm:ss".
  format.remove(u't').remove(u'T');  // no time zone
  return locale.toString(date.toLocalTime().time(), format.trimmed());
}

// The hexadecimal parts are formatted on their own so that toUpper() leaves the rest of the line
// alone. ID 0x56, group 2 and mask 3 give "CID 0x0056 · group 2 · mask 0x03", followed by the
// optional flags.
QString detailLine(const ProgrammableControl& c) {
  return QStringLiteral("CID 0x%1 · group %2 · mask 0x%3%4%5")
      .arg(QStringLiteral("%1").arg(c.controlID, 4, 16, QChar(u'0')).toUpper())
      .arg(c.group)
      .arg(QStringLiteral("%1").arg(c.groupMask, 2, 16, QChar(u'0')).toUpper())
      .arg(c.supportsRawXY ? QStringLiteral(" · raw XY") : QString())
      .arg(c.isDiverted == true ? QStringLiteral(" · diverted") : QString());
}

}  // namespace

// ---- LiveTestStrip ------------------------------------------------------------------------------

LiveTestStrip::LiveTestStrip(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 10, 10, 10);
  row->setSpacing(8);
  const QFont callout = Zor::font(Zor::TextStyle::callout);
  row->addWidget(new SymbolView("dot.radiowaves.left.and.right"_sym, callout.pixelSize(), Zor::secondary));
  time_ = new ZorLabel(QString(), Zor::number(11, QFont::Medium), Zor::secondary);
  row->addWidget(time_);
  mark_ = new SymbolView("checkmark.circle.fill"_sym, callout.pixelSize(), Zor::success);
  row->addWidget(mark_);
  text_ = new ZorLabel(QString(), callout, Zor::secondary);
  text_->setWordWrap(true);
  row->addWidget(text_, 1);
  // Fills in the idle text through the normal path. That call also sets seen_, which is cleared
  // again below so that the first activity the panel passes in counts as already there and does
  // not flash.
  setActivity(std::nullopt);
  seen_ = false;
}

// Runs on each refresh of the panel, often with the same activity. The date tells one press from
// the next, so a refresh for some other reason does not start the flash again.
void LiveTestStrip::setActivity(const std::optional<ButtonActivity>& activity) {
  // What was there when the page came never flashes; a press after that always does.
  const bool isNew = activity && (!activity_ || activity_->date != activity->date);
  if (isNew && seen_) {
    // Jumping to 1 first lets a press during a running flash start again at full strength.
    flash_.setImmediately(1);
    flash_.animateTo(0, Motion::Curve::easeOut(0.7));
  }
  seen_ = true;
  activity_ = activity;
  if (!activity) {
    time_->hide();
    mark_->hide();
    text_->setColor(Zor::secondary);
    text_->setText(tr("Test: press a button handled by Zorvane. What arrives from the mouse shows here."));
  } else {
    time_->setText(timeText(activity->date));
    time_->show();
    // An activity without an action is a press whose outcome is still open, so neither mark
    // applies yet.
    if (!activity->action) {
      mark_->hide();
      text_->setColor(Zor::secondary);
      text_->setText(tr("Button held: move the mouse for a gesture or release for a click"));
    } else if (activity->performed) {
      mark_->setName("checkmark.circle.fill"_sym);
      mark_->setColor(Zor::success);
      mark_->show();
      text_->setColor(Zor::primary);
      text_->setText(tr("%1: sent to macOS").arg(*activity->action));
    } else {
      mark_->setName("lock.fill"_sym);
      mark_->setColor(Zor::warning);
      mark_->show();
      text_->setColor(Zor::warning);
      text_->setText(tr("%1: blocked, Accessibility permission missing").arg(*activity->action));
    }
  }
  // The flash colour depends on the activity just stored, so the strip is repainted even when no
  // flash starts.
  update();
}

// The condition reads as (no activity or performed), then success, otherwise warning.
DynamicColor LiveTestStrip::signal() const {
  return !activity_ || activity_->performed ? Zor::success : Zor::warning;
}

void LiveTestStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = rect();
  Paint::fillRounded(p, r, 7, Zor::raised.opacity(0.6f).resolve(this));
  const double level = flash_.value();
  // The level scales both opacities: at 0.5 the fill is at 0.11 and the outline at 0.3. At 0 only
  // the base remains.
  if (level > 0) {
    Paint::fillRounded(p, r, 7, signal().opacity(float(0.22 * level)).resolve(this));
    Paint::strokeRoundedInside(p, r, 7, signal().opacity(float(0.6 * level)).resolve(this));
  }
}

// ---- ButtonsPanel -------------------------------------------------------------------------------

ButtonsPanel::ButtonsPanel(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent)
    : ButtonsPanel(model, std::move(device), SystemClock::shared(), AppDirectory::system(), parent) {}

// The model is created from device_ and not from the parameter, which has been moved from by then.
// This relies on device_ being declared before panel_, since members are initialised in
// declaration order.
ButtonsPanel::ButtonsPanel(AppModel& model, std::shared_ptr<ManagedDevice> device, Clock& clock,
                           const AppDirectory& directory, QWidget* parent)
    : QWidget(parent),
      model_(model),
      device_(std::move(device)),
      clock_(clock),
      directory_(directory),
      panel_(ButtonsPanelModel::create(model, device_, directory)) {
  deferred_ = new DeferredRefresh(this, [this] { refresh(); });
  connect(panel_.get(), &ButtonsPanelModel::changed, deferred_, &DeferredRefresh::schedule);
  connect(&model.manager(), &DeviceManager::changed, deferred_, &DeferredRefresh::schedule);
  // The widgets must exist before the first refresh, which uses them without checking for null.
  build();
  refresh();
}

// Cancels the status loop only. Tasks begun through start() are not stored here and run on.
ButtonsPanel::~ButtonsPanel() {
  status_.cancel();
}

void ButtonsPanel::start(std::function<Task<void>(std::shared_ptr<ButtonsPanelModel>)> work) {
  // The write runs to its end without the page; the model it writes into stays with it.
  auto panel = panel_;
  // The stop token goes unused, so this work does not respond to cancellation. Work receives the
  // model as an argument, which spares its lambdas from capturing the panel.
  spawn([panel, work](std::stop_token) { return work(panel); });
}

// Creates each fixed part once; refresh() later decides which of them show. The order in which
// parts are added to the card is their order on the page.
void ButtonsPanel::build() {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(Zor::Spacing::l);

  auto* main = new ZorCard(20);
  card_ = main->contentLayout();
  card_->setSpacing(Zor::Spacing::m);
  card_->addWidget(new SectionHeader(
      tr("Buttons"),
      tr("Pick another mouse button's function (done inside the mouse, works without any app) or a Mac "
         "action "
         "such as switching desktops, a screenshot or a shortcut (needs Zorvane open). Choices are applied "
         "again whenever the mouse reconnects.")));
  vendor_ =
      new InlineMessage(InlineMessage::Kind::warning,
                        tr("Logi Options+ is open and may change these buttons back. Quit it (and remove "
                           "it from the login items) to manage the buttons here."));
  card_->addWidget(vendor_);

  accessWarning_ = new QWidget;
  {
    auto* row = new QHBoxLayout(accessWarning_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Zor::Spacing::s);
    row->addWidget(
        new InlineMessage(InlineMessage::Kind::warning,
                          tr("To perform Mac actions, macOS requires the Accessibility permission for "
                             "Zorvane. Until then those buttons do nothing.")),
        1, Qt::AlignTop);
    auto* allow = new ZorButton(tr("Allow"), true);
    connect(allow, &QAbstractButton::clicked, this, [this] {
      // The performer may be absent, and the settings are opened in either case.
      if (const auto& performer = model_.manager().actionPerformer()) performer->requestAccess();
      model_.services().openAccessibilitySettings();
    });
    row->addWidget(allow, 0, Qt::AlignTop);
  }
  card_->addWidget(accessWarning_);

  scopePart_ = new QWidget;
  {
    auto* column = new QVBoxLayout(scopePart_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The scope bar's callbacks are plain functions, not connections that Qt drops along with the
    // panel, so each checks that the panel still exists.
    QPointer<ButtonsPanel> self(this);
    scopeBar_ = new AppScopeBar(
        directory_, model_.services(), {}, std::nullopt,
        [self](std::optional<QString> scope) {
          if (!self) return;
          // The outer optional says that a chip was picked and the inner one which scope, with
          // none for all applications. The copy is taken before the scope is moved into the model,
          // and is in place before the model can announce a change.
          self->chosenScope_ = scope;
          self->panel_->setScope(std::move(scope));
        },
        [self](const AppInfo& app) {
          if (self) self->panel_->addApp(app);
        });
    column->addWidget(scopeBar_);
    scopeNote_ = new QWidget;
    auto* note = new QHBoxLayout(scopeNote_);
    note->setContentsMargins(0, 0, 0, 0);
    note->setSpacing(Zor::Spacing::s);
    scopeText_ = new ZorLabel(QString(), Zor::font(Zor::TextStyle::caption), Zor::secondary);
    scopeText_->setWordWrap(true);
    note->addWidget(scopeText_, 1, Qt::AlignTop);
    removeApp_ = new ZorButton(tr("Remove app"));
    removeApp_->setFont(Zor::font(Zor::TextStyle::caption));
    connect(removeApp_, &QAbstractButton::clicked, this, [this] {
      if (const auto scope = panel_->scope()) {
        // The ID is fixed at the click, so switching scope while the removal runs does not
        // redirect it to another application.
        const QString id = *scope;
        start([id](std::shared_ptr<ButtonsPanelModel> p) { return p->removeApp(id); });
      }
    });
    note->addWidget(removeApp_, 0, Qt::AlignTop);
    column->addWidget(scopeNote_);
  }
  card_->addWidget(scopePart_);

  rowsBox_ = new QWidget;
  rowsLayout_ = new QVBoxLayout(rowsBox_);
  rowsLayout_->setContentsMargins(0, 0, 0, 0);
  rowsLayout_->setSpacing(0);
  // The effect renders the rows off screen: only while they fade in.
  rowsFade_ = new QGraphicsOpacityEffect(rowsBox_);
  rowsFade_->setEnabled(false);
  // A widget holds one graphics effect and deletes the old one when another is set, so this one
  // stays installed and is switched on and off.
  rowsBox_->setGraphicsEffect(rowsFade_);
  card_->addWidget(rowsBox_);

  confirmation_ = new InlineMessage(InlineMessage::Kind::info, QString());
  card_->addWidget(confirmation_);
  live_ = new LiveTestStrip;
  card_->addWidget(live_);

  reading_ = new QWidget;
  {
    auto* row = new QHBoxLayout(reading_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Zor::Spacing::s);
    row->addWidget(new ActivitySpinner(12));
    row->addWidget(new ZorLabel(tr("Reading buttons…"), Zor::font(Zor::TextStyle::callout), Zor::secondary),
                   1);
  }
  card_->addWidget(reading_);
  error_ = new InlineMessage(InlineMessage::Kind::error, QString());
  card_->addWidget(error_);
  page->addWidget(main);

  details_ = new ZorCard(20);
  auto* toggle = new DisclosureHeader(tr("Technical details"));
  detailsToggle_ = toggle;
  details_->contentLayout()->addWidget(toggle);
  detailsContent_ = new QWidget;
  auto* content = new QVBoxLayout(detailsContent_);
  content->setContentsMargins(0, 6, 0, 0);
  content->setSpacing(4);
  details_->contentLayout()->addWidget(detailsContent_);
  // The header starts unchecked, and toggled fires only on a change, so the content has to be
  // hidden here to match it.
  detailsContent_->hide();
  connect(toggle, &QAbstractButton::toggled, detailsContent_, &QWidget::setVisible);
  page->addWidget(details_);
  page->addStretch(1);
}

// rebuildRows() fills rowOrder_ and rows_ together: the first keeps the order on the page, the
// second finds a row by its control ID.
std::vector<ButtonRow*> ButtonsPanel::rows() const {
  std::vector<ButtonRow*> result;
  for (std::uint16_t id : rowOrder_) result.push_back(rows_.at(id));
  return result;
}

QAbstractButton* ButtonsPanel::removeAppButton() const {
  return removeApp_;
}

QWidget* ButtonsPanel::detailsCard() const {
  return details_;
}

QWidget* ButtonsPanel::vendorWarning() const {
  return vendor_;
}

// Brings the page up to date before returning. The refresh runs even when none was pending.
void ButtonsPanel::refreshNow() {
  deferred_->flush();
  refresh();
}

// Sets the whole page from the current state of the model, whatever changed, so it can run at any
// time and repeatedly. Controls without a value mean that nothing has been read yet, which hides
// the scope part, rows, live strip and details.
void ButtonsPanel::refresh() {
  const ButtonsPanelModel& p = *panel_;
  vendor_->setVisible(model_.services().isLogitechSoftwareRunning());
  const bool takesOver = p.takesOverAnything();
  accessWarning_->setVisible(takesOver && !p.accessAllowed());

  const bool read = p.controls().has_value();
  const std::vector<ProgrammableControl> editable = p.editable();
  // Application scopes are shown only if some editable control can be diverted, as
  // ButtonRowLogic::sections() offers actions to such controls alone.
  const bool anyDivertable =
      std::ranges::any_of(editable, [](const ProgrammableControl& c) { return c.isDivertable; });
  scopePart_->setVisible(read && anyDivertable);
  // A scope picked from a chip moves the chips and cross-fades the rows; adding or removing an
  // application changes the scope at once.
  const bool chosen = chosenScope_ && *chosenScope_ == p.scope();
  // Cleared at once so that one pick animates one refresh.
  chosenScope_.reset();
  scopeBar_->setApps(p.apps());
  scopeBar_->setScope(p.scope(), chosen);
  scopeNote_->setVisible(p.scope().has_value());
  if (p.scope()) {
    scopeText_->setText(
        tr("Choices here apply only while %1 is in front. Buttons left on “Same as all apps” keep "
           "the choice for all apps.")
            .arg(p.appName(*p.scope())));
  }
  removeApp_->setEnabled(!p.isRemovingApp());

  // Comes before the rebuild because rebuildRows() asks whether the box is visible when it decides
  // on a fade.
  rowsBox_->setVisible(read);
  rebuildRows(chosen);
  confirmation_->setVisible(read && p.confirmation().has_value());
  if (p.confirmation()) confirmation_->setMessage(InlineMessage::Kind::info, *p.confirmation());

  std::optional<ButtonActivity> activity = model_.manager().lastButtonActivity();
  // The manager keeps one last activity for all devices; a press on another mouse is treated here
  // as no activity.
  if (activity && activity->deviceID != device_->id()) activity.reset();
  live_->setActivity(activity);
  live_->setVisible(read && takesOver);

  // The spinner stands for a read with no result yet, so an error ends it as well as a successful
  // read.
  reading_->setVisible(!read && !p.error());
  error_->setVisible(p.error().has_value());
  if (p.error()) error_->setMessage(InlineMessage::Kind::error, *p.error());

  details_->setVisible(read);
  rebuildDetails();
}

// Must run after the scope bar has been updated, and compares with rowsScope_, the scope the
// present rows were built for. The scopeChosen flag affects only whether a replacement is
// animated, not whether it happens.
void ButtonsPanel::rebuildRows(bool scopeChosen) {
  const std::vector<ProgrammableControl> shown = panel_->rows();
  std::vector<std::uint16_t> order;
  for (const ProgrammableControl& c : shown) order.push_back(c.controlID);
  // A new scope or another set of controls replaces the whole list; otherwise rows update in place.
  if (order == rowOrder_ && panel_->scope() == rowsScope_) {
    for (const ProgrammableControl& c : shown) rows_.at(c.controlID)->setInputs(panel_->rowInputs(c));
    return;
  }
  // Kept as a function because a cross-fade has to photograph the old rows before it runs, while
  // the plain path calls it directly.
  const auto replace = [&] {
    while (QLayoutItem* item = rowsLayout_->takeAt(0)) {
      if (QWidget* w = item->widget()) {
        // Deletion is deferred because a row may still be running one of its own handlers. Hiding
        // it now keeps it from showing beside the new rows until then.
        w->hide();
        w->deleteLater();
      }
      delete item;
    }
    // Drops the old pointers before the event loop deletes their widgets. rowsScope_ is updated
    // along with them so that the next refresh takes the in-place path.
    rows_.clear();
    rowOrder_ = order;
    rowsScope_ = panel_->scope();
    for (std::size_t i = 0; i < shown.size(); ++i) {
      // Copied because the callbacks outlive this call and the local list it comes from.
      const ProgrammableControl c = shown[i];
      ButtonRow::Callbacks callbacks{
          .choose =
              [this, c](const ButtonChoice& choice) {
                start([choice, c](std::shared_ptr<ButtonsPanelModel> p) { return p->apply(choice, c); });
              },
          .gestures =
              [this, c](const GestureMap& g) {
                start([g, c](std::shared_ptr<ButtonsPanelModel> p) {
                  return p->assign(ButtonAssignment::gestures(g), c);
                });
              },
          .giveBack =
              [this, c] {
                start([c](std::shared_ptr<ButtonsPanelModel> p) { return p->assign(std::nullopt, c); });
              },
      };
      auto* row = new ButtonRow(model_, directory_, panel_->rowInputs(c), std::move(callbacks));
      rows_[c.controlID] = row;
      rowsLayout_->addWidget(row);
      // Dividers go between rows only: three rows get two.
      if (i + 1 < shown.size()) rowsLayout_->addWidget(new Divider(Qt::Horizontal));
    }
    // Takes the room a shorter list leaves while the box shrinks to it.
    rowsLayout_->addStretch(1);
  };
  std::optional<Motion::Curve> motion;
  // A fade needs a picked scope that differs from that of the present rows, and a box on screen.
  // The comparison must come before replace(), which overwrites rowsScope_.
  if (scopeChosen && panel_->scope() != rowsScope_ && rowsBox_->isVisible() && !Motion::instant()) {
    motion = AppScopeBar::scopeMotion(Zor::reduceMotion());
  }
  if (motion) {
    crossFadeRows(*motion, replace);
  } else {
    replace();
  }
}

// Lays a picture of the old rows over the new ones and fades one out while the other fades in. The
// steps depend on their order: measure and photograph, replace, size the box, then animate.
void ButtonsPanel::crossFadeRows(const Motion::Curve& curve, const std::function<void()>& replace) {
  // A fade still running is cut short: the rows as they look now fade out from where they are.
  const double shown = rowsFade_->isEnabled() ? rowsFade_->opacity() : 1;
  // Deleting the picture also deletes its animation, whose finished handler then never runs. The
  // steps below therefore reset the effect and the minimum height themselves. Deleting null does
  // nothing.
  delete rowsGhost_.data();
  // Switched off so that the picture is taken at full strength. The earlier opacity is applied
  // later by the picture's own effect; left on, a value of 0.4 would count twice and give 0.16.
  rowsFade_->setEnabled(false);
  const QSize oldSize = rowsBox_->size();
  const qreal ratio = rowsBox_->devicePixelRatioF();
  // Sized in device pixels to stay sharp: a box of 300 by 200 at ratio 2 needs 600 by 400, and
  // setting the ratio keeps its logical size at 300 by 200.
  QPixmap picture(oldSize * ratio);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  rowsBox_->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);

  replace();

  // A shorter list closes up with the fade, cutting the old picture off at the box's foot; a longer
  // one takes its room at once.
  const int newHeight = rowsLayout_->hasHeightForWidth() ? rowsLayout_->heightForWidth(oldSize.width())
                                                         : rowsLayout_->sizeHint().height();
  const int oldHeight = oldSize.height();
  const bool shrinks = newHeight < oldHeight;
  // Holding the old height stops the layout from snapping to the shorter list. The 0 in the other
  // case also clears a minimum left by a fade that was cut short.
  rowsBox_->setMinimumHeight(shrinks ? oldHeight : 0);

  // Made a sibling of the box and not its child, so that rowsFade_ does not dim the picture too.
  // Position and geometry then share the parent's coordinates.
  auto* ghost = new QLabel(rowsBox_->parentWidget());
  ghost->setPixmap(picture);
  ghost->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ghost->setGeometry(QRect(rowsBox_->pos(), oldSize));
  // Clicks pass through to the new rows while the picture still covers them.
  ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* ghostFade = new QGraphicsOpacityEffect(ghost);
  ghostFade->setOpacity(shown);
  ghost->setGraphicsEffect(ghostFade);
  ghost->show();
  ghost->raise();
  rowsGhost_ = ghost;
  // Set to 0 before the effect is enabled, so the new rows never appear at full strength ahead of
  // the fade.
  rowsFade_->setOpacity(0);
  rowsFade_->setEnabled(true);

  // A child of the picture, so the two end together when the picture is deleted.
  auto* animation = new QVariantAnimation(ghost);
  const double duration = curve.duration();
  animation->setDuration(int(std::ceil(duration * 1000)));
  // The animated value is the elapsed time in seconds, advancing evenly; the curve alone shapes
  // the motion. A curve of 0.25 seconds runs for 250 milliseconds.
  animation->setStartValue(0.0);
  animation->setEndValue(duration);
  connect(animation, &QVariantAnimation::valueChanged, ghost,
          [this, ghost, ghostFade, curve, shown, shrinks, oldHeight, newHeight](const QVariant& t) {
            // Clamped because a curve may overshoot, while opacity and height must stay between
            // their end values. With shown at 0.4 and progress at 0.25, the picture is at 0.3 and
            // the rows at 0.25.
            const double progress = std::clamp(curve.at(t.toDouble()), 0.0, 1.0);
            ghostFade->setOpacity(shown * (1 - progress));
            rowsFade_->setOpacity(progress);
            // The parts above the rows (the scope note) come and go with the scope.
            ghost->move(rowsBox_->pos());
            if (shrinks) {
              // From 400 to 250, half the progress gives 325. The picture shrinks with the box so
              // that it does not hang over what lies below.
              const int height = int(std::lround(oldHeight + (newHeight - oldHeight) * progress));
              rowsBox_->setMinimumHeight(height);
              ghost->resize(ghost->width(), height);
            }
          });
  connect(animation, &QVariantAnimation::finished, ghost, [this, ghost] {
    // Ends the off-screen rendering and gives the box's height back to its layout.
    rowsFade_->setEnabled(false);
    rowsBox_->setMinimumHeight(0);
    rowsGhost_ = nullptr;
    ghost->hide();
    // Deferred because the animation now sending this signal belongs to the picture; deleting it
    // here would destroy the sender in the middle of its signal.
    ghost->deleteLater();
  });
  animation->start();
}

void ButtonsPanel::rebuildDetails() {
  const std::vector<ProgrammableControl> all =
      panel_->controls().value_or(std::vector<ProgrammableControl>{});
  // Skips the rebuild when the controls are unchanged. The count check lets the first call through
  // even with no controls, when both lists are empty and equal, so that the note still gets built.
  if (all == detailed_ && detailsContent_->layout()->count() > 0) return;
  detailed_ = all;
  // The cast holds because build() gives this widget a QVBoxLayout.
  auto* content = static_cast<QVBoxLayout*>(detailsContent_->layout());
  while (QLayoutItem* item = content->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  QFont mono = Zor::number(Zor::font(Zor::TextStyle::caption).pixelSize());
  for (const ProgrammableControl& c : all) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new ZorLabel(c.name, Zor::font(Zor::TextStyle::callout)), 1);
    row->addWidget(new ZorLabel(detailLine(c), mono, Zor::secondary));
    content->addWidget(line);
  }
  auto* note =
      new ZorLabel(tr("HID++ 2.0 feature 0x1B04 (reprogrammable controls). A button can only take the "
                      "function of buttons in the groups its mask allows."),
                   Zor::font(Zor::TextStyle::caption), Zor::tertiary);
  note->setWordWrap(true);
  note->setContentsMargins(0, 4, 0, 0);
  content->addWidget(note);
}

void ButtonsPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous events come from the window system, such as restoring a minimised window, and do
  // not count as a new appearance of the page.
  if (event->spontaneous()) return;
  // Each appearance reads the controls once. The read is not stopped when the page goes: a stopped
  // read would be recorded as the device's failure.
  start([](std::shared_ptr<ButtonsPanelModel> p) { return p->load(); });
  // Starts the loop only if none is running, so repeated show events do not leave two of them
  // refreshing the same model.
  if (!status_.isValid() || status_.isCancelled() || status_.isFinished()) {
    auto panel = panel_;
    // Taken as a local reference so that the task need not capture the panel. The clock itself
    // must outlive the task.
    Clock& clock = clock_;
    status_ = spawn([panel, &clock](std::stop_token token) { return panel->runStatusRefresh(clock, token); });
  }
}

void ButtonsPanel::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (event->spontaneous()) return;
  // Minimising the window does not get this far, so the loop goes on then; it ends when the page
  // is hidden from inside the application, and showEvent() starts a new one.
  status_.cancel();
}

}  // namespace zor
