#pragma once

// The design system's pop-up menu: a compact trigger showing the current choice; pressing it opens a
// popover with the choices in sections (optional title and footnote each), an optional symbol per
// choice and a checkmark on the current one. The dropdown does not own the selection: it shows what
// it is given and reports a new choice.
//
//   using Choice = DropdownItem<ButtonAction>;
//   std::vector<DropdownSection<ButtonAction>> sections = {
//       {"clicks", tr("Clicks"), std::nullopt, {Choice{ButtonAction::click(MouseClick::left), ...,
//       "…"_sym}}},
//       {"system", tr("Mac actions"), tr("Needs the Accessibility permission."), {...}},
//   };
//   auto* menu = new ZorDropdown<ButtonAction>(sections, current, currentTitle, std::nullopt, 220,
//                                              [this](const ButtonAction& a) { assign(a); });
//   // in assign(): store the value, then menu->setSelection(a) and menu->setLabel(title)
//
// Every text is drawn as given: pass texts already translated. A disabled dropdown is drawn at 40 %. Choosing
// the checked row only closes the menu; any other row closes it and calls onSelect with its value.

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "ZorFeatures/Design/Zor.h"

class QPainter;

namespace zor {

// A popover that hangs under its anchor (the dropdown's menu, the scope bar's application picker): a
// surface under the middle of the anchor, with an arrow on top pointing up at it.
namespace ArrowPopover {
inline constexpr int arrowHeight = 8;
inline constexpr qreal radius = 10;
// Moves `popover` (at its current size) under the middle of `anchor`, kept within the free area of
// the anchor's screen horizontally.
void placeBelow(QWidget& popover, const QWidget& anchor);
// Paints the surface and its arrow over the whole of `popover`; the content belongs below the arrow
// (arrowHeight). The arrow points at the middle of `anchor`, or at the popover's middle without one.
void paintSurface(QPainter& p, const QWidget& popover, const QWidget* anchor);
}  // namespace ArrowPopover

template <typename T>
struct DropdownItem {
  T value;  // the value chosen; the item's identity within its section
  QString title;
  std::optional<QString> symbol;  // a symbol name shown before the title
  bool operator==(const DropdownItem&) const = default;
};

template <typename T>
struct DropdownSection {
  QString id;  // identity among the sections
  std::optional<QString> title;
  std::optional<QString> footnote;
  std::vector<DropdownItem<T>> items;
  bool operator==(const DropdownSection&) const = default;
};

// The index-based control behind ZorDropdown<T>; use the template.
class DropdownMenu : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr int minPopupWidth = 260;
  static constexpr int maxPopupHeight = 460;

  struct Row {
    QString title;
    std::optional<QString> symbol;
    bool selected = false;
    bool operator==(const Row&) const = default;
  };
  struct Section {
    QString id;
    std::optional<QString> title;
    std::optional<QString> footnote;
    std::vector<Row> rows;
    bool operator==(const Section&) const = default;
  };

  // What the open menu shows, top to bottom.
  struct Entry {
    enum class Kind { divider, title, row, footnote };
    Kind kind;
    int section;
    int row = -1;  // for rows
    bool operator==(const Entry&) const = default;
  };
  // A divider above every section whose id differs from the first section's; then the title, the
  // rows and the footnote, each when present.
  static std::vector<Entry> entries(const std::vector<Section>& sections);
  // The popover is `width` wide but at least minPopupWidth.
  static int popupWidth(int width) { return std::max(width, minPopupWidth); }

  explicit DropdownMenu(QWidget* parent = nullptr);
  ~DropdownMenu() override;

  void setSections(std::vector<Section> sections);
  const std::vector<Section>& sections() const { return sections_; }
  const QString& label() const { return label_; }
  void setLabel(const QString& label);
  void setSymbol(std::optional<QString> symbol);
  int menuWidth() const { return width_; }
  void setMenuWidth(int width);

  bool isOpen() const { return popup_ != nullptr; }
  void open();
  void close();
  // The open popover (null while closed).
  QWidget* popup() const;
  // The row buttons of the open popover, per section, in order (for tests).
  std::vector<std::vector<QAbstractButton*>> rowButtons() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // A row was chosen; the popover is already closed.
  void rowChosen(int section, int row);
  void openChanged(bool open);

 protected:
  void paintEvent(QPaintEvent*) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  class Popup;
  friend class Popup;
  void popupClosed();

  std::vector<Section> sections_;
  QString label_;
  std::optional<QString> symbol_;
  int width_ = 200;
  QPointer<QWidget> popup_;  // a Popup
};

template <typename T>
class ZorDropdown : public DropdownMenu {
 public:
  ZorDropdown(std::vector<DropdownSection<T>> sections, std::optional<T> selection, const QString& label,
              std::optional<QString> symbol, int width, std::function<void(const T&)> onSelect,
              QWidget* parent = nullptr)
      : DropdownMenu(parent),
        sections_(std::move(sections)),
        selection_(std::move(selection)),
        onSelect_(onSelect) {
    setLabel(label);
    setSymbol(std::move(symbol));
    setMenuWidth(width);
    refresh();
    QObject::connect(this, &DropdownMenu::rowChosen, this, [this](int section, int row) {
      const T value = sections_[std::size_t(section)].items[std::size_t(row)].value;
      if (selection_ && *selection_ == value) return;
      if (onSelect_) onSelect_(value);
    });
  }

  const std::optional<T>& selection() const { return selection_; }
  void setSelection(std::optional<T> selection) {
    selection_ = std::move(selection);
    refresh();
  }
  void setDropdownSections(std::vector<DropdownSection<T>> sections) {
    sections_ = std::move(sections);
    refresh();
  }

 private:
  void refresh() {
    std::vector<Section> shown;
    for (const DropdownSection<T>& s : sections_) {
      Section section{s.id, s.title, s.footnote, {}};
      for (const DropdownItem<T>& item : s.items) {
        section.rows.push_back({item.title, item.symbol, selection_ && *selection_ == item.value});
      }
      shown.push_back(std::move(section));
    }
    setSections(std::move(shown));
  }

  std::vector<DropdownSection<T>> sections_;
  std::optional<T> selection_;
  std::function<void(const T&)> onSelect_;
};

}  // namespace zor
