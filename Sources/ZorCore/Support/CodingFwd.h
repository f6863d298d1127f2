#pragma once

// What a header needs to declare a type's JSON form without pulling in the Coding kit and Qt JSON:
//
//   #include "ZorCore/Support/CodingFwd.h"
//
//   template <>
//   struct JsonCoding<InfoItem> {
//     static QJsonValue encode(const InfoItem& v);
//     static InfoItem decode(const QJsonValue& json);
//   };
//
// The bodies go into the .cpp, which includes "ZorCore/Support/Coding.h"; so does every caller of
// toJson, fromJson, encodeJson and decodeJson.

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QJsonValue;
QT_END_NAMESPACE

namespace zor {

// Specialise for each coded type: static QJsonValue encode(const T&); static T decode(const QJsonValue&).
template <typename T>
struct JsonCoding;

}  // namespace zor
