#pragma once

// The settings window's Feedback tab: the feedback form (a problem, an idea, a review with stars or
// another message, an optional e-mail address and, unless switched off, the technical details), sent
// to the developer's web form only when the user presses Send, and the donation link. Each part shows
// only while the root model's community links hold it.
//
//   auto* tab = new FeedbackTab(model);           // reads model.community() once
//   tab->form()->setSession(&localSession);      // tests: a session of their own
//
// The form's contents are view state only, never stored.

#include <QAbstractButton>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <vector>

#include "ZorCore/Support/Feedback.h"
#include "ZorCore/Support/Task.h"

class QPlainTextEdit;

namespace zor {

class ActivitySpinner;
class AppModel;
class InlineMessage;
class SegmentedControl;
class ZorButton;
class ZorLabel;
class ZorSwitch;
class ZorTextField;
template <typename T>
class ZorSegmented;

// Opens a link in the user's browser (QDesktopServices unless replaced).
using URLOpener = std::function<void(const QUrl&)>;

// Five stars for a rating from 1 to 5; 0 is no rating. One accessible element ("Rating", its value
// "n of 5" or "None"); the arrow keys adjust it by one within 1 to 5, never back to 0.
class StarRating final : public QWidget {
  Q_OBJECT

 public:
  explicit StarRating(QWidget* parent = nullptr);

  int rating() const { return rating_; }
  void setRating(int rating);
  // The accessibility adjustments.
  void increment();
  void decrement();
  QAbstractButton* star(int value) const { return stars_[std::size_t(value - 1)]; }
  // "3 of 5", or "None".
  static QString valueText(int rating);

 signals:
  void ratingChanged(int rating);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int rating_ = 0;
  std::vector<QAbstractButton*> stars_;
};

class FeedbackFormSection final : public QWidget {
  Q_OBJECT

 public:
  enum class SendState { idle, sending, sent, failed };

  // `model` outlives the section.
  FeedbackFormSection(AppModel& model, FeedbackForm form, QWidget* parent = nullptr);

  // The process's own session unless a test gives another (which must outlive every send).
  void setSession(QNetworkAccessManager* session) { session_ = session; }
  void setURLOpener(URLOpener opener) { openURL_ = std::move(opener); }

  FeedbackSubmission::Kind kind() const { return kind_; }
  void setKind(FeedbackSubmission::Kind kind);
  int rating() const;
  QString message() const;
  QString contact() const;
  bool includesDetails() const;
  SendState state() const { return state_; }
  // The failure's message while the state is failed.
  const QString& failure() const { return failure_; }

  // The technical-details text as it would be sent now.
  QString details() const;
  // What Send would send now: the message and contact trimmed, the rating only for a review, the
  // details only when included.
  FeedbackSubmission submission() const;
  // The message's length in user-perceived characters, as typed.
  static qsizetype characterCount(const QString& text);
  // "Too long: n of 5000 characters." while the typed message is longer than the limit.
  std::optional<QString> lengthWarning() const;

  // Sends a complete submission; nothing otherwise or while a send runs.
  void send();
  void copyText();
  void openFormInBrowser();

  SegmentedControl* kindPicker() const;
  QWidget* ratingRow() const { return ratingRow_; }
  StarRating* stars() const { return stars_; }
  ZorLabel* prompt() const { return prompt_; }
  QPlainTextEdit* messageEditor() const { return editor_; }
  InlineMessage* lengthWarningView() const { return warning_; }
  ZorTextField* contactField() const { return contact_; }
  ZorSwitch* detailsSwitch() const { return detailsSwitch_; }
  QAbstractButton* detailsDisclosure() const { return disclosure_; }
  ZorLabel* detailsText() const { return detailsText_; }
  ZorButton* sendButton() const { return send_; }
  ActivitySpinner* spinner() const { return spinner_; }
  InlineMessage* sentMessage() const { return sent_; }
  QWidget* failureView() const { return failureView_; }
  InlineMessage* failureMessage() const { return failureMessage_; }
  ZorButton* copyButton() const { return copy_; }
  ZorButton* openButton() const { return open_; }

 private:
  using Self = QPointer<FeedbackFormSection>;
  struct Sent {
    QString message;  // as typed when Send was pressed
    int rating;
  };
  static Task<void> runSend(Self self, FeedbackSubmission submission, FeedbackForm form,
                            QPointer<QNetworkAccessManager> session, Sent sent);
  void finishSending(const Sent& sent, std::optional<QString> failure);
  void messageEdited();
  void refresh();

  AppModel& model_;
  FeedbackForm form_;
  FeedbackSubmission::Kind kind_ = FeedbackSubmission::Kind::bug;
  SendState state_ = SendState::idle;
  QString failure_;
  bool clearing_ = false;  // the form empties itself after a send; that is no edit by the user
  QPointer<QNetworkAccessManager> session_;
  URLOpener openURL_;

  ZorSegmented<FeedbackSubmission::Kind>* kinds_;
  QWidget* ratingRow_;
  StarRating* stars_;
  ZorLabel* prompt_;
  QPlainTextEdit* editor_;
  InlineMessage* warning_;
  ZorTextField* contact_;
  ZorSwitch* detailsSwitch_;
  QAbstractButton* disclosure_;
  ZorLabel* detailsText_;
  ZorButton* send_;
  ActivitySpinner* spinner_;
  InlineMessage* sent_;
  QWidget* failureView_;
  InlineMessage* failureMessage_;
  ZorButton* copy_;
  ZorButton* open_;
};

class FeedbackTab final : public QScrollArea {
  Q_OBJECT

 public:
  // `model` outlives the tab.
  explicit FeedbackTab(AppModel& model, QWidget* parent = nullptr);

  // Null while the community links hold no form, or no donation link.
  FeedbackFormSection* form() const { return form_; }
  QWidget* donationSection() const { return donation_; }
  ZorButton* donateButton() const { return donate_; }
  void setURLOpener(URLOpener opener);

 private:
  FeedbackFormSection* form_ = nullptr;
  QWidget* donation_ = nullptr;
  ZorButton* donate_ = nullptr;
  URLOpener openURL_;
};

// The process's session for the feedback form, made on first use.
QNetworkAccessManager& feedbackSession();

}  // namespace zor
