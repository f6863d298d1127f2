/*
 * Builds the feedback page: a form that sends a message and a card that opens a donation link,
 * each left out when its link is absent. Changes to the form's inputs end in refresh(), which
 * derives visibility, texts and the Send button from those inputs and state_. send() freezes the
 * input into a submission, runSend() awaits the transfer, and finishSending() moves the state to
 * sent or failed and clears only what went out. Links go through an opener that callers can
 * replace.
 */
#include "ZorFeatures/Settings/FeedbackTab.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Overview/ActivitySpinner.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

using namespace zor::literals;
using Kind = FeedbackSubmission::Kind;

namespace {

// Serves the free functions here. Inside the widget classes an unqualified tr finds the one
// inherited from QObject first, so those texts use a different lookup.
QString tr(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// The switch has no default, so a compiler can point out a kind added without a prompt; the empty
// return covers values outside the enumeration.
QString promptFor(Kind kind) {
  switch (kind) {
    case Kind::bug:
      return tr("What happened, and what did you expect?");
    case Kind::idea:
      return tr("What would you like Zorvane to do?");
    case Kind::review:
      return tr("What do you think of Zorvane?");
    case Kind::other:
      return tr("Your message");
  }
  return {};
}

// The page behind the sections.
class Canvas final : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Zor::canvas.resolve(this));
  }
};

// The message editor: body text on Zor::canvas in a rounded rectangle of radius 8, 6 points in.
class MessageEditor final : public QPlainTextEdit {
 public:
  MessageEditor() {
    setFrameShape(QFrame::NoFrame);
    setFont(Zor::font(Zor::TextStyle::body));
    setMinimumHeight(110);
    setViewportMargins(6, 6, 6, 6);
    // The editor and its viewport must both leave their background unpainted, or they would cover
    // the rounded fill drawn in event().
    setBackgroundVisible(false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // Tab moves on to the next control instead of typing a tab, so the keyboard can leave the
    // editor.
    setTabChangesFocus(true);
    useZorScrollBars(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
  }
  QSize sizeHint() const override { return {QPlainTextEdit::sizeHint().width(), 110}; }

 protected:
  // In a scroll area this handler receives the viewport's paint events; those of the editor itself
  // arrive in event().
  void paintEvent(QPaintEvent* event) override {
    applyTextColors(this);
    applyTextColors(viewport());
    QPlainTextEdit::paintEvent(event);
  }
  // The rounded fill sits on the editor itself, behind the viewport.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      QPainter p(this);
      p.setRenderHint(QPainter::Antialiasing);
      Paint::fillRounded(p, rect(), 8, Zor::canvas.resolve(this));
      Paint::strokeRoundedInside(p, rect(), 8, (hasFocus() ? Zor::ink : Zor::hairline).resolve(this));
      // Returning here keeps the base class from painting its own frame over the fill and border.
      return true;
    }
    return QPlainTextEdit::event(event);
  }
};

// "What goes with it": a chevron, turned down while open, and the caption text.
class Disclosure final : public QAbstractButton {
 public:
  explicit Disclosure(const QString& text) {
    setText(text);
    setCheckable(true);
    setFont(Zor::font(Zor::TextStyle::caption));
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  // Room for the 12-wide chevron, a gap of 4 and the text, plus 2 to spare. The text is drawn from
  // x = 16, which is 12 + 4, so these numbers must change together.
  QSize sizeHint() const override {
    const QFontMetrics m(font());
    return {12 + 4 + m.horizontalAdvance(text()) + 2, std::max(m.height(), 12) + 2};
  }

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = Zor::secondary.resolve(this);
    p.save();
    // The origin moves to the chevron's centre so that it turns in place; positive angles turn
    // clockwise in Qt, so 90 makes the right-pointing chevron point down.
    p.translate(6, height() / 2.0);
    p.rotate(isChecked() ? 90 : 0);
    Symbols::paint(p, QRectF(-6, -6, 12, 12), u"chevron.right", color);
    p.restore();
    p.setFont(font());
    p.setPen(color);
    p.drawText(QRect(16, 0, width() - 16, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
  }
};

// One star: "star" in the secondary colour while the rating is below its value, else "star.fill" in
// Zor::warning, at the title-3 size; no bezel.
class Star final : public QAbstractButton {
 public:
  Star(int value, const StarRating& owner) : value_(value), owner_(owner) {
    // The rating takes keyboard focus as a whole, so Tab stops once and not at five stars.
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(20, 20);
    setToolTip(QCoreApplication::translate("Zorvane", "%1 of 5").arg(value));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool filled = owner_.rating() >= value_;
    Symbols::paint(p, rect(), filled ? u"star.fill" : u"star",
                   (filled ? Zor::warning : Zor::secondary).resolve(this));
  }

 private:
  int value_;
  const StarRating& owner_;
};

QWidget* labelled(const QString& title, QWidget* content) {
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(Zor::Spacing::m);
  line->addWidget(new ZorLabel(title));
  line->addStretch(1);
  line->addWidget(content);
  return row;
}

// A header above a card and a footer under it.
QWidget* section(std::optional<QString> header, std::optional<QString> footer, ZorCard* card) {
  auto* group = new QWidget;
  auto* column = new QVBoxLayout(group);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Zor::Spacing::s);
  if (header) column->addWidget(new ZorLabel(*header, Zor::font(Zor::TextStyle::headline)));
  column->addWidget(card);
  if (footer) {
    auto* note = new ZorLabel(*footer, Zor::font(Zor::TextStyle::caption), Zor::secondary);
    note->setWordWrap(true);
    column->addWidget(note);
  }
  return group;
}

// "6.8.0-45-generic" gives "6.8.0" and "6.8" gives "6.8.0": the suffix is dropped and absent parts
// become 0. A version that doesn't start with a digit gives "?".
QString systemVersion() {
  // The running kernel's major, minor and patch numbers.
  const auto match = QRegularExpression(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"))
                         .match(QSysInfo::kernelVersion());
  if (!match.hasMatch()) return QStringLiteral("?");
  QStringList parts;
  for (int i = 1; i <= 3; ++i)
    parts << (match.captured(i).isEmpty() ? QStringLiteral("0") : match.captured(i));
  return parts.join(u'.');
}

// A set opener replaces the desktop call entirely.
void openInBrowser(const URLOpener& opener, const QUrl& url) {
  if (opener) {
    opener(url);
  } else {
    QDesktopServices::openUrl(url);
  }
}

}  // namespace

// One network manager is shared by the forms that have none of their own. It is created on first
// use and belongs to the application object, which must exist by then; the QPointer turns null
// when that object deletes it, so a later call makes a new one instead of returning a dangling
// reference.
QNetworkAccessManager& feedbackSession() {
  static QPointer<QNetworkAccessManager> session;
  if (!session) session = new QNetworkAccessManager(QCoreApplication::instance());
  return *session;
}

// ---- StarRating ---------------------------------------------------------------------------------

StarRating::StarRating(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::TabFocus);
  setAccessibleName(tr("Rating"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  for (int value = 1; value <= 5; ++value) {
    auto* star = new Star(value, *this);
    // The lambda captures value by copy, since the loop variable is gone by the time of a click.
    connect(star, &QAbstractButton::clicked, this, [this, value] { setRating(value); });
    row->addWidget(star);
    stars_.push_back(star);
  }
  setAccessibleDescription(valueText(rating_));
}

// Zero means no rating. Setting the current value again does nothing and emits no signal. The
// range is not checked here: the stars pass 1 to 5, and the two step methods clamp.
void StarRating::setRating(int rating) {
  if (rating == rating_) return;
  rating_ = rating;
  setAccessibleDescription(valueText(rating_));
  for (auto* star : stars_) star->update();
  emit ratingChanged(rating_);
}

void StarRating::increment() {
  setRating(std::min(rating_ + 1, 5));
}

// The floor is 1, not 0, so the keys can't take a rating back to none; from no rating, max(0 - 1,
// 1) selects one star.
void StarRating::decrement() {
  setRating(std::max(rating_ - 1, 1));
}

QString StarRating::valueText(int rating) {
  return rating == 0 ? tr("None") : tr("%1 of 5").arg(rating);
}

// A handled key returns with the event accepted; other keys go to QWidget, which lets them travel
// on to the parent.
void StarRating::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
      increment();
      return;
    case Qt::Key_Left:
    case Qt::Key_Down:
      decrement();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

// ---- FeedbackFormSection ------------------------------------------------------------------------

FeedbackFormSection::FeedbackFormSection(AppModel& model, FeedbackForm form, QWidget* parent)
    : QWidget(parent), model_(model), form_(std::move(form)) {
  auto* card = new ZorCard(16);
  auto* rows = card->contentLayout();
  rows->setSpacing(14);

  kinds_ = new ZorSegmented<Kind>(FeedbackSubmission::allKinds(), kind_, SegmentedControl::Size::regular,
                                  [](const Kind& k) { return FeedbackSubmission::displayName(k); });
  kinds_->onChange([this](const Kind& k) { setKind(k); });
  rows->addWidget(labelled(tr("Type"), kinds_));

  stars_ = new StarRating;
  connect(stars_, &StarRating::ratingChanged, this, [this] { refresh(); });
  ratingRow_ = labelled(tr("Rating"), stars_);
  rows->addWidget(ratingRow_);

  auto* messageBlock = new QWidget;
  auto* block = new QVBoxLayout(messageBlock);
  block->setContentsMargins(0, 0, 0, 0);
  block->setSpacing(6);
  prompt_ = new ZorLabel({}, Zor::font(Zor::TextStyle::callout));
  prompt_->setWordWrap(true);
  block->addWidget(prompt_);
  editor_ = new MessageEditor;
  connect(editor_, &QPlainTextEdit::textChanged, this, &FeedbackFormSection::messageEdited);
  block->addWidget(editor_);
  warning_ = new InlineMessage(InlineMessage::Kind::warning, {});
  block->addWidget(warning_);
  rows->addWidget(messageBlock);

  contact_ = new ZorTextField(tr("Optional"));
  contact_->setAccessibleName(tr("Email for a reply"));
  contact_->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  contact_->setMinimumWidth(240);
  connect(contact_, &QLineEdit::textChanged, this, [this] { refresh(); });
  rows->addWidget(labelled(tr("Email for a reply"), contact_));

  auto* detailsBlock = new QWidget;
  auto* detailsColumn = new QVBoxLayout(detailsBlock);
  detailsColumn->setContentsMargins(0, 0, 0, 0);
  detailsColumn->setSpacing(4);
  detailsSwitch_ = new ZorSwitch(tr("Include technical details"));
  detailsSwitch_->setCheckable(true);
  // Switched on before the signal is connected; otherwise refresh() would run here and use widgets
  // that are not created yet.
  detailsSwitch_->setChecked(true);
  connect(detailsSwitch_, &QAbstractButton::toggled, this, [this] { refresh(); });
  detailsColumn->addWidget(detailsSwitch_);
  auto* describe = new ZorLabel(tr("App and kernel versions, language and the kind of each device. No names, "
                                   "serial numbers or addresses."),
                                Zor::font(Zor::TextStyle::caption), Zor::secondary);
  describe->setWordWrap(true);
  detailsColumn->addWidget(describe);
  disclosure_ = new Disclosure(tr("What goes with it"));
  connect(disclosure_, &QAbstractButton::toggled, this, [this] { refresh(); });
  detailsColumn->addSpacing(4);
  detailsColumn->addWidget(disclosure_);
  detailsText_ = new ZorLabel({}, Zor::number(10), Zor::secondary);
  detailsText_->setWordWrap(true);
  detailsText_->setSelectable(true);
  detailsText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  detailsColumn->addWidget(detailsText_);
  rows->addWidget(detailsBlock);

  auto* sendRow = new QWidget;
  auto* line = new QHBoxLayout(sendRow);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(12);
  send_ = new ZorButton(tr("Send"), true);
  // The width is fixed from the "Send" text, because refresh() empties the text while sending and
  // the button would shrink around the spinner.
  send_->setMinimumWidth(send_->sizeHint().width());
  // A layout inside the button centres the spinner on it, in place of the text.
  auto* inside = new QHBoxLayout(send_);
  inside->setContentsMargins(0, 0, 0, 0);
  spinner_ = new ActivitySpinner(12);
  inside->addWidget(spinner_, 0, Qt::AlignCenter);
  connect(send_, &QAbstractButton::clicked, this, &FeedbackFormSection::send);
  line->addWidget(send_, 0, Qt::AlignTop);
  sent_ = new InlineMessage(InlineMessage::Kind::info, tr("Sent. Thank you!"));
  line->addWidget(sent_, 1, Qt::AlignVCenter);
  failureView_ = new QWidget;
  auto* failure = new QVBoxLayout(failureView_);
  failure->setContentsMargins(0, 0, 0, 0);
  failure->setSpacing(6);
  failureMessage_ = new InlineMessage(InlineMessage::Kind::error, {});
  failure->addWidget(failureMessage_);
  auto* actions = new QHBoxLayout;
  actions->setSpacing(8);
  copy_ = new ZorButton(tr("Copy text"));
  connect(copy_, &QAbstractButton::clicked, this, &FeedbackFormSection::copyText);
  actions->addWidget(copy_);
  open_ = new ZorButton(tr("Open form in browser"));
  connect(open_, &QAbstractButton::clicked, this, &FeedbackFormSection::openFormInBrowser);
  actions->addWidget(open_);
  actions->addStretch(1);
  failure->addLayout(actions);
  line->addWidget(failureView_, 1);
  line->addStretch(0);
  rows->addWidget(sendRow);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(
      section(tr("Send feedback"),
              tr("Goes to the developer's Google form, only when you press Send. Only what is on "
                 "this screen is sent."),
              card));

  // Device changes affect only the details text, so there is nothing to redo while the disclosure
  // is closed; submission() gathers the devices anew anyway.
  connect(&model_, &AppModel::devicesChanged, this, [this] {
    if (disclosure_->isChecked()) refresh();
  });
  // Sets the first visibility of the rows, warning, spinner and result messages, which are all
  // built without being hidden.
  refresh();
}

// Runs for a choice in the picker and for a call from code; the selection is set so that the
// picker agrees in the second case too.
void FeedbackFormSection::setKind(Kind kind) {
  kind_ = kind;
  kinds_->setSelection(kind);
  refresh();
}

int FeedbackFormSection::rating() const {
  return stars_->rating();
}

QString FeedbackFormSection::message() const {
  return editor_->toPlainText();
}

QString FeedbackFormSection::contact() const {
  return contact_->text();
}

bool FeedbackFormSection::includesDetails() const {
  return detailsSwitch_->isChecked();
}

// The source of both the text under the disclosure and the details in the submission, so the two
// have the same form. Values that can't be found appear as "?": version 1.2.0 without a build
// property gives "1.2.0 (?)".
QString FeedbackFormSection::details() const {
  const QString version = QCoreApplication::applicationVersion();
  const QVariant build = QCoreApplication::instance()->property("buildVersion");
  // The build property counts only if it holds a string; one set as a number also gives "?".
  const QString app = (version.isEmpty() ? QStringLiteral("?") : version) + QStringLiteral(" (") +
                      (build.typeId() == QMetaType::QString ? build.toString() : QStringLiteral("?")) +
                      QStringLiteral(")");
  std::vector<FeedbackDetails::DeviceLine> devices;
  for (const auto& device : model_.manager().devices()) {
    devices.emplace_back(device->snapshot(),
                         device->driver() ? std::optional(device->driver()->identifier) : std::nullopt);
  }
  return FeedbackDetails::text(app, systemVersion(), QLocale().uiLanguages().value(0, QStringLiteral("?")),
                               devices);
}

// Reads the inputs as they are now. The rating goes along only for a review, even if stars were
// chosen before the kind was changed, and the details stay empty when the switch is off.
FeedbackSubmission FeedbackFormSection::submission() const {
  FeedbackSubmission s;
  s.kind = kind_;
  if (kind_ == Kind::review) s.rating = stars_->rating();
  s.message = message().trimmed();
  s.contact = contact().trimmed();
  if (includesDetails()) s.details = details();
  return s;
}

// Counts what a reader sees as characters, not UTF-16 units: "e" followed by a combining accent is
// two units but counts as 1. The finder starts at position 0 and returns -1 past the end, so empty
// text gives 0.
qsizetype FeedbackFormSection::characterCount(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype count = 0;
  while (finder.toNextBoundary() != -1) ++count;
  return count;
}

// Measures the text as typed, with the outer spaces that submission() trims. A message exactly at
// the limit gives no warning.
std::optional<QString> FeedbackFormSection::lengthWarning() const {
  const auto count = characterCount(message());
  if (count <= FeedbackSubmission::maximumMessageLength) return std::nullopt;
  return tr("Too long: %1 of %2 characters.").arg(count).arg(FeedbackSubmission::maximumMessageLength);
}

// Does nothing while a transfer runs or the submission is incomplete. A failed or finished send
// doesn't block another, so pressing Send again is also the retry.
void FeedbackFormSection::send() {
  if (state_ == SendState::sending) return;
  const auto s = submission();
  if (!s.isComplete()) return;
  // Keeps the untrimmed message, because finishSending() compares it with the raw editor text; the
  // trimmed one would not match if the message began with a space.
  const Sent sent{message(), stars_->rating()};
  // Set before refresh(), which then disables the button and shows the spinner.
  state_ = SendState::sending;
  refresh();
  QPointer<QNetworkAccessManager> session = session_ ? session_.data() : &feedbackSession();
  // The lambda hands copies to runSend(), whose parameters live in the coroutine itself, so
  // nothing depends on the captures once it is suspended.
  spawn([self = Self(this), s, form = form_, session, sent](std::stop_token) {
    return runSend(self, s, form, session, sent);
  });
}

// Takes the section as self instead of using members, since the page can be closed during the
// wait. Any exception becomes the text shown to the user, and a missing session is thrown inside
// the try so that it takes the same path.
Task<void> FeedbackFormSection::runSend(Self self, FeedbackSubmission submission, FeedbackForm form,
                                        QPointer<QNetworkAccessManager> session, Sent sent) {
  std::optional<QString> failure;
  try {
    if (!session) throw CancellationError();
    co_await FeedbackSender::send(std::move(submission), std::move(form), session.data(), {});
  } catch (...) {
    failure = DeviceManager::messageOf(std::current_exception());
  }
  // Tested after the await: if the section has gone, the result is dropped.
  if (self) self->finishSending(sent, failure);
}

// A failure leaves the message and rating untouched, so the user can retry or copy the text.
void FeedbackFormSection::finishSending(const Sent& sent, std::optional<QString> failure) {
  if (failure) {
    state_ = SendState::failed;
    failure_ = *failure;
    refresh();
    return;
  }
  state_ = SendState::sent;
  failure_.clear();
  // Only what was sent goes: text typed after it while the form was on its way stays.
  clearing_ = true;
  const QString now = message();
  // If "Hello" was sent and the editor now holds "Hello again", " again" stays. If the start was
  // edited meanwhile, the prefix no longer matches and the whole text stays.
  if (now.startsWith(sent.message)) {
    editor_->setPlainText(now.mid(sent.message.size()));
    editor_->moveCursor(QTextCursor::End);
  }
  // A rating changed during the transfer is kept; an unchanged one goes back to none.
  if (stars_->rating() == sent.rating) stars_->setRating(0);
  clearing_ = false;
  refresh();
}

// Typing after a successful send removes the thanks. clearing_ marks the edit made by
// finishSending(), which would otherwise hide that message at once. A failure stays visible while
// the user types, and a running send keeps its state.
void FeedbackFormSection::messageEdited() {
  if (!clearing_ && state_ == SendState::sent) state_ = SendState::idle;
  refresh();
}

// Copies the form as it stands now, which can differ from what failed to send if it was edited
// since.
void FeedbackFormSection::copyText() {
  auto* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(submission().plainText());
}

void FeedbackFormSection::openFormInBrowser() {
  openInBrowser(openURL_, form_.viewURL);
}

SegmentedControl* FeedbackFormSection::kindPicker() const {
  return kinds_;
}

// The one place that turns inputs and state_ into what is shown. It changes no state, so it can
// run after any change and as often as needed.
void FeedbackFormSection::refresh() {
  ratingRow_->setVisible(kind_ == Kind::review);
  prompt_->setText(promptFor(kind_));
  editor_->setAccessibleName(promptFor(kind_));
  const auto warning = lengthWarning();
  if (warning) warning_->setMessage(InlineMessage::Kind::warning, *warning);
  warning_->setVisible(warning.has_value());
  const bool details = includesDetails();
  disclosure_->setVisible(details);
  detailsText_->setVisible(details && disclosure_->isChecked());
  // Visibility is asked relative to this section, so the answer is right even before the window is
  // shown, as in the constructor. The text is gathered only when it can be seen.
  if (detailsText_->isVisibleTo(this)) detailsText_->setText(details ? this->details() : QString());

  const bool sending = state_ == SendState::sending;
  // submission() is built again on each call, so the button follows every edit that reaches
  // refresh().
  send_->setEnabled(!sending && submission().isComplete());
  send_->setText(sending ? QString() : tr("Send"));
  spinner_->setVisible(sending);
  sent_->setVisible(state_ == SendState::sent);
  if (state_ == SendState::failed) failureMessage_->setMessage(InlineMessage::Kind::error, failure_);
  failureView_->setVisible(state_ == SendState::failed);
}

// ---- FeedbackTab --------------------------------------------------------------------------------

FeedbackTab::FeedbackTab(AppModel& model, QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  useZorScrollBars(this);
  auto* canvas = new Canvas;
  auto* column = new QVBoxLayout(canvas);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(20);

  const CommunityLinks& links = model.community();
  if (links.feedbackForm) {
    form_ = new FeedbackFormSection(model, *links.feedbackForm);
    column->addWidget(form_);
  }
  if (links.donationURL) {
    auto* card = new ZorCard(16);
    card->contentLayout()->setSpacing(10);
    card->contentLayout()->setContentsMargins(16, 20, 16, 20);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    title->addWidget(
        new SymbolView("heart.fill"_sym, Zor::font(Zor::TextStyle::headline).pixelSize(), Zor::danger));
    title->addWidget(new ZorLabel(tr("Support Zorvane"), Zor::font(Zor::TextStyle::headline)), 1);
    card->contentLayout()->addLayout(title);
    auto* text =
        new ZorLabel(tr("If Zorvane helps you, you can support its development with the amount you choose."),
                     Zor::font(Zor::TextStyle::body), Zor::secondary);
    text->setWordWrap(true);
    card->contentLayout()->addWidget(text);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    donate_ = new ZorButton(tr("Donate on Ko-fi"), true);
    const QUrl url = *links.donationURL;
    // The URL is captured by copy, while the opener is read through this at the click, so one set
    // after construction is used.
    connect(donate_, &QAbstractButton::clicked, this, [this, url] { openInBrowser(openURL_, url); });
    row->addWidget(donate_);
    row->addWidget(
        new ZorLabel(tr("Opens in your browser."), Zor::font(Zor::TextStyle::caption), Zor::secondary));
    row->addStretch(1);
    card->contentLayout()->addLayout(row);
    donation_ = section(std::nullopt, std::nullopt, card);
    column->addWidget(donation_);
  }
  column->addStretch(1);
  setWidget(canvas);
  viewport()->setAutoFillBackground(false);
}

// The tab takes its copy first; the move after it may leave the argument empty. Without a form
// only the donation button uses the opener.
void FeedbackTab::setURLOpener(URLOpener opener) {
  openURL_ = opener;
  if (form_) form_->setURLOpener(std::move(opener));
}

}  // namespace zor
