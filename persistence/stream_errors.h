/*
 * Names the kinds of stream error and the message texts thrown with them.
 */
#pragma once

#include "components/exception.h"

BRAMBLEBY_ERROR_KIND(EStreamError, Exception);
BRAMBLEBY_ERROR_KIND(EFileStreamError, EStreamError);
BRAMBLEBY_ERROR_KIND(EFOpenError, EFileStreamError);
BRAMBLEBY_ERROR_KIND(EFCreateError, EFileStreamError);
BRAMBLEBY_ERROR_KIND(EFilerError, EStreamError);
BRAMBLEBY_ERROR_KIND(EReadError, EFilerError);
BRAMBLEBY_ERROR_KIND(EWriteError, EFilerError);
BRAMBLEBY_ERROR_KIND(EInvalidImage, EFilerError);

// The program's own messages.
inline constexpr const char* SReadError = "Stream read error";
inline constexpr const char* SWriteError = "Stream write error";
// TValueReader throws this text and the next one as EReadError, so that kind alone does not tell a
// short stream from bad data.
inline constexpr const char* SInvalidImage = "Invalid stream format";
inline constexpr const char* SInvalidPropertyValue = "Invalid property value";
