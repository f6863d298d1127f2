#pragma once

// A stand-in for the notice view in tests of the presenter and the services: a rounded plate with
// the title and detail as plain text, as wide as its title needs.

#include <QWidget>
#include <memory>

#include "ZorFeatures/HUD/HUDContent.h"

namespace zor::test {

class NoticeView final : public QWidget {
  Q_OBJECT

 public:
  explicit NoticeView(HUDContent content, QWidget* parent = nullptr);
  const HUDContent& content() const { return content_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  HUDContent content_;
};

inline std::unique_ptr<QWidget> makeNoticeView(const HUDContent& content) {
  return std::make_unique<NoticeView>(content);
}

}  // namespace zor::test
