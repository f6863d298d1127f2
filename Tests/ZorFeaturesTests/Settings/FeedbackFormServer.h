#pragma once

// A web form on 127.0.0.1 for the feedback tab's tests: it reads each posted request and answers it
// with a status, or closes the connection without an answer (status 0). While held, requests wait
// unanswered until release().
//
//   test::FeedbackFormServer server(200);
//   section->setSession(&server.session);
//   model.setCommunity(server.links());

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <vector>

#include "ZorCore/Support/Feedback.h"

namespace zor::test {

class FeedbackFormServer {
 public:
  explicit FeedbackFormServer(int status) : status_(status) {
    session.setProxy(QNetworkProxy::NoProxy);
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (auto* socket = server_.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
          *buffer += socket->readAll();
          const auto headerEnd = buffer->indexOf("\r\n\r\n");
          if (headerEnd < 0) return;
          const auto lower = buffer->toLower();
          const auto at = lower.indexOf("content-length:");
          const auto length = buffer->mid(at + 15, buffer->indexOf("\r\n", at) - at - 15).trimmed().toInt();
          if (buffer->size() < headerEnd + 4 + length) return;
          bodies.push_back(buffer->mid(headerEnd + 4, length));
          buffer->clear();
          waiting_.push_back(socket);
          if (!held_) release();
        });
      }
    });
  }

  // The form whose answers go to this server.
  FeedbackForm form() const {
    FeedbackForm form;
    form.submitURL =
        QUrl(QStringLiteral("http://127.0.0.1:%1/forms/d/e/X/formResponse").arg(server_.serverPort()));
    form.viewURL = QUrl(QStringLiteral("https://docs.google.com/forms/d/e/X/viewform"));
    form.entries = {{FeedbackForm::Field::message, QStringLiteral("entry.m")}};
    return form;
  }
  CommunityLinks links(bool withDonation = true) const {
    CommunityLinks links;
    links.feedbackForm = form();
    if (withDonation) links.donationURL = QUrl(QStringLiteral("https://ko-fi.com/zorvane"));
    return links;
  }

  void hold() { held_ = true; }
  // Answers every request waiting, and the later ones at once.
  void release() {
    held_ = false;
    for (const auto& socket : waiting_) {
      if (!socket) continue;
      if (status_ == 0) {
        socket->abort();
      } else {
        socket->write("HTTP/1.1 " + QByteArray::number(status_) +
                      " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
      }
    }
    waiting_.clear();
  }
  std::size_t waiting() const { return waiting_.size(); }

  QNetworkAccessManager session;
  // The body of every request, in order.
  std::vector<QByteArray> bodies;

 private:
  int status_;
  bool held_ = false;
  QTcpServer server_;
  std::vector<QPointer<QTcpSocket>> waiting_;
};

}  // namespace zor::test
