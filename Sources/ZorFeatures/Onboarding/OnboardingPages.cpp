/*
 * Builds the pages of the onboarding flow and the cards they are made of; makeOnboardingPage turns
 * a step into its page. The pages on devices, permissions and conflicts build their fixed widgets
 * once, then call refresh, which rereads the model and is run again through a DeferredRefresh when
 * the model signals a change. The permissions page also polls while it is on screen, because a
 * grant is made outside the app, and its coroutines hold QPointers and check them again after each
 * wait. Cards animate through moveValue, which swaps in a new Motion::Value whenever the target
 * changes. Small painted widgets at the top, such as tiles and the pill's grow effect, are private
 * to these pages.
 */
#include "ZorFeatures/Onboarding/OnboardingPages.h"

#include <QCoreApplication>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Design/ZorScrollBars.h"
#include "ZorFeatures/MenuBar/MenuBarLabel.h"
#include "ZorFeatures/Overview/PermissionPresentation.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

namespace {

using namespace zor::literals;

// Looks the text up at run time in the "Zorvane" context. A string that arrives here through a
// variable has to be marked with QT_TRANSLATE_NOOP in that same context where it is written, or
// the extraction tool does not find it.
QString translated(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// Shared by the border, the tile tint and the pill of a permission card, so one change of state
// moves all three alike.
constexpr Motion::Curve cardMotion = Motion::Curve::spring(0.25, 0.85);

ZorLabel* wrapping(const QString& text, const QFont& font, DynamicColor color, QWidget* parent) {
  auto* label = new ZorLabel(text, font, color, parent);
  label->setWordWrap(true);
  return label;
}

// A symbol centred on a rounded tile.
class SymbolTile final : public QWidget {
 public:
  SymbolTile(QString symbol, int side, qreal radius, qreal symbolSize, DynamicColor fill, DynamicColor color,
             QWidget* parent)
      : QWidget(parent),
        symbol_(std::move(symbol)),
        radius_(radius),
        size_(symbolSize),
        fill_(fill),
        color_(color) {
    // The size is fixed because nothing here gives a size hint; a layout could otherwise squeeze
    // the tile to nothing.
    setFixedSize(side, side);
  }
  void setColor(DynamicColor color) {
    color_ = color;
    update();
  }
  // Draws the symbol `amount` (0 … 1) of the way from its colour to `towards`.
  void setTint(DynamicColor towards, double amount) {
    // The base colour stays in color_, so an amount of 0 brings it back exactly and the caller
    // need not remember it.
    tint_ = towards;
    tintAmount_ = amount;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Paint::fillRounded(p, QRectF(rect()), radius_, fill_.resolve(this));
    // The symbol's box is worked out from its point size and centred by halving what is left: a
    // box of 20 in a tile of 34 starts at 7.
    const qreal side = Symbols::boxFor(size_);
    Symbols::paint(p, QRectF((width() - side) / 2, (height() - side) / 2, side, side), symbol_,
                   blendColors(color_.resolve(this), tint_.resolve(this), tintAmount_));
  }

 private:
  QString symbol_;
  qreal radius_;
  qreal size_;
  DynamicColor fill_;
  DynamicColor color_;
  DynamicColor tint_;
  double tintAmount_ = 0;
};

// Draws its widget scaled about the widget's centre and faded, by one amount: 0 is gone, 1 as is.
class GrowEffect final : public QGraphicsEffect {
 public:
  explicit GrowEffect(QObject* parent) : QGraphicsEffect(parent) {}
  void setAmount(double amount) {
    amount_ = amount;
    update();
  }

 protected:
  // Works on a picture of the finished widget, so layout and the widget's own painting know
  // nothing of the scaling. It runs while the effect is enabled; a disabled effect leaves the
  // widget to paint directly.
  void draw(QPainter* painter) override {
    QPoint offset;
    // The offset is where the picture's top left corner lies in the widget's coordinates; drawing
    // at 0, 0 instead could shift it.
    const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset);
    const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
    // A scale of exactly 0 would give a matrix that cannot be inverted. The tiny floor avoids
    // that, and at that moment the opacity is 0 anyway.
    const qreal scale = std::max(amount_, 0.00001);
    painter->save();
    // Opacity is clamped but scale has no upper limit, so an amount of 1.05 draws the widget 5 %
    // larger at full opacity. Multiplying keeps any opacity the painter already had.
    painter->setOpacity(painter->opacity() * std::clamp(amount_, 0.0, 1.0));
    // Moving to the centre, scaling and moving back keeps the centre in place. With the centre at
    // x = 40 and a scale of 0.5, a point at x = 60 lands at 50.
    painter->translate(centre);
    painter->scale(scale, scale);
    painter->translate(-centre);
    painter->drawPixmap(offset, picture);
    painter->restore();
  }

 private:
  double amount_ = 1;
};

// A rounded card in the surface colour with a border.
class RoundedBox : public QWidget {
 public:
  RoundedBox(qreal radius, QWidget* parent) : QWidget(parent), radius_(radius) {}
  void setBorder(DynamicColor border) {
    border_ = border;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Paint::fillRounded(p, QRectF(rect()), radius_, Zor::surface.resolve(this));
    // No border is stroked until setBorder has given a colour.
    if (border_) Paint::strokeRoundedInside(p, QRectF(rect()), radius_, border_->resolve(this));
  }

 private:
  qreal radius_;
  std::optional<DynamicColor> border_;
};

// The logo as a template in ink, at 52 points, pixels kept sharp.
class BigLogo final : public QWidget {
 public:
  explicit BigLogo(QWidget* parent) : QWidget(parent) { setFixedSize(52, 52); }

 protected:
  void paintEvent(QPaintEvent*) override {
    const auto& logo = MenuBarLabel::logo();
    // Without a logo the widget stays blank but still takes its 52 points, which is why
    // WelcomePage checks for the logo before adding one.
    if (!logo) return;
    // The SmoothPixmapTransform hint is left off on purpose of sharpness: scaling then repeats
    // whole pixels instead of blurring them.
    QPainter p(this);
    p.drawImage(QRectF(rect()), MenuBarLabel::tinted(*logo, Zor::ink.resolve(this)));
  }
};

// Asks the system for a permission and, if the answer is anything but granted, opens the matching
// settings and then runs the callback. Parameters are taken by value so that they live in the
// coroutine's frame for as long as it is suspended.
Task<void> requestPermissionTask(QPointer<AppModel> model, ConnectionRequirement requirement,
                                 std::function<void()> notGranted) {
  if (!model) co_return;
  const PermissionStatus status = co_await model->manager().requestPermission(requirement);
  // The model may have been destroyed while the request was pending, so the pointer is checked
  // again before it is used.
  if (!model || status == PermissionStatus::granted) co_return;
  model->services().openSystemSettings(requirement);
  notGranted();
}

}  // namespace

// Sends a value to a target, replacing the object when the target changes. `value` may be null, in
// which case the new one starts at the target and there is nothing to animate. `follow` is
// connected when a new object is made, so a call with an unchanged target does not attach it.
void moveValue(std::unique_ptr<Motion::Value>& value, QWidget* owner, double target, const Motion::Curve& curve,
               bool moves, const std::function<void(double)>& follow) {
  // Already at or on its way to this target: a running animation goes on undisturbed, so repeated
  // refreshes do not restart it. Without motion it jumps to the end instead.
  if (value && value->target() == target) {
    if (!moves) value->setImmediately(target);
    return;
  }
  // Starts from where the old value is now, which keeps a change in mid-flight smooth: a value at
  // 0.4 on its way to 1 that is sent to 0 runs from 0.4 down.
  auto fresh = std::make_unique<Motion::Value>(owner, value ? value->value() : target);
  // Connected before the animation starts so that no step is missed. Replacing the old value below
  // destroys it and its connections, so two values cannot drive the same widget.
  if (follow) QObject::connect(fresh.get(), &Motion::Value::changed, owner, follow);
  value = std::move(fresh);
  if (moves) {
    value->animateTo(target, curve);
  } else {
    value->setImmediately(target);
  }
}

// Mixes each channel, alpha included, in a straight line: 0.2 towards 0.6 by 0.25 gives 0.3. The
// amount is clamped first, since a spring may run past its target and QColor::fromRgbF expects
// channels within range.
QColor blendColors(const QColor& from, const QColor& to, double amount) {
  const float t = float(std::clamp(amount, 0.0, 1.0));
  const auto mix = [t](float a, float b) { return a + (b - a) * t; };
  return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                          mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

// --- shared blocks ----------------------------------------------------------------------------------

PageHeader::PageHeader(const QString& symbol, const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  // The gap below the header is part of the header, because the pages that use it set their own
  // layout spacing to 0.
  column->setContentsMargins(0, 0, 0, 20);
  column->setSpacing(8);
  column->addWidget(new SymbolTile(symbol, 44, 12, 22, Zor::ink, Zor::onInk, this));
  title_ = wrapping(title, Zor::system(24, QFont::DemiBold), Zor::primary, this);
  subtitle_ = wrapping(subtitle, Zor::font(Zor::TextStyle::body), Zor::secondary, this);
  column->addWidget(title_);
  column->addWidget(subtitle_);
}

QWidget* bulletRow(const QString& symbol, const QString& text, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);
  auto* icon = new SymbolView(symbol, 13, Zor::secondary, row);
  // A common frame width makes the texts of stacked rows start at the same x, however wide each
  // symbol is.
  icon->setFrameWidth(22);
  layout->addWidget(icon, 0, Qt::AlignTop);
  layout->addWidget(wrapping(text, Zor::font(Zor::TextStyle::body), Zor::primary, row), 1);
  return row;
}

// --- WelcomePage ------------------------------------------------------------------------------------

WelcomePage::WelcomePage(AppModel&, QWidget* parent) : QWidget(parent) {
  // Nothing on this page depends on the model, so it is built once and has no refresh.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(20);
  auto* heading = new QHBoxLayout();
  heading->setSpacing(14);
  // With no logo the names move to the left edge instead of leaving a gap.
  if (MenuBarLabel::logo()) heading->addWidget(new BigLogo(this));
  auto* names = new QVBoxLayout();
  names->setSpacing(2);
  names->addWidget(
      new ZorLabel(translated("Welcome to"), Zor::font(Zor::TextStyle::title3), Zor::secondary, this));
  names->addWidget(
      new ZorLabel(QStringLiteral("Zorvane"), Zor::system(30, QFont::DemiBold), Zor::primary, this));
  heading->addLayout(names, 1);
  column->addLayout(heading);
  column->addWidget(
      wrapping(translated("Your mouse, keyboard and headphones in one place: battery, sensitivity, "
                          "buttons, noise control and an equalizer for the whole Mac. No vendor apps "
                          "needed for the devices Zorvane supports."),
               Zor::font(Zor::TextStyle::title3), Zor::primary, this));
  auto* bullets = new QVBoxLayout();
  bullets->setSpacing(10);
  bullets->addWidget(
      bulletRow("battery.75percent"_sym,
                translated("Battery of every device, read from the device itself when possible."), this));
  bullets->addWidget(
      bulletRow("cursorarrow.click.2"_sym,
                translated("Mouse buttons, gestures and sensitivity. Whatever is saved in the mouse is "
                           "confirmed by reading it back."),
                this));
  bullets->addWidget(
      bulletRow("headphones"_sym,
                translated("Noise control and equalizer for headphones, plus a system equalizer."), this));
  bullets->addWidget(
      bulletRow("lock.shield"_sym,
                translated("Nothing is sent to a device Zorvane cannot identify. No account, no internet "
                           "connection."),
                this));
  column->addLayout(bullets);
  column->addWidget(new ZorLabel(translated("The next steps take about a minute."),
                                 Zor::font(Zor::TextStyle::callout), Zor::tertiary, this));
  // Takes the spare height, so the content stays at the top of a tall window.
  column->addStretch();
}

// --- DevicesPage ------------------------------------------------------------------------------------

DevicesPage::DevicesPage(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(
      new PageHeader("dot.radiowaves.left.and.right"_sym, translated("Devices found"),
                     translated("What this Mac reports right now. Supported devices stay listed while "
                                "they are off."),
                     this));
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  auto* inner = new QWidget(scroll);
  inner->setAutoFillBackground(false);
  list_ = new QVBoxLayout(inner);
  list_->setContentsMargins(0, 0, 0, 0);
  list_->setSpacing(6);
  // This stretch has to remain the last item: it keeps a short list at the top, and refresh counts
  // on it when it inserts rows.
  list_->addStretch();
  scroll->setWidget(inner);
  // setWidget fills the content with the palette; the page's canvas shows through instead.
  inner->setAutoFillBackground(false);
  useZorScrollBars(scroll);
  scroller_ = scroll;
  column->addWidget(scroller_, 1);
  note_ =
      wrapping(translated("“Identified only” means Zorvane shows what macOS reports but does not know the "
                          "device's own protocol yet, so it sends nothing to it."),
               Zor::font(Zor::TextStyle::caption), Zor::tertiary, this);
  column->addSpacing(10);
  column->addWidget(note_);
  empty_ = wrapping(translated("Nothing yet. Connect a mouse, keyboard or headphones by cable, receiver or "
                               "Bluetooth; they appear here by themselves."),
                    Zor::font(Zor::TextStyle::body), Zor::secondary, this);
  column->addWidget(empty_);
  // Matters when the list is hidden: the empty text then stays under the header instead of
  // spreading over the page.
  column->addStretch();
  // A change in the model is passed on to refresh by the DeferredRefresh, while the first fill is
  // made directly so that the page is complete when the constructor returns. That call has to come
  // last, as refresh uses the list, the note and the empty text.
  deferred_ = new DeferredRefresh(this, [this] { refresh(); });
  connect(&model_, &AppModel::devicesChanged, deferred_, &DeferredRefresh::schedule);
  refresh();
}

// Throws all rows away and builds them anew, so a row holds no state worth keeping and pointers to
// rows are invalid after a refresh.
void DevicesPage::refresh() {
  // Deleting a widget also takes it out of its layout and deletes its children, so the list is
  // left with just its stretch.
  for (QWidget* row : rows_) delete row;
  rows_.clear();
  const DeviceList devices = model_.homeDevices();
  for (const auto& device : devices) {
    // The row's parent is the scrolled content widget, not the page; it must be inside the scroll
    // area to move with it.
    auto* row = new RoundedBox(10, list_->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(12);
    layout->addWidget(new DeviceArtwork(*device, model_.settings(), 40, false, true, row));
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* name = new ZorLabel(device->displayName(), Zor::font(Zor::TextStyle::callout, QFont::Medium),
                              Zor::primary, row);
    name->setObjectName(QStringLiteral("name"));
    texts->addWidget(name);
    auto* detail = new ZorLabel(
        device->isConnected() ? displayName(device->displayTransport()) : translated("Not connected"),
        Zor::font(Zor::TextStyle::caption), Zor::secondary, row);
    detail->setObjectName(QStringLiteral("detail"));
    texts->addWidget(detail);
    layout->addLayout(texts, 1);
    // The pill tells whether the device can be controlled, regardless of its connection. A
    // supported mouse that is off reads "Not connected" beside "Configurable".
    auto* pill = device->isControllable()
                     ? new StatusPill(translated("Configurable"), Zor::success, "checkmark"_sym, row)
                     : new StatusPill(translated("Identified only"), Zor::secondary, std::nullopt, row);
    layout->addWidget(pill);
    // Inserts ahead of the closing stretch, which keeps the model's order: with two rows in place
    // the count is 3 and the third row goes to index 2.
    list_->insertWidget(list_->count() - 1, row);
    rows_.push_back(row);
  }
  // The list with its note and the empty text replace each other, so exactly one of the two sides
  // is meant to show.
  const bool empty = rows_.empty();
  scroller_->setVisible(!empty);
  note_->setVisible(!empty);
  empty_->setVisible(empty);
}

// --- DonePage ---------------------------------------------------------------------------------------

DonePage::DonePage(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(new PageHeader("checkmark"_sym, translated("All set"),
                                  translated("A few things that help day to day."), this));
  // Kept as a member because change() adds its error message at the end of this column, directly
  // below the card.
  column_ = new QVBoxLayout();
  column_->setSpacing(12);
  column_->addWidget(
      bulletRow("menubar.rectangle"_sym,
                translated("The icon in the menu bar shows battery and noise control without opening the "
                           "window."),
                this));
  column_->addWidget(
      bulletRow("hand.tap"_sym,
                translated("Click a device card to change its settings. Buttons, gestures and sensitivity "
                           "are under its sections."),
                this));
  column_->addWidget(
      bulletRow("gearshape"_sym,
                translated("Settings (⌘,) has the language, permissions and an activity log you can copy "
                           "when asking for help."),
                this));
  auto* card = new RoundedBox(12, this);
  auto* cardLayout = new QHBoxLayout(card);
  cardLayout->setContentsMargins(12, 12, 12, 12);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(2);
  texts->addWidget(
      new ZorLabel(translated("Open at login"), Zor::font(Zor::TextStyle::body), Zor::primary, card));
  texts->addWidget(
      wrapping(translated("Keeps battery alerts and mouse buttons working after you restart the Mac."),
               Zor::font(Zor::TextStyle::caption), Zor::secondary, card));
  cardLayout->addLayout(texts, 1);
  switch_ = new ZorSwitch(translated("Open at login"), false, card);
  switch_->setCheckable(true);
  cardLayout->addWidget(switch_, 0, Qt::AlignVCenter);
  column_->addSpacing(6);
  column_->addWidget(card);
  outer->addLayout(column_);
  outer->addStretch();
  // From here on each toggle of the switch reaches change(), including those made by
  // showLoginItem, which therefore raises showing_ around its own.
  connect(switch_, &QAbstractButton::toggled, this, &DonePage::change);
  showLoginItem();
}

// The login item can be changed outside the app while this page is hidden, so its state is read
// again at each show.
void DonePage::showEvent(QShowEvent*) {
  showLoginItem();
}

// Copies the system's state into the switch. setChecked emits toggled when the state differs;
// showing_ marks that signal as the page's own so that it is not written back to the system.
void DonePage::showLoginItem() {
  showing_ = true;
  switch_->setChecked(model_.services().launchAtLoginEnabled());
  showing_ = false;
}

void DonePage::change(bool on) {
  // Also keeps an error on screen. If turning on is refused, showLoginItem below sets the switch
  // back to off, which calls this method again; returning here leaves the new message alone.
  if (showing_) return;
  std::optional<QString> failure;
  try {
    model_.services().setLaunchAtLogin(on);
  } catch (...) {
    // std::current_exception is valid inside the handler, so the text is taken here and shown
    // after it.
    failure = DeviceManager::messageOf(std::current_exception());
  }
  // A message belongs to the last attempt: it goes before the new result is known to the user, and
  // deleting null on the first attempt does nothing.
  delete error_;
  error_ = nullptr;
  if (failure) {
    error_ = new InlineMessage(InlineMessage::Kind::error, *failure, this);
    column_->addWidget(error_);
  }
  // The switch shows what the system has now, also after a refusal.
  showLoginItem();
}

// --- PermissionCard ---------------------------------------------------------------------------------

PermissionCard::PermissionCard(const QString& symbol, const QString& title, QWidget* parent)
    : QWidget(parent),
      needed_(std::make_unique<Motion::Value>(this, 0)),
      allowedTint_(std::make_unique<Motion::Value>(this, 0)),
      pillIn_(std::make_unique<Motion::Value>(this, 1)) {
  // The values start as a card that is neither needed nor allowed, with the pill at full size,
  // which is the state set() compares its first targets with.
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(12);
  auto* tile = new SymbolTile(symbol, 34, 9, 17, Zor::raised, Zor::ink, this);
  row->addWidget(tile, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(2);
  texts->addWidget(
      new ZorLabel(title, Zor::font(Zor::TextStyle::callout, QFont::Medium), Zor::primary, this));
  reason_ = wrapping(QString(), Zor::font(Zor::TextStyle::caption), Zor::secondary, this);
  texts->addWidget(reason_);
  row->addLayout(texts, 1);
  row->addSpacing(8);
  allow_ = new ZorButton(translated("Allow"), false, this);
  pill_ = new StatusPill(QString(), Zor::secondary, std::nullopt, this);
  row->addWidget(allow_, 0, Qt::AlignVCenter);
  row->addWidget(pill_, 0, Qt::AlignVCenter);
  connect(allow_, &QAbstractButton::clicked, this, &PermissionCard::allowPressed);
  tile_ = tile;
  // The pill owns the effect once it is set. It stays off except while the pill grows in, and
  // set() relies on it being a GrowEffect.
  auto* grow = new GrowEffect(pill_);
  grow->setEnabled(false);
  pill_->setGraphicsEffect(grow);
}

// Brings the card to a state. "Needed" has a prominent button and a warning border, "optional" a
// plain button, while "allowed" and "later" show a pill instead. May be called repeatedly with the
// same state, as each refresh does, without replaying the animations.
void PermissionCard::set(const QString& reason, PermissionCardState state, bool hasAction) {
  // Changes on screen move; a card not yet shown starts as it is.
  const bool moves = isVisible();
  // Has to be worked out before state_ is overwritten, as it compares the old state with the new
  // one.
  const bool nowAllowed = state == PermissionCardState::allowed && state_ != PermissionCardState::allowed;
  state_ = state;
  reason_->setText(reason);
  // A card without an action shows no button even when its state would call for one.
  const bool asks =
      (state == PermissionCardState::needed || state == PermissionCardState::optional) && hasAction;
  allow_->setVisible(asks);
  allow_->setProminent(state == PermissionCardState::needed);
  pill_->setVisible(state == PermissionCardState::allowed || state == PermissionCardState::later);
  if (state == PermissionCardState::allowed) {
    pill_->setText(translated("Allowed"));
    pill_->setColor(Zor::success);
    pill_->setSymbol("checkmark"_sym);
  } else {
    pill_->setText(translated("When needed"));
    pill_->setColor(Zor::secondary);
    pill_->setSymbol(std::nullopt);
  }
  // paintEvent reads this value to choose the border's colour between the hairline and the
  // warning.
  moveValue(needed_, this, state == PermissionCardState::needed ? 1 : 0, cardMotion, moves);
  // tile_ is set once, in the constructor, to a SymbolTile, which is what makes this cast valid.
  auto* tile = static_cast<SymbolTile*>(tile_);
  moveValue(allowedTint_, this, state == PermissionCardState::allowed ? 1 : 0, cardMotion, moves,
            [tile](double amount) { tile->setTint(Zor::success, amount); });
  if (nowAllowed && moves) {
    // "Allowed" grows in from nothing about its centre.
    auto* grow = static_cast<GrowEffect*>(pill_->graphicsEffect());
    // Captures the effect itself, which lives as long as the pill keeps it.
    const auto follow = [grow](double amount) {
      grow->setAmount(amount);
      // Settled: no effect, so the pill paints (and renders) directly.
      grow->setEnabled(amount != 1);
    };
    // Set back to 0 first, because the resting value already has the target 1 and moveValue would
    // return without animating.
    pillIn_ = std::make_unique<Motion::Value>(this, 0);
    // Applied at once so that the pill does not appear at full size for a frame before the first
    // step arrives.
    follow(0);
    moveValue(pillIn_, this, 1, cardMotion, true, follow);
  } else if (state != PermissionCardState::allowed && pillIn_->value() != 1) {
    // The permission was withdrawn while the pill was still growing. Replacing the value stops the
    // old animation and its follow callback, and turning the effect off lets a "When needed" pill
    // show at full size.
    pillIn_ = std::make_unique<Motion::Value>(this, 1);
    pill_->graphicsEffect()->setEnabled(false);
  }
  update();
}

void PermissionCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  Paint::fillRounded(p, QRectF(rect()), 12, Zor::surface.resolve(this));
  // At 0 this is the plain hairline and at 1 the half-opaque warning colour; in between the border
  // fades from one to the other.
  Paint::strokeRoundedInside(p, QRectF(rect()), 12,
                             blendColors(Zor::hairline.resolve(this), Zor::warning.opacity(0.5f).resolve(this),
                                         needed_->value()));
}

// --- PermissionsPage --------------------------------------------------------------------------------

PermissionsPage::PermissionsPage(AppModel& model, Clock& clock, QWidget* parent)
    : QWidget(parent), model_(model), clock_(clock) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(
      new PageHeader("lock.shield"_sym, translated("Permissions"),
                     translated("macOS asks for each one separately. Allow only what you will use; you can "
                                "change it any time in the desktop's settings and the udev rule."),
                     this));
  auto* cards = new QVBoxLayout();
  cards->setSpacing(8);
  input_ = new PermissionCard("keyboard"_sym, translated("Input Monitoring"), this);
  cards->addWidget(input_);
  relaunch_ = new QWidget(this);
  auto* relaunchLayout = new QHBoxLayout(relaunch_);
  relaunchLayout->setContentsMargins(4, 0, 4, 0);
  relaunchLayout->addWidget(
      new InlineMessage(InlineMessage::Kind::info,
                        translated("After installing the udev rule, it takes effect when the app reopens."),
                        relaunch_),
      1);
  auto* reopen = new ZorButton(translated("Quit & Reopen"), false, relaunch_);
  relaunchLayout->addWidget(reopen);
  connect(reopen, &QAbstractButton::clicked, this, [this] { model_.services().relaunch(); });
  cards->addWidget(relaunch_);
  bluetooth_ = new PermissionCard("dot.radiowaves.left.and.right"_sym, translated("Bluetooth"), this);
  cards->addWidget(bluetooth_);
  accessibility_ = new PermissionCard("accessibility"_sym, translated("Accessibility"), this);
  cards->addWidget(accessibility_);
  audio_ = new PermissionCard("waveform"_sym, translated("System Audio Recording"), this);
  cards->addWidget(audio_);
  outer->addLayout(cards);
  outer->addStretch();

  // The tasks started below can outlast the page or the model, so they get guarded pointers
  // instead of `this`.
  const QPointer<PermissionsPage> self(this);
  const QPointer<AppModel> m(&model_);
  connect(input_, &PermissionCard::allowPressed, this, [self, m] {
    // The lambda is a plain function that calls a static coroutine. The pointers are copied into
    // the coroutine's own parameters, so it does not depend on the lambda's captures once it is
    // suspended.
    spawn([self, m](std::stop_token) { return request(self, m, ConnectionRequirement::inputMonitoring); });
  });
  connect(bluetooth_, &PermissionCard::allowPressed, this, [self, m] {
    spawn([self, m](std::stop_token) { return request(self, m, ConnectionRequirement::bluetooth); });
  });
  // Accessibility does not go through the manager's permission request, so it has a handler of its
  // own. The audio card has no handler, as it offers no button.
  connect(accessibility_, &PermissionCard::allowPressed, this, &PermissionsPage::requestAccessibility);

  deferred_ = new DeferredRefresh(this, [this] { refresh(); });
  connect(&model_, &AppModel::devicesChanged, deferred_, &DeferredRefresh::schedule);
  connect(&model_.manager(), &DeviceManager::changed, deferred_, &DeferredRefresh::schedule);
  refresh();
}

PermissionsPage::~PermissionsPage() {
  // Covers a page destroyed while it is still polling; the poll also sees its QPointer go null.
  if (polling_) polling_->cancel();
}

// Recomputes all four cards from the manager's devices and permissions and from what the last poll
// found. It reads state without asking the system for anything, so it can run as often as needed.
void PermissionsPage::refresh() {
  const auto& devices = model_.manager().devices();
  const auto& permissions = model_.manager().permissions();
  // `generic` is still the source text here: it is marked at the call and translated on each
  // refresh.
  const auto card = [&](PermissionCard* view, ConnectionRequirement requirement, const char* generic) {
    const DeviceList needing = devicesNeeding(devices, requirement);
    view->set(permissionReason(needing, translated(generic)),
              permissionCardState(permissions, requirement, needing), true);
  };
  card(input_, ConnectionRequirement::inputMonitoring,
       QT_TRANSLATE_NOOP("Zorvane",
                         "To change settings of mice and keyboards (for example Logitech). Only the "
                         "device's settings channel is read, never what you type."));
  card(bluetooth_, ConnectionRequirement::bluetooth,
       QT_TRANSLATE_NOOP("Zorvane", "To talk to Bluetooth headphones (for example Sony)."));
  // This state comes from accessibilityAllowed_, which pollOnce updates, and not from the
  // permissions map. The card is never shown as needed, just optional or allowed.
  accessibility_->set(
      translated("Only for Mac actions on mouse buttons (switching desktops, screenshots, shortcuts)."),
      accessibilityAllowed_ ? PermissionCardState::allowed : PermissionCardState::optional, true);
  audio_->set(
      translated("Only for the system equalizer. macOS asks the first time you turn it on; the audio is "
                 "processed live and never saved."),
      PermissionCardState::later, false);
  // A permission with no entry in the map counts as not granted.
  const auto it = permissions.find(ConnectionRequirement::inputMonitoring);
  const bool inputGranted = it != permissions.end() && it->second == PermissionStatus::granted;
  // The hint to reopen appears after a request has led to the Input Monitoring settings, and goes
  // away once the permission is granted.
  relaunch_->setVisible(openedInputMonitoring_ && !inputGranted);
}

void PermissionsPage::showEvent(QShowEvent*) {
  // One poll at a time: a further show event while one is held does not start a second.
  if (polling_) return;
  const QPointer<PermissionsPage> self(this);
  polling_ = spawn([self](std::stop_token token) { return poll(self, std::move(token)); });
}

void PermissionsPage::hideEvent(QHideEvent*) {
  if (polling_) polling_->cancel();
  // Clearing the handle is what lets the next showEvent start a new poll.
  polling_.reset();
}

// One round: lets the manager retry waiting devices, reads the accessibility state and refreshes
// the cards. It is static and holds no raw `this`, since the page can be closed during the retry.
Task<void> PermissionsPage::pollOnce(QPointer<PermissionsPage> self) {
  if (!self) co_return;
  // Taken before the wait, because the model cannot be reached through `self` if the page is gone
  // afterwards.
  const QPointer<AppModel> model(&self->model_);
  co_await model->manager().retryWaitingDevices();
  if (!self || !model) co_return;
  // The reference is taken after the last wait and so is not held across a suspension. Without a
  // performer the permission counts as not allowed.
  const auto& performer = model->manager().actionPerformer();
  self->accessibilityAllowed_ = performer && performer->isAllowed();
  self->refresh();
}

// Checks once at once, so the cards are current as soon as the page appears, and then hands over
// to the repeated rounds at pollInterval. Cancelling the token, from hideEvent or the destructor,
// ends it.
Task<void> PermissionsPage::poll(QPointer<PermissionsPage> self, std::stop_token token) {
  if (!self || token.stop_requested()) co_return;
  co_await pollOnce(self);
  // The page may have been hidden or destroyed during the first round; without this check the
  // repeats would start for it anyway.
  if (!self || token.stop_requested()) co_return;
  // Fetched while the page is known to exist. The clock is held by reference and must outlive this
  // task, not just the page.
  Clock& clock = self->clock_;
  co_await runPermissionRetries(
      clock, QPointer<QObject>(self.data()), [self] { return pollOnce(self); }, token, pollInterval);
}

Task<void> PermissionsPage::request(QPointer<PermissionsPage> self, QPointer<AppModel> model,
                                    ConnectionRequirement requirement) {
  co_await requestPermissionTask(model, requirement, [self, requirement] {
    // Reached when the permission was not granted and its settings have been opened. Just Input
    // Monitoring has the hint to reopen, so a Bluetooth request changes nothing here.
    if (!self || requirement != ConnectionRequirement::inputMonitoring) return;
    self->openedInputMonitoring_ = true;
    self->refresh();
  });
}

// The settings open even when there is no performer to ask. The card does not change here; the
// next poll picks up the new state.
void PermissionsPage::requestAccessibility() {
  if (const auto& performer = model_.manager().actionPerformer()) performer->requestAccess();
  model_.services().openAccessibilitySettings();
}

// --- ConflictCard -----------------------------------------------------------------------------------

ConflictCard::ConflictCard(const ConflictPresentation& card, QWidget* parent) : QWidget(parent), card_(card) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(12);
  row->addWidget(new SymbolTile(card_.symbol, 34, 9, 16, Zor::warning.opacity(0.12f), Zor::warning, this), 0,
                 Qt::AlignTop);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(4);
  texts->addWidget(
      wrapping(card_.title, Zor::font(Zor::TextStyle::callout, QFont::Medium), Zor::primary, this));
  texts->addWidget(wrapping(card_.detail, Zor::font(Zor::TextStyle::caption), Zor::secondary, this));
  // The button is created just for a card that has an action. The card itself does nothing on a
  // click but emit actionPressed; the page decides what that opens.
  if (card_.action != ConflictPresentation::Action::none) {
    action_ = new ZorButton(card_.actionTitle, false, this);
    texts->addSpacing(4);
    texts->addWidget(action_, 0, Qt::AlignLeft);
    connect(action_, &QAbstractButton::clicked, this, &ConflictCard::actionPressed);
  }
  row->addLayout(texts, 1);
}

void ConflictCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  Paint::fillRounded(p, QRectF(rect()), 12, Zor::surface.resolve(this));
  Paint::strokeRoundedInside(p, QRectF(rect()), 12, Zor::hairline.resolve(this));
}

// --- ConflictsPage ----------------------------------------------------------------------------------

ConflictsPage::ConflictsPage(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(new PageHeader(
      "exclamationmark.arrow.triangle.2.circlepath"_sym, translated("Things that can get in the way"),
      translated("Other apps and macOS settings that fight over the same buttons or audio. "
                 "Zorvane never changes them for you."),
      this));
  list_ = new QVBoxLayout();
  list_->setSpacing(8);
  outer->addLayout(list_);
  allClear_ = new QWidget(this);
  auto* clear = new QHBoxLayout(allClear_);
  clear->setContentsMargins(0, 8, 0, 0);
  clear->setSpacing(12);
  clear->addWidget(new SymbolView("checkmark.circle.fill"_sym, 17, Zor::success, allClear_));
  clear->addWidget(new ZorLabel(translated("Nothing in the way on this Mac."),
                                Zor::font(Zor::TextStyle::title3), Zor::primary, allClear_),
                   1);
  outer->addWidget(allClear_);
  outer->addStretch();
  // Audio output changes are the one signal that updates this page. Whether Logitech software runs
  // is read again on each refresh but does not trigger one.
  deferred_ = new DeferredRefresh(this, [this] { refresh(); });
  connect(&model_.audio(), &AudioOutputStore::changed, deferred_, &DeferredRefresh::schedule);
  // The clicks taken by macOS are not read yet at this point, so this first pass works with an
  // empty set until showEvent fills it.
  refresh();
}

void ConflictsPage::showEvent(QShowEvent*) {
  // The clicks are read on the first show and then kept for the page's lifetime. The flag is set
  // even when there is no performer, in which case the set stays empty and is not read again.
  if (takenRead_) return;
  takenRead_ = true;
  const auto& performer = model_.manager().actionPerformer();
  taken_ = performer ? performer->clicksTakenByMacOS() : std::set<MouseClick>{};
  refresh();
}

void ConflictsPage::refresh() {
  // The cards are the page's children and leave the layout when deleted, so the new ones fill an
  // empty list in the order conflictCards returns.
  for (ConflictCard* card : cards_) delete card;
  cards_.clear();
  const auto presentations = conflictCards(model_.services().isLogitechSoftwareRunning(), taken_,
                                           thirdPartyAudio(model_.audio().outputs()));
  for (const auto& presentation : presentations) {
    auto* card = new ConflictCard(presentation, this);
    // Other actions have no handler here, so a new kind of action needs its own connection next to
    // this one.
    if (presentation.action == ConflictPresentation::Action::openDesktopAndDock) {
      connect(card, &ConflictCard::actionPressed, this,
              [this] { model_.services().openDesktopAndDockSettings(); });
    }
    list_->addWidget(card);
    cards_.push_back(card);
  }
  // The all-clear row stands in for the list and shows exactly when there are no cards.
  allClear_->setVisible(cards_.empty());
}

// The new page belongs to `parent`. The model, and the clock that just the permissions page takes,
// are passed by reference and must outlive the page.
QWidget* makeOnboardingPage(OnboardingStep step, AppModel& model, Clock& clock, QWidget* parent) {
  switch (step) {
    case OnboardingStep::welcome:
      return new WelcomePage(model, parent);
    case OnboardingStep::devices:
      return new DevicesPage(model, parent);
    case OnboardingStep::permissions:
      return new PermissionsPage(model, clock, parent);
    case OnboardingStep::conflicts:
      return new ConflictsPage(model, parent);
    case OnboardingStep::done:
      // Leaves the switch for the return below, which also gives a value outside the enum a page.
      // With no default case the compiler can warn when a new step is not handled.
      break;
  }
  return new DonePage(model, parent);
}

}  // namespace zor
