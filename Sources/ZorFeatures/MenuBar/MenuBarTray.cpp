/*
 * Keeps a tray icon in step with the label and opens or closes one popup window beside it. A
 * change of the label runs refresh, which redraws icon and tooltip and closes the popup when the
 * setting is off; a click runs togglePopup with the icon's area or the pointer as the anchor. The
 * popup has no parent and deletes itself on closing, so it is reached through guarded pointers
 * that may turn null between calls.
 */
#include "ZorFeatures/MenuBar/MenuBarTray.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <algorithm>

#include "ZorFeatures/MenuBar/MenuBarView.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

MenuBarTray::MenuBarTray(AppModel& model, QObject* parent) : QObject(parent), model_(model), label_(model) {
  // Asked once; without a tray icon_ stays null, which the methods below test for.
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    icon_ = std::make_unique<QSystemTrayIcon>();
    connect(icon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
      if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
        togglePopup(anchorForIcon());
    });
  }
  connect(&label_, &MenuBarLabel::changed, this, &MenuBarTray::refresh);
  refresh();
}

MenuBarTray::~MenuBarTray() {
  // The window has no QObject parent, so nothing else would free it if it is still open here.
  if (popup_) delete popup_.data();
}

bool MenuBarTray::isTrayAvailable() const {
  return icon_ && model_.settings().showMenuBarExtra();
}

void MenuBarTray::refresh() {
  if (!model_.settings().showMenuBarExtra()) closePopup();
  if (!icon_) return;
  // At a ratio of 1.5 the scale is 3, so the 18-point image is 54 pixels high.
  const qreal scale = qApp ? qApp->devicePixelRatio() * 2 : 2;
  icon_->setIcon(QIcon(QPixmap::fromImage(
      trayImage(label_.currentImage(scale), QApplication::palette().color(QPalette::WindowText)))));
  icon_->setToolTip(label_.accessibleText());
  icon_->setVisible(model_.settings().showMenuBarExtra());
}

QImage MenuBarTray::trayImage(const QImage& labelImage, const QColor& color) {
  return MenuBarLabel::squared(MenuBarLabel::tinted(labelImage, color));
}

QRect MenuBarTray::anchorForIcon() const {
  const QRect geometry = icon_ ? icon_->geometry() : QRect();
  if (geometry.isValid() && !geometry.isEmpty()) return geometry;
  return QRect(QCursor::pos(), QSize(1, 1));
}

QPoint MenuBarTray::popupPosition(QRect anchor, QSize size, QRect screen) {
  // A 24 × 24 anchor at (1000, 0), a 1920 × 1080 screen and a 300 × 400 popup give x = 1011 - 150
  // = 861 and y = 23 + 1 + 4 = 28.
  const bool below = anchor.center().y() < screen.center().y();
  int x = anchor.center().x() - size.width() / 2;
  int y = below ? anchor.bottom() + 1 + 4 : anchor.top() - 4 - size.height();
  // QRect::right() is one less than left plus width, hence the + 1. The inner max keeps the upper
  // bound from falling below the lower, which std::clamp does not allow; an oversized popup then
  // starts at the left edge.
  x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
  y = std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
  return {x, y};
}

void MenuBarTray::togglePopup(QRect anchor) {
  if (popup_ && popup_->isVisible()) {
    closePopup();
    return;
  }
  showPopup(anchor);
}

void MenuBarTray::showPopup(QRect anchor) {
  closePopup();
  auto* window = new QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setObjectName(QStringLiteral("menuBarPopup"));
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* view = new MenuBarView(model_, window);
  layout->addWidget(view);
  connect(view, &MenuBarView::mainWindowActivated, window, &QWidget::close);
  connect(view, &MenuBarView::quitRequested, this, [this] {
    // Closing only schedules the deletion, so the view that sent this signal outlives the handler.
    closePopup();
    if (isSignalConnected(QMetaMethod::fromSignal(&MenuBarTray::quitRequested))) {
      emit quitRequested();
    } else {
      QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
  });
  popup_ = window;
  view_ = view;
  window->adjustSize();
  const QScreen* screen = QGuiApplication::screenAt(anchor.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), window->size());
  window->move(popupPosition(anchor, window->size(), area));
  window->show();
}

void MenuBarTray::closePopup() {
  if (popup_) popup_->close();
  popup_.clear();
  view_.clear();
}

}  // namespace zor
