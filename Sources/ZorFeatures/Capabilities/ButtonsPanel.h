#pragma once

// The "Buttons" section of a mouse's device page: the card of button rows with the scope bar, the
// warnings (other mouse software, the missing Accessibility permission), the message of the last
// change, the live test of what arrives from the mouse, and a card of technical details per control.
// It reads the controls when it appears and refreshes the permission and the desktop's taken clicks
// every 2 s while on screen; every change goes through its ButtonsPanelModel, which outlives the page
// while a write is under way.
//
//   auto* panel = new ButtonsPanel(model, device);          // the system clock and applications
//   auto* panel = new ButtonsPanel(model, device, clock, directory);   // tests
//
// Main thread only.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "ZorCore/Manager/ManagedDevice.h"
#include "ZorCore/Model/ButtonActivity.h"
#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorFeatures/Capabilities/AppInfo.h"
#include "ZorFeatures/Capabilities/ButtonsPanelModel.h"
#include "ZorFeatures/Design/Motion.h"

class QVBoxLayout;
class QAbstractButton;
class QGraphicsOpacityEffect;

namespace zor {

class AppModel;
class AppScopeBar;
class ButtonRow;
class DeferredRefresh;
class InlineMessage;
class ZorButton;
class ZorCard;
class ZorLabel;
class SymbolView;

// The live test: what the last press of this mouse did, lit up briefly on every new press.
class LiveTestStrip final : public QWidget {
  Q_OBJECT

 public:
  explicit LiveTestStrip(QWidget* parent = nullptr);

  // Another device's activity counts as none. A new time flashes, unless it is the first one seen.
  void setActivity(const std::optional<ButtonActivity>& activity);
  const std::optional<ButtonActivity>& activity() const { return activity_; }
  // 1 at the start of a flash, fading to 0 over 0.7 s.
  Motion::Value& flash() { return flash_; }
  ZorLabel* text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  DynamicColor signal() const;

  std::optional<ButtonActivity> activity_;
  // Whether the page has handed in what it saw when it came; changes after that flash.
  bool seen_ = false;
  Motion::Value flash_{this};
  ZorLabel* time_;
  SymbolView* mark_;
  ZorLabel* text_;
};

class ButtonsPanel final : public QWidget {
  Q_OBJECT

 public:
  ButtonsPanel(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent = nullptr);
  ButtonsPanel(AppModel& model, std::shared_ptr<ManagedDevice> device, Clock& clock,
               const AppDirectory& directory, QWidget* parent = nullptr);
  ~ButtonsPanel() override;

  const std::shared_ptr<ButtonsPanelModel>& panelModel() const { return panel_; }
  // Rebuilds what changed now instead of on the next turn.
  void refreshNow();

  // The parts, for tests.
  std::vector<ButtonRow*> rows() const;
  AppScopeBar* scopeBar() const { return scopeBar_; }
  QAbstractButton* removeAppButton() const;
  LiveTestStrip* liveTest() const { return live_; }
  QWidget* detailsCard() const;
  QAbstractButton* detailsToggle() const { return detailsToggle_; }
  QWidget* accessWarning() const { return accessWarning_; }
  QWidget* vendorWarning() const;
  InlineMessage* errorMessage() const { return error_; }
  InlineMessage* confirmationMessage() const { return confirmation_; }
  QWidget* readingIndicator() const { return reading_; }
  // The picture of the rows of the scope left, while it fades out over the new rows (null otherwise).
  QWidget* rowsFadingOut() const { return rowsGhost_.data(); }
  QGraphicsOpacityEffect* rowsFadeIn() const { return rowsFade_; }

 protected:
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  void build();
  void refresh();
  void rebuildRows(bool scopeChosen);
  // Replaces the rows with `replace`, fading the old ones out over the new ones.
  void crossFadeRows(const Motion::Curve& curve, const std::function<void()>& replace);
  void rebuildDetails();
  void start(std::function<Task<void>(std::shared_ptr<ButtonsPanelModel>)> work);

  AppModel& model_;
  std::shared_ptr<ManagedDevice> device_;
  Clock& clock_;
  const AppDirectory& directory_;
  std::shared_ptr<ButtonsPanelModel> panel_;
  DeferredRefresh* deferred_;
  TaskHandle status_;

  QVBoxLayout* card_;
  InlineMessage* vendor_;
  QWidget* accessWarning_;
  QWidget* scopePart_;
  AppScopeBar* scopeBar_;
  QWidget* scopeNote_;
  ZorLabel* scopeText_;
  ZorButton* removeApp_;
  QWidget* rowsBox_;
  QVBoxLayout* rowsLayout_;
  std::map<std::uint16_t, ButtonRow*> rows_;
  std::vector<std::uint16_t> rowOrder_;
  std::optional<QString> rowsScope_;
  // The scope last picked from a chip, until the next refresh shows it.
  std::optional<std::optional<QString>> chosenScope_;
  QGraphicsOpacityEffect* rowsFade_;
  QPointer<QWidget> rowsGhost_;
  InlineMessage* confirmation_;
  LiveTestStrip* live_;
  QWidget* reading_;
  InlineMessage* error_;
  ZorCard* details_;
  QAbstractButton* detailsToggle_;
  QWidget* detailsContent_;
  std::vector<ProgrammableControl> detailed_;
};

}  // namespace zor
