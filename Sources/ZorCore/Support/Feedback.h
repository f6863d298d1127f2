#pragma once

// The feedback form: a user's message posted to a prefilled web form, the only network traffic of
// the application.

#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <map>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

#include "ZorCore/Model/DiscoveredDevice.h"
#include "ZorCore/Support/Task.h"
#include "ZorCore/Support/ZorError.h"

class QNetworkAccessManager;

namespace zor {

struct FeedbackSubmission {
  enum class Kind { bug, idea, review, other };
  static constexpr int maximumMessageLength = 5000;

  Kind kind = Kind::bug;
  std::optional<std::int64_t> rating;
  QString message;
  QString contact;
  std::optional<QString> details;

  static std::vector<Kind> allKinds() { return {Kind::bug, Kind::idea, Kind::review, Kind::other}; }
  static QString rawValue(Kind kind);
  static std::optional<Kind> kindFromRaw(const QString& raw);
  static QString displayName(Kind kind);
  // The text the form receives; not localised.
  static QString formValue(Kind kind);

  bool isComplete() const;
  QString plainText() const;

  bool operator==(const FeedbackSubmission&) const = default;
};

struct FeedbackForm {
  enum class Field { type, rating, message, contact, details };

  QUrl submitURL;
  QUrl viewURL;
  std::map<Field, QString> entries;  // always holds message

  // The single host of the web-form service, accepted in links and used for submissions.
  static QString serviceHost();

  static std::vector<Field> allFields() {
    return {Field::type, Field::rating, Field::message, Field::contact, Field::details};
  }
  static QString rawValue(Field field);
  // The field a marker word typed into a prefilled question stands for.
  static std::optional<Field> matching(const QString& marker);
  // Absent when the link is not a usable prefilled link of the service.
  static std::optional<FeedbackForm> fromPrefilledLink(const QString& link);

  std::vector<std::pair<QString, QString>> fields(const FeedbackSubmission& submission) const;
  QByteArray body(const FeedbackSubmission& submission) const;
  QNetworkRequest request(const FeedbackSubmission& submission) const;

  bool operator==(const FeedbackForm&) const = default;
};

class FeedbackError final : public ZorError {
 public:
  static FeedbackError rejected(std::int64_t status) { return FeedbackError(false, status); }
  static FeedbackError offline() { return FeedbackError(true, 0); }

  bool isOffline() const { return offline_; }
  std::optional<std::int64_t> rejectedStatus() const {
    return offline_ ? std::nullopt : std::optional(status_);
  }
  QString message() const override;
  bool operator==(const FeedbackError& o) const { return offline_ == o.offline_ && status_ == o.status_; }

 private:
  FeedbackError(bool offline, std::int64_t status) : offline_(offline), status_(status) {}
  bool offline_;
  std::int64_t status_;
};

// Any other failure of the HTTP client, passed on with the client's own text.
class NetworkError final : public ZorError {
 public:
  NetworkError(int code, QString text) : code_(code), text_(std::move(text)) {}
  int code() const { return code_; }
  QString message() const override { return text_; }

 private:
  int code_;
  QString text_;
};

namespace FeedbackSender {
// Posts the submission; throws FeedbackError, NetworkError, or CancellationError when token stops.
Task<void> send(FeedbackSubmission submission, FeedbackForm form, QNetworkAccessManager* session,
                std::stop_token token);
}  // namespace FeedbackSender

// The technical details a user may attach: versions and a line per device, without its name, serial
// number, Bluetooth address or settings.
namespace FeedbackDetails {
// Each device with the identifier of its bound driver, if any.
using DeviceLine = std::pair<DiscoveredDevice, std::optional<QString>>;
QString text(const QString& appVersion, const QString& systemVersion, const QString& language,
             const std::vector<DeviceLine>& devices);
}  // namespace FeedbackDetails

struct CommunityLinks {
  std::optional<FeedbackForm> feedbackForm;
  std::optional<QUrl> donationURL;

  static CommunityLinks make(const std::optional<QString>& feedbackFormLink,
                             const std::optional<QString>& donationURL);
  // From the links compiled into the application.
  static CommunityLinks fromBundle();
  bool isEmpty() const { return !feedbackForm && !donationURL; }
  bool operator==(const CommunityLinks&) const = default;
};

// Form values percent-encoded as the service expects (exposed for tests).
QString feedbackPercentEncoded(const QString& value);

}  // namespace zor
