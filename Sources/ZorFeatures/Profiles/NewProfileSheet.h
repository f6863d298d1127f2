#pragma once

// The sheet in which the user names a new profile and picks its symbol. It creates nothing itself: a
// valid name and the symbol go to the presenter's callback, once, and the sheet closes.
//
//   auto* sheet = new NewProfileSheet([this](QString name, QString symbol) { create(name, symbol); }, this);
//   sheet->setAttribute(Qt::WA_DeleteOnClose);
//   sheet->open();                      // window-modal
//
// Return in the name field, Return anywhere in the sheet and "Create" all run create(); Escape and
// "Cancel" close the sheet without calling back.

#include <QAbstractButton>
#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

namespace zor {

class ZorButton;
class ZorTextField;

class NewProfileSheet final : public QDialog {
  Q_OBJECT

 public:
  struct Suggestion {
    QString name;  // translated when the sheet is built
    QString symbol;
  };
  using OnCreate = std::function<void(const QString& name, const QString& symbol)>;

  // The symbols offered, in their order; the first is the initial choice.
  static const std::vector<QString>& symbols();

  explicit NewProfileSheet(OnCreate onCreate, QWidget* parent = nullptr);

  QString name() const;
  const QString& symbol() const { return symbol_; }
  void setSymbol(const QString& symbol);
  const std::vector<Suggestion>& suggestions() const { return suggestions_; }
  // Takes the suggestion's name and symbol.
  void pick(const Suggestion& suggestion);
  // The name, without spaces and tabs around it, is not empty.
  bool canCreate() const;
  // Hands the trimmed name and the symbol to the callback and closes; nothing while the name is blank,
  // nothing after the first time.
  void create();

  ZorTextField* nameField() const { return nameField_; }
  ZorButton* createButton() const { return create_; }
  ZorButton* cancelButton() const { return cancel_; }
  // The icon row's button of a symbol (null for a symbol not offered).
  QAbstractButton* symbolButton(const QString& symbol) const;
  ZorButton* suggestionButton(const QString& name) const;
  // The symbol shown in the header's tile.
  QString headerSymbol() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void refresh();

  OnCreate onCreate_;
  QString symbol_;
  bool created_ = false;
  std::vector<Suggestion> suggestions_;
  class Tile;
  Tile* tile_;
  ZorTextField* nameField_;
  std::vector<QAbstractButton*> symbolButtons_;
  std::vector<ZorButton*> suggestionButtons_;
  ZorButton* cancel_;
  ZorButton* create_;
};

}  // namespace zor
