#pragma once

#include "translation/services/translation/translation_service.h"

#include <QString>

// What a result card says when a service has no implementation behind its key.
// Why a service without an implementation gives no result, as the interface says it.
QString noImplementationReason();

// Whether a service's reply is a translation: no error, and an answer that is neither empty
// nor begins with "error:".
bool isTranslation(const ServiceReply& reply);

// A short reason, for the user, why a service call ended without a result: "HTTP 401", "超时",
// "不支持的语言". The technical error text only shows when no better words are known for it.
QString failureReason(const ServiceReply& reply);
