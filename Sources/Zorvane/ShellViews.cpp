#include "Zorvane/ShellViews.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/HUD/ZorHUDView.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

namespace {

// A page that is shown while its own view is not part of the application.
QWidget* placeholder(const QString& title, QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* layout = new QVBoxLayout(page);
  layout->addStretch();
  auto* label = new ZorLabel(title, Zor::font(Zor::TextStyle::title3), Zor::secondary);
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
  layout->addStretch();
  return page;
}

}  // namespace

std::unique_ptr<QWidget> makeNoticeView(const HUDContent& content) {
  auto view = std::make_unique<ZorHUDView>(content);
  view->resize(view->sizeHint());
  return view;
}

QWidget* makeSettingsContent(AppModel&, QWidget* parent) {
  return placeholder(QCoreApplication::translate("Zorvane", "Settings"), parent);
}

QWidget* makeMenuBarContent(AppModel&, QWidget* parent) {
  return placeholder(QCoreApplication::translate("Zorvane", "Zorvane"), parent);
}

QImage menuBarIcon(std::optional<int> percent, bool approximate, bool warning) {
  constexpr qreal scale = 2;
  QFont font = Zor::font(Zor::TextStyle::subheadline);
  font.setWeight(QFont::DemiBold);
  const QString text =
      percent ? (approximate ? QStringLiteral("≈") : QString()) + QString::number(*percent) + u'%'
              : QString();
  const int textWidth = text.isEmpty() ? 0 : QFontMetrics(font).horizontalAdvance(text) + 3;
  QImage image(QSize(18 + textWidth, 18) * scale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  if (warning) {
    Symbols::paint(p, QRectF(1, 1, 16, 16), u"exclamationmark.triangle.fill", Qt::black);
  } else {
    p.drawImage(QRectF(0, 0, 18, 18), QImage(QStringLiteral(":/MenuBarIcon.png")));
  }
  if (!text.isEmpty()) {
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRectF(21, 0, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter, text);
  }
  return image;
}

void performAppAction(AppModel& model, ZorAction action) {
  model.perform(action);
}

}  // namespace zor
