/*
 * Builds the page once and then keeps its list of output rows in step with the model. Changes in
 * the devices, the settings and the audio outputs all lead through DeferredRefresh to
 * SoundView::refresh(), which pairs each output with its device and compares the pairs with those
 * the rows were built for. If they are equal, only the names are renewed; otherwise all rows and
 * dividers are replaced. A row sets up its picture, detail line and pills in its constructor, so
 * these change only through such a rebuild.
 */
#include "ZorFeatures/Audio/SoundView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ZorFeatures/Audio/BandControls.h"
#include "ZorFeatures/Audio/SoundPresentation.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {
namespace {

using namespace zor::literals;

QString ztr(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// A symbol centred on a 36 × 36 Zor::raised tile of radius 9.
class SymbolTile final : public QWidget {
 public:
  SymbolTile(const QString& symbol, DynamicColor color) {
    setFixedSize(36, 36);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The icon is as high as a line of title3 text, so it follows the font while the tile keeps
    // its fixed size.
    const qreal size = QFontMetricsF(Zor::font(Zor::TextStyle::title3)).height();
    icon_ = new SymbolView(symbol, size, color);
    layout->addWidget(icon_, 0, Qt::AlignCenter);
    // Kept for OutputRow::tileSymbol(), which reads it back through symbol().
    symbol_ = symbol;
  }
  const QString& symbol() const { return symbol_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Zor::raised.resolve(this));
    p.drawRoundedRect(QRectF(rect()), 9, 9);
  }

 private:
  SymbolView* icon_;
  QString symbol_;
};

}  // namespace

// ---- OutputRow --------------------------------------------------------------------------------------

OutputRow::OutputRow(AppModel& model, AudioOutputDevice output, std::shared_ptr<ManagedDevice> device,
                     QWidget* parent)
    : QWidget(parent), output_(std::move(output)), device_(std::move(device)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 7, 8, 7);
  row->setSpacing(Zor::Spacing::m);

  // Exactly one of artwork_ and tile_ is set and the other stays null. Both are 36 wide, so the
  // texts of all rows start at the same place.
  if (device_) {
    artwork_ = new DeviceArtwork(*device_, model.settings(), 36);
    row->addWidget(artwork_, 0, Qt::AlignVCenter);
  } else {
    tile_ = new SymbolTile(SoundPresentation::symbol(output_), output_.isDefault ? Zor::ink : Zor::secondary);
    row->addWidget(tile_, 0, Qt::AlignVCenter);
  }

  auto* text = new QVBoxLayout;
  text->setSpacing(1);
  // Starts empty; refresh() at the end of the constructor fills it, so the naming rule lives in
  // one place.
  name_ = new ZorLabel(QString(), Zor::font(Zor::TextStyle::body));
  name_->setElided(true);
  detail_ =
      new ZorLabel(SoundPresentation::detail(output_), Zor::font(Zor::TextStyle::caption), Zor::secondary);
  detail_->setElided(true);
  text->addWidget(name_);
  text->addWidget(detail_);
  // The stretch gives the text all spare width, which pushes the menu and the pills to the right
  // edge.
  row->addLayout(text, 1);

  if (output_.isHeadphoneJack) {
    menu_ = new AnalogHeadphonesMenu(model);
    row->addWidget(menu_, 0, Qt::AlignVCenter);
  }
  // The two pills are independent: a default output from another driver shows both, in this order.
  if (SoundPresentation::runsOnOtherDriver(output_)) {
    pills_.push_back(new StatusPill(ztr("Third-party driver"), Zor::warning));
  }
  if (output_.isDefault) {
    pills_.push_back(new StatusPill(ztr("In use"), Zor::success, "speaker.wave.2.fill"_sym));
  }
  for (StatusPill* pill : pills_) row->addWidget(pill, 0, Qt::AlignVCenter);
  refresh();
}

QString OutputRow::tileSymbol() const {
  // The cast holds because tile_ is only ever given a SymbolTile; the header knows it as a plain
  // QWidget since the class is local to this file.
  return tile_ ? static_cast<SymbolTile*>(tile_)->symbol() : QString();
}

void OutputRow::refresh() {
  // The output's own name stays behind the device's name, so the row still shows which output it
  // stands for.
  name_->setText(device_ ? device_->displayName() + QStringLiteral(" · ") + output_.name : output_.name);
}

// ---- SoundView --------------------------------------------------------------------------------------

SoundView::SoundView(AppModel& model, QWidget* parent) : SoundView(model, SystemClock::shared(), parent) {}

SoundView::SoundView(AppModel& model, Clock&, QWidget* parent) : QWidget(parent), model_(&model) {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Zor::Spacing::xl);
  panel_ = new SystemEqualizerPanel(model);
  column->addWidget(panel_);

  auto* outputs = new QVBoxLayout;
  outputs->setSpacing(Zor::Spacing::m);
  outputs->addWidget(new SectionHeader(
      ztr("Audio outputs"), ztr("As macOS reports them. Zorvane never changes where sound goes.")));
  card_ = new ZorCard(8);
  card_->contentLayout()->setSpacing(0);
  outputs->addWidget(card_);
  column->addLayout(outputs);
  column->addStretch(1);

  scaffold_ = new PageScaffold(ztr("Sound"), ztr("System equalizer and audio outputs"), nullptr, content);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(scaffold_);

  // A rebuild deletes rows along with their headphones menus. Running it later keeps a change made
  // from such a menu from deleting the menu while it is still handling the choice.
  deferred_ = new DeferredRefresh(this, [this] { refresh(); });
  connect(&model, &AppModel::devicesChanged, deferred_, &DeferredRefresh::schedule);
  connect(&model.manager(), &DeviceManager::changed, deferred_, &DeferredRefresh::schedule);
  connect(&model.settings(), &ZorSettings::changed, deferred_, &DeferredRefresh::schedule);
  connect(&model.audio(), &AudioOutputStore::changed, deferred_, &DeferredRefresh::schedule);
  // Called directly so that the rows are there as soon as the page is constructed.
  refresh();
}

void SoundView::refresh() {
  // model_ is a QPointer and turns null when the model is destroyed, so a refresh that arrives
  // afterwards does nothing.
  if (!model_) return;
  const auto& devices = model_->manager().devices();
  const std::shared_ptr<ManagedDevice> jack = model_->analogHeadphonesDevice();
  std::vector<std::pair<AudioOutputDevice, std::shared_ptr<ManagedDevice>>> wanted;
  for (const AudioOutputDevice& output : model_->audio().outputs()) {
    // The output is copied into the pair, so built_ can later be compared with new outputs without
    // referring to the store's old list.
    wanted.emplace_back(output, SoundPresentation::deviceFor(output, devices, jack));
  }
  // Devices compare by pointer, so a renamed device counts as equal and only needs its row's text
  // renewed. The order counts as well: the same outputs in another order lead to a rebuild.
  if (wanted == built_) {
    for (OutputRow* row : rows_) row->refresh();
    return;
  }
  // Deleting a widget also takes it out of its layout, so the card needs no clearing of its own.
  // The lists are emptied right after, before anything can use the dead pointers.
  for (OutputRow* row : rows_) delete row;
  for (QWidget* divider : dividers_) delete divider;
  rows_.clear();
  dividers_.clear();
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    auto* row = new OutputRow(*model_, wanted[i].first, wanted[i].second);
    card_->contentLayout()->addWidget(row);
    rows_.push_back(row);
    // The last row gets no divider: three outputs have two, a single output has none.
    if (i + 1 < wanted.size()) {
      auto* divider = new Divider(Qt::Horizontal, 52);
      card_->contentLayout()->addWidget(divider);
      dividers_.push_back(divider);
    }
  }
  // Stored last, once the rows match it. The rows hold copies of their own, so wanted can be moved
  // from.
  built_ = std::move(wanted);
}

}  // namespace zor
