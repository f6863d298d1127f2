/*
 * Builds the scrolling page of one device: its hero, a note for cable use, a section picker and
 * the content of the chosen section. The picker and the content are both made from offered_ and
 * section_, so these have to be set before either is rebuilt. Change signals reach refresh()
 * through one DeferredRefresh; it rereads the device and rebuilds the picker only when the list of
 * sections differs. A press in the picker goes to setSection(), which replaces the content if the
 * section is another one.
 */
#include "ZorFeatures/DeviceDetail/DeviceDetailView.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "ZorFeatures/DeviceDetail/DeviceHero.h"
#include "ZorFeatures/DeviceDetail/DeviceSectionContent.h"
#include "ZorFeatures/Overview/DeferredRefresh.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

namespace {

QString jackNoteText() {
  return QCoreApplication::translate(
      "Zorvane",
      "On the headphone jack. The cable carries only sound: battery, noise control and the headphones' own "
      "equalizer need Bluetooth. The system equalizer works on the cable.");
}

}  // namespace

DeviceDetailView::DeviceDetailView(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent)
    : QScrollArea(parent), model_(&model), device_(std::move(device)) {
  column_ = new QWidget;
  stack_ = new QVBoxLayout(column_);
  stack_->setContentsMargins(Zor::Spacing::page, Zor::Spacing::page, Zor::Spacing::page, Zor::Spacing::page);
  stack_->setSpacing(Zor::Spacing::xl);

  hero_ = new DeviceHero(model, device_);
  stack_->addWidget(hero_);

  auto* note = new ZorCard(12);
  jackNote_ = note;
  auto* noteRow = new QHBoxLayout;
  noteRow->setContentsMargins(0, 0, 0, 0);
  noteRow->setSpacing(Zor::Spacing::m);
  noteRow->addWidget(new InlineMessage(InlineMessage::Kind::info, jackNoteText()), 1, Qt::AlignTop);
  auto* openSound = new ZorButton(QCoreApplication::translate("Zorvane", "Open Sound"));
  openSound_ = openSound;
  noteRow->addWidget(openSound, 0, Qt::AlignTop);
  note->contentLayout()->addLayout(noteRow);
  connect(openSound, &QAbstractButton::clicked, this, [this] {
    if (model_) model_->setTab(AppTab::sound);
  });
  stack_->addWidget(note);

  pickerSlot_ = new QWidget;
  auto* pickerRow = new QHBoxLayout(pickerSlot_);
  pickerRow->setContentsMargins(0, 0, 0, 0);
  pickerRow->addStretch(1);
  stack_->addWidget(pickerSlot_);

  contentSlot_ = new QWidget;
  auto* contentStack = new QVBoxLayout(contentSlot_);
  contentStack->setContentsMargins(0, 0, 0, 0);
  fade_ = new QGraphicsOpacityEffect(contentSlot_);
  // Off at first, so the page does not pay for off-screen rendering until a fade begins.
  fade_->setEnabled(false);
  contentSlot_->setGraphicsEffect(fade_);
  fadeIn_ = new QVariantAnimation(this);
  fadeIn_->setDuration(180);
  fadeIn_->setEasingCurve(QEasingCurve::InOutQuad);
  fadeIn_->setStartValue(0.0);
  fadeIn_->setEndValue(1.0);
  connect(fadeIn_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { fade_->setOpacity(value.toDouble()); });
  // The effect renders everything inside it off screen: only while the fade runs.
  connect(fadeIn_, &QVariantAnimation::finished, this, [this] { fade_->setEnabled(false); });
  stack_->addWidget(contentSlot_);
  stack_->addStretch(1);

  setUpCanvasPage(*this, column_, maxColumnWidth);

  deferred_ = new DeferredRefresh(this, [this] { refresh(); });
  connect(device_.get(), &ManagedDevice::changed, deferred_, &DeferredRefresh::schedule);
  connect(&model, &AppModel::devicesChanged, deferred_, &DeferredRefresh::schedule);
  connect(&model.settings(), &ZorSettings::changed, deferred_, &DeferredRefresh::schedule);
  connect(&model.audio(), &AudioOutputStore::changed, deferred_, &DeferredRefresh::schedule);

  // Set before rebuildPicker() reads it, and also so that the refresh() below finds the same list
  // and does not build everything a second time.
  offered_ = sections(device_->capabilities(), device_->deviceClass());
  rebuildPicker();
  showContent();
  refresh();
}

void DeviceDetailView::refresh() {
  if (!model_) return;
  setWindowTitle(device_->displayName());
  const auto jackDevice = model_->analogHeadphonesDevice();
  // The note is for the cable alone: the headphones on the jack must be this device, and it must
  // not be connected.
  jackNote_->setVisible(jackDevice && jackDevice->id() == device_->id() && !device_->isConnected());

  auto offered = sections(device_->capabilities(), device_->deviceClass());
  if (offered != offered_) {
    offered_ = std::move(offered);
    const DeviceSection kept = keptSection(section_, offered_);
    // When only the list around the current section changed, the content stays, and with it
    // whatever the user was doing there.
    const bool moved = kept != section_;
    // Assigned before rebuildPicker(), which hands section_ to the new picker as its selection.
    section_ = kept;
    rebuildPicker();
    if (moved) showContent();
  }
}

void DeviceDetailView::setSection(DeviceSection section) {
  // A section the device does not offer is ignored, so section_ and the picker stay as they are.
  if (std::ranges::find(offered_, section) == offered_.end()) return;
  // setSelection() calls no callback, so a press that arrived here through onChange() does not
  // come round again.
  if (picker_) picker_->setSelection(section);
  if (section == section_) return;
  section_ = section;
  showContent();
}

void DeviceDetailView::rebuildPicker() {
  // The options of a ZorSegmented are fixed when it is made, so a new list needs a new picker. Not
  // to be called from the picker's own callback, which would be destroyed while running;
  // setSection() therefore leaves the picker in place.
  delete picker_;
  picker_ = new ZorSegmented<DeviceSection>(offered_, section_, SegmentedControl::Size::regular,
                                            [](const DeviceSection& s) { return title(s); });
  picker_->setAccessibleName(QCoreApplication::translate("Zorvane", "Sections"));
  picker_->onChange([this](const DeviceSection& s) { setSection(s); });
  // In front of the stretch, which keeps the picker at the leading edge.
  static_cast<QHBoxLayout*>(pickerSlot_->layout())->insertWidget(0, picker_);
}

void DeviceDetailView::showContent() {
  if (!model_) return;
  // The first call, from the constructor, has no old content and so shows the new one at once.
  const bool animates = !Motion::instant() && content_ && isVisible();
  // The old content fades out as a picture of itself over the new one, which fades in.
  if (animates) {
    // Only what the content draws: the window's own background would show as a box over the canvas.
    const qreal ratio = content_->devicePixelRatioF();
    // Sized in device pixels to stay sharp: content of 400 x 300 at ratio 2 needs 800 x 600, and
    // the ratio set next makes it draw at 400 x 300 again.
    QPixmap picture(content_->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    content_->render(&picture, {}, {}, QWidget::DrawChildren);
    // Position and picture are taken while the old content still exists; it is deleted right
    // after.
    fadeOut(picture, content_->geometry());
  }
  delete content_;
  content_ = makeSectionContent(section_, *model_, device_, contentSlot_);
  contentSlot_->layout()->addWidget(content_);
  // stop() does not send finished, so an interrupted fade leaves the effect enabled; the branch
  // below turns it off itself.
  fadeIn_->stop();
  if (!animates) {
    fade_->setEnabled(false);
    return;
  }
  // Set before the effect is enabled, or the new content could show at full opacity for a moment.
  fade_->setOpacity(0);
  fade_->setEnabled(true);
  fadeIn_->start();
}

void DeviceDetailView::fadeOut(const QPixmap& picture, const QRect& geometry) {
  // Kept out of the slot's layout, so it holds the given geometry and takes no room from the new
  // content.
  auto* ghost = new QLabel(contentSlot_);
  ghost->setPixmap(picture);
  ghost->setGeometry(geometry);
  // Clicks during the fade reach the real content instead of the picture.
  ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* opacity = new QGraphicsOpacityEffect(ghost);
  ghost->setGraphicsEffect(opacity);
  ghost->show();
  ghost->raise();
  auto* out = new QVariantAnimation(ghost);
  out->setDuration(180);
  out->setEasingCurve(QEasingCurve::InOutQuad);
  out->setStartValue(1.0);
  out->setEndValue(0.0);
  connect(out, &QVariantAnimation::valueChanged, opacity,
          [opacity](const QVariant& value) { opacity->setOpacity(value.toDouble()); });
  // The label is the parent of both its effect and this animation, so deleting it cleans up all
  // three. deleteLater() waits until the animation has returned from its own signal.
  connect(out, &QVariantAnimation::finished, ghost, &QObject::deleteLater);
  out->start();
}

}  // namespace zor
