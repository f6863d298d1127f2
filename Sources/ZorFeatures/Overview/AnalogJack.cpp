/*
 * Shows the plugged-in headphones and lets the user say which known device they are. The menu
 * holds no choice of its own: choose() writes to the settings, and the change signals of the
 * model, settings and audio store bring a deferred refresh() that rebuilds the entries, label and
 * width from a JackMenuPresentation. The card only assembles the plate, the texts, this menu and a
 * button that switches the model to the sound tab.
 */
#include "ZorFeatures/Overview/AnalogJack.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

using namespace zor::literals;

namespace {

QString translated(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

}  // namespace

// ---- DeviceGlyphWide ----------------------------------------------------------------------------

QColor DeviceGlyphWide::symbolInk() {
  // Three quarters opaque, so some of the plate's colour shows through the symbol.
  return QColor::fromRgbF(0.086f, 0.086f, 0.11f, 0.75f);
}

DeviceGlyphWide::DeviceGlyphWide(DeviceClass deviceClass, QWidget* parent)
    : QWidget(parent), symbol_(deviceClassSymbol(deviceClass)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(plateHeight);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAccessibleName({});
}

void DeviceGlyphWide::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF plate = rect();
  Paint::fillRounded(p, plate, Zor::Radius::card, Zor::plate.resolve(this));
  const qreal box = Symbols::boxFor(symbolSize);
  // The box is placed by its top-left corner, so half its side is taken off the plate's centre on
  // both axes. Only the plate widens with the card, not the symbol.
  Symbols::paint(p, QRectF(plate.center() - QPointF(box / 2, box / 2), QSizeF(box, box)), symbol_,
                 symbolInk());
}

// ---- AnalogHeadphonesMenu -----------------------------------------------------------------------

AnalogHeadphonesMenu::AnalogHeadphonesMenu(AppModel& model, QWidget* parent)
    : QWidget(parent), model_(&model) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  // No entry is marked as current: choosing the named pair again stores the same value.
  dropdown_ =
      new ZorDropdown<Choice>({}, std::nullopt, {}, std::nullopt, 0, [this](const Choice& c) { choose(c); });
  row->addWidget(dropdown_);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

  deferred_ = new DeferredRefresh(this, [this] { refresh(); });
  connect(&model, &AppModel::devicesChanged, deferred_, &DeferredRefresh::schedule);
  connect(&model.settings(), &ZorSettings::changed, deferred_, &DeferredRefresh::schedule);
  connect(&model.audio(), &AudioOutputStore::changed, deferred_, &DeferredRefresh::schedule);
  // Run directly so that the menu has its entries, label and width before it is first laid out.
  refresh();
}

void AnalogHeadphonesMenu::choose(const Choice& choice) {
  if (!model_) return;
  // An empty choice is a real entry, the clearing one, and takes the same path: it stores no ID.
  // The menu is not refreshed here but catches up through the signals connected in the
  // constructor.
  model_->settings().setAnalogHeadphonesID(choice ? std::optional(choice->rawValue()) : std::nullopt);
}

void AnalogHeadphonesMenu::refresh() {
  if (!model_) return;
  // Kept in a local so that the bare pointer passed to make() stays valid during the call.
  const auto assigned = model_->analogHeadphonesDevice();
  presentation_ = JackMenuPresentation::make(model_->audioDevices(), assigned.get(),
                                             model_->settings().analogHeadphonesID());
  std::vector<DropdownSection<Choice>> sections;
  DropdownSection<Choice> devices{QStringLiteral("devices"), std::nullopt, std::nullopt, {}};
  for (const auto& item : presentation_.items) devices.items.push_back({item.id, item.title, std::nullopt});
  sections.push_back(std::move(devices));
  // Clearing gets a section of its own, and its item's empty id is what choose() receives.
  if (presentation_.offersClear) {
    sections.push_back({QStringLiteral("clear"),
                        std::nullopt,
                        std::nullopt,
                        {{std::nullopt, JackMenuPresentation::clearTitle(), std::nullopt}}});
  }
  dropdown_->setDropdownSections(std::move(sections));
  dropdown_->setLabel(presentation_.label);
  // As wide as its label: the padding, the text, the gap and the chevrons. Squeezed by a narrow card,
  // the label is cut with "…".
  const qreal chevron = Symbols::boxFor(Zor::font(Zor::TextStyle::caption2).pixelSize());
  const qreal text = QFontMetricsF(dropdown_->font()).horizontalAdvance(presentation_.label);
  // Rounded up so that the label keeps its full width: a text of 80.3 and a chevron box of 12 give
  // 118.3, so the menu is 119 wide.
  dropdown_->setMenuWidth(int(std::ceil(10 + text + 6 + chevron + 10)));
  dropdown_->setEnabled(presentation_.enabled);
}

// ---- AnalogJackCard -----------------------------------------------------------------------------

AnalogJackCard::AnalogJackCard(AudioOutputDevice output, AppModel& model, QWidget* parent)
    : HoverCard(parent), output_(std::move(output)) {
  auto* stack = new QVBoxLayout;
  stack->setContentsMargins(16, 16, 16, 16);
  stack->setSpacing(14);
  contentLayout()->addLayout(stack);

  stack->addWidget(new DeviceGlyphWide(DeviceClass::headphones));

  auto* titles = new QVBoxLayout;
  titles->setSpacing(2);
  auto* title =
      new ZorLabel(translated("Headphones on the jack"), Zor::font(Zor::TextStyle::title3, QFont::DemiBold));
  title->setElided(true);
  outputName_ = new ZorLabel(output_.name, Zor::font(Zor::TextStyle::subheadline), Zor::secondary);
  outputName_->setElided(true);
  titles->addWidget(title);
  titles->addWidget(outputName_);
  stack->addLayout(titles);

  auto* note = new ZorLabel(translated("The cable carries only sound, so the model cannot be detected. Tell "
                                       "Zorvane which headphones these are."),
                            Zor::font(Zor::TextStyle::callout), Zor::secondary);
  note->setWordWrap(true);
  stack->addWidget(note);

  auto* actions = new QHBoxLayout;
  actions->setSpacing(Zor::Spacing::s);
  menu_ = new AnalogHeadphonesMenu(model);
  equalizer_ = new ZorButton(translated("Equalizer"));
  // The click handler lives as long as the card and holds a guarded pointer, so a click does
  // nothing once the model is gone.
  QPointer<AppModel> target(&model);
  connect(equalizer_, &ZorButton::clicked, this, [target] {
    if (target) target->setTab(AppTab::sound);
  });
  actions->addWidget(menu_);
  actions->addStretch(1);
  actions->addWidget(equalizer_);
  stack->addLayout(actions);
}

// Replaces the output in place, so the card and its menu stay; the name is the only part of the
// card that shows the output.
void AnalogJackCard::setOutput(AudioOutputDevice output) {
  output_ = std::move(output);
  outputName_->setText(output_.name);
}

}  // namespace zor
