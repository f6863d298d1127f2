#pragma once

// The menu-bar extra on the Linux desktop: a tray icon that shows the menu-bar label (fitted to a
// square, the text read out as its tooltip) and opens the menu-bar window as a frameless popup at
// the icon, or at the pointer when the desktop does not say where the icon is, kept on the screen.
// It is there while the setting `showMenuBarExtra` is on and the desktop has a tray; without a tray
// nothing is shown and the main window stays the way in (`isTrayAvailable`).
//
//   auto* tray = new MenuBarTray(model, app);
//   connect(tray, &MenuBarTray::quitRequested, app, &QApplication::quit);   // else it quits by itself
//   const bool keepMainWindow = !tray->isTrayAvailable();
//
// The popup's window content is built anew each time it opens, so it always draws the current theme.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <memory>

#include "ZorFeatures/MenuBar/MenuBarLabel.h"

class QSystemTrayIcon;
class QWidget;

namespace zor {

class AppModel;
class MenuBarView;

class MenuBarTray final : public QObject {
  Q_OBJECT

 public:
  explicit MenuBarTray(AppModel& model, QObject* parent = nullptr);
  ~MenuBarTray() override;

  // The desktop shows tray icons (and the setting wants one).
  bool isTrayAvailable() const;
  MenuBarLabel& label() { return label_; }
  QSystemTrayIcon* trayIcon() const { return icon_.get(); }
  // The open popup window and its content, or none.
  QWidget* popup() const { return popup_; }
  MenuBarView* popupView() const { return view_; }

  // Opens the popup at `anchor` (the icon's area, or a point as a 1 × 1 area), or closes it when it
  // is open.
  void togglePopup(QRect anchor);
  void showPopup(QRect anchor);
  void closePopup();

  // Where a popup of `size` goes for an anchor on a screen with the available area `screen`: centred
  // under the anchor when it lies in the screen's upper half, else above it; moved inside the area.
  static QPoint popupPosition(QRect anchor, QSize size, QRect screen);
  // The icon for the tray: the label's image tinted for the desktop's text colour, in a square.
  static QImage trayImage(const QImage& labelImage, const QColor& color);

 signals:
  // "Quit" in the popup. With nothing connected, the application quits.
  void quitRequested();

 private:
  void refresh();
  QRect anchorForIcon() const;

  AppModel& model_;
  MenuBarLabel label_;
  std::unique_ptr<QSystemTrayIcon> icon_;
  QPointer<QWidget> popup_;
  QPointer<MenuBarView> view_;
};

}  // namespace zor
